// The pointer in the UI: buttons and toggles (clicks, the pressed and disabled looks, presses
// that slide off), touch-sized hit areas, canvases in sorting order, group opacity and blocking,
// the horizontal scroll area with drag and fling, and the show / hide tweens.
#include <gtest/gtest.h>

#include "engine/UIDrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIAnimator.h"
#include "unit/ui/UITestSupport.h"

using namespace engine;
using uitest::UIWorld;

namespace {

// Drives a small UI world with simulated pointer and finger input, then reads back what the engine
// made of it: click counts, tints, the pointer-over-UI answer and the quads drawn. The pointer
// tests build their controls from one fixture whose buttons share a click counter, and gtest makes
// a new fixture for each test, so counts add up only within a test. The scroll tests extend that
// fixture with a row of the same buttons, so a drag that wrongly clicked would show in the same
// counter. The tween test stands apart with a world of its own and steps frames instead of
// pointers.
class UIInputTest : public ::testing::Test {
protected:
    UIWorld ui;
    int clicks = 0;

    // A 200 x 100 button centred at (640 + x, 360 + y) with a plain-colour look.
    Button* MakeButton(Vector2 offset = {}, GameObject* parent = nullptr) {
        // With no offset and no parent the box covers x 540 to 740 and y 310 to 410; the points
        // used in the tests are chosen against these edges.
        auto* rt = ui.CentredBox("Button", parent, offset, {200, 100});
        auto* image = rt->gameObject().AddComponent<Image>();
        auto* button = rt->gameObject().AddComponent<Button>();
        // The looks test needs red above 0 and blue at 1, so that a darker or greyed tint has room
        // to fall below them.
        button->normalColor = {0.2f, 0.6f, 1, 1};
        // No sprites are given, so the button's state shows only in the image's colour.
        button->SetLook(image, nullptr, nullptr, nullptr);
        button->onClick.Add([this] { ++clicks; });
        return button;
    }
    // Returns the image handed to SetLook, so call it only for a button whose look has been set.
    Image* ImageOf(Button* b) { return b->targetGraphic.get(); }
};

TEST_F(UIInputTest, AClickNeedsPressAndReleaseOverTheButton) {
    Button* button = MakeButton();
    struct Case {
        const char* what;
        // A path of one point is pressed and released on the spot, with no move between.
        std::vector<Vector2> path;  // press at the first point, move through the rest, release at the last
        int clicks;
    } cases[] = {
        {"tap in the middle", {{640, 360}}, 1},
        {"press, wander inside, release", {{600, 340}, {700, 380}, {720, 400}}, 1},
        {"press and slide off", {{640, 360}, {640, 600}}, 0},
        {"slide off and come back", {{640, 360}, {1000, 360}, {650, 370}}, 1},
        {"press outside, release inside", {{100, 100}, {640, 360}}, 0},
    };
    for (const Case& c : cases) {
        // The cases share one button and one counter, so each has to start again from zero.
        clicks = 0;
        ui.Press(c.path.front());
        // Starts at 1 because the press already used the first point. In the fourth case x = 1000
        // lies beyond the right edge at 740, yet the release at (650, 370) is inside again and
        // clicks: where the press began and where it ended decide, not the way between.
        for (std::size_t i = 1; i < c.path.size(); ++i) ui.MoveTo(c.path[i]);
        ui.Release(c.path.back());
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
    EXPECT_FALSE(button->isPressed());
}

// A quick tap on a slow frame: the press and the release reach the game between the same two
// frames. The press gets a frame of its own, so the tap counts like any other.
TEST_F(UIInputTest, APressAndReleaseBetweenTwoFramesStillClick) {
    MakeButton();
    // Both events are fed inside one frame's callback, so they are waiting together when that
    // frame reads its input.
    ui.Frame([] {
        InputFeed::MouseDown(640, 360);
        InputFeed::MouseUp(640, 360);
    });
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "the release waits for the next frame";
    EXPECT_EQ(clicks, 0);
    // Nothing new is fed here: this frame only delivers the release held back from the one before,
    // and the click comes with it.
    ui.Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIInputTest, PressedAndDisabledLooksAndNoClickWhenDisabled) {
    Button* button = MakeButton();
    Color normal = button->normalColor;
    ui.Press({640, 360});
    EXPECT_TRUE(button->isPressed());
    EXPECT_LT(ImageOf(button)->color.r, normal.r) << "held: darker";
    // The button is still held here; y = 700 is far above its top edge at 410, so only the look
    // changes back.
    ui.MoveTo({640, 700});
    EXPECT_EQ(ImageOf(button)->color, normal) << "slid off: back to normal";
    ui.Release({640, 700});

    button->SetInteractable(false);
    // Blue is compared because it starts at 1 and greying can only lower it; red starts at 0.2 and
    // a grey could raise it.
    EXPECT_LT(ImageOf(button)->color.b, normal.b) << "disabled: greyed";
    ui.Click({640, 360});
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "a disabled button still covers the world";
    button->SetInteractable(true);
    ui.Click({640, 360});
    EXPECT_EQ(clicks, 1);

    // The look is checked by address, so both sprites have to outlive every frame run below.
    UISprite up, down;
    button->SetLook(ImageOf(button), &up, &down, nullptr);
    ui.Press({640, 360});
    EXPECT_EQ(ImageOf(button)->sprite, &down);
    ui.Release({640, 360});
    EXPECT_EQ(ImageOf(button)->sprite, &up);
}

TEST_F(UIInputTest, SmallControlsAnswerToATouchSizedArea) {
    auto* rt = ui.CentredBox("Close", nullptr, {}, {20, 20});
    auto* image = rt->gameObject().AddComponent<Image>();
    auto* button = rt->gameObject().AddComponent<Button>();
    button->SetLook(image, nullptr, nullptr, nullptr);
    button->onClick.Add([this] { ++clicks; });
    // The picture reaches 10 units from its centre and half of 48 is 24, so 22 on both axes falls
    // inside the enlarged area while the 30 tried next falls outside.
    ui.Click({640 + 22, 360 - 22});  // outside the 20-unit picture, inside 48 dp
    EXPECT_EQ(clicks, 1);
    ui.Click({640 + 30, 360});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIInputTest, TogglesFlipAndReportTheirState) {
    auto* rt = ui.CentredBox("Toggle", nullptr, {}, {120, 60});
    auto* image = rt->gameObject().AddComponent<Image>();
    auto* toggle = rt->gameObject().AddComponent<Toggle>();
    toggle->graphic = image;
    std::vector<bool> heard;
    toggle->onValueChanged.Add([&heard](bool on) { heard.push_back(on); });
    // The second argument keeps the handler quiet, so the first value heard is the false of the
    // first click, although the colour changes at once.
    toggle->SetIsOn(true, false);
    EXPECT_EQ(image->color, toggle->onColor);
    ui.Click({640, 360});
    ui.Click({640, 360});
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    EXPECT_TRUE(toggle->isOn());
    toggle->SetIsOn(true);
    EXPECT_EQ(heard.size(), 2u) << "no change, no news";
}

TEST_F(UIInputTest, PointerOverUIFollowsTargetsGroupsAndTouch) {
    MakeButton();
    auto* label = ui.CentredBox("Label", nullptr, {0, 200}, {300, 60})->gameObject().AddComponent<Text>();
    label->text = "Not a target";
    // The label covers y 530 to 590, so the second point lies on its text and still counts as the
    // world.
    struct Case {
        Vector2 at;
        bool over;
    } cases[] = {{{640, 360}, true}, {{640, 560}, false}, {{50, 50}, false}};
    for (const Case& c : cases) {
        ui.MoveTo(c.at);
        EXPECT_EQ(EventSystem::IsPointerOverUI(), c.over) << c.at.x << "," << c.at.y;
    }

    // The finger's id is 3 but it is the only one down, so it is touch 0: the id is not the index.
    ui.Frame([] { InputFeed::FingerDown(3, 640, 360); });
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "touch 0 counts";
    ui.Frame([] { InputFeed::FingerUp(3, 640, 360); });
    EXPECT_EQ(clicks, 1) << "a finger presses like the mouse";

    // The group sits on the canvas object, above the button in the tree, and so governs it without
    // the button being changed.
    auto* group = ui.canvas->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    ui.MoveTo({640, 360});
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    // Blocking has to be back on before the next check: a group that blocks but is not
    // interactable swallows the click and still covers the world.
    group->blocksRaycasts = true;
    group->interactable = false;
    ui.Click({640, 360});
    EXPECT_EQ(clicks, 1) << "a group that is not interactable takes no clicks";
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

// A press that begins on a control belongs to the UI until it is released, wherever the finger
// goes: the world behind must not pan or tap from it. A press that begins on the world does not.
// A simulated raid's world shows no interface: the camera and the ground get every pointer.
TEST_F(UIInputTest, AnInterfaceNobodySeesLiesUnderNoPointer) {
    MakeButton();
    engine::World& world = ui.canvas->world();
    ui.MoveTo({640, 360});
    // Without this the false expected below would prove nothing, as the pointer might never have
    // been over the button.
    ASSERT_TRUE(EventSystem::IsPointerOverUI());
    // No frame runs before the next check, so the switch must act on the query itself and not wait
    // for an update.
    world.SetShowsInterface(false);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    ui.Frame([] { InputFeed::FingerDown(3, 640, 360); });
    EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "nor a finger on it";
    world.SetShowsInterface(true);
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    ui.Frame([] { InputFeed::FingerUp(3, 640, 360); });
}

TEST_F(UIInputTest, APressThatBeganOnTheUIKeepsThePointerUntilItsRelease) {
    MakeButton();
    ui.Press({640, 360});
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    ui.MoveTo({640, 600});
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "slid off the button";
    ui.Release({640, 600});
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "the release is the UI's too";
    EXPECT_EQ(clicks, 0);
    // Same place as the release, one step later: only the end of the press makes the answer
    // change.
    ui.MoveTo({640, 600});
    EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "after the release the pointer is free";

    ui.Press({640, 600});
    EXPECT_FALSE(EventSystem::IsPointerOverUI()) << "a press on the world";
    ui.MoveTo({100, 100});
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    ui.MoveTo({640, 360});
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "over a control it is over the UI, as before";
    ui.Release({640, 360});
    EXPECT_EQ(clicks, 0) << "a press that began elsewhere clicks nothing";
}

TEST_F(UIInputTest, HigherCanvasesDrawLaterAndTakeThePointerFirst) {
    Button* below = MakeButton();
    // A nested canvas sorted above, opened inside the first one, holding a button at the same place.
    auto* layer = ui.Box("Layer", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // The order outranks the tree: the later button in the lower canvas would otherwise come last.
    layer->gameObject().AddComponent<Canvas>()->sortingOrder = 10;
    int topClicks = 0;
    auto* topRt = ui.CentredBox("Top", &layer->gameObject(), {}, {200, 100});
    auto* topImage = topRt->gameObject().AddComponent<Image>();
    // The buttons from MakeButton have red 0.2, so a red of 1 in the last quad can only be this
    // one.
    topImage->color = {1, 0, 0, 1};
    auto* top = topRt->gameObject().AddComponent<Button>();
    top->SetLook(topImage, nullptr, nullptr, nullptr);
    top->onClick.Add([&topClicks] { ++topClicks; });
    // Built after the layer, in the lower canvas: still drawn underneath it.
    MakeButton({0, 0});

    ui.Click({640, 360});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 0);

    const auto& quads = UIDrawList::current().quads();
    // Two buttons in the lower canvas and one in the layer, one quad each; stops here if the list
    // is short, since the last quad is read next.
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads.back().corners[0].color.r, 1) << "the higher canvas draws last";

    // Now the layer sorts below the first canvas, so the same click reaches a lower button. Two of
    // them lie there, but only the one in front counts it.
    layer->gameObject().GetComponent<Canvas>()->sortingOrder = -1;
    ui.Click({640, 360});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 1);
    (void)below;
}

TEST_F(UIInputTest, GroupAlphaMultipliesDownTheTree) {
    auto* outer = ui.CentredBox("Outer", nullptr, {}, {400, 400});
    outer->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* inner = ui.CentredBox("Inner", &outer->gameObject(), {}, {100, 100});
    inner->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    // 0.5 from the outer group times 0.5 from the inner one times the image's own 0.8 gives the
    // 0.2 expected.
    inner->gameObject().AddComponent<Image>()->color = {1, 1, 1, 0.8f};
    ui.Frame();
    const auto& quads = UIDrawList::current().quads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].corners[0].color.a, 0.2f);
    outer->gameObject().SetActive(false);
    ui.Frame();
    EXPECT_TRUE(UIDrawList::current().quads().empty()) << "inactive objects draw nothing";
}

