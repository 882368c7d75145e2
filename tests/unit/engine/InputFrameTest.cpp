// What a frame sees of the primary pointer when a whole tap or drag reaches the game between two
// frames (a slow frame on a phone, or a loaded machine): the press on a frame of its own where it
// happened, the pointer moving while held, then the release, each where the player put it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/Input.h"
#include "engine/Screen.h"

using namespace engine;

namespace {

struct Seen {
    bool down, held, up;
    float x, y;  // window pixels, top-left origin, as the events gave them

    bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
    *os << (s.down ? "down " : "") << (s.held ? "held " : "") << (s.up ? "up " : "") << "at " << s.x << "," << s.y;
}

Seen ThisFrame() {
    Vector3 p = Input::mousePosition();
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), p.x,
            float(Screen::height()) - p.y};
}

struct Case {
    const char* name;
    std::function<void()> betweenTwoFrames;
    std::vector<Seen> frames;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class InputFrameTest : public ::testing::TestWithParam<Case> {};

TEST_P(InputFrameTest, EachFrameSeesOneChangeOfTheButtonWhereItHappened) {
    Screen::Set(1280, 720, 1);
    Input::Reset();
    Input::BeginFrame();
    GetParam().betweenTwoFrames();
    for (std::size_t i = 0; i < GetParam().frames.size(); ++i) {
        if (i > 0) Input::BeginFrame();
        EXPECT_EQ(ThisFrame(), GetParam().frames[i]) << "frame " << i + 1;
    }
    Input::Reset();
}

using namespace InputFeed;
INSTANTIATE_TEST_SUITE_P(
    Events, InputFrameTest,
    ::testing::Values(
        Case{"Tap", [] { MouseDown(100, 100); MouseUp(100, 100); },
             {{true, true, false, 100, 100}, {false, false, true, 100, 100}, {false, false, false, 100, 100}}},
        Case{"Drag", [] { MouseDown(100, 100); MouseMove(200, 100); MouseMove(300, 120); MouseUp(300, 120); },
             {{true, true, false, 100, 100}, {false, true, false, 300, 120}, {false, false, true, 300, 120}}},
        Case{"MoveThenPress", [] { MouseMove(50, 50); MouseDown(60, 60); }, {{true, true, false, 60, 60}}},
        Case{"TwoTaps", [] { MouseDown(10, 10); MouseUp(10, 10); MouseDown(20, 20); MouseUp(20, 20); },
             {{true, true, false, 10, 10},
              {false, false, true, 10, 10},
              {true, true, false, 20, 20},
              {false, false, true, 20, 20}}},
        Case{"FingerDrag", [] { FingerDown(7, 100, 100); FingerMove(7, 150, 100); FingerUp(7, 150, 100); },
             {{true, true, false, 100, 100}, {false, true, false, 150, 100}, {false, false, true, 150, 100}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Once the button is held, moves and the release of one frame are that frame's, as always.
TEST(InputFrame, AfterThePressFrameMovesAndTheReleaseComeAtOnce) {
    Screen::Set(1280, 720, 1);
    Input::Reset();
    Input::BeginFrame();
    InputFeed::MouseDown(100, 100);
    Input::BeginFrame();
    InputFeed::MouseMove(140, 100);
    EXPECT_EQ(ThisFrame(), (Seen{false, true, false, 140, 100}));
    Input::BeginFrame();
    InputFeed::MouseMove(180, 100);
    InputFeed::MouseUp(180, 100);
    EXPECT_EQ(ThisFrame(), (Seen{false, false, true, 180, 100}));
    Input::Reset();
}

// A slow frame applies a release held over from the frame before; a click that reaches the game
// during that frame waits its turn, instead of pressing (and moving the pointer away from the
// release) on the release's own frame, where a drop or a button would see both at once.
TEST(InputFrame, AClickOnTheFrameOfAHeldReleaseComesOnTheFramesAfterIt) {
    Screen::Set(1280, 720, 1);
    Input::Reset();
    Input::BeginFrame();
    InputFeed::MouseDown(10, 10);
    InputFeed::MouseUp(10, 10);
    EXPECT_EQ(ThisFrame(), (Seen{true, true, false, 10, 10}));
    Input::BeginFrame();
    InputFeed::MouseMove(20, 20);
    InputFeed::MouseDown(20, 20);
    InputFeed::MouseUp(20, 20);
    EXPECT_EQ(ThisFrame(), (Seen{false, false, true, 10, 10})) << "the release, where it happened";
    std::vector<Seen> after;
    for (int frame = 0; frame < 3; ++frame) {
        Input::BeginFrame();
        after.push_back(ThisFrame());
    }
    EXPECT_EQ(after, (std::vector<Seen>{{false, false, false, 20, 20}, {true, true, false, 20, 20}, {false, false, true, 20, 20}}));
    Input::Reset();
}

}  // namespace
