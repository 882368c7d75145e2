// Controls that react to the pointer: Button calls back when pressed and released over it,
// Toggle flips between on and off. Both show a pressed look while held over them and a
// disabled look when not interactable; a press that moves off the control does not count.
#pragma once

#include "engine/Event.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Component {
public:
    // Touch targets are never smaller than this, in density-independent units, whatever they draw.
    static constexpr float kMinTouchDp = 48;

    Handle<Image> targetGraphic;
    const UISprite* normalSprite = nullptr;
    const UISprite* pressedSprite = nullptr;   // none darkens the normal look instead
    const UISprite* disabledSprite = nullptr;  // none greys the normal look instead
    Color normalColor{1, 1, 1, 1};

    // Sets the graphic and its three pictures, and shows the current look.
    void SetLook(Image* target, const UISprite* normal, const UISprite* pressed, const UISprite* disabled);

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    bool isPressed() const { return _held && _over; }

    // Called by the event system.
    void PointerDown();
    void PointerMoved(bool over);
    void PointerUp(bool over);
    void PointerCancel();

    void OnEnable() override { RefreshLook(); }
    void OnDisable() override { PointerCancel(); }

protected:
    virtual void Activate() = 0;
    void RefreshLook();

private:
    bool _interactable = true;
    bool _held = false;
    bool _over = false;
};

class Button : public Selectable {
public:
    Event<> onClick;

protected:
    void Activate() override { onClick.Raise(); }
};

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Handle<Image> graphic;  // shows onSprite or offSprite (or onColor / offColor without pictures)
    const UISprite* onSprite = nullptr;
    const UISprite* offSprite = nullptr;
    Color onColor{0.35f, 0.8f, 0.3f, 1};
    Color offColor{0.55f, 0.55f, 0.55f, 1};

    bool isOn() const { return _isOn; }
    // Changes the state; listeners hear of it only when notify is true and the state changed.
    void SetIsOn(bool on, bool notify = true);

    void OnEnable() override {
        Selectable::OnEnable();
        ShowState();
    }

protected:
    void Activate() override { SetIsOn(!_isOn); }

private:
    void ShowState();
    bool _isOn = false;
};

}  // namespace engine
