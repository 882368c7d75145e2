// The game as a browser page: the page calls each frame from its animation callback, and the
// data folder is a copy of the page's IndexedDB store (set up by web/pre.js before main runs)
// that is pushed back after every completed write. While the page stands upright the game waits.
// After each frame the page learns what the game has done and seen (Module.gridhold, web/pre.js),
// so that whatever drives the page waits for the game, not for the clock.
#include <emscripten.h>

#include <memory>
#include <string>

#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/RenderStats.h"
#include "engine/Time.h"
#include "engine/platform/sdl/SdlHost.h"

namespace engine::SdlHost {
namespace {
struct Loop {
    std::function<bool()> frame;
    std::function<void()> finished;
    bool firstFrameDrawn = false;
};
std::unique_ptr<Loop> g_loop;

// What the page is told after each frame: the frames the game has had, and the primary pointer as
// it has taken it in, counted over the page's life.
struct Progress {
    double frames = 0;
    double presses = 0;
    double releases = 0;
    double moves = 0;  // frames on which the pointer stood somewhere new
    Vector3 pointer;
};
Progress g_progress;

// Read after the frame, whose input flags still hold.
void TellThePage() {
    Progress& p = g_progress;
    ++p.frames;
    if (Input::GetMouseButtonDown(0)) ++p.presses;
    if (Input::GetMouseButtonUp(0)) ++p.releases;
    if (Input::mousePosition() != p.pointer) ++p.moves;
    p.pointer = Input::mousePosition();
    EM_ASM({
        var progress = Module.gridhold;
        progress.frames = $0;
        progress.time = $1;
        progress.presses = $2;
        progress.releases = $3;
        progress.moves = $4;
    }, p.frames, Time::timeAsDouble(), p.presses, p.releases, p.moves);
}

void RunFrame() {
    const bool goesOn = g_loop->frame();
    TellThePage();  // the last frame's input too: a tap can end the run
    if (!goesOn) {
        emscripten_cancel_main_loop();
        g_loop->finished();
        Log::Info("The run has ended");
        return;
    }
    // Frames before the first scene stands draw nothing but black: the page keeps its loading
    // screen over them.
    if (!g_loop->firstFrameDrawn && RenderStats::last().quads > 0) {
        g_loop->firstFrameDrawn = true;
        // The page's clock starts when the page starts loading: this is the player's wait.
        Log::Info("First frame drawn " + std::to_string(static_cast<long long>(emscripten_get_now())) +
                  " ms after the page started loading");
    }
}
}  // namespace

void Start() {
    Files::SetWriteObserver([](const std::string&) { EM_ASM(Module.gridholdStore.push()); });
}

void RunLoop(const std::function<bool()>& frame, const std::function<void()>& finished) {
    g_loop = std::make_unique<Loop>(Loop{frame, finished});
    // Paced by the page's animation frames; simulating an endless loop leaves main here for good,
    // so that nothing after the loop runs before the last frame.
    emscripten_set_main_loop(RunFrame, 0, 1);
}

bool HeldUpright() {
    static bool upright = false;
    // The same question the page's style sheet asks before it shows the "turn your phone" screen.
    const bool now = EM_ASM_INT({ return matchMedia('(orientation: portrait)').matches ? 1 : 0; }) != 0;
    if (now != upright)
        Log::Info(std::string(now ? "The page stands upright: the game waits" : "The page is sideways: the game goes on") +
                  " at game time " + std::to_string(Time::timeAsDouble()));
    upright = now;
    return now;
}

std::string PrefPath() { return emscripten_run_script_string("Module.gridholdStore.folder"); }

}  // namespace engine::SdlHost
