// The CPU half of drawing: draw order, batching by texture page, culling, vertex contents, the
// interface pass and the counters that the null backend records like the window does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Platform.h"
#include "engine/QuadStore.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/UIDrawList.h"
#include "engine/World.h"

using namespace engine;

namespace {

// Returns the same texture for the same name each time, which lets quads of one letter land on one
// page. The map is static, so pages live on from test to test and are created once.
const Texture& TestPage(const std::string& name) {
    static std::map<std::string, Texture*> pages;
    if (!pages.contains(name)) {
        // Every byte is 255: white and opaque, so a vertex colour is not mixed with any colour of
        // the page.
        std::vector<std::uint8_t> pixels(64 * 64 * 4, 255);
        pages[name] = Textures::Create("test/" + name, 64, 64, pixels.data());
    }
    return *pages[name];
}

class RenderFrameTest : public ::testing::Test {
public:
    void SetUp() override {
        Screen::Set(1280, 720, 1);
        GameObject* cameraObject = GameObject::Create("Camera");
        camera = cameraObject->AddComponent<Camera>();
        // The game's view: pitch 30, yaw 45, looking at (22, 0, 22) from 200 units away.
        cameraObject->transform().SetLocalEulerAngles({30, 45, 0});
        // The position is worked out from forward(), so the angles have to be set first.
        cameraObject->transform().SetPosition(kTarget - cameraObject->transform().forward() * 200.0f);
    }

    // A quad on a picture of the named page at world position p, drawn with its own material
    // (named after the label, or else the page).
    MeshRenderer* AddQuad(const std::string& page, Vector3 p, int queue, int pictureIndex = 0,
                          const std::string& label = "") {
        const Texture& texture = TestPage(page);
        auto picture = std::make_unique<Picture>(Picture::InPage(page, texture, pictureIndex * 16, 0, 16, 16));
        auto material = std::make_unique<Material>(label.empty() ? page : label, picture.get(), queue);
        GameObject* object = GameObject::Create("Quad " + page);
        object->AddComponent<MeshFilter>();
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(material.get());
        object->transform().SetPosition(p);
        object->transform().SetLocalEulerAngles({30, 45, 0});
        pictures.push_back(std::move(picture));
        materials.push_back(std::move(material));
        return renderer;
    }

    // Every call uses the same frame object, which is what lets a second Build meet quads kept
    // from the first.
    void Build() { frame.Build(world, camera, ui, 1280, 720); }

    // The frame's own vertices as the backend draws them: world positions taken to clip space.
    std::vector<RenderVertex> ClipVertices() const {
        std::vector<RenderVertex> vertices = frame.vertices();
        for (RenderVertex& v : vertices) {
            const Vector3 clip = frame.viewProjection().MultiplyPoint({v.x, v.y, v.z});
            v.x = clip.x, v.y = clip.y, v.z = clip.z;
        }
        return vertices;
    }

    // The material names of the drawn quads, in drawing order.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> names;
        for (const WorldQuad* quad : frame.DrawnQuads()) names.push_back(quad->material->name);
        return names;
    }

    static constexpr Vector3 kTarget{22, 0, 22};
    World world;
    Camera* camera = nullptr;
    UIDrawList ui;
    RenderFrame frame;
    std::vector<std::unique_ptr<Picture>> pictures;
    std::vector<std::unique_ptr<Material>> materials;
};

