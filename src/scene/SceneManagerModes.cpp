// Entering a game mode: every window closes, the scene transition opens, the sound stops (and the
// village music starts at once), and the mode changes at the transition's switch point.
#include <functional>
#include <string>

#include "scene/SceneManager.h"
#include "sound/SoundManager.h"
#include "ui/AttackOverlayWindowScript.h"
#include "ui/UIManager.h"

namespace gridhold {

namespace {
// Without a window manager (the world on its own) the switch point comes at once.
void RunThroughTransition(std::function<void()> switchPoint) {
    UIManager* ui = UIManager::instance.get();
    if (!ui) {
        switchPoint();
        return;
    }
    ui->CloseAllWindows();
    ui->ShowSceneEnteringWindow(std::move(switchPoint));
}

void SetCounter(engine::Handle<engine::Text>& counter, int troops) {
    if (engine::Text* text = counter.get()) text->text = std::to_string(troops) + "x";
}
}  // namespace

void SceneManager::EnterNormalMode() {
    engine::Handle<SceneManager> self(this);
    RunThroughTransition([self] {
        if (SceneManager* scene = self.get()) scene->_SwitchToNormalMode();
    });
    if (SoundManager* sound = SoundManager::instance.get()) {
        sound->StopAllSounds();
        sound->PlaySound(sound->BGM, true);
    }
}

void SceneManager::EnterAttackMode() {
    engine::Handle<SceneManager> self(this);
    RunThroughTransition([self] {
        SceneManager* scene = self.get();
        if (!scene) return;
        scene->_SwitchToAttackMode();
        if (AttackOverlayWindowScript* overlay = AttackOverlayWindowScript::instance.get()) {
            SetCounter(overlay->SwordManCounter, scene->_swordManCount);
            SetCounter(overlay->ArcherCounter, scene->_archerCount);
        }
    });
    if (SoundManager* sound = SoundManager::instance.get()) sound->StopAllSounds();
}

}  // namespace gridhold
