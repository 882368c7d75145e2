// What a game may ask of the application around it: open an address in the system browser, end
// the run, and the analytics switch that limits user tracking. The platform backend installs how
// an address is opened; without one the request is only logged.
#pragma once

#include <functional>
#include <string>

namespace engine::Application {

using UrlOpener = std::function<bool(const std::string& url)>;
void SetUrlOpener(UrlOpener opener);
// Hands the address to the opener; false when there is none or it failed.
bool OpenURL(const std::string& url);

// Asks the frame loop to end after this frame.
void Quit();
bool quitRequested();

void SetLimitUserTracking(bool limit);
bool limitUserTracking();

// Back to a fresh start (tests and the start of a run).
void Reset();

}  // namespace engine::Application
