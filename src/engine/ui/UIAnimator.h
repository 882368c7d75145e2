// Small tween clips played on a UI object by trigger name, usually "show" and "hide": pop (the
// object's scale grows from nothing with a little overshoot, or shrinks away), slide (from or to
// an offset of its resting anchored position) and fade (the alpha of its CanvasGroup). A clip
// may call back when it ends; a new trigger replaces the clip playing, whose callback is dropped.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct UITweenClip {
    enum class Kind { Pop, Slide, Fade };
    Kind kind = Kind::Pop;
    bool appear = true;  // true plays towards the resting look, false away from it
    float duration = 0.25f;
    Vector2 slideOffset{0, -120};  // where a slide starts (appearing) or ends (leaving), canvas units
};

class UIAnimator : public Component {
public:
    std::map<std::string, UITweenClip> clips;

    // The usual pair: "show" appears and "hide" leaves with the same kind and duration.
    void SetShowHide(UITweenClip::Kind kind, float duration, Vector2 slideOffset = {0, -120});
    // Plays the named clip from its start; an unknown name only calls back.
    void SetTrigger(const std::string& name, std::function<void()> onFinished = {});
    bool playing() const;
    const std::string& currentClip() const { return _current; }

    // The eased share of a clip's change after a share t of its time.
    static float Ease(UITweenClip::Kind kind, bool appear, float t);

private:
    Coroutine Play(UITweenClip clip, std::function<void()> onFinished);
    void Apply(const UITweenClip& clip, float t);

    CoroutineHandle _running;
    std::string _current;
    Vector2 _restPosition;
    bool _restKnown = false;
};

}  // namespace engine