// The content can move 1500 - 600 = 900 units, so its x runs from 0 at the left end to -900 at the
// right, and the normalized position is -x / 900.
class ScrollRectTest : public UIInputTest {
protected:
    // A 600-unit viewport at the left of the window showing a 1500-unit row of ten buttons.
    void SetUp() override {
        // Anchor and pivot are at the left middle, so window x equals view x and y = 360 runs
        // through the middle of the row.
        auto* view = ui.Box("View", nullptr, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {600, 200});
        view->gameObject().AddComponent<Image>()->color = {0, 0, 0, 0.3f};
        view->gameObject().AddComponent<RectMask>();
        scroll = view->gameObject().AddComponent<ScrollRect>();
        // The pivot on the left edge makes anchoredPosition.x the place of that edge; the
        // stretched anchors give the content the view's height.
        content = ui.Box("Content", &view->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {}, {1500, 0});
        scroll->content = content;
        for (int i = 0; i < 10; ++i) {
            auto* b = MakeButton({}, &content->gameObject());
            auto* rt = b->GetComponent<RectTransform>();
            // MakeButton centres its box; anchoring to the left edge makes the positions below
            // count from the start of the row.
            rt->anchorMin = rt->anchorMax = {0, 0.5f};
            rt->sizeDelta = {140, 100};
            // Button i is centred at 75 + 150 * i and is 140 wide: button 3 spans 455 to 595,
            // leaving gaps of 10 between neighbours.
            rt->anchoredPosition = {75.0f + 150 * i, 0};
        }
    }
    // The number of steps sets the speed, as each move takes a frame: from 500 to 350 in 3 steps
    // passes 450, 400 and 350. The product is a float before the division, so no step is rounded
    // to whole units.
    void Drag(float fromX, float toX, int steps) {
        ui.Press({fromX, 360});
        for (int i = 1; i <= steps; ++i) ui.MoveTo({fromX + (toX - fromX) * i / steps, 360});
        ui.Release({toX, 360});
    }
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, DraggingScrollsWithoutClickingAndStopsAtTheEnds) {
    Drag(500, 200, 10);
    EXPECT_EQ(clicks, 0) << "a drag is not a click on the button it started on";
    // A bound and not an exact value, because inertia may carry the content past the 300 units
    // dragged; 300 / 900 is already above the 0.3 asked for next.
    EXPECT_LE(content->anchoredPosition.x, -300);
    EXPECT_GT(scroll->normalizedPosition(), 0.3f);

    scroll->SetNormalizedPosition(0);
    // Without a glide after the release the ends can be compared exactly.
    scroll->inertia = false;
    Drag(100, 580, 6);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0) << "the left end holds";
    // One drag covers 560 units, less than the range of 900, so a second is needed to push against
    // the right end.
    Drag(580, 20, 6);
    Drag(580, 20, 6);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -900) << "the right end holds";
    EXPECT_FLOAT_EQ(scroll->normalizedPosition(), 1);
    scroll->SetNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -450);

    // Button 5 is centred at 825 in the content, which at -450 shows at 375 in the view.
    ui.Click({75 + 150 * 5 - 450, 360});
    EXPECT_EQ(clicks, 1) << "a tap still reaches the button under it";
}

