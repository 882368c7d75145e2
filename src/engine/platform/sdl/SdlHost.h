// What differs between the game as a process (desktop, phone) and as a browser page: who owns the
// frame loop, where the saved data lives, and what the page needs once the window is up.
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

}  // namespace engine::SdlHost
