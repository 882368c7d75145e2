// What differs between the game as a process (desktop, phone) and as a browser page: who owns the
// frame loop, where the saved data lives, and what the page needs once the window is up.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>

#include "engine/Audio.h"

namespace engine::SdlHost {

// Called once SDL and the window are up.
void Start();
// Opens the sound device (none when it cannot be opened, logged). A process opens it on a thread of
// its own, since a machine without sound can take a fifth of a second to say so; a page at once.
std::future<std::unique_ptr<AudioBackend>> OpenSound();
// Calls frame until it returns false, then finished; in a page it never returns.
void RunLoop(const std::function<bool()>& frame, const std::function<void()>& finished);
// The per-user writable folder for saved data, without a trailing slash.
std::string PrefPath();

}  // namespace engine::SdlHost