TEST_F(ScrollRectTest, ScrollingIntoViewMovesTheLeastThatShowsTheStretch) {
    // The stretch is given in content units. For 1050 to 1190 the right edge meets the view's at
    // 600 - 1190 = -590; for 1400 to 1600 that would be -1000, which is held at -900.
    struct Case {
        float startX, left, right, expectedX;
        const char* what;
    } cases[] = {
        {0, 150, 290, 0, "already shown: nothing moves"},
        {0, 1050, 1190, -590, "to the right: its right edge at the view's"},
        {-900, 150, 290, -150, "to the left: its left edge at the view's"},
        {0, 1400, 1600, -900, "past the content's end: held at the end"},
    };
    for (const Case& c : cases) {
        content->anchoredPosition.x = c.startX;
        // Set anew for each case, so that even the one that moves nothing has a glide to stop.
        scroll->velocity = -500;
        scroll->ScrollIntoView(c.left, c.right);
        EXPECT_FLOAT_EQ(content->anchoredPosition.x, c.expectedX) << c.what;
        EXPECT_EQ(scroll->velocity, 0) << c.what << ": a glide under way stops";
    }
}

TEST_F(ScrollRectTest, AFlingGlidesOnAndSlowsDown) {
    Drag(500, 350, 3);  // 50 units a frame at 60 frames a second
    float released = content->anchoredPosition.x;
    // Leftward speed is negative: 50 units a frame is about -3000 a second, so the bound below
    // leaves wide room for smoothing.
    float speed = scroll->velocity;
    EXPECT_LT(speed, -1000);
    ui.Frames(10);
    EXPECT_LT(content->anchoredPosition.x, released) << "it keeps moving";
    EXPECT_GT(scroll->velocity, speed) << "and slows down";
    // Ten seconds, enough for the speed to reach exactly 0 and not merely a small value.
    ui.Frames(600);
    EXPECT_EQ(scroll->velocity, 0);
    float rest = content->anchoredPosition.x;
    ui.Frames(10);
    EXPECT_EQ(content->anchoredPosition.x, rest);
    EXPECT_GE(rest, -900);

    scroll->inertia = false;
    scroll->SetNormalizedPosition(0);
    // The same drag as above, so inertia is the only difference.
    Drag(500, 350, 3);
    float stopped = content->anchoredPosition.x;
    ui.Frames(10);
    EXPECT_EQ(content->anchoredPosition.x, stopped) << "without inertia the content stops with the finger";
}

