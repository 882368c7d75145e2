// Routes the pointer (the mouse, or the first finger) to the UI: finds the topmost ray-cast
// target under it, presses and releases buttons and toggles, and hands drags that start on a
// scroll area to it. The rest of the game asks IsPointerOverUI() before it treats the pointer
// as meant for the world; a press that began on the UI stays the UI's until it is released.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Graphic;
class Selectable;
class ScrollRect;

class EventSystem : public Component {
public:
    // A press turns into a drag of a scroll area after this many density-independent units.
    static constexpr float kDragThresholdDp = 10;

    struct Hit {
        GameObject* object = nullptr;  // the object of the topmost target
        Selectable* selectable = nullptr;  // the control that takes presses there, if any
        ScrollRect* scrollRect = nullptr;  // the scroll area that takes drags there, if any
    };

    // The mouse, or touch 0, is over a ray-cast target of an active canvas, or the press in
    // progress (its release frame included) began over one; never in a world that shows no interface.
    static bool IsPointerOverUI();
    // What lies under a window pixel (bottom-left origin).
    static Hit RaycastAt(Vector2 pixel);

    void Awake() override;
    void Update() override;

private:
    // The event system of the running interface, which remembers where the press began.
    static inline Handle<EventSystem> current;

    void Press(Vector2 at);
    void Hold(Vector2 at);
    void Release(Vector2 at);

    Handle<Selectable> _pressed;
    Handle<ScrollRect> _dragTarget;
    Vector2 _pressPosition;
    bool _dragging = false;
    bool _pressBeganOverUI = false;
};

}  // namespace engine
