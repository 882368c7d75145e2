/*
 * Turns script text into a flat list of commands and plays them into the input feed, frame by
 * frame. Parse fills _commands; RunFrame asks StillWaiting whether an earlier wait still holds,
 * then takes commands until a wait, a quit or an error stops it or none are left. Points stay
 * symbolic until their command runs, because ToWindow needs the camera and the UI of that moment.
 * Taps and drags queue their later steps in _expanded, which TakeNext empties before it goes on in
 * _commands.
 */
#include "engine/InputScript.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Slack for rounding in game time, so a wait that is over but for a tiny remainder does not last
// one more frame.
constexpr double kTimeTolerance = 1e-6;

// A finite decimal number, the whole word: no "nan", "inf" or hexadecimal. (strtod, since the
// browser build's standard library has no floating-point from_chars.)
bool ParseNumber(const std::string& word, float& out) {
    // The filter stops what strtod would accept, such as "inf" or "0x10", but lets "1-2" through;
    // strtod then stops at the "-", and the check of stop refuses the word.
    if (word.empty() || word.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* stop = nullptr;
    const double value = std::strtod(word.c_str(), &stop);
    // 1e999 overflows to infinity and is refused. The bound of 3.0e38 lies just under the largest
    // float, so the cast below stays finite.
    if (stop != word.c_str() + word.size() || !std::isfinite(value) || std::fabs(value) > 3.0e38) return false;
    out = static_cast<float>(value);
    return true;
}

bool ReadNumber(std::istringstream& in, float& out) {
    std::string word;
    return in >> word && ParseNumber(word, out);
}

// The whole word must be used up: "5.0" stops at the dot and fails, "+5" fails because from_chars
// takes no plus sign, and a number too big for int sets ec.
bool ReadWholeNumber(std::istringstream& in, int& out) {
    std::string word;
    if (!(in >> word)) return false;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size();
}

// The first word selects the kind; a word that is no keyword must itself be the X of a pixel
// point. A UI name is one word, so a name with spaces cannot be given.
bool ReadPoint(std::istringstream& in, InputScript::Point& point) {
    std::string first;
    if (!(in >> first)) return false;
    if (first == "cell") {
        point.kind = InputScript::Point::Kind::Cell;
        return ReadNumber(in, point.value.x) && ReadNumber(in, point.value.z);
    }
    if (first == "world") {
        point.kind = InputScript::Point::Kind::World;
        return ReadNumber(in, point.value.x) && ReadNumber(in, point.value.y) && ReadNumber(in, point.value.z);
    }
    if (first == "ui") {
        point.kind = InputScript::Point::Kind::UI;
        return static_cast<bool>(in >> point.name);
    }
    point.kind = InputScript::Point::Kind::Pixels;
    return ParseNumber(first, point.value.x) && ReadNumber(in, point.value.y);
}

bool NothingLeft(std::istringstream& in) {
    std::string extra;
    return !(in >> extra);
}

// Depth first in drawing order, so the last match is the one drawn on top. What a RectMask above
// it clips away (a scroll area's hidden part) is not on screen.
void FindShown(GameObject& object, const std::string& name, UIRect clip, std::optional<UIRect>& found) {
    // Leaving here skips the children too, so nothing below an inactive or dying object can match.
    if (!object.activeInHierarchy() || object.destroyRequested()) return;
    auto* rect = object.GetComponent<RectTransform>();
    // clip is a copy, so the narrowing reaches this object and its descendants but not its
    // siblings.
    if (rect && object.GetComponent<RectMask>()) clip = clip.Intersect(rect->ScreenRect());
    if (rect && object.name() == name) {
        UIRect shown = rect->ScreenRect().Intersect(clip);
        // A later match overwrites an earlier one, but a match with no visible area leaves the
        // earlier one in place.
        if (shown.width > 0 && shown.height > 0) found = shown;
    }
    for (Transform* child : object.transform().children()) FindShown(child->gameObject(), name, clip, found);
}

// The shown part of the UI object of that name, in window pixels with a bottom-left origin.
std::optional<UIRect> FindShownUIObject(const std::string& name) {
    if (!World::exists()) return std::nullopt;
    std::optional<UIRect> found;
    // Starting from the whole screen makes the parts beyond its edges count as hidden.
    UIRect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    for (GameObject* root : World::current().rootObjects()) FindShown(*root, name, screen, found);
    return found;
}
}  // namespace

