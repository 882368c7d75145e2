// What differs between the game as a process (desktop, phone) and as a browser page: who owns the
// frame loop, where the saved data lives, what the page needs once the window is up, and whether
// the page holds the game still.
#pragma once

#include <functional>
#include <string>

namespace engine::SdlHost {

// Called once SDL, the window and the sound device are up.
void Start();
// Calls frame until it returns false, then finished; in a page it never returns.
void RunLoop(const std::function<bool()>& frame, const std::function<void()>& finished);
// The per-user writable folder for saved data, without a trailing slash.
std::string PrefPath();
// The game is landscape only. A phone's system keeps an app sideways, but a browser page turns with
// the phone: while the page stands upright it shows its "turn your phone" screen and the game
// neither updates nor draws.
bool HeldUpright();

}  // namespace engine::SdlHost