TEST_F(RenderFrameTest, QuadsOfOnePageShareDrawCallsAsFarAsOverlapsAllow) {
    // Draw calls are counted after regrouping and page runs before it, in strict order. With
    // "ABAB" on four separate places the runs are A, B, A, B, which is 4, but both A and both B
    // can be joined, which leaves 2 calls. With "011" the second A lies on B and cannot move ahead
    // of it, so 3 remain.
    struct Case {
        std::string name;
        std::string pages;  // one letter per quad, in strict drawing order
        std::string slots;  // one digit per quad: its place on the screen, three units apart
        BatchMode mode;
        int drawCalls;
        int pageRuns;
    };
    const Case cases[] = {
        {"one page", "AAAA", "0000", BatchMode::SharedPage, 1, 1},
        {"stacked pages alternate", "ABAB", "0000", BatchMode::SharedPage, 4, 4},
        {"two runs", "AABB", "0000", BatchMode::SharedPage, 2, 2},
        {"apart, pages regroup", "ABAB", "0123", BatchMode::SharedPage, 2, 4},
        {"the third covers the second", "ABA", "011", BatchMode::SharedPage, 3, 3},
        {"the third is clear of the second", "ABA", "012", BatchMode::SharedPage, 2, 3},
        {"unbatched", "AAAA", "0123", BatchMode::PerQuad, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Objects created from here on belong to this world, so the quads of earlier cases do not
        // count in this one.
        World local;
        // The camera made for the fixture's own world is not in this one. Running SetUp again
        // makes a new camera here and points the member to it.
        SetUp();
        // A quad is one unit wide, so neighbouring places three units apart never overlap on the
        // screen.
        Vector3 step = camera->transform().right() * 3.0f;
        for (std::size_t i = 0; i < c.pages.size(); ++i)
            AddQuad(std::string(1, c.pages[i]), kTarget + step * static_cast<float>(c.slots[i] - '0'),
                    static_cast<int>(3000 + i));
        // The mode stays set on the frame, so every case has to set it, including those that use
        // the shared one.
        frame.batchMode = c.mode;
        frame.Build(local, camera, ui, 1280, 720);
        EXPECT_EQ(frame.stats().worldDrawCalls, c.drawCalls);
        EXPECT_EQ(frame.stats().pageRuns, c.pageRuns);
        EXPECT_EQ(frame.stats().worldQuads, static_cast<int>(c.pages.size()));
        // Each AddQuad makes a material of its own, even for the same page, so there are as many
        // materials as quads. Sharing a call therefore depends on the page and not on the
        // material.
        EXPECT_EQ(frame.stats().materials, static_cast<int>(c.pages.size()));
        // The batches together must hold every quad once. A regrouping that lost or repeated one
        // could still give the right number of calls.
        std::uint32_t quadsInBatches = 0;
        for (const DrawBatch& b : frame.batches()) quadsInBatches += b.quadCount;
        EXPECT_EQ(quadsInBatches, c.pages.size());
    }
}

TEST_F(RenderFrameTest, RegroupingKeepsTheOrderOfOverlappingQuads) {
    // Queue order A1 B1 A2 B2; A2 lies on B1, so it must still come after it.
    Vector3 step = camera->transform().right() * 3.0f;
    AddQuad("A", kTarget, 3000, 0, "A1");
    AddQuad("B", kTarget + step, 3001, 0, "B1");
    AddQuad("A", kTarget + step, 3002, 0, "A2");
    AddQuad("B", kTarget + step * 2.0f, 3003, 0, "B2");
    // The three calls are A1, then B1 with B2, then A2. B2 may move ahead of A2 because it lies
    // three units away from it.
    Build();
    EXPECT_EQ(frame.stats().worldDrawCalls, 3) << "B2 joins B1; A2 cannot join A1";
    std::vector<std::string> order = Drawn();
    auto at = [&order](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    // Only the order within pairs is tested. The full order is left open, since quads that do not
    // overlap may change places.
    EXPECT_LT(at("B1"), at("A2"));
    EXPECT_LT(at("A1"), at("A2"));
    EXPECT_LT(at("B1"), at("B2"));
}

TEST_F(RenderFrameTest, PagesOfOneArrayGroupShareDrawCallsAndKnowTheirLayer) {
    static Texture* tall = nullptr;
    static Texture* short_ = nullptr;
    if (!tall) {
        std::vector<std::uint8_t> pixels(64 * 64 * 4, 255);
        tall = Textures::Create("test/atlas tall", 64, 64, pixels.data());
        short_ = Textures::Create("test/atlas short", 64, 16, pixels.data());
        Textures::JoinArray(*tall, 77);
        Textures::JoinArray(*short_, 77);
    }
    EXPECT_EQ(tall->arrayLayer, 0);
    EXPECT_EQ(short_->arrayLayer, 1);
    EXPECT_FLOAT_EQ(tall->arrayHeightShare, 1);
    EXPECT_FLOAT_EQ(short_->arrayHeightShare, 0.25f);
    const Texture* pages[] = {tall, short_, tall, short_};
    for (int i = 0; i < 4; ++i) {
        pictures.push_back(std::make_unique<Picture>(Picture::Whole("arrayed", *pages[i])));
        materials.push_back(std::make_unique<Material>("arrayed", pictures.back().get(), 3000 + i));
        GameObject* object = GameObject::Create("Arrayed");
        object->AddComponent<MeshFilter>();
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(materials.back().get());
        object->transform().SetPosition(kTarget);
        object->transform().SetLocalEulerAngles({30, 45, 0});
    }
    AddQuad("loose", kTarget, 3004);  // a texture of no group ends the run
    Build();
    EXPECT_EQ(frame.stats().worldDrawCalls, 2);
    EXPECT_EQ(frame.stats().pageRuns, 5);
    EXPECT_EQ(frame.stats().texturePages, 3);
    EXPECT_EQ(frame.vertices()[4].layer, 1);
    EXPECT_FLOAT_EQ(frame.vertices()[4].heightShare, 0.25f);
    EXPECT_EQ(frame.vertices()[16].layer, 0) << "a texture of no group is a single layer";
}

TEST_F(RenderFrameTest, DifferentPicturesOfOnePageShareADrawCall) {
    AddQuad("P", kTarget, 3000, 0);
    AddQuad("P", kTarget, 3001, 1);
    AddQuad("P", kTarget, 3002, 2);
    Build();
    EXPECT_EQ(frame.stats().worldDrawCalls, 1);
    ASSERT_EQ(frame.batches().size(), 1u);
    // The three pictures differ only in their texture coordinates, which are stored per vertex, so
    // one batch can hold them all.
    EXPECT_EQ(frame.batches()[0].quadCount, 3u);
}

TEST_F(RenderFrameTest, OrdersByQueueThenFarthestFirstThenCreation) {
    // Forward points away from the camera, so its negative leads towards it. "near" ends up 5
    // units closer than the target, "far" 5 units behind it and "ground" 10 units closer.
    Vector3 towardCamera = -camera->transform().forward() * 5.0f;
    AddQuad("near", kTarget + towardCamera, 3200);
    AddQuad("far", kTarget - towardCamera, 3200);
    AddQuad("ground", kTarget + towardCamera * 2.0f, 3000);  // nearest, but a lower queue
    AddQuad("tie1", kTarget, 3200);
    AddQuad("tie2", kTarget, 3200);
    Build();
    // The queue decides first, which puts "ground" at the front although it is nearest. Within
    // queue 3200 the farthest comes first, and the two at equal distance keep the order in which
    // they were created.
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"ground", "far", "tie1", "tie2", "near"}));
}

