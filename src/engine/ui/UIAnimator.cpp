/*
 * Plays show and hide tweens as coroutines. SetTrigger stops the running clip, remembers the
 * resting position and starts Play, which advances time each frame and hands the share of it to
 * Apply. Apply eases that share and turns it into a distance from the resting look, so appearing
 * and leaving clips share the same code.
 */
#include "engine/ui/UIAnimator.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
constexpr float kOvershoot = 1.70158f;

// Runs from 0 to 1 but peaks at about 1.1 near t = 0.58, which gives a pop its overshoot.
float EaseOutBack(float t) {
    float u = t - 1;
    return 1 + (kOvershoot + 1) * u * u * u + kOvershoot * u * u;
}
// Dips below 0 before rising to 1, so a leaving pop swells slightly before it shrinks.
float EaseInBack(float t) { return (kOvershoot + 1) * t * t * t - kOvershoot * t * t; }
float EaseOutCubic(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }
float EaseInCubic(float t) { return t * t * t; }
}  // namespace

float UIAnimator::Ease(UITweenClip::Kind kind, bool appear, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (kind) {
        case UITweenClip::Kind::Pop:
            return appear ? EaseOutBack(t) : EaseInBack(t);
        case UITweenClip::Kind::Slide:
            return appear ? EaseOutCubic(t) : EaseInCubic(t);
        case UITweenClip::Kind::Fade:
            return t;
    }
    return t;
}

void UIAnimator::SetShowHide(UITweenClip::Kind kind, float duration, Vector2 slideOffset) {
    clips["show"] = {kind, true, duration, slideOffset};
    clips["hide"] = {kind, false, duration, slideOffset};
}

void UIAnimator::SetTrigger(const std::string& name, std::function<void()> onFinished) {
    // Must come before the lookup, so that even an unknown name ends the old clip and drops its
    // callback.
    StopCoroutine(_running);
    auto it = clips.find(name);
    if (it == clips.end()) {
        _current.clear();
        if (onFinished) onFinished();
        return;
    }
    // Taken only at the first trigger; a clip interrupted in mid-slide would otherwise pass its
    // offset position off as the resting one.
    if (!_restKnown) {
        if (auto* rt = GetComponent<RectTransform>()) _restPosition = rt->anchoredPosition;
        _restKnown = true;
    }
    _current = name;
    _running = StartCoroutine(Play(it->second, std::move(onFinished)));
}

bool UIAnimator::playing() const { return IsRunning(_running); }

void UIAnimator::Apply(const UITweenClip& clip, float t) {
    // p is how far the object is from its resting look: 1 = fully away, 0 = at rest.
    float eased = Ease(clip.kind, clip.appear, t);
    // An appearing clip eased to 0.25 has p = 0.75, so a slide offset of -120 still leaves it 90
    // units below rest.
    float p = clip.appear ? 1 - eased : eased;
    switch (clip.kind) {
        case UITweenClip::Kind::Pop: {
            float s = std::max(0.0f, 1 - p);
            transform().SetLocalScale({s, s, 1});
            break;
        }
        case UITweenClip::Kind::Slide:
            if (auto* rt = GetComponent<RectTransform>()) rt->anchoredPosition = _restPosition + clip.slideOffset * p;
            break;
        case UITweenClip::Kind::Fade: {
            auto* group = GetComponent<CanvasGroup>();
            if (!group) group = gameObject().AddComponent<CanvasGroup>();
            group->alpha = std::clamp(1 - p, 0.0f, 1.0f);
            break;
        }
    }
}

// The clip is taken by value, so editing or replacing it in clips does not affect a playback in
// progress.
Coroutine UIAnimator::Play(UITweenClip clip, std::function<void()> onFinished) {
    float elapsed = 0;
    Apply(clip, 0);
    while (elapsed < clip.duration) {
        co_await NextFrame{};
        elapsed += Time::deltaTime();
        Apply(clip, clip.duration > 0 ? elapsed / clip.duration : 1);
    }
    Apply(clip, 1);
    // Cleared before the callback, which may trigger another clip and set a new name.
    _current.clear();
    if (onFinished) onFinished();
}

}  // namespace engine
