// The headless backend: no window, GL, sound device or input device. Input comes only from
// scripts; a SIGINT ends the run cleanly.
#include <chrono>
#include <csignal>
#include <filesystem>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Screen.h"

namespace engine {
namespace {
volatile std::sig_atomic_t g_interrupted = 0;
extern "C" void OnInterrupt(int) { g_interrupted = 1; }

class NullPlatform final : public Platform {
public:
    bool Init(const PlatformConfig& config) override {
        Screen::Set(config.width, config.height, 1);
        std::signal(SIGINT, OnInterrupt);
        return true;
    }
    bool PumpEvents() override { return g_interrupted == 0; }
    // Builds and counts the frame exactly like the window does, without drawing it.
    void Present(World& world) override {
        auto start = std::chrono::steady_clock::now();
        _renderFrame.BuildForScreen(world);
        _renderFrame.Finish(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    void RequestScreenshot(const std::string& path) override {
        Log::Info("No picture in a headless run: " + path + " is not written");
    }
    std::string PrefPath() override {
        return (std::filesystem::temp_directory_path() / "gridhold-headless").string();
    }
    const char* name() const override { return "null"; }
};
}  // namespace

std::unique_ptr<Platform> CreateNullPlatform() { return std::make_unique<NullPlatform>(); }

}  // namespace engine
