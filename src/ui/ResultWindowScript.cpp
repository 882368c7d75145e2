#include "ui/ResultWindowScript.h"

#include <string>

#include "scene/SceneManager.h"

namespace gridhold {

void ResultWindowScript::SetData(bool victory, int swordManExpended, int archerExpended) {
    if (engine::Text* text = ResultText.get())
        text->text = victory ? "<color=#FFF800FF>Victory</color>" : "<color=#FF0000FF>Defeat</color>";
    if (engine::Text* swordMen = SwordManCounter.get()) swordMen->text = std::to_string(swordManExpended);
    if (engine::Text* archers = ArcherCounter.get()) archers->text = std::to_string(archerExpended);
    if (victory) return;
    for (engine::Image* star : {StarLeft.get(), StarCentre.get(), StarRight.get()})
        if (star) star->color = {0, 0, 0, 1};
}

void ResultWindowScript::OnClickReturnHomeButton() {
    if (SceneManager* scene = SceneManager::instance.get()) scene->EnterNormalMode();
}

}  // namespace gridhold
