// The game binary: parses the command line, picks the backend and runs the game.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"

namespace {
// The baked assets sit beside the binary's folder: build/bin/gridhold reads build/assets.
std::string AssetFolder() {
    char* base = SDL_GetBasePath();
    std::string folder = base ? std::string(base) + "../assets" : "assets";
    SDL_free(base);
    return folder;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = gridhold::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "gridhold: %s\n%s", error.c_str(), gridhold::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(gridhold::Usage(), stdout);
        return 0;
    }
    auto platform = options->headless ? engine::CreateNullPlatform() : engine::CreateSdlPlatform();
    // On the heap: in a browser the frames go on after main has returned.
    auto app = std::make_unique<gridhold::GameApp>(*options, std::move(platform), AssetFolder());
    return app->Run();
}
