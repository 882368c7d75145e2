/*
 * Tracks a press on a control and derives its look from whether it is interactable and whether the
 * held pointer is over it. The pointer calls update those flags and then refresh the look; a
 * completed click ends in Activate, which the subclass defines. Toggle adds a separate image for
 * its on or off state.
 */
#include "engine/ui/Selectable.h"

namespace engine {
namespace {
Color Scaled(Color c, float rgb, float a) { return {c.r * rgb, c.g * rgb, c.b * rgb, c.a * a}; }
}  // namespace

void Selectable::SetLook(Image* target, const UISprite* normal, const UISprite* pressed, const UISprite* disabled) {
    targetGraphic = target;
    normalSprite = normal;
    pressedSprite = pressed;
    disabledSprite = disabled;
    RefreshLook();
}

void Selectable::SetInteractable(bool interactable) {
    if (_interactable == interactable) return;
    _interactable = interactable;
    // Drops a press in progress, so enabling the control again before the release does not yield a
    // click.
    if (!interactable) _held = false;
    RefreshLook();
}

void Selectable::RefreshLook() {
    Image* image = targetGraphic.get();
    if (!image) return;
    const UISprite* sprite = normalSprite;
    Color color = normalColor;
    if (!_interactable) {
        if (disabledSprite) sprite = disabledSprite;
        // A dedicated picture is shown at full normalColor; the scaling stands in only when there
        // is none.
        color = Scaled(normalColor, disabledSprite ? 1.0f : 0.55f, disabledSprite ? 1.0f : 0.85f);
    } else if (isPressed()) {
        if (pressedSprite) sprite = pressedSprite;
        color = Scaled(normalColor, pressedSprite ? 1.0f : 0.75f, 1.0f);
    }
    if (normalSprite) image->sprite = sprite;  // without pictures the graphic keeps its own
    image->color = color;
}

void Selectable::PointerDown() {
    if (!_interactable) return;
    _held = _over = true;
    RefreshLook();
}

void Selectable::PointerMoved(bool over) {
    if (!_held || over == _over) return;
    _over = over;
    RefreshLook();
}

void Selectable::PointerUp(bool over) {
    // Decided before the flags are cleared, because it depends on _held.
    bool click = _held && over && _interactable;
    _held = _over = false;
    RefreshLook();
    // Runs last, so listeners find the press already ended.
    if (click) Activate();
}

void Selectable::PointerCancel() {
    if (!_held) return;
    _held = _over = false;
    RefreshLook();
}

void Toggle::SetIsOn(bool on, bool notify) {
    bool changed = on != _isOn;
    _isOn = on;
    // Shown even when the state is unchanged, which picks up newly assigned pictures or colours.
    ShowState();
    if (changed && notify) onValueChanged.Raise(on);
}

void Toggle::ShowState() {
    Image* image = graphic.get();
    if (!image) return;
    const UISprite* sprite = _isOn ? onSprite : offSprite;
    image->sprite = sprite;
    image->color = sprite ? Color{1, 1, 1, 1} : (_isOn ? onColor : offColor);
}

}  // namespace engine
