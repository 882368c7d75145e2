// The real backend: an SDL2 window with an OpenGL ES 3.0 context (WebGL 2 in a browser), mouse,
// touch and keyboard events, assets through SDL_RWops (inside the APK on Android), and the app
// life cycle. SdlHost holds what differs between a process and a browser page.
#include <SDL.h>
#include <GLES3/gl3.h>

#include <stb/stb_image_write.h>

#include <chrono>
#include <vector>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/platform/sdl/GlRenderer.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlHost.h"

namespace engine {
namespace {

// Returns at most `limit` bytes from the start of the file: 10 bytes with a limit of 4 give the
// first 4. A file that cannot be opened or that reads short gives nothing, while an empty file or
// one of unknown size gives an empty string.
std::optional<std::string> ReadThroughRWops(const std::string& path, std::size_t limit) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    Sint64 size = SDL_RWsize(rw);
    std::string data(size > 0 ? std::min(static_cast<std::size_t>(size), limit) : 0, '\0');
    std::size_t read = data.empty() ? 0 : SDL_RWread(rw, data.data(), 1, data.size());
    SDL_RWclose(rw);
    if (read != data.size()) return std::nullopt;
    return data;
}

// Background and foreground notices arrive on other threads on mobile; a filter sees them at once.
int SDLCALL LifecycleFilter(void* userdata, SDL_Event* event) {
    // The pointer is the platform's _paused flag, registered in Init.
    auto* paused = static_cast<bool*>(userdata);
    switch (event->type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            *paused = true;
            // Zero drops the event from the queue, so Handle does not see these notices; the flag
            // alone carries the news.
            return 0;
        case SDL_APP_DIDENTERFOREGROUND:
            *paused = false;
            return 0;
        default:
            return 1;
    }
}

bool OpenInBrowser(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Error(std::string("SDL_OpenURL failed: ") + SDL_GetError());
    return false;
}

class SdlPlatform final : public Platform {
public:
    ~SdlPlatform() override {
        Audio::SetBackend(nullptr);  // the mixer closes before SDL does
        Application::SetUrlOpener(nullptr);
        _gl.reset();  // its GL objects go before the context
        // Init can fail halfway, so the context and window may still be null here.
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        SDL_Quit();
    }

    bool Init(const PlatformConfig& config) override {
        // Hints go before SDL_Init and the window's creation, since SDL reads some of them only
        // while starting up.
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        // With both conversions off, one tap arrives as a finger event alone and one click as a
        // mouse event alone, so no press is counted twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
        // The phone's back button closes the game's top window instead of leaving the game.
        SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
        // Audio is left out on purpose: CreateSdlAudio starts that subsystem itself a few frames
        // later.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Log::Error(std::string("SDL_Init failed: ") + SDL_GetError());
            return false;
        }
        // The context attributes must be set before the window is created, because they also
        // decide the pixel format it gets.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // High DPI lets the drawable have more pixels than the window has units; _density holds
        // the ratio between them.
        _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width,
                                   config.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!_window) {
            Log::Error(std::string("SDL_CreateWindow failed: ") + SDL_GetError());
            return false;
        }
        _context = SDL_GL_CreateContext(_window);
        if (!_context) {
            Log::Error(std::string("OpenGL ES 3.0 context failed: ") + SDL_GetError());
            return false;
        }
        // Asks for the swap to wait for the display's refresh, which also paces a frame loop that
        // has no delay of its own.
        SDL_GL_SetSwapInterval(1);
        _gl = std::make_unique<GlRenderer>();
        // The config flag asks for decoding and the renderer's parameter asks to keep the blocks,
        // hence the negation. It needs the context made above.
        if (!_gl->Init(!config.decodeBlockTextures)) return false;
        SDL_SetEventFilter(LifecycleFilter, &_paused);
        Resources::SetReader(ReadThroughRWops);
        // Gives Screen its real size before the first frame, so code that runs between Init and
        // Present can already use it.
        UpdateScreenSize();
        Application::SetUrlOpener(OpenInBrowser);
        Log::Info(std::string("GL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
                  (_gl->samplesBlocks() ? ", BC3 textures sampled as they are" : ", BC3 textures decoded to RGBA"));
        SdlHost::Start();
        return true;
    }

    bool PumpEvents() override {
        // The counter starts at 4, so the fourth call opens the device, after three frames when
        // each call is followed by one Present. At 0 the first test fails and the device is not
        // opened again. A null backend is passed on when there is no device.
        if (_framesBeforeSound > 0 && --_framesBeforeSound == 0) Audio::SetBackend(CreateSdlAudio());
        SDL_Event e;
        // Handle stands on the left of the && below, so events queued behind a quit are still
        // handled and the queue is emptied.
        bool keepRunning = true;
        while (SDL_PollEvent(&e)) keepRunning = Handle(e) && keepRunning;
        return keepRunning;
    }

