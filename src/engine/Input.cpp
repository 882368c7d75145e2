#include "engine/Input.h"

#include <algorithm>

#include "engine/Screen.h"

namespace engine {
namespace {
struct PointerEvent {
    enum class Kind { Move, Press, Release } kind;
    Vector2 at;
};

struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
};

struct State {
    ButtonState primary;
    Vector2 pointer;  // bottom-left origin
    float wheel = 0;
    bool back = false;
    std::vector<Touch> touches;
    int primaryFinger = -1;  // the finger that drives the primary button, if any
    long long primaryReleases = 0;
    long long backPresses = 0;
    // Pointer events that reached the game after this frame's press or release, for the frames that follow:
    // on a slow frame a whole tap or drag can arrive between two frames, and the game must still
    // see the press where it happened, then the pointer moving while held, then the release.
    std::vector<PointerEvent> held;
};
State g;

Vector2 FromWindow(float x, float y) { return {x, static_cast<float>(Screen::height()) - y}; }

Touch* FindTouch(int fingerId) {
    for (auto& t : g.touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void Apply(const PointerEvent& e) {
    g.pointer = e.at;
    if (e.kind == PointerEvent::Kind::Press) {
        if (!g.primary.held) g.primary.down = true;
        g.primary.held = true;
    } else if (e.kind == PointerEvent::Kind::Release) {
        if (g.primary.held) {
            g.primary.up = true;
            ++g.primaryReleases;
        }
        g.primary.held = false;
    }
}

// What comes after this frame's press or release waits for the frames after it, so that the frame
// sees the button change where it happened and only once.
void Feed(PointerEvent::Kind kind, Vector2 at) {
    if (g.primary.down || g.primary.up || !g.held.empty()) {
        g.held.push_back({kind, at});
        return;
    }
    Apply({kind, at});
}

// The held events for one frame: every move up to the next press or release, which comes on this
// frame only if the pointer did not move first (so the frame before it sees the pointer there).
void ApplyHeldEvents() {
    std::size_t taken = 0;
    bool moved = false;
    for (const PointerEvent& e : g.held) {
        if (e.kind != PointerEvent::Kind::Move && moved) break;
        Apply(e);
        ++taken;
        if (e.kind != PointerEvent::Kind::Move) break;
        moved = true;
    }
    g.held.erase(g.held.begin(), g.held.begin() + static_cast<std::ptrdiff_t>(taken));
}
}  // namespace

namespace Input {
int touchCount() { return static_cast<int>(g.touches.size()); }
Touch GetTouch(int index) { return g.touches.at(static_cast<std::size_t>(index)); }
bool GetMouseButtonDown(int button) { return button == 0 && g.primary.down; }
bool GetMouseButton(int button) { return button == 0 && g.primary.held; }
bool GetMouseButtonUp(int button) { return button == 0 && g.primary.up; }
Vector3 mousePosition() { return {g.pointer.x, g.pointer.y, 0}; }
float GetAxis(std::string_view name) { return name == "Mouse ScrollWheel" ? g.wheel : 0.0f; }
bool GetBackButtonDown() { return g.back; }
long long primaryReleases() { return g.primaryReleases; }
long long backPresses() { return g.backPresses; }

void BeginFrame() {
    g.primary.down = false;
    g.primary.up = false;
    ApplyHeldEvents();
    g.wheel = 0;
    g.back = false;
    std::erase_if(g.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : g.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void Reset() { g = State{}; }
}  // namespace Input

namespace InputFeed {
void MouseDown(float x, float y) { Feed(PointerEvent::Kind::Press, FromWindow(x, y)); }
void MouseMove(float x, float y) { Feed(PointerEvent::Kind::Move, FromWindow(x, y)); }
void MouseUp(float x, float y) { Feed(PointerEvent::Kind::Release, FromWindow(x, y)); }
void Wheel(float notches) { g.wheel += Input::kWheelAxisPerNotch * notches; }
void Back() {
    g.back = true;
    ++g.backPresses;
}

void FingerDown(int fingerId, float x, float y) {
    Vector2 at = FromWindow(x, y);
    g.touches.push_back({fingerId, at, {}, TouchPhase::Began});
    if (g.primaryFinger < 0) {
        g.primaryFinger = fingerId;
        Feed(PointerEvent::Kind::Press, at);
    }
}

void FingerMove(int fingerId, float x, float y) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    Vector2 at = FromWindow(x, y);
    t->deltaPosition = t->deltaPosition + (at - t->position);
    t->position = at;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (fingerId == g.primaryFinger) Feed(PointerEvent::Kind::Move, at);
}

void FingerUp(int fingerId, float x, float y) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    Vector2 at = FromWindow(x, y);
    t->deltaPosition = t->deltaPosition + (at - t->position);
    t->position = at;
    t->phase = TouchPhase::Ended;
    if (fingerId == g.primaryFinger) {
        g.primaryFinger = -1;
        Feed(PointerEvent::Kind::Release, at);
    }
}
}  // namespace InputFeed

}  // namespace engine
