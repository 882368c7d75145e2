#include "ui/SceneEnteringWindowScript.h"

#include <algorithm>

#include "engine/Time.h"

namespace gridhold {
namespace {
// Fades the cover's alpha from one value to another over some game time.
engine::Coroutine Fade(engine::Handle<engine::CanvasGroup> group, float from, float to, float seconds) {
    float elapsed = 0;
    for (;;) {
        float t = seconds > 0 ? std::min(1.0f, elapsed / seconds) : 1.0f;
        if (engine::CanvasGroup* g = group.get()) g->alpha = from + (to - from) * t;
        if (t >= 1) break;
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
}
}  // namespace

void SceneEnteringWindowScript::IntermediateAction() {
    if (!OnIntermediate.empty()) OnIntermediate.Raise();
}

bool SceneEnteringWindowScript::covering() const {
    engine::CanvasGroup* cover = Cover.get();
    return cover && cover->gameObject().activeSelf() && cover->blocksRaycasts;
}

void SceneEnteringWindowScript::OnEnable() {
    if (_started) return;
    _started = true;
    StartCoroutine(Transition());
}

engine::Coroutine SceneEnteringWindowScript::Transition() {
    co_await Fade(Cover, 0, 1, kCoverSeconds);
    IntermediateAction();
    // One frame fully covered, so the new scene is built and laid out before it shows.
    co_await engine::NextFrame{};
    if (engine::CanvasGroup* cover = Cover.get()) cover->blocksRaycasts = false;
    co_await Fade(Cover, 1, 0, kUncoverSeconds);
    if (engine::CanvasGroup* cover = Cover.get()) cover->gameObject().SetActive(false);
}

}  // namespace gridhold
