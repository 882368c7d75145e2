// Items drawn as quad stacks on the real main scene with the baked sprite catalogue: one quad per
// sprite of the state in layer order, shared materials, new pictures on the same quads on a change
// of state or facing, mirrored characters, the characters' offset, the ground patch, the container that faces
// the camera, wall joins on the first quad, and sprite ids the catalogue lacks.
#include <gtest/gtest.h>

#include <set>

#include "catalogue/Sprites.h"
#include "common/Common.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Texture.h"
#include "items/BaseItemScript.h"
#include "rendering/BaseItemRendererScript.h"
#include "rendering/RenderQuadScript.h"
#include "rendering/TextureSheetAnimationScript.h"
#include "scene/SceneManager.h"
#include "unit/scene/MainSceneFixture.h"
#include "unit/common/ItemIds.h"

using namespace gridhold;
using Common::Direction;
using Common::State;
using engine::Vector3;

namespace {
using namespace gridhold::test::item_ids;

class BaseItemRendererTest : public test::MainSceneFixture {
protected:
    // Starts the game on the main scene and then clears it, so that each test meets only the items
    // it places itself.
    void SetUp() override {
        StartGame();
        EmptyWorld();
    }
    static BaseItemRendererScript& RendererOf(BaseItemScript* item) { return *item->Renderer; }
    // Reads what is really drawn, quad by quad in the renderer's order, from the material each
    // quad uses. Expected builds the matching list from the catalogue.
    static std::vector<const engine::Picture*> Pictures(BaseItemScript* item) {
        std::vector<const engine::Picture*> pictures;
        for (RenderQuadScript* q : item->Renderer->GetRenderQuads())
            pictures.push_back(q->MeshRenderer->sharedMaterial()->mainTexture);
        return pictures;
    }
    // The pictures the catalogue gives a kind's sprites in one state and facing.
    static std::vector<const engine::Picture*> Expected(BaseItemScript* item, State state, Direction direction) {
        std::vector<const engine::Picture*> pictures;
        // A sprite without a texture for this facing adds nothing, so the list has no gap for it.
        // Ids must be in the catalogue, since the result of GetSprite is used unchecked.
        for (int id : item->itemData->GetSprites(state))
            if (const auto* t = Sprites::GetSprite(id)->GetTextureData(direction).texture) pictures.push_back(t);
        return pictures;
    }
    // Mirroring is done on the container that holds the quads, so it shows as a negative x here
    // and not on the quads themselves.
    static Vector3 ContainerScale(BaseItemScript* item) {
        return item->Renderer->RenderQuadsContainer->transform().localScale();
    }
};

TEST_F(BaseItemRendererTest, OneQuadPerSpriteOfTheStateInLayerOrderSharingOneMaterialPerPicture) {
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    BaseItemScript* other = Place(kGoldMine, 20, 20);
    Frame();
    std::vector<RenderQuadScript*> quads = mine->Renderer->GetRenderQuads();
    // Asserted because the loop below uses the same index for the quads and the sprite ids.
    ASSERT_EQ(quads.size(), mine->itemData->idleSprites.size());
    EXPECT_EQ(Pictures(mine), Expected(mine, State::IDLE, Direction::BOTTOM));
    for (std::size_t layer = 0; layer < quads.size(); ++layer) {
        // The queue puts the layer before the order within it: layer 2 with order 5 gives 3000 +
        // 200 + 5 = 3205, ahead of layer 3, which starts at 3300 for order 0.
        const SpriteCollection::SpriteData* sprite = Sprites::GetSprite(mine->itemData->idleSprites[layer]);
        EXPECT_EQ(quads[layer]->MeshRenderer->sharedMaterial()->renderQueue,
                  3000 + 100 * static_cast<int>(sprite->renderingLayer) + sprite->renderingOrder);
        // Compares the material pointers, so two equal but separate materials would fail.
        EXPECT_EQ(quads[layer]->MeshRenderer->sharedMaterial(), other->Renderer->GetRenderQuads()[layer]->MeshRenderer->sharedMaterial())
            << "quads showing one picture share its material";
    }
    mine->SetState(State::DESTROYED);
    Frame();
    EXPECT_EQ(Pictures(mine), Expected(mine, State::DESTROYED, Direction::BOTTOM)) << "rubble after the fall";
}

TEST_F(BaseItemRendererTest, AStateChangeOrATurnShowsNewPicturesOnTheSameQuads) {
    BaseItemScript* troop = Place(kSwordMan, 12, 12);
    Frame();
    // Keeps the quads' addresses. Comparing them later shows that the same objects are in use,
    // which the object count alone would not: destroying one quad and making another leaves it
    // unchanged.
    std::vector<RenderQuadScript*> before = troop->Renderer->GetRenderQuads();
    std::size_t objects = world->objectCount();
    // Frames in which nothing changes must leave the quads alone too.
    Frame();
    Frame();
    EXPECT_EQ(troop->Renderer->GetRenderQuads(), before);
    EXPECT_EQ(world->objectCount(), objects) << "no quads made or destroyed";
    troop->SetState(State::WALK);
    Frame();
    EXPECT_EQ(Pictures(troop), Expected(troop, State::WALK, Direction::BOTTOM));
    EXPECT_EQ(troop->Renderer->GetRenderQuads(), before) << "the same quads show the walk";
    auto* animation = troop->Renderer->GetRenderQuads().back()->GetComponent<TextureSheetAnimationScript>();
    EXPECT_EQ(animation->_currentFrame, 0) << "a new picture starts at frame 0";
    // The turns are made while walking, so state and facing have to be combined in choosing the
    // pictures. LEFT is among them, where the expected pictures are the catalogue's for that
    // facing.
    for (Direction turn : {Direction::TOP_RIGHT, Direction::LEFT, Direction::TOP}) {
        troop->SetDirection(turn);
        Frame();
        EXPECT_EQ(Pictures(troop), Expected(troop, State::WALK, turn)) << ToString(turn);
        EXPECT_EQ(troop->Renderer->GetRenderQuads(), before) << ToString(turn);
        EXPECT_EQ(world->objectCount(), objects) << "a turn makes and destroys no objects";
    }
}

TEST_F(BaseItemRendererTest, CharactersFacingLeftAreMirroredBuildingsNever) {
    BaseItemScript* troop = Place(kSwordMan, 12, 12);
    troop->SetDirection(Direction::RIGHT);
    Frame();
    EXPECT_EQ(ContainerScale(troop), (Vector3{1, 1, 1}));
    // Kept for the end of the test, where facing left must show these very pictures.
    std::vector<const engine::Picture*> right = Pictures(troop);
    EXPECT_EQ(right, Expected(troop, State::IDLE, Direction::RIGHT));
    struct Case {
        Direction direction;
        float scaleX;
    };
    // All eight facings: the three with a left part give -1, while straight up and straight down
    // stay unmirrored.
    const Case cases[] = {{Direction::LEFT, -1},     {Direction::RIGHT, 1},       {Direction::TOP_LEFT, -1},
                          {Direction::BOTTOM, 1},     {Direction::BOTTOM_LEFT, -1}, {Direction::TOP, 1},
                          {Direction::BOTTOM_RIGHT, 1}, {Direction::TOP_RIGHT, 1}};
    for (const Case& c : cases) {
        troop->SetDirection(c.direction);
        Frame();
        EXPECT_EQ(ContainerScale(troop).x, c.scaleX) << ToString(c.direction);
    }
    troop->SetDirection(Direction::LEFT);
    Frame();
    EXPECT_EQ(Pictures(troop), right) << "left shows the right-facing pictures, mirrored";

    // A building turned left keeps its scale of 1, so the mirroring depends on the kind of item as
    // well as on its facing.
    BaseItemScript* mine = Place(kGoldMine, 20, 20);
    mine->SetDirection(Direction::LEFT);
    Frame();
    EXPECT_EQ(ContainerScale(mine), (Vector3{1, 1, 1}));
}

TEST_F(BaseItemRendererTest, CharactersStandALittleOffTheirCellsCentreAndKeepItThroughRebuilds) {
    std::set<float> offsets;
    for (int i = 0; i < 8; ++i) {
        BaseItemScript* troop = Place(kSwordMan, 5 + i, 5);
        // Read straight after placing, before a frame runs, so the offset must be in place by
        // then. The cell's centre is 0.5 and the offset at most 0.3 either way, so x and z lie
        // between 0.2 and 0.8; the extra 1e-6 allows for float rounding.
        Vector3 p = troop->Renderer->RenderQuadsContainer->transform().localPosition();
        EXPECT_LE(std::abs(p.x - 0.5f), 0.3f + 1e-6f);
        EXPECT_LE(std::abs(p.z - 0.5f), 0.3f + 1e-6f);
        EXPECT_EQ(p.y, 0);
        offsets.insert(p.x);
        // Changing the state makes the renderer take new pictures; an offset drawn again at that
        // point would make the troop jump.
        troop->SetState(State::WALK);
        Frame();
        EXPECT_EQ(troop->Renderer->RenderQuadsContainer->transform().localPosition(), p);
    }
    // The set keeps distinct values only, so at least five of the eight troops must differ in x.
    EXPECT_GT(offsets.size(), 4u) << "each troop draws its own offset";
    BaseItemScript* mine = Place(kGoldMine, 30, 30);
    // Buildings get no offset, so this is compared exactly.
    EXPECT_EQ(mine->Renderer->RenderQuadsContainer->transform().localPosition(), (Vector3{0.5f, 0, 0.5f}));
}

TEST_F(BaseItemRendererTest, HidingTheGroundPatchHidesOnlyTheFirstLayerUntilTheNextRebuild) {
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    Frame();
    std::vector<RenderQuadScript*> quads = mine->Renderer->GetRenderQuads();
    // Three layers, so that one can be hidden while two others prove to be untouched.
    ASSERT_EQ(quads.size(), 3u);
    mine->Renderer->ShowGroundPatch(false);
    EXPECT_FALSE(quads[0]->gameObject().activeSelf());
    EXPECT_TRUE(quads[1]->gameObject().activeSelf());
    EXPECT_TRUE(quads[2]->gameObject().activeSelf());
    mine->Renderer->ShowGroundPatch(true);
    EXPECT_TRUE(quads[0]->gameObject().activeSelf());
    // Hidden again just before the state changes, so the patch can only be visible afterwards
    // because the change brought it back.
    mine->Renderer->ShowGroundPatch(false);
    mine->SetState(State::ATTACK);
    Frame();
    // Asks the renderer for its quads again, as the list taken earlier need not describe them
    // after the change.
    EXPECT_TRUE(mine->Renderer->GetRenderQuads()[0]->gameObject().activeSelf()) << "a rebuild makes a new, shown patch";
}

// Only a bottom layer drawn on the ground is a patch: a wall's only quad is the wall itself, and
// a tree's or spikes' bottom layer is their shadow. Hiding the patch of a dragged item must never
// hide those.
TEST_F(BaseItemRendererTest, KindsWithoutAGroundPatchStayWhollyVisibleWhenThePatchIsHidden) {
    for (int kind : {kWall, kOakTree, kSpikes}) {
        BaseItemScript* item = Place(kind, 10, 10);
        Frame();
        std::vector<RenderQuadScript*> quads = item->Renderer->GetRenderQuads();
        ASSERT_FALSE(quads.empty()) << item->nameKey();
        item->Renderer->ShowGroundPatch(false);
        for (RenderQuadScript* quad : quads) EXPECT_TRUE(quad->gameObject().activeSelf()) << item->nameKey();
        // Frees cell 10, 10 for the next kind.
        EmptyWorld();
    }
}

TEST_F(BaseItemRendererTest, QuadsFaceTheCameraFromTheFootprintCentreAndASpriteForItsSizeSpansTheDiagonal) {
    // Placed at 10, 10 with a size of 4, the hall covers 10 to 14 on both axes, which puts the
    // centre of its footprint at 12, 12.
    BaseItemScript* hall = Place(kTownCenter, 10, 10);
    Frame();
    const engine::Camera& camera = *engine::Camera::main();
    const float n = 4;
    for (RenderQuadScript* quad : hall->Renderer->GetRenderQuads()) {
        // Vertex 0 is the bottom-left corner, 1 the bottom-right and 2 the top-left, so the two
        // differences below are the quad's width and height as vectors in the world.
        const auto& v = quad->MeshFilter->mesh.vertices();
        Vector3 bl = quad->transform().TransformPoint(v[0]), br = quad->transform().TransformPoint(v[1]);
        Vector3 tl = quad->transform().TransformPoint(v[2]);
        Vector3 across = br - bl, up = tl - bl;
        // A dot product of 0 with the view direction means that the edge runs neither toward the
        // camera nor away from it. With both edges like that, the quad squarely faces the view.
        EXPECT_NEAR(Vector3::Dot(across, camera.transform().forward()), 0, 1e-4) << "square to the view";
        EXPECT_NEAR(Vector3::Dot(up, camera.transform().forward()), 0, 1e-4);
        // Perpendicular edges alone would allow a quad rolled about the view axis; this one holds
        // it level with the camera's right.
        EXPECT_NEAR(Vector3::Dot(across.Normalized(), camera.transform().right()), 1, 1e-4);
        // The quad's own scale is multiplied by the item's size: at a local scale of 1.5, a size
        // of 4 makes it 6 units wide.
        EXPECT_NEAR(across.Length(), quad->transform().localScale().x * n, 1e-3) << "the item's size scales the quad";
        Vector3 centre = quad->transform().TransformPoint({0, 0, 0});
        // A sprite may sit off the footprint's centre, but a shift along the view would change its
        // depth, so that part must be 0.
        Vector3 shift = centre - Vector3{12, 0, 12};
        EXPECT_NEAR(Vector3::Dot(shift, camera.transform().forward()), 0, 1e-4) << "shifted within the screen plane only";
    }
    // The art's rule: a sprite drawn for grid size g at scale 25 g on an item of size g covers the
    // footprint's diagonal, corner to corner across the screen.
    static engine::Texture page;
    page.width = page.height = 512;
    SpriteCollection::SpriteData sprite;
    sprite.gridSize = 4;
    sprite.renderingLayer = Common::RenderingLayer::SPRITE;
    sprite.bottomTexture.texture = engine::Pictures::Add(engine::Picture::InPage("test/diagonal", page, 0, 0, 200, 100));
    // 25 for each cell of the grid size, so 100 for a size of 4.
    sprite.bottomTexture.scale = 25 * 4;
    // Goes on top of the quads the hall already has, which is why it is then read from the end of
    // the list.
    hall->Renderer->AddRenderQuad(&sprite.bottomTexture, 7);
    RenderQuadScript* added = hall->Renderer->GetRenderQuads().back();
    const auto& v = added->MeshFilter->mesh.vertices();
    float quadWidth = camera.WorldToScreenPoint(added->transform().TransformPoint(v[1])).x -
                      camera.WorldToScreenPoint(added->transform().TransformPoint(v[0])).x;
    // On screen the footprint's left corner is 10, 14 and its right corner 14, 10. The difference
    // of their x is the diagonal in pixels, the unit quadWidth is measured in as well.
    float diagonal = camera.WorldToScreenPoint({14, 0, 10}).x - camera.WorldToScreenPoint({10, 0, 14}).x;
    EXPECT_NEAR(quadWidth, diagonal, 0.05f);
    // Only x is compared, so the test asks for the sprite to be centred across the footprint and
    // says nothing of its height on screen.
    EXPECT_NEAR(camera.WorldToScreenPoint(added->transform().TransformPoint({0, 0, 0})).x,
                camera.WorldToScreenPoint({12, 0, 12}).x, 0.05f);
}

TEST_F(BaseItemRendererTest, WallJoinsShowOnTheFirstQuad) {
    // Wall a is the corner, with b next to it toward +x and c toward +z.
    BaseItemScript* a = Place(kWall, 8, 8);
    BaseItemScript* b = Place(kWall, 9, 8);
    BaseItemScript* c = Place(kWall, 8, 9);
    // Works the joins out once all three walls stand, since the frame of each depends on its
    // neighbours.
    scene().UpdateWalls();
    auto frameOf = [](BaseItemScript* wall) {
        return wall->Renderer->GetRenderQuads().front()->GetComponent<TextureSheetAnimationScript>()->_currentFrame;
    };
    EXPECT_EQ(frameOf(a), 3) << "joined toward +x and +z";
    // Walls b and c touch a on their lower side only and stay at frame 0: a join is drawn by the
    // wall that has the neighbour toward +x or +z, not by both.
    EXPECT_EQ(frameOf(b), 0);
    EXPECT_EQ(frameOf(c), 0);
    // The frame number has to reach the mesh as well: at frame 3 the quad's bottom-left corner
    // reads the texture from u 0.5, v 0.
    const auto& uv = a->Renderer->GetRenderQuads().front()->MeshFilter->mesh.uv();
    EXPECT_FLOAT_EQ(uv[0].x, 0.5f);
    EXPECT_FLOAT_EQ(uv[0].y, 0);
}

TEST_F(BaseItemRendererTest, ASpriteIdTheCatalogueLacksLeavesItsLayerOutAndIsReportedOnce) {
    // A copy of the kind's data, so that changing its sprites below leaves the entry shared by all
    // gold mines as it was.
    ItemsCollection::ItemData kind = *Place(kGoldMine, 2, 2)->itemData;
    const int missing = 997;
    // Makes sure the id really is absent; if the catalogue ever gains a sprite 997, the test stops
    // here and needs another number.
    ASSERT_EQ(Sprites::GetSprite(missing), nullptr);
    // The missing id takes the bottom layer and a real sprite lies above it, so the gap comes
    // before the one quad that can be made.
    kind.idleSprites = {missing, kind.idleSprites.back()};
    engine::LogCapture log;
    std::vector<BaseItemScript*> items = {Place(kGoldMine, 10, 10), Place(kGoldMine, 20, 20)};
    for (BaseItemScript* item : items) {
        // Points the item at the altered data and sets the renderer up again, for the sprites were
        // already taken from the original when the item was placed.
        item->itemData = &kind;
        item->Renderer->Init();
    }
    for (BaseItemScript* item : items) {
        std::vector<RenderQuadScript*> quads = item->Renderer->GetRenderQuads();
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0]->MeshRenderer->sharedMaterial()->mainTexture,
                  Sprites::GetSprite(kind.idleSprites.back())->bottomTexture.texture);
    }
    int reports = 0;
    for (const engine::LogLine& line : log.lines())
        reports += line.level == engine::LogLevel::Error && line.text.find("Sprite id 997") != std::string::npos;
    // Two items asked for the same missing id, yet it is reported once, so the report goes by id
    // and not by item.
    EXPECT_EQ(reports, 1);
    // The layer number stays used: the quad that is there is not the ground patch.
    items[0]->Renderer->ShowGroundPatch(false);
    EXPECT_TRUE(items[0]->Renderer->GetRenderQuads()[0]->gameObject().activeSelf());
}

}  // namespace
