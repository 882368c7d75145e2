/*
 * Turns the primary pointer's press, hold and release into calls on the control and the scroll
 * area under it. Update runs Press, Hold and Release in that order, so a press and release seen in
 * one frame still pass through all three. Press picks both targets with one raycast; they stay
 * fixed until Release clears them, and later raycasts only ask whether the pointer is still on the
 * pressed control.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {
// Small controls answer to a touch-sized area around their centre.
UIRect TouchRect(const UIRect& rect) {
    // With a least size of 48 pixels, a 20 × 60 control centred at x = 110 answers from x = 86 to
    // 134, its height unchanged.
    float least = Selectable::kMinTouchDp * Screen::densityScale();
    float w = std::max(rect.width, least), h = std::max(rect.height, least);
    Vector2 c = rect.center();
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

bool IsTarget(const GameObject& object) {
    bool target = false;
    object.ForEachComponent<Graphic>([&target](const Graphic* g) { target = target || (g->enabled() && g->raycastTarget); });
    return target;
}

struct Candidate {
    GameObject* object = nullptr;
    bool interactable = true;
};

Vector2 PointerPosition() {
    Vector3 mouse = Input::mousePosition();
    return Input::touchCount() > 0 ? Input::GetTouch(0).position : Vector2{mouse.x, mouse.y};
}
}  // namespace

EventSystem::Hit EventSystem::RaycastAt(Vector2 pixel) {
    Candidate top;
    for (Canvas* canvas : Canvas::SortedCanvases()) {
        canvas->Visit([&](const UIVisit& v) {
            // Objects without an enabled raycast graphic let the pointer through to whatever was
            // drawn before them.
            if (!v.blocksRaycasts || !IsTarget(*v.object)) return;
            // Tested apart from the area below, so the enlarged touch area of a control never
            // reaches outside its mask.
            if (v.clipped && !v.clip.Contains(pixel)) return;
            bool control = v.object->GetComponent<Selectable>() != nullptr;
            UIRect area = control ? TouchRect(v.rect) : v.rect;
            if (area.Contains(pixel)) top = {v.object, v.interactable};  // later in drawing order is on top
        });
    }
    Hit hit;
    hit.object = top.object;
    bool controlSeen = false;  // the nearest control decides, even when it does not take presses now
    // Climbs from the object hit, so that a press on a label inside a button finds the button.
    for (Transform* t = top.object ? &top.object->transform() : nullptr; t; t = t->parent()) {
        GameObject& o = t->gameObject();
        if (auto* s = o.GetComponent<Selectable>(); !controlSeen && s && s->enabled()) {
            controlSeen = true;
            if (top.interactable && s->interactable()) hit.selectable = s;
        }
        if (!hit.scrollRect)
            if (auto* s = o.GetComponent<ScrollRect>(); s && s->enabled()) hit.scrollRect = s;
        // A nested canvas does not stop the climb: a scroll area around it can still be found.
        if (o.GetComponent<Canvas>() && o.GetComponent<Canvas>()->isRootCanvas()) break;
    }
    return hit;
}

bool EventSystem::IsPointerOverUI() {
    EventSystem* system = current.get();
    // An interface that nobody sees (a simulated raid's) lies under no pointer.
    if (system && !system->gameObject().world().showsInterface()) return false;
    // On the press frame the press itself decides (the event system may update after the asker).
    bool pressContinues = !Input::GetMouseButtonDown(0) && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0));
    // Release leaves this flag set, so the release frame gets the same answer before and after
    // Update.
    if (pressContinues && system && system->_pressBeganOverUI) return true;
    return RaycastAt(PointerPosition()).object != nullptr;
}

void EventSystem::Awake() { current = this; }

void EventSystem::Update() {
    Vector3 mouse = Input::mousePosition();
    Vector2 at{mouse.x, mouse.y};
    if (Input::GetMouseButtonDown(0)) Press(at);
    // Also on the release frame, so that a last jump past the threshold becomes a drag and not a
    // click.
    if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) Hold(at);
    if (Input::GetMouseButtonUp(0)) Release(at);
}

void EventSystem::Press(Vector2 at) {
    Hit hit = RaycastAt(at);
    _pressBeganOverUI = hit.object != nullptr;
    _pressed = hit.selectable;
    _dragTarget = hit.scrollRect;
    _pressPosition = at;
    _dragging = false;
    if (Selectable* s = _pressed.get()) s->PointerDown();
}

void EventSystem::Hold(Vector2 at) {
    ScrollRect* scroll = _dragTarget.get();
    // For example, a threshold of 10 dp at density 2 is passed only beyond 20 pixels.
    if (!_dragging && scroll && (at - _pressPosition).Length() > kDragThresholdDp * Screen::densityScale()) {
        // The finger is scrolling, not pressing: the control under it lets go.
        _dragging = true;
        if (Selectable* s = _pressed.get()) s->PointerCancel();
        _pressed = nullptr;
        // Begins at the press position, so the Drag that follows covers the distance moved before
        // the threshold too.
        scroll->BeginDrag(_pressPosition);
    }
    if (_dragging && scroll) scroll->Drag(at);
    if (Selectable* s = _pressed.get()) s->PointerMoved(RaycastAt(at).selectable == s);
}

void EventSystem::Release(Vector2 at) {
    if (ScrollRect* scroll = _dragTarget.get(); scroll && _dragging) scroll->EndDrag();
    if (Selectable* s = _pressed.get()) s->PointerUp(RaycastAt(at).selectable == s);
    _pressed = nullptr;
    _dragTarget = nullptr;
    _dragging = false;
}

}  // namespace engine
