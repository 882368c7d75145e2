#include "engine/Input.h"

#include <algorithm>

#include "engine/Screen.h"

namespace engine {
namespace {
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
    // A release that came in the same frame as its press, carried out at the start of the next
    // frame so that the press is seen on a frame of its own (a quick tap on a slow frame).
    bool releasePending = false;
    Vector2 releaseAt;
};
State g;

Vector2 FromWindow(float x, float y) { return {x, static_cast<float>(Screen::height()) - y}; }

Touch* FindTouch(int fingerId) {
    for (auto& t : g.touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}

void PressPrimary(Vector2 at) {
    g.pointer = at;
    if (!g.primary.held) g.primary.down = true;
    g.primary.held = true;
}

void ReleasePrimary(Vector2 at) {
    if (g.primary.down) {
        g.releasePending = true;
        g.releaseAt = at;
        return;
    }
    g.pointer = at;
    if (g.primary.held) g.primary.up = true;
    g.primary.held = false;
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

void BeginFrame() {
    g.primary.down = false;
    g.primary.up = false;
    if (g.releasePending) {
        g.releasePending = false;
        ReleasePrimary(g.releaseAt);
    }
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
void MouseDown(float x, float y) { PressPrimary(FromWindow(x, y)); }
void MouseMove(float x, float y) { g.pointer = FromWindow(x, y); }
void MouseUp(float x, float y) { ReleasePrimary(FromWindow(x, y)); }
void Wheel(float notches) { g.wheel += 0.1f * notches; }
void Back() { g.back = true; }

void FingerDown(int fingerId, float x, float y) {
    Vector2 at = FromWindow(x, y);
    g.touches.push_back({fingerId, at, {}, TouchPhase::Began});
    if (g.primaryFinger < 0) {
        g.primaryFinger = fingerId;
        PressPrimary(at);
    }
}

void FingerMove(int fingerId, float x, float y) {
    Touch* t = FindTouch(fingerId);
    if (!t) return;
    Vector2 at = FromWindow(x, y);
    t->deltaPosition = t->deltaPosition + (at - t->position);
    t->position = at;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (fingerId == g.primaryFinger) g.pointer = at;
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
        ReleasePrimary(at);
    }
}
}  // namespace InputFeed

}  // namespace engine
