// One render quad: its size and shift from the sprite's numbers, and the sheet animation that
// picks a cell of the sprite sheet by rewriting the quad's texture coordinates.
#include <gtest/gtest.h>

#include <array>

#include "catalogue/SpriteCollection.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "rendering/BaseItemRendererScript.h"
#include "rendering/RenderQuadScript.h"
#include "rendering/RenderQuadTemplate.h"
#include "rendering/TextureSheetAnimationScript.h"

using namespace gridhold;
using engine::Vector2;
using UV = std::array<Vector2, 4>;

namespace {

// Checks how a sprite's numbers become a quad's size and shift, then how a sheet animation picks
// the part of the picture that the quad shows. The placement is a plain calculation and needs no
// world. The animation tests share a fixture with a small world of its own, where NewQuad makes a
// quad from the template, SetTextureSheetData describes the sheet, and either SetFrame or passing
// time chooses the cell. The chosen cell is read back from the mesh's texture coordinates.
TEST(RenderQuadPlacementTest, ScaleAndOffsetFollowTheSpritesNumbers) {
    engine::Texture page;
    page.width = page.height = 2048;
    struct Case {
        const char* name;
        int gridSize;
        float scale, offsetX, offsetY;
        int pixelsW, pixelsH, columns, rows;
        float x, y, scaleX, scaleY;
    };
    // Width is 1.4142 * 4 * scale / 100 / gridSize, and height is the width times a cell's height
    // over its width. The walk sheet has cells of 600 / 6 = 100 by 400 / 2 = 200 pixels, so it
    // stands twice as high as wide. Offsets are multiplied by 4 / gridSize: at grid size 2, -64
    // counts double.
    const Case cases[] = {
        // 1.4142 * 4 * 100 / 100 / 4, and the cell of a 2 x 1 sheet of 512 x 256 is square.
        {"512 x 256, 2 x 1 sheet", 4, 100, 0, 0, 512, 256, 2, 1, 0, 0, 1.4142f, 1.4142f},
        {"offsetX 128 at grid size 4", 4, 100, 128, 0, 256, 256, 1, 1, 128 * 0.0055234375f, 0, 1.4142f, 1.4142f},
        {"half scale at grid size 2", 2, 50, 0, -64, 100, 200, 1, 1, 0, -64 * 0.0055234375f * 2, 1.4142f, 2.8284f},
        {"a 3 x 3 building drawn at scale 75", 3, 75, 10, 20, 300, 150, 1, 1, 10 * 0.0055234375f * 4 / 3,
         20 * 0.0055234375f * 4 / 3, 1.4142f, 0.7071f},
        {"a 6 x 2 walk sheet", 1, 25, 0, 0, 600, 400, 6, 2, 0, 0, 1.4142f, 1.4142f * (400.0f / 600) * 3},
    };
    for (const Case& c : cases) {
        SpriteCollection::SpriteData sprite;
        sprite.gridSize = c.gridSize;
        // The texture data keeps only a pointer to this picture, so it has to live until the
        // placement is worked out.
        engine::Picture picture = engine::Picture::InPage("p", page, 0, 0, c.pixelsW, c.pixelsH);
        SpriteCollection::TextureData& t = sprite.bottomTexture;
        t.texture = &picture;
        t.scale = c.scale;
        t.offsetX = c.offsetX;
        t.offsetY = c.offsetY;
        t.numberOfColumns = c.columns;
        t.numberOfRows = c.rows;
        RenderQuadPlacement p = BaseItemRendererScript::PlacementOf(t);
        EXPECT_NEAR(p.localPosition.x, c.x, 1e-5) << c.name;
        EXPECT_NEAR(p.localPosition.y, c.y, 1e-5) << c.name;
        EXPECT_EQ(p.localPosition.z, 0) << c.name;
        EXPECT_NEAR(p.localScale.x, c.scaleX, 1e-4) << c.name;
        EXPECT_NEAR(p.localScale.y, c.scaleY, 1e-4) << c.name;
        EXPECT_EQ(p.localScale.z, 1) << c.name;
    }
    EXPECT_NEAR(128 * 0.0055234375f, 0.707f, 1e-3) << "an offset of 128 is half a cell diagonal";
}

// Holds a bare world and the quad made last. Shown reads that latest quad only, so a test with
// several quads must check each one before making the next.
class SheetAnimationTest : public ::testing::Test {
protected:
    // The clock is shared by the whole process; without the reset a test would begin at the time
    // the one before it reached.
    void SetUp() override { engine::Time::Reset(); }
    TextureSheetAnimationScript* NewQuad() {
        engine::GameObject* object = world.Instantiate(RenderQuadTemplate(), nullptr, true);
        quad = object->GetComponent<RenderQuadScript>();
        return object->GetComponent<TextureSheetAnimationScript>();
    }
    const UV& Shown() const { return quad->MeshFilter->mesh.uv(); }
    void Frame(float dt) {
        // The clock moves first, so the scripts stepped next already see the new time.
        engine::Time::BeginFrame(dt);
        world.Step();
    }

    engine::World world;
    RenderQuadScript* quad = nullptr;
};

TEST_F(SheetAnimationTest, TheQuadTemplateWiresItsParts) {
    TextureSheetAnimationScript* animation = NewQuad();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->RenderQuad, quad);
    ASSERT_NE(quad->MeshFilter, nullptr);
    ASSERT_NE(quad->MeshRenderer, nullptr);
    // -1 stands for no frame shown yet, which makes the first choice of frame 0 count as a change.
    EXPECT_EQ(animation->_currentFrame, -1);
    const auto& v = quad->MeshFilter->mesh.vertices();
    EXPECT_LT(v[0].x, v[1].x) << "bottom-left, then bottom-right";
    EXPECT_LT(v[0].y, v[2].y) << "then top-left";
    EXPECT_EQ(v[3].x, v[1].x);
    EXPECT_EQ(v[3].y, v[2].y);
}