// The sprite catalogue moves a shared material to another queue when a later item asks for it on
// another layer: kept quads must take their new place in the drawing order.
TEST_F(RenderFrameTest, KeptQuadsFollowTheirMaterialToAnotherQueue) {
    AddQuad("low", kTarget, 3000);
    AddQuad("high", kTarget, 3100);
    Build();
    ASSERT_EQ(Drawn(), (std::vector<std::string>{"low", "high"}));
    // The front material is that of "low". 3200 is above the 3100 of "high", so the next Build has
    // to turn the order round although no quad has changed.
    materials.front()->renderQueue = 3200;
    Build();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"high", "low"}));
}

// Quads that stay the same settle into the world's store and leave the frame's own vertices; a
// walker moving among them, and a settled quad that moves again, still draw in strict order.
TEST_F(RenderFrameTest, SettledQuadsKeepTheDrawingOrderAroundMovingOnes) {
    const Vector3 towardCamera = -camera->transform().forward();
    const char* pages = "ABABA";
    std::vector<MeshRenderer*> still;
    for (int i = 0; i < 5; ++i)  // one behind the other, on one spot of the screen
        still.push_back(AddQuad(std::string(1, pages[i]), kTarget + towardCamera * (2.0f * static_cast<float>(i)), 3000,
                                0, "still" + std::to_string(i)));
    MeshRenderer* walker = AddQuad("A", kTarget, 3000, 0, "walker");
    auto expectOrder = [&](int walkerAfter) {
        std::vector<std::string> expected;
        for (int i = 0; i < 5; ++i) {
            expected.push_back("still" + std::to_string(i));
            if (i == walkerAfter) expected.push_back("walker");
        }
        EXPECT_EQ(Drawn(), expected);
    };
    for (std::uint32_t frameIndex = 0; frameIndex <= QuadStore::kSettleUpdates + 2; ++frameIndex) {
        const int after = static_cast<int>(frameIndex % 4);  // between still quads after and after + 1
        walker->transform().SetPosition(kTarget + towardCamera * (2.0f * static_cast<float>(after) + 1.0f));
        Build();
        SCOPED_TRACE(frameIndex);
        expectOrder(after);
    }
    EXPECT_EQ(frame.quadStore()->settledVertices().size(), 5u * 4) << "the still quads settled";
    EXPECT_EQ(frame.vertices().size(), 4u) << "only the walker is written by the frame";
    EXPECT_EQ(frame.stats().worldQuads, 6);
    EXPECT_EQ(frame.stats().pageRuns, 5) << "A (still0, walker) B A B A";
    // A settled quad moved to the front leaves the settled buffer and draws last.
    still[0]->transform().SetPosition(kTarget + towardCamera * 20.0f);
    walker->transform().SetPosition(kTarget + towardCamera * 3.0f);
    Build();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"still1", "walker", "still2", "still3", "still4", "still0"}));
    EXPECT_EQ(frame.quadStore()->settledVertices().size(), 4u * 4);
}

