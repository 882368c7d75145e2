#include "ui/SceneEnteringWindowScript.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"

namespace gridhold {
namespace {
// Fades the cover's alpha from one value to another over some game time: this frame is drawn
// `elapsed` seconds into the fade (at `from` when 0), each later one a step further.
engine::Coroutine Fade(engine::Handle<engine::CanvasGroup> group, float from, float to, float seconds, float elapsed = 0) {
    while (true) {
        const float t = seconds > 0 ? std::min(1.0f, elapsed / seconds) : 1.0f;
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

bool SceneEnteringWindowScript::hidesTheWorld() const {
    engine::CanvasGroup* cover = Cover.get();
    return cover && cover->gameObject().activeInHierarchy() && cover->alpha >= 1;
}

bool SceneEnteringWindowScript::covering() const {
    engine::CanvasGroup* cover = Cover.get();
    return cover && cover->gameObject().activeSelf() && cover->blocksRaycasts;
}

void SceneEnteringWindowScript::OpenCovered() {
    _opensCovered = true;
    if (engine::CanvasGroup* cover = Cover.get()) cover->alpha = 1;
}

void SceneEnteringWindowScript::Start() { StartCoroutine(Transition()); }

engine::Coroutine SceneEnteringWindowScript::Transition() {
    if (!_opensCovered) co_await Fade(Cover, 0, 1, kCoverSeconds);
    IntermediateAction();
    // After a change of mode the new scene is built and drawn once under the full cover, then shows
    // as it fades. The opening starts covered with nothing behind it to hide: the village, built on
    // this frame, already shows through the cover's first step.
    if (engine::CanvasGroup* cover = Cover.get()) cover->blocksRaycasts = false;
    co_await Fade(Cover, 1, 0, kUncoverSeconds, _opensCovered ? engine::Time::deltaTime() : 0);
    if (engine::CanvasGroup* cover = Cover.get()) cover->gameObject().SetActive(false);
    // Said once a scene stands uncovered and takes the pointer: a test of the page waits for it.
    engine::Log::Info("The scene stands: its transition has ended");
}

}  // namespace gridhold