TEST(UIAnimatorTest, ShowAndHideTweensEndOnTheirLooksAndCallBackOnce) {
    UIWorld ui;
    auto* panel = ui.CentredBox("Panel", nullptr, {0, 40}, {300, 200});
    auto* animator = panel->gameObject().AddComponent<UIAnimator>();
    int done = 0;
    struct Case {
        UITweenClip::Kind kind;
    } kinds[] = {{UITweenClip::Kind::Pop}, {UITweenClip::Kind::Slide}, {UITweenClip::Kind::Fade}};
    for (const Case& c : kinds) {
        // The offset is added to the resting place: hidden by a slide, the panel ends at 40 - 300
        // = -260.
        animator->SetShowHide(c.kind, 0.25f, {0, -300});
        animator->SetTrigger("show", [&done] { ++done; });
        ui.Frame();
        EXPECT_TRUE(animator->playing());
        // A clip of 0.25 s takes 15 frames at 60 a second, so 20 are enough to finish it.
        ui.Frames(20);
        EXPECT_FALSE(animator->playing());
        EXPECT_EQ(done, 1);
        EXPECT_EQ(panel->transform().localScale(), (Vector3{1, 1, 1}));
        EXPECT_EQ(panel->anchoredPosition, (Vector2{0, 40})) << "back at rest";
        // Not each kind needs a group, so alpha is checked only where one exists.
        if (auto* g = panel->GetComponent<CanvasGroup>()) {
            EXPECT_FLOAT_EQ(g->alpha, 1);
        }

        animator->SetTrigger("hide", [&done] { ++done; });
        ui.Frames(20);
        EXPECT_EQ(done, 2);
        switch (c.kind) {
            case UITweenClip::Kind::Pop: EXPECT_EQ(panel->transform().localScale().x, 0); break;
            case UITweenClip::Kind::Slide: EXPECT_EQ(panel->anchoredPosition, (Vector2{0, -260})); break;
            case UITweenClip::Kind::Fade: EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 0); break;
        }
        done = 0;
        // Each kind hides in its own way, by scale, place or alpha, and what one leaves behind
        // would spoil the resting look checked for the next. This show has no callback, so the
        // count stays at 0.
        animator->SetShowHide(c.kind, 0);  // reset to the resting look for the next kind
        animator->SetTrigger("show");
    }
    EXPECT_LT(UIAnimator::Ease(UITweenClip::Kind::Pop, true, 0.6f), 1.2f);
    EXPECT_GT(UIAnimator::Ease(UITweenClip::Kind::Pop, true, 0.6f), 1) << "a pop overshoots a little";

    int replaced = 0;
    animator->SetShowHide(UITweenClip::Kind::Pop, 0.25f);
    animator->SetTrigger("show", [&replaced] { ++replaced; });
    // Three of about 15 frames, so the show is still under way when the hide takes its place.
    ui.Frames(3);
    animator->SetTrigger("hide");
    ui.Frames(30);
    EXPECT_EQ(replaced, 0) << "an interrupted clip does not call back";
    EXPECT_EQ(panel->transform().localScale().x, 0);
}

}  // namespace
