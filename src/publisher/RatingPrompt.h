// Our rate-the-game prompt: it counts launches and the hours since the first one in the persistent
// settings and, when the settings it is handed allow, shows a small dialog with "Rate", "Later" and
// "Never". "Rate" opens the store page; "Rate" and "Never" are remembered for good; "Later" waits
// for the hours between prompts.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"

namespace gridhold {

struct RatingPromptSettings {
    int launchesUntilPrompt = 2;
    double hoursUntilPrompt = 1;
    double hoursBetweenPrompts = 1;
    std::string title;
    std::string message;
    bool otherStore = false;  // the page of the second store instead of the main one
};

class RatingPrompt : public engine::Component {
public:
    static constexpr const char* kLaunchesKey = "RATE_LAUNCHES";
    static constexpr const char* kFirstLaunchKey = "RATE_FIRST_LAUNCH_MINUTE";
    static constexpr const char* kLastAskedKey = "RATE_LAST_ASKED_MINUTE";
    static constexpr const char* kDontAskKey = "RATE_DONT_ASK";

    // Counts this launch (once per process), then shows the dialog if the settings allow it now.
    static void Ask(const RatingPromptSettings& settings);
    static bool ShouldAsk(const RatingPromptSettings& settings, long long nowMinute);
    static bool isShown();

    // Minutes of the wall clock since 1970; replaceable so tests can move through the hours.
    static void SetClock(std::function<long long()> minutesNow);
    // Forgets that this process has counted its launch (tests that start the process again).
    static void ResetProcessState();

    void OnClickRate();
    void OnClickLater();
    void OnClickNever();

private:
    static void CountLaunch(long long nowMinute);
    static void Show(const RatingPromptSettings& settings);
    void Close();
};

}  // namespace gridhold
