// What the game needs from the machine it runs on: events, a drawable surface, the data folder.
// platform/sdl is the real window; platform/null runs the same game with no window, GL, sound
// device or input device (tests and --headless).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Renderer.h"

namespace engine {

class World;

struct PlatformConfig {
    std::string title = "Gridhold";
    int width = 1280;
    int height = 720;
    bool decodeBlockTextures = false;  // decode BC3 pages to RGBA even where the GPU samples them
};

class Platform {
public:
    virtual ~Platform() = default;
    virtual bool Init(const PlatformConfig& config) = 0;
    // Calls frame until it returns false, then finished. A browser page owns its loop: there the
    // frames run from the page's animation callback and this call never returns, so everything
    // that belongs after the last frame goes in finished.
    virtual void RunLoop(const std::function<bool()>& frame, const std::function<void()>& finished) {
        while (frame()) {
        }
        finished();
    }
    // Feeds this frame's events into the input layer; false once the player asked to quit.
    virtual bool PumpEvents() = 0;
    // Draws the frame and shows it.
    virtual void Present(World& world) = 0;
    // The CPU half of drawing that Present builds every frame, the same on every backend: its
    // batches and counters are what the window would draw.
    RenderFrame& renderFrame() { return _renderFrame; }
    // The next Present also writes its picture to path as a PNG (the null backend has no picture);
    // every path asked for before it gets that picture.
    virtual void RequestScreenshot(const std::string& path) = 0;
    // True while the app is in the background: the loop neither updates nor draws.
    virtual bool paused() const { return false; }
    // The per-user writable folder for saved data.
    virtual std::string PrefPath() = 0;
    virtual const char* name() const = 0;

protected:
    RenderFrame _renderFrame;
};

std::unique_ptr<Platform> CreateNullPlatform();
std::unique_ptr<Platform> CreateSdlPlatform();

}  // namespace engine