// A walker among settled quads on its texture shares their draw call: the call draws the settled
// quads before it, the walker and those after it, in turn. On another texture it cuts their run
// where it overlaps them, and waits for the run's end where it overlaps none drawn after it.
TEST_F(RenderFrameTest, MovingQuadsShareTheDrawCallsOfTheSettledQuadsAroundThem) {
    struct Case {
        std::string name;
        std::string stillSlots;  // one digit per settled quad, far to near: its place on the screen, three units apart
        char walkerSlot;
        std::string walkerPage;
        int walkerQueue;
        int drawCalls;
        std::vector<std::string> drawn;
    };
    const std::vector<std::string> walkerThird = {"still0", "still1", "walker", "still2", "still3"};
    const std::vector<std::string> walkerLast = {"still0", "still1", "still2", "still3", "walker"};
    const Case cases[] = {
        {"its page, stacked among them", "0000", '0', "A", 3000, 1, walkerThird},
        {"another page, stacked among them", "0000", '0', "B", 3000, 3, walkerThird},
        {"another page, over the first only", "0123", '0', "B", 3000, 2, walkerLast},
        {"above them all, over one in the middle", "0123", '1', "B", 4000, 2, walkerLast},
    };
    const Vector3 towardCamera = -camera->transform().forward();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World local;
        SetUp();
        const Vector3 step = camera->transform().right() * 3.0f;
        auto at = [&](char slot, float nearer) {
            return kTarget + step * static_cast<float>(slot - '0') + towardCamera * nearer;
        };
        for (std::size_t i = 0; i < c.stillSlots.size(); ++i)
            AddQuad("A", at(c.stillSlots[i], 2.0f * static_cast<float>(i)), 3000, 0, "still" + std::to_string(i));
        MeshRenderer* walker = AddQuad(c.walkerPage, at(c.walkerSlot, 3.0f), c.walkerQueue, 0, "walker");
        for (std::uint32_t f = 0; f <= QuadStore::kSettleUpdates + 1; ++f) {
            // A step to and fro keeps it moving, between still1 and still2.
            walker->transform().SetPosition(at(c.walkerSlot, f % 2 ? 2.9f : 3.1f));
            frame.Build(local, camera, ui, 1280, 720);
        }
        ASSERT_EQ(frame.quadStore()->settledCount(), c.stillSlots.size());
        EXPECT_EQ(frame.stats().worldDrawCalls, c.drawCalls);
        EXPECT_EQ(Drawn(), c.drawn);
    }
}

