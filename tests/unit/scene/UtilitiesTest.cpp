// The scene helpers: the number-text cleaners, template copies that keep their own placement, and
// the projection to screen pixels.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "scene/Utilities.h"

using namespace gridhold;
using engine::Vector2;
using engine::Vector3;

// Each row pairs an input with the exact text that must come back. Missing and empty input give an
// empty string. A number still half typed passes unchanged, as "-", "." and "3." do. Any other
// text that is not an optional minus, digits and at most one point becomes "0" as a whole: "1e5"
// gives "0", not "1", and one leading space or plus is enough for that.
TEST(UtilitiesTest, CleanStringForFloatKeepsSignedDecimalsOnly) {
    struct Case {
        std::optional<std::string> input;
        const char* output;
    } cases[] = {
        {std::nullopt, ""}, {"", ""},         {"-12.5", "-12.5"}, {"12", "12"}, {".5", ".5"},
        {"-", "-"},         {".", "."},       {"3.", "3."},       {"1e5", "0"}, {"+3", "0"},
        {"1.2.3", "0"},     {" 1", "0"},      {"--1", "0"},       {"abc", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utilities::CleanStringForFloat(c.input), c.output) << c.input.value_or("none");
}

// This rule is looser than the one for floats: a single digit anywhere lets the whole text through
// unchanged, so "a1b" stays "a1b" and the result need not parse as an integer. Text with no digit
// becomes "0", a lone "-" included, which the float cleaner keeps.
TEST(UtilitiesTest, CleanStringForIntKeepsAnyTextHoldingADigit) {
    struct Case {
        std::optional<std::string> input;
        const char* output;
    } cases[] = {
        {std::nullopt, ""}, {"", ""}, {"abc", "0"}, {"x7", "x7"}, {"a1b", "a1b"}, {"-42", "-42"}, {"+", "0"}, {"-", "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utilities::CleanStringForInt(c.input), c.output) << c.input.value_or("none");
}

TEST(UtilitiesTest, CreateInstanceKeepsTheCopysLocalPlacementUnderItsParent) {
    engine::World world;
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->transform().SetLocalPosition({10, 0, 10});
    parent->transform().SetLocalScale({2, 2, 2});
    // The factory gives the object a placement of its own, so a copy that was reset on being
    // parented would show up below.
    engine::Template tmpl{"Thing", [] {
                              engine::GameObject* thing = engine::GameObject::Create("Thing");
                              thing->transform().SetLocalPosition({1, 2, 3});
                              return thing;
                          }};
    for (bool active : {true, false}) {
        engine::GameObject* copy = Utilities::CreateInstance(tmpl, parent, active);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->transform().parent(), &parent->transform());
        EXPECT_EQ(copy->transform().localPosition(), (Vector3{1, 2, 3}));
        // The parent's scale applies first, then its offset: 10 + 2 * 1 = 12, 0 + 2 * 2 = 4 and 10
        // + 2 * 3 = 16.
        EXPECT_EQ(copy->transform().position(), (Vector3{12, 4, 16}));
        EXPECT_EQ(copy->activeSelf(), active);
    }
}

TEST(UtilitiesTest, ScreenPositionsComeFromTheMainCameraWithTheOriginBottomLeft) {
    engine::World world;
    engine::Screen::Set(800, 600, 1);
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->orthographicSize = 10;  // 20 units tall, 26.67 wide
    eye->transform().SetLocalPosition({0, 50, 0});
    eye->transform().SetLocalEulerAngles({90, 0, 0});  // straight down: +x right, +z up the screen
    // At 600 pixels for 20 units, one unit is 30 pixels. So x = 10 lands at 400 + 300 = 700, and z
    // = -10 at 300 - 300 = 0, the bottom edge. The height of 7 lies along the view direction and
    // moves nothing in an orthographic view.
    struct Case {
        Vector3 world;
        Vector2 screen;
    } cases[] = {{{0, 0, 0}, {400, 300}}, {{0, 7, 0}, {400, 300}}, {{10, 0, 0}, {700, 300}}, {{0, 0, -10}, {400, 0}}};
    for (const Case& c : cases) {
        Vector2 p = Utilities::GetScreenPosition(c.world);
        EXPECT_NEAR(p.x, c.screen.x, 1e-3) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(p.y, c.screen.y, 1e-3) << c.world.x << "," << c.world.y << "," << c.world.z;
    }
    // The screen size is static and would carry over into later tests of the same process.
    engine::Screen::Set(1280, 720, 1);
}
