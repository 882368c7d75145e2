/*
 * Fills the settings panel's controls from the stored values when it is enabled, and passes each
 * change on to the sound manager, the settings or the rules. With an animator the panel is
 * switched off only in the callback handed to the hide trigger, so it is still active while
 * popping closed. That is why isOpen and isShown differ.
 */
#include "ui/SettingsPanelScript.h"

#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAnimator.h"
#include "publisher/AdvertSwitch.h"
#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"
#include "sound/SoundManager.h"

namespace gridhold {

void SettingsPanelScript::OnEnable() {
    if (engine::Toggle* music = MusicToggle.get()) music->SetIsOn(SoundManager::musicOn(), false);
    if (engine::Toggle* sound = SoundToggle.get()) sound->SetIsOn(SoundManager::soundOn(), false);
    // The stored number is the toggle turned round: 0, also the default, shows it on, and 1 shows
    // it off.
    if (engine::Toggle* adverts = AdvertsToggle.get())
        adverts->SetIsOn(engine::Settings::GetInt(AdvertSwitch::kSettingKey, 0) == 0, false);
    ShowRulesInForce();
    ShowHintsRow();
}

void SettingsPanelScript::ShowHintsRow() {
    SceneManager* scene = SceneManager::instance.get();
    // While the hints run the panel is 426 + 88 = 514 high; otherwise, and without a scene, 426.
    const bool hints = scene && scene->guide().active();
    if (engine::GameObject* row = HintsRow.get()) row->SetActive(hints);
    if (auto* rt = GetComponent<engine::RectTransform>()) rt->SetHeight(kHeight + (hints ? kHintsRowHeight : 0));
}

void SettingsPanelScript::OnClickSkipHints() {
    if (SceneManager* scene = SceneManager::instance.get()) scene->SkipGuide();
    ShowHintsRow();
}

void SettingsPanelScript::ShowRulesInForce() {
    if (engine::Text* label = RulesLabel.get())
        label->text = RulesInForce::kind() == RulesKind::Progression ? "Progression" : "Sandbox";
}

void SettingsPanelScript::OnClickSwitchRules() {
    RulesInForce::Choose(RulesInForce::kind() == RulesKind::Progression ? RulesKind::Sandbox : RulesKind::Progression);
    // The label is read back from the rules in force, so the choice has to be made before this.
    ShowRulesInForce();
    if (SceneManager* scene = SceneManager::instance.get()) scene->ApplyRules();
}

bool SettingsPanelScript::isShown() const {
    // A tap on the toggle during the hide clip therefore opens the panel again.
    auto* animator = GetComponent<engine::UIAnimator>();
    return isOpen() && !(animator && animator->currentClip() == "hide");
}

void SettingsPanelScript::Open() {
    if (Dismiss) Dismiss->SetActive(true);
    gameObject().SetActive(true);
    if (auto* animator = GetComponent<engine::UIAnimator>()) animator->SetTrigger("show");
}

void SettingsPanelScript::Close() {
    if (Dismiss) Dismiss->SetActive(false);
    auto* animator = GetComponent<engine::UIAnimator>();
    if (!animator) {
        gameObject().SetActive(false);
        return;
    }
    // The callback holds a handle and tests it, so a panel destroyed before the clip ends is left
    // alone.
    engine::Handle<engine::GameObject> panel(&gameObject());
    animator->SetTrigger("hide", [panel] {
        if (panel) panel->SetActive(false);
    });
}

void SettingsPanelScript::Toggle() {
    if (isShown())
        Close();
    else
        Open();
}

void SettingsPanelScript::OnMusicChanged(bool on) { SoundManager::SetMusicOn(on); }
void SettingsPanelScript::OnSoundChanged(bool on) { SoundManager::SetSoundOn(on); }
void SettingsPanelScript::OnAdvertsChanged(bool on) { engine::Settings::SetInt(AdvertSwitch::kSettingKey, on ? 0 : 1); }

}  // namespace gridhold