// The next frame of an animation in the same place stays settled: its vertices are written over
// in place, and the settled buffer keeps its layout.
TEST_F(RenderFrameTest, ASettledQuadsNewLookInTheSamePlaceIsWrittenInPlace) {
    MeshRenderer* animated = AddQuad("A", kTarget, 3000);
    AddQuad("B", kTarget + camera->transform().right() * 3.0f, 3000);
    for (std::uint32_t i = 0; i <= QuadStore::kSettleUpdates; ++i) Build();
    const QuadStore& store = *frame.quadStore();
    ASSERT_EQ(store.settledCount(), 2u);
    const std::uint64_t layout = store.settledVersion(), rewrites = store.settledRewrites();
    animated->GetComponent<MeshFilter>()->mesh.SetUV({Vector2{0.5f, 0.5f}, {1, 0.5f}, {0.5f, 1}, {1, 1}});
    Build();
    EXPECT_EQ(store.settledVersion(), layout);
    EXPECT_EQ(store.settledRewrites(), rewrites + 1);
    EXPECT_EQ(store.rewrittenTo() - store.rewrittenFrom(), 4u) << "one quad's vertices";
    EXPECT_TRUE(frame.vertices().empty());
    // The picture lies at x 0..16 of 64; the corner now samples it from its middle.
    EXPECT_FLOAT_EQ(store.settledVertices()[store.rewrittenFrom()].u, 0.125f);
    // Moved, it leaves the settled quads.
    animated->transform().SetPosition(kTarget - camera->transform().right() * 3.0f);
    Build();
    EXPECT_EQ(store.settledCount(), 1u);
    EXPECT_EQ(frame.vertices().size(), 4u);
}

// Settled quads follow changes of their shared material, which no renderer reports.
TEST_F(RenderFrameTest, SettledQuadsFollowTheirMaterial) {
    AddQuad("low", kTarget, 3000);
    AddQuad("high", kTarget, 3100);
    for (std::uint32_t i = 0; i <= QuadStore::kSettleUpdates; ++i) Build();
    ASSERT_EQ(frame.quadStore()->settledVertices().size(), 8u);
    materials.front()->renderQueue = 3200;
    materials.back()->color = {1, 0, 0, 1};
    Build();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"high", "low"}));
    const std::vector<RenderVertex> vertices = ClipVertices();
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_EQ(vertices[0].g, 0) << "the tint shows";
}

TEST_F(RenderFrameTest, SkipsQuadsOutsideTheViewAndInactiveOrDestroyedRenderers) {
    AddQuad("seen", kTarget, 3000);
    // 500 units to the side is far outside the view.
    AddQuad("offscreen", kTarget + camera->transform().right() * 500.0f, 3000);
    AddQuad("inactive", kTarget, 3000)->gameObject().SetActive(false);
    MeshRenderer* doomed = AddQuad("destroyed", kTarget, 3000);
    World::Destroy(&doomed->gameObject());
    Time::BeginFrame(0.1f);
    // Build comes after the world's step, so the destroyed object must be gone by then and not
    // just marked.
    world.Step();
    Build();
    EXPECT_EQ(Drawn(), (std::vector<std::string>{"seen"}));
}

TEST_F(RenderFrameTest, VerticesTakenToClipSpaceHavePageCoordinatesAndPremultipliedColour) {
    MeshRenderer* renderer = AddQuad("V", kTarget, 3000, 1);  // the picture at x 16..32, y 0..16 of 64 x 64
    materials.back()->color = {1, 0.5f, 0, 0.5f};
    Build();
    ASSERT_EQ(frame.vertices().size(), 4u);
    const std::vector<RenderVertex> clip = ClipVertices();
    const RenderVertex& bottomLeft = clip[0];
    const RenderVertex& topRight = clip[3];
    // The quad is centred on the point the camera looks at, so it straddles the screen centre.
    EXPECT_NEAR((bottomLeft.x + topRight.x) / 2, 0, 1e-4);
    EXPECT_NEAR((bottomLeft.y + topRight.y) / 2, 0, 1e-4);
    EXPECT_LT(bottomLeft.x, topRight.x);
    EXPECT_LT(bottomLeft.y, topRight.y);
    EXPECT_NEAR(topRight.y - bottomLeft.y, 1.0f / camera->orthographicSize, 1e-4) << "one unit of height";
    EXPECT_FLOAT_EQ(bottomLeft.u, 0.25f);
    EXPECT_FLOAT_EQ(bottomLeft.v, 0.75f);
    EXPECT_FLOAT_EQ(topRight.u, 0.5f);
    EXPECT_FLOAT_EQ(topRight.v, 1.0f);
    EXPECT_EQ(bottomLeft.r, 128);
    EXPECT_EQ(bottomLeft.g, 64);
    EXPECT_EQ(bottomLeft.b, 0);
    EXPECT_EQ(bottomLeft.a, 128);
    // Rewriting the mesh moves the corner within the picture.
    renderer->GetComponent<MeshFilter>()->mesh.SetUV({Vector2{0.5f, 0.5f}, {1, 0.5f}, {0.5f, 1}, {1, 1}});
    Build();
    EXPECT_FLOAT_EQ(frame.vertices()[0].u, 0.25f + 0.125f);
    EXPECT_FLOAT_EQ(frame.vertices()[0].v, 0.75f + 0.125f);
}

