// The game as a process: it owns its frame loop and saves into SDL's per-user folder.
#include <SDL.h>

#include "engine/platform/sdl/SdlHost.h"

namespace engine::SdlHost {

void Start() {}

void RunLoop(const std::function<bool()>& frame, const std::function<void()>& finished) {
    while (frame()) {
    }
    finished();
}

bool HeldUpright() { return false; }

std::string PrefPath() {
    char* path = SDL_GetPrefPath("Gridhold", "Gridhold");
    std::string result = path ? path : ".";
    SDL_free(path);
    while (!result.empty() && (result.back() == '/' || result.back() == '\\')) result.pop_back();
    return result;
}

}  // namespace engine::SdlHost
