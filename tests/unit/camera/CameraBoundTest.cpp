// The camera's bound at the screen's own aspect ratio and zoom: the widest zoom shows the whole
// grid centred on 16:9 and 20:9 screens, long drags never leave the grid out of sight, every
// corner of the grid can be brought on screen, and the first view of a village frames its
// buildings clear of the overlay.
#include <algorithm>
#include <ostream>
#include <string>

#include "camera/CameraBoundScript.h"
#include "unit/camera/CameraTestFixture.h"

namespace gridhold::testing {
namespace {

using engine::Vector2;
using engine::Vector3;

const Vector3 kGridCorners[] = {{0, 0, 0}, {44, 0, 0}, {44, 0, 44}, {0, 0, 44}};

struct ViewCase {
    const char* name;
    int width, height;
    float size;
};
std::string CaseName(const ::testing::TestParamInfo<ViewCase>& info) { return info.param.name; }
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " at size " << c.size; }

class CameraBoundTest : public CameraTestFixture, public ::testing::WithParamInterface<ViewCase> {
protected:
    void SetUp() override {
        CameraTestFixture::SetUp();
        engine::Screen::Set(GetParam().width, GetParam().height, 1);
        cam->orthographicSize = GetParam().size;
        home = cameraPosition();
    }
    float width() const { return static_cast<float>(engine::Screen::width()); }
    float height() const { return static_cast<float>(engine::Screen::height()); }
    Vector3 ScreenOf(Vector3 world) const { return cam->WorldToScreenPoint(world); }
    // The ground point in the middle of the screen.
    Vector3 Middle() const { return GroundAt({width() / 2, height() / 2}); }
    static bool OnGrid(Vector3 p) { return p.x >= -1e-3f && p.x <= 44.001f && p.z >= -1e-3f && p.z <= 44.001f; }
    // One long drag across most of the screen in the window direction (dx, dy), then the glide.
    void LongDrag(Vector2 direction) {
        Vector2 from = Vector2{width() / 2, height() / 2} - direction * 0.4f;
        Press(from);
        for (int i = 1; i <= 12; ++i) MoveTo(from + direction * (0.8f * i / 12));
        Release(from + direction * 0.8f);
        for (int i = 0; i < 600 && manager->panVelocity() != Vector3{}; ++i) Hold();
    }
    Vector3 home;
};

// The widest zooms, settled (28) and reachable while pinching (30).
class WidestZoomTest : public CameraBoundTest {};

TEST_P(WidestZoomTest, ShowsTheWholeGridCentredFromWhereverTheViewWas) {
    for (Vector3 corner : kGridCorners) {
        SCOPED_TRACE("pushed toward " + std::to_string(corner.x) + "," + std::to_string(corner.z));
        cam->transform().SetLocalPosition(home + (corner - kGridCentre) * 3);
        manager->ClampCamera();
        for (Vector3 c : kGridCorners) {
            Vector3 s = ScreenOf(c);
            EXPECT_GE(s.x, 0);
            EXPECT_LE(s.x, width());
            EXPECT_GE(s.y, 0);
            EXPECT_LE(s.y, height());
        }
        // The left and right corners, the bottom and top corners, lie symmetric about the middle.
        EXPECT_NEAR(ScreenOf(kGridCorners[3]).x + ScreenOf(kGridCorners[1]).x, width(), 0.5f);
        EXPECT_NEAR(ScreenOf(kGridCorners[0]).y + ScreenOf(kGridCorners[2]).y, height(), 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WidestZoomTest,
                         ::testing::Values(ViewCase{"Wide16by9Settled", 1280, 720, 28},
                                           ViewCase{"Wide16by9Pinched", 1280, 720, 30},
                                           ViewCase{"Wide20by9Settled", 2400, 1080, 28},
                                           ViewCase{"Wide20by9Pinched", 2400, 1080, 30}),
                         CaseName);

class DragTest : public CameraBoundTest {};

TEST_P(DragTest, ThreeLongDragsAnyWayKeepTheGridInSight) {
    const Vector2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (Vector2 d : directions) {
        SCOPED_TRACE("drag " + std::to_string(d.x) + "," + std::to_string(d.y));
        cam->transform().SetLocalPosition(home);
        for (int i = 0; i < 3; ++i) LongDrag({d.x * width(), d.y * height()});
        EXPECT_TRUE(OnGrid(Middle())) << "the middle of the screen is over the grid: " << Middle().x << ","
                                      << Middle().z;
        EXPECT_GT(Vector3::Distance(cameraPosition(), home), 1) << "the drags moved the view";
    }
}

TEST_P(DragTest, EveryCornerOfTheGridCanBeBroughtOnScreen) {
    for (Vector3 corner : kGridCorners) {
        SCOPED_TRACE("corner " + std::to_string(corner.x) + "," + std::to_string(corner.z));
        cam->transform().SetLocalPosition(home + (corner - kGridCentre) * 1.5f);  // asking for more than there is
        manager->ClampCamera();
        Vector3 s = ScreenOf(corner);
        EXPECT_GE(s.x, 0);
        EXPECT_LE(s.x, width());
        EXPECT_GE(s.y, 0);
        EXPECT_LE(s.y, height());
        EXPECT_TRUE(OnGrid(Middle()));
        Vector3 before = cameraPosition();
        manager->ClampCamera();
        EXPECT_NEAR(Vector3::Distance(cameraPosition(), before), 0, 1e-3f) << "a held view is left alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DragTest,
                         ::testing::Values(ViewCase{"Close16by9", 1280, 720, 3},
                                           ViewCase{"Start16by9", 1280, 720, 10},
                                           ViewCase{"Wide16by9", 1280, 720, 20},
                                           ViewCase{"Close20by9", 2400, 1080, 5},
                                           ViewCase{"Start20by9", 2400, 1080, 10}),
                         CaseName);

class FramingTest : public CameraTestFixture {
protected:
    // The screen box of the given points.
    engine::UIRect BoxOf(const std::vector<Vector3>& points) const {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (Vector3 p : points) {
            Vector3 s = cam->WorldToScreenPoint(p);
            x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(FramingTest, TheBuildingsComeToTheMiddleAtTheStartingZoomWhenTheyClearThePanels) {
    const std::vector<Vector3> hut = {{32, 0, 12}, {34, 0, 14}, {32, 3, 12}, {34, 3, 14}};
    const std::vector<engine::UIRect> panels = {{926, 474, 330, 222}, {24, 24, 176, 164}};
    cam->orthographicSize = 20;
    manager->FrameView(hut, panels);
    EXPECT_EQ(cam->orthographicSize, 10);
    engine::UIRect box = BoxOf(hut);
    EXPECT_NEAR(box.center().x, 640, 0.5f);
    EXPECT_NEAR(box.center().y, 360, 0.5f);
    for (const engine::UIRect& panel : panels) EXPECT_FALSE(box.Overlaps(panel));
}

TEST_F(FramingTest, ABroadVillageIsShownFromJustFarEnoughOutToClearThePanels) {
    // Two buildings 20 cells apart across the screen: at the starting zoom they reach under a
    // column of panels on the right, which the framing zooms out to clear.
    const std::vector<Vector3> village = {{12, 0, 32}, {14, 3, 34}, {32, 0, 12}, {34, 3, 14}};
    const engine::UIRect column{926, 0, 354, 720};
    manager->FrameView(village, {column});
    EXPECT_GT(cam->orthographicSize, 10);
    engine::UIRect box = BoxOf(village);
    EXPECT_NEAR(box.xMax(), column.x, 0.5f) << "just clear";
    EXPECT_NEAR(box.center().x, 640, 0.5f);
    // A panel over the middle of the screen cannot be cleared and is left out of the reckoning.
    manager->FrameView(village, {column, {600, 300, 80, 80}});
    EXPECT_NEAR(BoxOf(village).xMax(), column.x, 0.5f);
}

TEST_F(FramingTest, AnEmptyVillageShowsTheMiddleOfTheGrid) {
    cam->transform().SetLocalPosition(cameraPosition() + Vector3{9, 0, -4});
    manager->FrameView({}, {});
    EXPECT_NEAR(Vector3::Distance(GroundAt({640, 360}), kGridCentre), 0, 1e-3f);
    EXPECT_EQ(cam->orthographicSize, 10);
}

}  // namespace
}  // namespace gridhold::testing