// A quad kept from the last frame must follow every change of what it is made from: after the
// change it draws exactly like a quad made afresh in the same state (built next to it, drawn right
// after it, so the two are vertices 0-3 and 4-7).
struct KeptQuadCase {
    const char* name;
    // Brings a quad (and what it shares with others) into the changed state; doing it twice is
    // the same as doing it once.
    void (*change)(RenderFrameTest& test, MeshRenderer& quad);
};

// Lets a failing case print its name. Without this the test library would show the raw bytes of
// the struct.
void PrintTo(const KeptQuadCase& c, std::ostream* out) { *out << c.name; }

class KeptQuadTest : public RenderFrameTest, public ::testing::WithParamInterface<KeptQuadCase> {
protected:
    // A quad under a holder object of its own, both at the point the camera looks at.
    MeshRenderer* AddHeldQuad() {
        GameObject* holder = GameObject::Create("Holder");
        MeshRenderer* quad = AddQuad("kept", {}, 3000, 0, "kept");
        quad->SetSharedMaterial(materials.front().get());
        quad->transform().SetParent(&holder->transform(), false);
        holder->transform().SetPosition(kTarget);
        return quad;
    }
    static bool SameVertex(const RenderVertex& a, const RenderVertex& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.u == b.u && a.v == b.v && a.layer == b.layer &&
               a.heightShare == b.heightShare && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    }
};

