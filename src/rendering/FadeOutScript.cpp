/*
 * Start records the time and the sprite's alpha, and Update scales that alpha by the share of
 * duration left, so a half-transparent sprite fades from its own strength.
 */
#include "rendering/FadeOutScript.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"

namespace gridhold {

void FadeOutScript::Start() {
    _startTime = engine::Time::time();
    if (auto* sprite = GetComponent<engine::SpriteRenderer>()) _startAlpha = sprite->color.a;
}

void FadeOutScript::Update() {
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (!sprite || duration <= 0) return;
    // With duration 0.8 and 0.6 s gone, a quarter is left; later values are clamped to 0.
    float left = 1 - (engine::Time::time() - _startTime) / duration;
    sprite->color.a = _startAlpha * std::clamp(left, 0.0f, 1.0f);
}

}  // namespace gridhold
