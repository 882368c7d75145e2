/*
 * Decides from four integers in the persistent settings whether to ask for a rating, and builds
 * and answers the dialog. Ask is the way in: it reads the clock, counts the launch, tests the
 * schedule with ShouldAsk, stamps the time and calls Show. The buttons come back through the
 * OnClick methods, which may set the don't-ask flag and then destroy the dialog's canvas. Two
 * file-level variables carry state within one run: whether this launch is counted, and a handle to
 * the open dialog.
 */
#include "publisher/RatingPrompt.h"

#include <chrono>
#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "publisher/PublisherCanvas.h"
#include "publisher/PublisherSettings.h"
#include "ui/Widgets.h"

namespace gridhold {
namespace {
using engine::GameObject;
using engine::Settings::GetInt;
using engine::Settings::SetInt;

// Kept in memory only, so several calls of Ask in one run add a single launch.
bool g_launchCounted = false;
// Never cleared by hand: isShown relies on the handle testing false once Close has had the canvas
// destroyed.
engine::Handle<GameObject> g_dialog;

// The cast drops the seconds, so spans between two readings are whole minutes.
long long WallClockMinute() {
    using namespace std::chrono;
    return duration_cast<minutes>(system_clock::now().time_since_epoch()).count();
}
// Returns a reference to the one stored clock, so SetClock can replace it by assignment.
std::function<long long()>& Clock() {
    static std::function<long long()> clock = WallClockMinute;
    return clock;
}

// Minutes fit an int for thousands of years; the settings keep integers.
void SetMinute(const char* key, long long minute) { SetInt(key, static_cast<int>(minute)); }

void AddDarkText(GameObject* parent, const char* name, engine::Vector2 position, engine::Vector2 size,
                 const std::string& text, float fontSize) {
    auto* rt = Widgets::Box(name, parent, {0.5f, 1}, {0.5f, 1}, position, size);
    Widgets::AddDarkLabel(&rt->gameObject(), text, fontSize);
}
}  // namespace

// An empty function puts the wall clock back.
void RatingPrompt::SetClock(std::function<long long()> minutesNow) {
    Clock() = minutesNow ? std::move(minutesNow) : WallClockMinute;
}

void RatingPrompt::ResetProcessState() { g_launchCounted = false; }

bool RatingPrompt::isShown() { return static_cast<bool>(g_dialog); }

// The first-launch minute is written only while its key is missing, so later launches never move
// the start of the waiting time.
void RatingPrompt::CountLaunch(long long nowMinute) {
    if (g_launchCounted) return;
    g_launchCounted = true;
    // A count at the top of an int (only a hand-edited settings file gets there) stays there: it is
    // far past any prompt's number of launches.
    if (const int launches = GetInt(kLaunchesKey, 0); launches < std::numeric_limits<int>::max())
        SetInt(kLaunchesKey, launches + 1);
    else
        engine::Log::Info(std::string(kLaunchesKey) + " is at its highest (" + std::to_string(launches) +
                          "); launches are no longer counted");
    if (!engine::Settings::HasKey(kFirstLaunchKey)) SetMinute(kFirstLaunchKey, nowMinute);
}

// Reaching a limit exactly is enough. With the default settings, a first launch at minute 1000 and
// the second at 1045 gives 0.75 hours and no prompt; at minute 1060 it is 1.0 hours and the prompt
// may show.
bool RatingPrompt::ShouldAsk(const RatingPromptSettings& settings, long long nowMinute) {
    if (GetInt(kDontAskKey, 0) == 1 || GetInt(kLaunchesKey, 0) < settings.launchesUntilPrompt) return false;
    double hoursSinceFirst = static_cast<double>(nowMinute - GetInt(kFirstLaunchKey, 0)) / 60.0;
    if (hoursSinceFirst < settings.hoursUntilPrompt) return false;
    // A player who was never asked has no last minute to wait from.
    if (!engine::Settings::HasKey(kLastAskedKey)) return true;
    return static_cast<double>(nowMinute - GetInt(kLastAskedKey, 0)) / 60.0 >= settings.hoursBetweenPrompts;
}

// Counting comes before the tests because ShouldAsk reads the launch count and first minute that
// CountLaunch writes. The launch therefore counts even if no dialog follows.
void RatingPrompt::Ask(const RatingPromptSettings& settings) {
    long long now = Clock()();
    CountLaunch(now);
    if (isShown() || !ShouldAsk(settings, now)) return;
    // Stamped on showing, not on answering, so a player who quits with the dialog open also waits
    // the hours between prompts.
    SetMinute(kLastAskedKey, now);
    Show(settings);
}

void RatingPrompt::Show(const RatingPromptSettings& settings) {
    GameObject* canvas = MakePublisherCanvas("RatingPrompt", PublisherLayer::kRatingPrompt);
    Widgets::AddBlocker(canvas);
    auto* rt = Widgets::Box("Dialog", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {720, 380});
    GameObject* dialog = &rt->gameObject();
    Widgets::AddPicture(dialog, "panel", Widgets::Colors::kPanel);
    AddDarkText(dialog, "Title", {0, -40}, {620, 64}, settings.title, 46);
    AddDarkText(dialog, "Message", {0, -120}, {640, 90}, settings.message, 28);
    // The component sits on the canvas, not on the dialog box, so that Close removes the blocker
    // together with the box.
    auto* prompt = canvas->AddComponent<RatingPrompt>();
    struct Choice {
        const char* name;
        const char* caption;
        const char* background;
        void (RatingPrompt::*onClick)();
    };
    const Choice choices[] = {{"RateButton", "Rate", "button_green", &RatingPrompt::OnClickRate},
                              {"LaterButton", "Later", "button", &RatingPrompt::OnClickLater},
                              {"NeverButton", "Never", "button_red", &RatingPrompt::OnClickNever}};
    // Centres fall at -220, 0 and 220; buttons 200 wide leave gaps of 20 and stay inside the 720
    // wide dialog.
    for (int i = 0; i < 3; ++i) {
        Widgets::ButtonParts button = Widgets::MakeButton(choices[i].name, dialog, {0.5f, 0}, {0.5f, 0},
                                                          {-220.0f + 220 * static_cast<float>(i), 40}, {200, 80},
                                                          choices[i].background, "", choices[i].caption);
        button.button->onClick.Add(prompt, choices[i].onClick);
    }
    g_dialog = canvas;
}

// The flag is set first and the result of opening the page is not consulted, so the player is not
// asked again either way.
void RatingPrompt::OnClickRate() {
    SetInt(kDontAskKey, 1);
    OpenPublisherLink(PublisherSettings::Get().storePage);
    Close();
}

// Writes nothing: the minute Ask stored when showing the dialog already starts the wait.
void RatingPrompt::OnClickLater() { Close(); }

void RatingPrompt::OnClickNever() {
    SetInt(kDontAskKey, 1);
    Close();
}

void RatingPrompt::Close() { engine::World::Destroy(&gameObject()); }

}  // namespace gridhold
