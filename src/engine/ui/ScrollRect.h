// A horizontal scroll area: its content follows a drag, glides on with the release speed
// (slowing down by decelerationRate per second) and stops at either end. The content is a
// child of the viewport, anchored and pivoted on its left edge.
#pragma once

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // none: this object's own rectangle
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    float velocity = 0;               // content units per second, positive = content moves right

    // 0 shows the left end of the content, 1 the right end.
    float normalizedPosition() const;
    void SetNormalizedPosition(float position);
    // Scrolls the least that shows the content from left to right (content units from its left edge).
    void ScrollIntoView(float left, float right);
    bool dragging() const { return _dragging; }

    // Called by the event system with window pixels, every frame of a drag.
    void BeginDrag(Vector2 pixel);
    void Drag(Vector2 pixel);
    void EndDrag();

    void Update() override;

private:
    RectTransform* viewRect() const;
    float ScrollRange() const;
    void SetContentX(float x);

    bool _dragging = false;
    float _pointerStart = 0;
    float _contentStart = 0;
    float _lastContentX = 0;
};

}  // namespace engine
