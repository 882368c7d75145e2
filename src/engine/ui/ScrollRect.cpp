/*
 * Scrolls by moving the content's anchored x, which SetContentX clamps between the two ends,
 * dropping the speed when it hits one. BeginDrag records where the pointer and the content start,
 * and Drag does nothing without it. Drag follows the pointer and measures a speed, which EndDrag
 * leaves in place for Update to glide on with, unless inertia is off.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {
namespace {
constexpr float kStoppedSpeed = 1;  // units per second below which a glide ends
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

float ScrollRect::ScrollRange() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return 0;
    // Content 1000 wide in a view of 400 gives 600, so x runs from -600 (right end) to 0 (left
    // end); content that fits gives 0 and stays at the left.
    return std::max(0.0f, c->size().x - v->size().x);
}

void ScrollRect::SetContentX(float x) {
    RectTransform* c = content.get();
    if (!c) return;
    float range = ScrollRange();
    float clamped = std::clamp(x, -range, 0.0f);
    if (clamped != x) velocity = 0;
    c->anchoredPosition.x = clamped;
}

float ScrollRect::normalizedPosition() const {
    float range = ScrollRange();
    RectTransform* c = content.get();
    if (!c || range <= 0) return 0;
    return std::clamp(-c->anchoredPosition.x / range, 0.0f, 1.0f);
}

void ScrollRect::SetNormalizedPosition(float position) {
    velocity = 0;
    SetContentX(-std::clamp(position, 0.0f, 1.0f) * ScrollRange());
}

void ScrollRect::ScrollIntoView(float left, float right) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    velocity = 0;
    const float shownLeft = -c->anchoredPosition.x, width = v->size().x;
    // With 100 to 500 in view, asking for 450 to 560 moves x to -(560 - 400) = -160. The left edge
    // is tested first, so it wins when both edges are out of view.
    if (left < shownLeft)
        SetContentX(-left);
    else if (right > shownLeft + width)
        SetContentX(-(right - width));
}

void ScrollRect::BeginDrag(Vector2 pixel) {
    RectTransform* c = content.get();
    if (!c) return;
    _dragging = true;
    velocity = 0;
    _pointerStart = pixel.x;
    _contentStart = _lastContentX = c->anchoredPosition.x;
}

void ScrollRect::Drag(Vector2 pixel) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!_dragging || !c || !v) return;
    float unitsPerPixel = 1.0f / std::max(v->placement().scale.x, 1e-4f);
    // Measured from the start of the drag, not frame by frame, so after a pull past an end the
    // content moves again only once the pointer is back where it met that end.
    SetContentX(_contentStart + (pixel.x - _pointerStart) * unitsPerPixel);
    // The release speed is a smoothed average of the last frames, so one jittery frame does not fling.
    float dt = Time::deltaTime();
    if (dt > 0) {
        float now = (c->anchoredPosition.x - _lastContentX) / dt;
        // A frame of 0.02 s moves the speed a fifth of the way to the new one; from 0.1 s on it
        // replaces it.
        velocity += (now - velocity) * std::min(1.0f, dt * 10);
    }
    _lastContentX = c->anchoredPosition.x;
}

void ScrollRect::EndDrag() {
    _dragging = false;
    if (!inertia) velocity = 0;
}

void ScrollRect::Update() {
    RectTransform* c = content.get();
    if (_dragging || !c || velocity == 0) return;
    float dt = Time::deltaTime();
    SetContentX(c->anchoredPosition.x + velocity * dt);
    // The power makes the slowdown independent of the frame rate: two frames of 0.5 s slow it as
    // much as one of 1 s.
    velocity *= std::pow(decelerationRate, dt);
    if (std::fabs(velocity) < kStoppedSpeed) velocity = 0;
}

}  // namespace engine
