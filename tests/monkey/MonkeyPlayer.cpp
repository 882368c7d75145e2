/*
 * Plays the game at random by feeding mouse, wheel and back input, a little in each FeedFrame
 * call. A gesture picked by weight queues small steps with frame delays, and FeedFrame runs them
 * as they fall due, so a tap or a drag spans several frames as a real one does. The next gesture
 * is planned only once the queue is empty and the pause has run out, so gestures do not overlap.
 * Random numbers are drawn while planning; the queued steps only turn their points into window
 * positions and feed them.
 */
#include "MonkeyPlayer.h"

#include <vector>
#include <nlohmann/json.hpp>

#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Screen.h"
#include "engine/StateDump.h"
#include "items/BaseItemScript.h"
#include "scene/SceneManager.h"

namespace gridhold::monkey {

namespace InputFeed = engine::InputFeed;
using engine::InputScript;
using engine::Vector2;
using engine::Vector3;

namespace {
std::optional<Vector2> WindowPointOf(const InputScript::Point& point) { return InputScript::ToWindow(point); }

InputScript::Point World(Vector3 position) { return {InputScript::Point::Kind::World, position, {}}; }

// Without a scene this answers false, so planning falls back to the village weights.
bool InRaid() {
    const SceneManager* scene = SceneManager::instance.get();
    return scene && scene->gameMode == Common::GameMode::ATTACK;
}
}  // namespace

MonkeyPlayer::MonkeyPlayer(std::uint64_t seed) : _random(seed) {}

// Both ends can be drawn, since the remainder runs from 0 to 1000000: for -4 to 48, a remainder of
// 500000 gives 22.
float MonkeyPlayer::Between(float low, float high) {
    return low + (high - low) * static_cast<float>(_random() % 1000001) / 1000000.0f;
}

Vector2 MonkeyPlayer::RandomScreenPoint() {
    // Braces evaluate left to right, so x is drawn before y.
    return {Between(0, static_cast<float>(engine::Screen::width() - 1)),
            Between(0, static_cast<float>(engine::Screen::height() - 1))};
}

// Empty when there is no scene or no item qualifies; callers then turn to a gesture that needs no
// item.
std::optional<Vector3> MonkeyPlayer::RandomItemCentre(bool buildingsOnly) {
    const SceneManager* scene = SceneManager::instance.get();
    if (!scene) return std::nullopt;
    std::vector<const BaseItemScript*> items;
    for (const BaseItemScript* item : scene->GetItemInstances().Items())
        if (item->itemData && !item->isDestroyed && (!buildingsOnly || !item->isCharacter())) items.push_back(item);
    if (items.empty()) return std::nullopt;
    return items[Below(static_cast<int>(items.size()))]->GetCenterPosition();
}

void MonkeyPlayer::FeedFrame() {
    // The pause counts down only while no steps are queued, so it starts after the last step of a
    // gesture has run.
    if (_steps.empty() && --_framesToNext <= 0) {
        PlanNextGesture();
        ++_gestures;
    }
    // Everything due now happens in this frame; the rest waits its turn.
    while (!_steps.empty() && _steps.front().afterFrames <= 0) {
        std::function<void()> feed = std::move(_steps.front().feed);
        _steps.pop_front();
        feed();
    }
    // Only the front step ages, which makes each delay relative to the step before it. A step with
    // delay 1 drops to 0 here and runs in the next frame.
    if (!_steps.empty()) --_steps.front().afterFrames;
}

void MonkeyPlayer::PlanNextGesture() {
    // Set before the gesture runs, because Idle replaces it with a longer pause.
    _framesToNext = 1 + Below(20);
    // In a raid most taps drop troops; in the village buttons and buildings matter more.
    struct Choice {
        int weight;
        void (MonkeyPlayer::*gesture)();
    };
    const bool raid = InRaid();
    const Choice choices[] = {{raid ? 20 : 30, &MonkeyPlayer::TapButton}, {raid ? 5 : 20, &MonkeyPlayer::TapItem},
                              {raid ? 2 : 12, &MonkeyPlayer::DragItem},   {raid ? 40 : 10, &MonkeyPlayer::TapGround},
                              {6, &MonkeyPlayer::Pan},                    {4, &MonkeyPlayer::Zoom},
                              {2, &MonkeyPlayer::PressBack},              {raid ? 12 : 8, &MonkeyPlayer::Idle}};
    int total = 0;
    for (const Choice& choice : choices) total += choice.weight;
    // Walks the weights until the pick falls inside one. In the village, 55 passes TapButton (55 -
    // 30 = 25) and TapItem (25 - 20 = 5), then lands in DragItem, as 5 < 12.
    int pick = Below(total);
    for (const Choice& choice : choices) {
        if (pick < choice.weight) return (this->*choice.gesture)();
        pick -= choice.weight;
    }
}

void MonkeyPlayer::Tap(std::function<std::optional<Vector2>()> where, int afterFrames) {
    // Shared by both steps so that the release lands exactly where the press did, even if the view
    // moved in between. If no point is found at press time it stays empty and the release is
    // skipped too.
    auto at = std::make_shared<std::optional<Vector2>>();
    Then(afterFrames, [at, where = std::move(where)] {
        *at = where();
        if (!*at) return;
        InputFeed::MouseMove((*at)->x, (*at)->y);
        InputFeed::MouseDown((*at)->x, (*at)->y);
    });
    Then(1, [at] {
        if (*at) InputFeed::MouseUp((*at)->x, (*at)->y);
    });
}

// A button of the topmost window that shows any (mostly) or of any open window, as a player pokes
// at whatever lights up. Raids are started and left now and then, not at every other tap, so
// that mines fill, troops train and raids run to their result.
void MonkeyPlayer::TapButton() {
    const nlohmann::ordered_json state = engine::StateDump::Collect();
    std::vector<std::string> all, topmost;
    if (state.contains("ui"))
        for (const auto& window : state["ui"].value("openWindows", nlohmann::ordered_json::array())) {
            std::vector<std::string> shown;
            for (const auto& button : window.value("buttons", nlohmann::ordered_json::array()))
                if (button.value("interactable", false)) shown.push_back(button.value("name", ""));
            // Later windows overwrite earlier ones, so this ends as the last open window in the
            // dump with an interactable button; windows without one are passed over.
            if (!shown.empty()) topmost = shown;
            all.insert(all.end(), shown.begin(), shown.end());
        }
    // Three times in four the choice is the topmost window. If that list is empty, so is the full
    // one, and the tap goes to the ground.
    const std::vector<std::string>& names = Below(4) ? topmost : all;
    if (names.empty()) return TapGround();
    std::string name = names[Below(static_cast<int>(names.size()))];
    const bool changesScene = name == "AttackButton" || name == "NextButton" || name == "HomeButton";
    // Lets through about one in twelve of these picks during a raid and one in four in the
    // village; the others become a pause.
    if (changesScene && Below(InRaid() ? 12 : 4)) return Idle();
    // The name is captured by value because the lists are gone when the step runs, and the
    // button's position is looked up only then.
    Tap([name] { return WindowPointOf({InputScript::Point::Kind::UI, {}, name}); }, 0);
}

void MonkeyPlayer::TapItem() {
    std::optional<Vector3> centre = RandomItemCentre(false);
    if (!centre) return TapGround();
    Tap([point = World(*centre)] { return WindowPointOf(point); }, 0);
}

// Select a building, then press on it and pull it somewhere: onto free ground, another building
// or off the edge of the grid.
void MonkeyPlayer::DragItem() {
    std::optional<Vector3> centre = RandomItemCentre(true);
    if (!centre) return Pan();
    const InputScript::Point from = World(*centre);
    Tap([from] { return WindowPointOf(from); }, 0);
    // The range reaches below zero so that some drags end at negative coordinates.
    const Vector3 target{Between(-4, 48), 0, Between(-4, 48)};
    const int steps = 2 + Below(24);
    Then(2 + Below(10), [from] {
        if (auto at = WindowPointOf(from)) {
            InputFeed::MouseMove(at->x, at->y);
            InputFeed::MouseDown(at->x, at->y);
        }
    });
    // Spreads the pull over one move per frame. With 4 steps, t is 0.25, 0.5, 0.75 and 1, so the
    // last move reaches the target. The points stay in world space until fed, so the path follows
    // the view if it shifts.
    for (int step = 1; step <= steps; ++step) {
        const float t = static_cast<float>(step) / static_cast<float>(steps);
        const InputScript::Point along = World(*centre + (target - *centre) * t);
        Then(1, [along] {
            if (auto at = WindowPointOf(along)) InputFeed::MouseMove(at->x, at->y);
        });
    }
    Then(1 + Below(3), [to = World(target)] {
        if (auto at = WindowPointOf(to)) InputFeed::MouseUp(at->x, at->y);
    });
}

// In a raid a player drops troops a few at a time.
void MonkeyPlayer::TapGround() {
    const int taps = InRaid() ? 1 + Below(6) : 1;
    for (int tap = 0; tap < taps; ++tap) {
        const Vector2 point = RandomScreenPoint();
        // The first tap starts at once; each later one waits 2 to 11 frames after the previous
        // release.
        Tap([point] { return point; }, tap ? 2 + Below(10) : 0);
    }
}

// Unlike DragItem, both ends are fixed window points, so the pointer's path does not depend on how
// the view moves under it.
void MonkeyPlayer::Pan() {
    const Vector2 from = RandomScreenPoint(), to = RandomScreenPoint();
    const int steps = 2 + Below(30);
    Then(0, [from] {
        InputFeed::MouseMove(from.x, from.y);
        InputFeed::MouseDown(from.x, from.y);
    });
    for (int step = 1; step <= steps; ++step) {
        const Vector2 at = from + (to - from) * (static_cast<float>(step) / static_cast<float>(steps));
        Then(1, [at] { InputFeed::MouseMove(at.x, at.y); });
    }
    Then(1, [to] { InputFeed::MouseUp(to.x, to.y); });
}

void MonkeyPlayer::Zoom() {
    // From -3 to 3 notches; 0 is possible and feeds an empty turn of the wheel.
    const float notches = static_cast<float>(Below(7) - 3);
    Then(0, [notches] { InputFeed::Wheel(notches); });
}

void MonkeyPlayer::PressBack() {
    Then(0, [] { InputFeed::Back(); });
}

// Production, training, builders and raids need time more than taps.
void MonkeyPlayer::Idle() { _framesToNext = 30 + Below(450); }

}  // namespace gridhold::monkey
