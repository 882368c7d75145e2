// Timed pointer events read from a text file and fed into the input layer exactly like real
// events, in the window and headless alike (e2e tests and reproducible demos).
//
// One command per line; '#' starts a comment. A POINT is either "X Y" (window pixels from the
// top-left corner), "cell CX CZ" (the screen point of the centre of grid cell CX, CZ),
// "world X Y Z" (the screen point of a world position) or "ui NAME" (the centre of the part on
// screen of the active UI object of that name, the topmost one when several share it; when none
// is on screen, scrolled out of view included, the run ends with an error).
//   press POINT | move POINT | release POINT   the primary button (mouse / first finger)
//   tap POINT                                  press now, release on the next frame
//   drag POINT POINT FRAMES                    press, move in FRAMES steps (at most 36000), release
//   wheel NOTCHES                              scroll wheel, positive = away from the player
//   back                                       the Escape key / the phone's back button
//   touch down|move|up ID POINT                a finger of a touch screen
//   wait SECONDS | frames N                    let game time pass before the next command
//   until ui NAME                              wait until that UI object is on screen
//   until pointer POINT                        wait until the pointer stands there (within a pixel)
//   until released N | until back N            wait until the primary button has been released, or
//                                              the back button pressed, N times since the run began
//                                              (by the window's pointer and keys, or this script)
//   screenshot FILE                            save the picture of the current frame
//   dump FILE                                  write the state dump of the current frame
//   quit                                       end the run (a picture or dump just before it is
//                                              still written)
// Commands run at the start of a frame, before the game updates; all commands up to the next
// wait happen in the same frame. A screenshot and a dump are written once that frame has been
// updated and drawn, each file whole at once (a program waiting for the file never sees half of it):
// a test that drives the real pointer waits for them before its next click, and the script's
// "until" waits for what the game has seen of that click, so neither side counts real seconds.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class InputScript {
public:
    struct Point {
        enum class Kind { Pixels, Cell, World, UI } kind = Kind::Pixels;
        Vector3 value;
        std::string name;  // of the UI object
    };
    struct Command {
        std::string verb;  // press, move, release, wheel, touch-down, ..., wait-frames, wait-time, until-ui,
                           // until-pointer, until-released, until-back, screenshot, dump, quit
        Point point;
        float number = 0;
        int id = 0;
        std::string text;
        int line = 0;
    };

    // A drag is expanded into one command per step, so its length is bounded (ten minutes at 60 fps).
    static constexpr int kMaxDragSteps = 36000;
    // A script file is read whole; far longer than any demo or test needs.
    static constexpr std::size_t kMaxFileBytes = 1u << 22;

    // Parses a script; on error returns false with "line N: ..." in error. Numbers are finite
    // decimals.
    bool Parse(const std::string& text, std::string& error);

    // What the script asks the game to write at the end of the frame.
    struct Outputs {
        std::function<void(const std::string&)> screenshot;
        std::function<void(const std::string&)> dump;
    };

    // Runs the commands due this frame, handing the files asked for to outputs.
    void RunFrame(const Outputs& outputs);
    bool finished() const { return _expanded.empty() && _next >= _commands.size() && _waitFrames <= 0; }
    bool quitRequested() const { return _quit || failed(); }
    // A command could not be carried out (a UI object that is not there); the run should end.
    bool failed() const { return !_error.empty(); }
    const std::string& error() const { return _error; }
    const std::vector<Command>& commands() const { return _commands; }

    // Window pixels (top-left origin) of a point, through the main camera where needed; none for
    // a UI object that is not on screen.
    static std::optional<Vector2> ToWindow(const Point& point);

private:
    // The command after the current one: the steps a tap or drag expanded into come first.
    Command TakeNext();
    // Whether a wait begun earlier still holds this frame.
    bool StillWaiting();
    // Whether the condition of an "until" command holds.
    static bool Met(const Command& until);
    // Feeds a pointer command (press, move, release, tap, drag, touch) at its window point.
    void FeedPointer(const Command& c, Vector2 at);

    std::vector<Command> _commands;
    std::deque<Command> _expanded;
    std::size_t _next = 0;
    int _waitFrames = 0;
    double _waitUntil = -1;
    std::optional<Command> _until;  // an "until" command waiting for its condition
    bool _quit = false;
    std::string _error;
};

}  // namespace engine