TEST_P(KeptQuadTest, DrawsLikeAFreshQuadAfterTheChange) {
    MeshRenderer* kept = AddHeldQuad();
    Build();
    ASSERT_EQ(frame.vertices().size(), 4u);
    const std::vector<RenderVertex> before = ClipVertices();
    GetParam().change(*this, *kept);
    MeshRenderer* fresh = AddHeldQuad();
    GetParam().change(*this, *fresh);
    Build();
    ASSERT_EQ(frame.vertices().size(), 8u);
    const std::vector<RenderVertex> now = ClipVertices();
    bool changed = false;
    for (int c = 0; c < 4; ++c) {
        EXPECT_TRUE(SameVertex(now[c], now[4 + c])) << "corner " << c;
        changed = changed || !SameVertex(now[c], before[c]);
    }
    EXPECT_TRUE(changed) << "the case changes nothing the frame draws";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptQuadTest,
    ::testing::Values(
        KeptQuadCase{"moved", [](RenderFrameTest&, MeshRenderer& q) { q.transform().SetLocalPosition({1, 0.5f, 0}); }},
        KeptQuadCase{"holder_moved",
                     [](RenderFrameTest& t, MeshRenderer& q) {
                         q.transform().parent()->SetPosition(t.kTarget + Vector3{2, 0, -1});
                     }},
        KeptQuadCase{"scaled", [](RenderFrameTest&, MeshRenderer& q) { q.transform().SetLocalScale({2, 3, 1}); }},
        KeptQuadCase{"texture_coordinates_rewritten",
                     [](RenderFrameTest&, MeshRenderer& q) {
                         q.GetComponent<MeshFilter>()->mesh.SetUV(
                             {Vector2{0.5f, 0.5f}, {1, 0.5f}, {0.5f, 1}, {1, 1}});
                     }},
        KeptQuadCase{"vertices_rewritten",
                     [](RenderFrameTest&, MeshRenderer& q) {
                         q.GetComponent<MeshFilter>()->mesh.SetVertices(
                             {Vector3{-1, 0, 0}, {1, 0, 0}, {-1, 2, 0}, {1, 2, 0}});
                     }},
        KeptQuadCase{"other_material",
                     [](RenderFrameTest& t, MeshRenderer& q) {
                         t.AddQuad("other", {0, -1000, 0}, 3000, 2, "other");  // out of sight
                         q.SetSharedMaterial(t.materials[1].get());
                     }},
        KeptQuadCase{"material_tinted",
                     [](RenderFrameTest& t, MeshRenderer&) { t.materials.front()->color = {1, 0.5f, 0.25f, 0.5f}; }},
        KeptQuadCase{"material_shows_another_picture",
                     [](RenderFrameTest& t, MeshRenderer&) {
                         t.pictures.push_back(std::make_unique<Picture>(
                             Picture::InPage("kept", TestPage("kept"), 48, 16, 16, 32)));
                         t.materials.front()->mainTexture = t.pictures.back().get();
                     }},
        KeptQuadCase{"picture_replaced_in_place",
                     [](RenderFrameTest& t, MeshRenderer&) {
                         *t.pictures.front() = Picture::InPage("kept", TestPage("kept"), 32, 32, 32, 16);
                     }},
        KeptQuadCase{"camera_turned",
                     [](RenderFrameTest& t, MeshRenderer&) {
                         Transform& view = t.camera->transform();
                         view.SetLocalEulerAngles({40, 30, 0});
                         view.SetPosition(t.kTarget - view.forward() * 200.0f);
                     }},
        KeptQuadCase{"camera_zoomed", [](RenderFrameTest& t, MeshRenderer&) { t.camera->orthographicSize = 4; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderFrameTest, InterfaceFollowsTheWorldInRunsOfTextureAndClip) {
    AddQuad("W", kTarget, 3000);
    const Texture& a = TestPage("uiA");
    const Texture& b = TestPage("uiB");
    ui.AddRect(&a, 0, 0, 10, 10, {0, 0}, {1, 1}, {});
    ui.AddRect(&a, 10, 0, 10, 10, {0, 0}, {1, 1}, {});
    // The texture stays the same, so the clip alone ends the run and starts a new batch.
    ui.PushClip({0, 0, 100, 100});
    ui.AddRect(&a, 20, 0, 10, 10, {0, 0}, {1, 1}, {});
    ui.PopClip();
    ui.AddRect(&b, 0, 0, 1280, 720, {0, 0}, {1, 1}, {});
    Build();
    const auto& batches = frame.batches();
    // Batch 0 is the world quad, 1 the two unclipped rectangles, 2 the clipped one and 3 the one
    // on the other texture. The test stops here if there are fewer, since they are read by index
    // below.
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_FALSE(batches[0].screenSpace);
    EXPECT_EQ(batches[1].quadCount, 2u);
    EXPECT_EQ(batches[2].clip, (UIClip{0, 0, 100, 100}));
    EXPECT_EQ(batches[3].texture, &b);
    EXPECT_EQ(frame.stats().uiDrawCalls, 3);
    EXPECT_EQ(frame.stats().drawCalls, 4);
    // One quad in the world and four rectangles of the interface.
    EXPECT_EQ(frame.stats().quads, 5);
    // The full-screen rectangle spans clip space exactly.
    const RenderVertex* last = &frame.vertices()[frame.vertices().size() - 4];
    EXPECT_FLOAT_EQ(last[0].x, -1);
    EXPECT_FLOAT_EQ(last[0].y, -1);
    EXPECT_FLOAT_EQ(last[3].x, 1);
    EXPECT_FLOAT_EQ(last[3].y, 1);
}

TEST_F(RenderFrameTest, TiledSpriteRepeatsItsTextureAcrossItsSize) {
    const Texture& grass = TestPage("grass");
    const Picture* whole = Pictures::Add(Picture::Whole("test/grassWhole", grass));
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().SetPosition(kTarget);
    ground->transform().SetLocalEulerAngles({90, 0, 0});  // lies on the ground
    auto* sprite = ground->AddComponent<SpriteRenderer>();
    sprite->SetSprite(whole);
    sprite->drawMode = SpriteRenderer::DrawMode::Tiled;
    sprite->size = {44, 44};
    sprite->tileSize = {4, 4};
    std::vector<WorldQuad> quads;
    // The quads are collected straight from the sprite, without a frame, so its own values can be
    // read before they are turned into clip space.
    sprite->CollectQuads(*camera, quads);
    ASSERT_EQ(quads.size(), 1u);
    // A size of 44 with tiles of 4 gives 11 repeats. Coordinates above 1 stand for the repeats, so
    // a single quad covers the whole ground.
    EXPECT_FLOAT_EQ(quads[0].uv[3].x, 11);
    EXPECT_FLOAT_EQ(quads[0].uv[3].y, 11);
    // Its corners lie on the ground around the grid: (0, 0, 0) and (44, 0, 44).
    EXPECT_NEAR(quads[0].corners[0].x, 0, 1e-4);
    EXPECT_NEAR(quads[0].corners[0].y, 0, 1e-4);
    EXPECT_NEAR(quads[0].corners[0].z, 0, 1e-4);
    EXPECT_NEAR(quads[0].corners[3].x, 44, 1e-4);
    EXPECT_NEAR(quads[0].corners[3].z, 44, 1e-4);
}

TEST(PictureTest, PageRectanglesBecomeBottomLeftTextureCoordinates) {
    // Only the size of the page is used here, so no pixels are needed.
    Texture page;
    page.width = 512;
    page.height = 256;
    struct Case {
        int x, y, w, h;
        Vector2 uvMin, uvMax;
    };
    // The vertical axis turns round. In the last case rows 64 to 192 of 256 become 1 - 0.75 = 0.25
    // up to 1 - 0.25 = 0.75. All these fractions are exact in binary, so they can be compared
    // without tolerance.
    const Case cases[] = {
        {0, 0, 512, 256, {0, 0}, {1, 1}},
        {0, 0, 128, 64, {0, 0.75f}, {0.25f, 1}},        // the top-left corner of the page
        {384, 192, 128, 64, {0.75f, 0}, {1, 0.25f}},    // the bottom-right corner
        {256, 64, 64, 128, {0.5f, 0.25f}, {0.625f, 0.75f}},
    };
    for (const Case& c : cases) {
        Picture p = Picture::InPage("p", page, c.x, c.y, c.w, c.h);
        EXPECT_EQ(p.uvMin, c.uvMin) << c.x << "," << c.y;
        EXPECT_EQ(p.uvMax, c.uvMax) << c.x << "," << c.y;
    }
}

TEST(PictureTest, RegistryReplacesByNameAndKeepsAddresses) {
    Texture page;
    page.width = page.height = 64;
    const Picture* first = Pictures::Add(Picture::InPage("test/registry", page, 0, 0, 8, 8));
    // A hundred more entries make the registry grow, which would move the first picture if they
    // were stored in a plain vector.
    for (int i = 0; i < 100; ++i) Pictures::Add(Picture::InPage("test/filler" + std::to_string(i), page, 0, 0, 1, 1));
    const Picture* replaced = Pictures::Add(Picture::InPage("test/registry", page, 8, 8, 16, 16));
    // The new picture is put in the old one's place, so whoever holds the pointer sees the new
    // rectangle, 16 wide and not 8.
    EXPECT_EQ(first, replaced);
    EXPECT_EQ(Pictures::Find("test/registry")->width, 16);
    EXPECT_EQ(Pictures::Find("test/none"), nullptr);
}

TEST(NullBackendTest, RecordsTheSameCountsAsTheFrameAndEmptiesTheInterfaceList) {
    auto platform = CreateNullPlatform();
    ASSERT_TRUE(platform->Init({"test", 800, 600}));
    World world;
    GameObject* cameraObject = GameObject::Create("Camera");
    cameraObject->AddComponent<Camera>();
    cameraObject->transform().SetPosition({0, 0, -10});
    Texture page;
    page.width = page.height = 16;
    Picture picture = Picture::Whole("test/null", page);
    Material material("m", &picture, 3000);
    for (int i = 0; i < 3; ++i) {
        GameObject* quad = GameObject::Create("Quad");
        quad->AddComponent<MeshFilter>();
        quad->AddComponent<MeshRenderer>()->SetSharedMaterial(&material);
    }
    UIDrawList::current().AddRect(nullptr, 0, 0, 10, 10, {0, 0}, {1, 1}, {});
    platform->Present(world);
    const RenderStats& stats = RenderStats::last();
    EXPECT_EQ(stats.worldQuads, 3);
    EXPECT_EQ(stats.worldDrawCalls, 1);
    EXPECT_EQ(stats.uiDrawCalls, 1);
    EXPECT_EQ(stats.materials, 1);
    EXPECT_EQ(stats.drawCalls, platform->renderFrame().stats().drawCalls);
    EXPECT_TRUE(UIDrawList::current().quads().empty());
}

}  // namespace