std::optional<Vector2> InputScript::ToWindow(const Point& point) {
    if (point.kind == Point::Kind::Pixels) return Vector2{point.value.x, point.value.y};
    if (point.kind == Point::Kind::UI) {
        std::optional<UIRect> shown = FindShownUIObject(point.name);
        if (!shown) return std::nullopt;
        Vector2 centre = shown->center();
        // UI rectangles grow upwards and script points downwards: on a screen 600 high, a centre
        // at y 100 becomes 500.
        return Vector2{centre.x, static_cast<float>(Screen::height()) - centre.y};
    }
    // Half a cell is added to reach the centre: cell 3 4 becomes the world point (3.5, 0, 4.5).
    Vector3 world = point.kind == Point::Kind::Cell ? Vector3{point.value.x + 0.5f, 0, point.value.z + 0.5f} : point.value;
    Camera* camera = Camera::main();
    // Without a main camera a cell or world point becomes the top-left corner; an empty result is
    // kept for UI names, which the callers' error message relies on.
    if (!camera) return Vector2{0, 0};
    Vector3 screen = camera->WorldToScreenPoint(world);
    return Vector2{screen.x, static_cast<float>(Screen::height()) - screen.y};
}

// Commands are appended to _commands, and those from lines before a bad one stay there when this
// returns false.
bool InputScript::Parse(const std::string& text, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // The cut is made at the first '#' anywhere in the line, so names and file names cannot
        // contain one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string verb;
        if (!(in >> verb)) continue;
        Command c;
        c.line = number;
        bool ok = true;
        if (verb == "press" || verb == "move" || verb == "release" || verb == "tap") {
            c.verb = verb;
            ok = ReadPoint(in, c.point);
        } else if (verb == "drag") {
            c.verb = verb;
            Point to;
            // A drag is stored as two neighbouring entries, "drag" with the start and the step
            // count and "drag-to" with the end; FeedPointer relies on that order. It also divides
            // by the count, hence the check for more than zero.
            ok = ReadPoint(in, c.point) && ReadPoint(in, to) && ReadWholeNumber(in, c.id) && c.id > 0;
            if (ok && c.id > kMaxDragSteps) {
                error = "line " + std::to_string(number) + ": a drag takes at most " + std::to_string(kMaxDragSteps) +
                        " steps, not " + std::to_string(c.id);
                return false;
            }
            c.text.clear();
            _commands.push_back(c);
            c.verb = "drag-to";
            c.point = to;
        } else if (verb == "wheel") {
            c.verb = verb;
            ok = ReadNumber(in, c.number);
        } else if (verb == "touch") {
            std::string phase;
            ok = static_cast<bool>(in >> phase) && ReadWholeNumber(in, c.id) &&
                 (phase == "down" || phase == "move" || phase == "up") && ReadPoint(in, c.point);
            c.verb = "touch-" + phase;
        } else if (verb == "wait") {
            c.verb = "wait-time";
            ok = ReadNumber(in, c.number) && c.number >= 0;
        } else if (verb == "frames") {
            c.verb = "wait-frames";
            ok = ReadWholeNumber(in, c.id) && c.id >= 0;
        } else if (verb == "until") {
            std::string what;
            ok = static_cast<bool>(in >> what);
            if (ok && what == "ui") {
                // Only the name is filled in; Met looks it up directly and ignores the point's
                // kind.
                c.verb = "until-ui";
                ok = static_cast<bool>(in >> c.point.name);
            } else if (ok && what == "pointer") {
                c.verb = "until-pointer";
                ok = ReadPoint(in, c.point);
            } else if (ok && (what == "released" || what == "back")) {
                c.verb = "until-" + what;
                ok = ReadWholeNumber(in, c.id) && c.id >= 0;
            } else {
                ok = false;
            }
        } else if (verb == "screenshot" || verb == "dump") {
            c.verb = verb;
            ok = static_cast<bool>(in >> c.text);
        } else if (verb == "quit" || verb == "back") {
            c.verb = verb;
        } else {
            error = "line " + std::to_string(number) + ": unknown command '" + verb + "'";
            return false;
        }
        if (!ok || !NothingLeft(in)) {
            error = "line " + std::to_string(number) + ": bad arguments for '" + verb + "'";
            return false;
        }
        _commands.push_back(c);
    }
    return true;
}

// Needs a command in either list, which RunFrame's loop condition ensures.
InputScript::Command InputScript::TakeNext() {
    if (_expanded.empty()) return _commands[_next++];
    Command c = std::move(_expanded.front());
    _expanded.pop_front();
    return c;
}

// Call this once per frame while frames are being waited for, since each call counts one down.
// After "frames 3" the next two calls return true and the third lets the script go on.
bool InputScript::StillWaiting() {
    if (_waitFrames > 0 && --_waitFrames > 0) return true;
    if (_waitUntil >= 0) {
        if (Time::timeAsDouble() + kTimeTolerance < _waitUntil) return true;
        _waitUntil = -1;
    }
    if (_until) {
        // The condition is tested afresh each frame and dropped once met, so it need not stay true
        // afterwards.
        if (!Met(*_until)) return true;
        _until.reset();
    }
    return false;
}