    void Present(World& world) override {
        auto start = std::chrono::steady_clock::now();
        // Measured every frame as well as on resize events, so the viewport and the frame built
        // below agree with the current drawable.
        UpdateScreenSize();
        glViewport(0, 0, Screen::width(), Screen::height());
        // Without a main camera the screen clears to black. The camera's own alpha is ignored and
        // 1 is written instead.
        Color bg = Camera::main() ? Camera::main()->backgroundColor : Color{0, 0, 0, 1};
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        _renderFrame.BuildForScreen(world);
        _gl->Draw(_renderFrame);
        // The time, in microseconds, covers building the frame and issuing its GL calls, but not
        // screenshots or the wait in the swap.
        _renderFrame.Finish(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        // Read back before the swap, while the back buffer still holds this frame.
        for (const std::string& path : std::exchange(_screenshotPaths, {})) WriteScreenshot(path);
        SDL_GL_SwapWindow(_window);
    }

    void RequestScreenshot(const std::string& path) override { _screenshotPaths.push_back(path); }
    bool paused() const override { return _paused || SdlHost::HeldUpright(); }

    std::string PrefPath() override { return SdlHost::PrefPath(); }
    void RunLoop(const std::function<bool()>& frame, const std::function<void()>& finished) override {
        SdlHost::RunLoop(frame, finished);
    }

    const char* name() const override { return "sdl"; }

private:
    // The sound device opens once the first frames are on screen: a machine without sound can take a
    // fifth of a second to say so, and the player sees the village first. The looping sounds playing
    // by then (the music) start on it.
    static constexpr int kFramesBeforeSound = 3;

    void UpdateScreenSize() {
        int dw = 0, dh = 0, ww = 0, wh = 0;
        SDL_GL_GetDrawableSize(_window, &dw, &dh);
        SDL_GetWindowSize(_window, &ww, &wh);
        // A drawable 2880 wide in a window of 1440 gives 2. A window with no width falls back to
        // 1, which avoids dividing by zero.
        _density = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
        Screen::Set(dw, dh, _density);
    }

    // Turns one SDL event into input for the game and returns false only when the run should end.
    // Positions reach InputFeed in drawable pixels, with y growing downwards as SDL reports it.
    bool Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) return false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                return true;
            case SDL_KEYDOWN:
                // Repeats are skipped, so holding the key goes back one step and not through every
                // open window.
                if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat)
                    InputFeed::Back();
                // Ctrl+Q ends the run; any other key keeps it going.
                return !(e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL));
            case SDL_MOUSEBUTTONDOWN:
                // Mouse positions come in window units, so at density 2 a click at x = 100 becomes
                // pixel 200. Events that SDL made from touches are ignored, as the finger events
                // below cover them.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    InputFeed::MouseDown(e.button.x * _density, e.button.y * _density);
                return true;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    InputFeed::MouseUp(e.button.x * _density, e.button.y * _density);
                return true;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) InputFeed::MouseMove(e.motion.x * _density, e.motion.y * _density);
                return true;
            case SDL_MOUSEWHEEL:
                // A flipped wheel reports its values negated, so the sign is turned back: -1.5
                // becomes 1.5.
                if (e.wheel.which != SDL_TOUCH_MOUSEID)
                    InputFeed::Wheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY);
                return true;
            case SDL_FINGERDOWN:
                // Finger positions are fractions of the window, so they scale by the screen's
                // pixel size and need no density: 0.5 on a width of 1920 gives 960.
                InputFeed::FingerDown(static_cast<int>(e.tfinger.fingerId), e.tfinger.x * Screen::width(),
                                      e.tfinger.y * Screen::height());
                return true;
            case SDL_FINGERMOTION:
                InputFeed::FingerMove(static_cast<int>(e.tfinger.fingerId), e.tfinger.x * Screen::width(),
                                      e.tfinger.y * Screen::height());
                return true;
            case SDL_FINGERUP:
                InputFeed::FingerUp(static_cast<int>(e.tfinger.fingerId), e.tfinger.x * Screen::width(),
                                    e.tfinger.y * Screen::height());
                return true;
            default:
                return true;
        }
    }

    // The picture is encoded in memory and written whole, so that a test waiting for the file never
    // reads half of it.
    void WriteScreenshot(const std::string& path) {
        int w = Screen::width(), h = Screen::height();
        std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        for (auto i = 3u; i < pixels.size(); i += 4) pixels[i] = 255;
        stbi_flip_vertically_on_write(1);
        // Fast over small (a screenshot is a moment the game pauses for): one row filter instead of
        // trying all five on every row, and the quickest compression.
        stbi_write_force_png_filter = 1;
        stbi_write_png_compression_level = 1;
        std::string png;
        auto append = [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        };
        std::string why;
        if (stbi_write_png_to_func(append, &png, w, h, 4, pixels.data(), w * 4) && Files::WriteAllText(path, png, &why))
            Log::Info("Screenshot written to " + path);
        else
            Log::Error("Cannot write screenshot " + path + (why.empty() ? "" : " (" + why + ")"));
    }

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    int _framesBeforeSound = kFramesBeforeSound + 1;  // counts down to the frame that opens it
    std::unique_ptr<GlRenderer> _gl;
    // Drawable pixels per window unit, refreshed by UpdateScreenSize and used to scale mouse
    // positions.
    float _density = 1;
    // Written by LifecycleFilter through the pointer given to SDL, so this object must stay at its
    // address.
    bool _paused = false;
    std::vector<std::string> _screenshotPaths;  // asked for since the last frame drawn
};
}  // namespace

std::unique_ptr<Platform> CreateSdlPlatform() { return std::make_unique<SdlPlatform>(); }

}  // namespace engine
