#include "ui/TrainTroopsWindowScript.h"

#include "scene/SceneManager.h"

namespace gridhold {

void TrainTroopsWindowScript::OnEnable() {
    if (_shown) return;
    _shown = true;
    if (SceneManager::instance) UpdateResourcePanel();
}

void TrainTroopsWindowScript::UpdateResourcePanel() {
    SceneManager* scene = SceneManager::instance.get();
    if (!scene) return;
    auto show = [](ProgressPanelScript* panel, int amount) {
        if (!panel) return;
        panel->hasMaxValue = false;
        panel->SetValue(static_cast<float>(amount));
        panel->UpdateComponents();
    };
    show(GoldInfo.get(), scene->numberOfGoldInStorage);
    show(ElixirInfo.get(), scene->numberOfElixirInStorage);
    show(DiamondInfo.get(), scene->numberOfDiamondsInStorage);
}

}  // namespace gridhold