bool InputScript::Met(const Command& until) {
    // The count is a running total compared with >=, so a release seen before this command began
    // counts as well.
    if (until.verb == "until-released") return Input::primaryReleases() >= until.id;
    if (until.verb == "until-back") return Input::backPresses() >= until.id;
    if (until.verb == "until-ui") return FindShownUIObject(until.point.name).has_value();
    // The pointer in window pixels with a top-left origin, as points are given.
    std::optional<Vector2> wanted = ToWindow(until.point);
    const Vector3 at = Input::mousePosition();
    // A UI point that is not on screen just means "not yet" here, whereas a pointer command aimed
    // at it ends the run.
    return wanted && std::fabs(wanted->x - at.x) <= 1 &&
           std::fabs(wanted->y - (static_cast<float>(Screen::height()) - at.y)) <= 1;
}

void InputScript::FeedPointer(const Command& c, Vector2 at) {
    if (c.verb == "press") {
        InputFeed::MouseMove(at.x, at.y);
        InputFeed::MouseDown(at.x, at.y);
    } else if (c.verb == "move") {
        InputFeed::MouseMove(at.x, at.y);
    } else if (c.verb == "release") {
        InputFeed::MouseMove(at.x, at.y);
        InputFeed::MouseUp(at.x, at.y);
    } else if (c.verb == "tap") {
        InputFeed::MouseMove(at.x, at.y);
        InputFeed::MouseDown(at.x, at.y);
        Command release = c;
        release.verb = "release";
        Command pause = c;
        pause.verb = "wait-frames";
        pause.id = 1;
        // The pause puts the release in the next frame. It keeps the original point, which is
        // resolved again then, so a UI object that has moved is followed and one that has gone is
        // an error.
        _expanded.push_back(pause);
        _expanded.push_back(release);
    } else if (c.verb == "drag") {
        // Expands into pixel moves now that the camera can place both ends.
        const Command to = _commands.at(_next++);
        // The end is resolved before anything is fed, so a missing target leaves no button
        // pressed.
        std::optional<Vector2> end = ToWindow(to.point);
        if (!end) {
            _error = "line " + std::to_string(c.line) + ": no UI object named '" + to.point.name + "' is on screen";
            return;
        }
        InputFeed::MouseMove(at.x, at.y);
        InputFeed::MouseDown(at.x, at.y);
        // Each step waits a frame and then moves. With 4 steps from x 100 to 200 the pointer goes
        // to 125, 150 and 175, and the release comes at 200.
        for (int i = 1; i <= c.id; ++i) {
            Command pause = c, move = c;
            pause.verb = "wait-frames";
            pause.id = 1;
            move.verb = i == c.id ? "release" : "move";
            Vector2 p = at + (*end - at) * (static_cast<float>(i) / c.id);
            // Steps are fixed pixels, so a camera or UI that moves during the drag does not bend
            // the path.
            move.point = {Point::Kind::Pixels, {p.x, p.y, 0}, {}};
            _expanded.push_back(pause);
            _expanded.push_back(move);
        }
    } else if (c.verb == "touch-down") {
        InputFeed::FingerDown(c.id, at.x, at.y);
    } else if (c.verb == "touch-move") {
        InputFeed::FingerMove(c.id, at.x, at.y);
    } else if (c.verb == "touch-up") {
        InputFeed::FingerUp(c.id, at.x, at.y);
    }
}

void InputScript::RunFrame(const Outputs& outputs) {
    if (StillWaiting()) return;
    while ((!_expanded.empty() || _next < _commands.size()) && !failed()) {
        const Command c = TakeNext();
        if (c.verb == "wheel") {
            InputFeed::Wheel(c.number);
        } else if (c.verb == "back") {
            InputFeed::Back();
        } else if (c.verb == "screenshot") {
            // The screenshot and dump functions must be set if the script uses them, as calling an
            // empty std::function throws.
            outputs.screenshot(c.text);
        } else if (c.verb == "dump") {
            outputs.dump(c.text);
        } else if (c.verb == "quit") {
            _quit = true;
            return;
        } else if (c.verb == "wait-frames") {
            _waitFrames = c.id;
            // "frames 0" goes straight on in the same frame, while "wait 0" below still gives up
            // the rest of it.
            if (_waitFrames > 0) return;
        } else if (c.verb == "wait-time") {
            _waitUntil = Time::timeAsDouble() + c.number;
            return;
        } else if (c.verb.starts_with("until-")) {
            _until = c;
            // Testing at once lets a condition that already holds cost no frame. No frame wait can
            // be pending here, so the extra call counts nothing down.
            if (StillWaiting()) return;
        } else {
            // What remains are pointer commands; "drag-to" does not get here because FeedPointer
            // takes it together with its "drag".
            std::optional<Vector2> point = ToWindow(c.point);
            if (!point) {
                _error = "line " + std::to_string(c.line) + ": no UI object named '" + c.point.name + "' is on screen";
                return;
            }
            FeedPointer(c, *point);
        }
    }
}

}  // namespace engine
