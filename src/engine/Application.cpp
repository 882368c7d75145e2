/*
 * Holds the application's process-wide switches and the installed opener for addresses. Quit
 * merely raises a flag, which the frame loop has to poll through quitRequested.
 */
#include "engine/Application.h"

#include "engine/Log.h"

namespace engine::Application {
namespace {
UrlOpener g_opener;
bool g_quit = false;
bool g_limitTracking = false;
}  // namespace

void SetUrlOpener(UrlOpener opener) { g_opener = std::move(opener); }

bool OpenURL(const std::string& url) {
    if (!g_opener) {
        Log::Info("No browser here to open " + url);
        return false;
    }
    return g_opener(url);
}

void Quit() { g_quit = true; }
bool quitRequested() { return g_quit; }

void SetLimitUserTracking(bool limit) { g_limitTracking = limit; }
bool limitUserTracking() { return g_limitTracking; }

// The opener stays installed, so a new run can still open addresses.
void Reset() {
    g_quit = false;
    g_limitTracking = false;
}

}  // namespace engine::Application