TEST_F(SheetAnimationTest, FramesMapToCellsInReadingOrderFromTheTop) {
    struct Case {
        int columns, rows, frame;
        UV uv;
    };
    // The column is the frame modulo the columns and the row is the quotient, counted from the
    // top, while v runs upward. In a 4 x 2 sheet frame 5 is column 1, row 1: u from 0.25 to 0.5
    // and v from 0 to 0.5.
    const Case cases[] = {
        {4, 2, 0, {Vector2{0, 0.5f}, {0.25f, 0.5f}, {0, 1}, {0.25f, 1}}},
        {4, 2, 5, {Vector2{0.25f, 0}, {0.5f, 0}, {0.25f, 0.5f}, {0.5f, 0.5f}}},
        {1, 1, 0, {Vector2{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {2, 2, 3, {Vector2{0.5f, 0}, {1, 0}, {0.5f, 0.5f}, {1, 0.5f}}},  // a wall joined both ways
    };
    for (const Case& c : cases) {
        TextureSheetAnimationScript* animation = NewQuad();
        // The arguments are columns, rows, number of frames and frames per second.
        animation->SetTextureSheetData(c.columns, c.rows, 1, 1);
        animation->SetFrame(c.frame);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(Shown()[i].x, c.uv[i].x) << c.columns << "x" << c.rows << " frame " << c.frame << " vertex " << i;
            EXPECT_FLOAT_EQ(Shown()[i].y, c.uv[i].y) << c.columns << "x" << c.rows << " frame " << c.frame << " vertex " << i;
        }
    }
}

TEST_F(SheetAnimationTest, WritesTheMeshOnlyWhenTheFrameChanges) {
    TextureSheetAnimationScript* animation = NewQuad();
    // Writes are counted from here, because making the quad may already have written coordinates.
    std::uint64_t before = quad->MeshFilter->mesh.uvWrites();
    animation->SetTextureSheetData(4, 2, 8, 10);
    EXPECT_EQ(quad->MeshFilter->mesh.uvWrites(), before + 1) << "shows frame 0 at once";
    // Frame 0 is showing already, so asking for it again must not touch the mesh.
    animation->SetFrame(0);
    animation->SetFrame(0);
    EXPECT_EQ(quad->MeshFilter->mesh.uvWrites(), before + 1);
    animation->SetFrame(1);
    EXPECT_EQ(quad->MeshFilter->mesh.uvWrites(), before + 2);
}

TEST_F(SheetAnimationTest, AnimationLoopsAtTheSheetsRateFromCreation) {
    struct Case {
        float createdAt, secondsAfterCreation;
        float frame;
    };
    // 8 frames at 10 per second.
    const Case cases[] = {{0, 0, 0},    {0, 0.09f, 0},  {0, 0.1f, 1},     {0, 0.79f, 7},
                          {0, 0.8f, 0}, {0, 1.25f, 4},  {0.5f, 0.25f, 2}, {0.5f, 1.25f, 4}};
    for (const Case& c : cases) {
        engine::Time::Reset();
        // The clock is moved on before the quad exists, so its creation time differs from zero.
        if (c.createdAt > 0) Frame(c.createdAt);
        TextureSheetAnimationScript* animation = NewQuad();
        animation->SetTextureSheetData(4, 2, 8, 10);
        ASSERT_FLOAT_EQ(animation->_playStartTime, c.createdAt);
        // Starting must not shift the animation, so the start gets a frame without time.
        Frame(0);  // the quad starts; no time passes
        if (c.secondsAfterCreation > 0) Frame(c.secondsAfterCreation);
        EXPECT_EQ(animation->_currentFrame, c.frame) << "created at " << c.createdAt << ", " << c.secondsAfterCreation << " s later";
        world.Destroy(&animation->gameObject());
    }
}

TEST_F(SheetAnimationTest, AnyFrameRateFromTheCatalogueShowsAFrameOfTheSheet) {
    // A catalogue's fps near 2^31 once overflowed the frame number (undefined in the conversion).
    for (int fps : {2147483647, -2147483647, 0}) {
        TextureSheetAnimationScript* animation = NewQuad();
        animation->SetTextureSheetData(4, 2, 8, static_cast<float>(fps));
        Frame(0);
        // After 1000 s the largest rate gives about 2.1 * 10^12 frames, far more than a 32-bit int
        // holds, and the result must still fall within the eight frames.
        Frame(1000);
        EXPECT_GE(animation->_currentFrame, 0) << fps;
        EXPECT_LT(animation->_currentFrame, 8) << fps;
        world.Destroy(&animation->gameObject());
    }
}

TEST_F(SheetAnimationTest, AStillSheetKeepsAFrameChosenFromOutside) {
    TextureSheetAnimationScript* animation = NewQuad();
    // A frame count of 1 makes the sheet still although it has four cells, as with walls, whose
    // frame is set from their joins.
    animation->SetTextureSheetData(2, 2, 1, 1);
    animation->SetFrame(3);
    // Three seconds at one frame per second would be enough to move a playing sheet on from its
    // frame.
    for (int i = 0; i < 30; ++i) Frame(0.1f);
    EXPECT_EQ(animation->_currentFrame, 3);
    EXPECT_FLOAT_EQ(Shown()[0].x, 0.5f);
    EXPECT_FLOAT_EQ(Shown()[0].y, 0);
}

}  // namespace
