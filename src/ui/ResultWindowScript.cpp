#include "ui/ResultWindowScript.h"

#include <string>

#include "scene/SceneManager.h"

namespace gridhold {

void ResultWindowScript::SetData(bool victory, int swordManExpended, int archerExpended) {
    if (engine::Text* text = ResultText.get())
        text->text = victory ? "<color=#FFF800FF>Victory</color>" : "<color=#FF0000FF>Defeat</color>";
    if (engine::Text* swordMen = SwordManCounter.get()) swordMen->text = std::to_string(swordManExpended);
    if (engine::Text* archers = ArcherCounter.get()) archers->text = std::to_string(archerExpended);
    if (SceneManager* scene = SceneManager::instance.get()) {
        const SceneManager::RaidProgress progress = scene->raidProgress();
        if (engine::Text* text = DestroyedText.get()) text->text = std::to_string(progress.destroyedPercent()) + "% destroyed";
        if (engine::Text* text = TimeText.get()) text->text = progress.timeText();
    }
    RefreshReplayButton();
    if (victory) return;
    for (engine::Image* star : {StarLeft.get(), StarCentre.get(), StarRight.get()})
        if (star) star->color = {0, 0, 0, 1};
}

std::shared_ptr<const RaidRecord> ResultWindowScript::RaidToWatch() const {
    SceneManager* scene = SceneManager::instance.get();
    if (!scene) return nullptr;
    return scene->replaying() ? scene->_replay : scene->lastRaidRecord;
}

void ResultWindowScript::RefreshReplayButton() {
    if (engine::GameObject* replay = ReplayButton.get()) replay->SetActive(RaidToWatch() != nullptr);
}

void ResultWindowScript::OnClickReplayButton() {
    SceneManager* scene = SceneManager::instance.get();
    if (std::shared_ptr<const RaidRecord> raid = RaidToWatch(); scene && raid) scene->ReplayRaid(std::move(raid));
}

void ResultWindowScript::OnClickReturnHomeButton() {
    if (SceneManager* scene = SceneManager::instance.get()) scene->EnterNormalMode();
}

}  // namespace gridhold
