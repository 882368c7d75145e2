// The small settings panel of the village overlay: music, sound and adverts on/off, kept in the
// persistent settings and applied at once, and the rules in force with a switch to the other set
// (the village stays). It pops open and closed; while it is open a tap
// anywhere outside it closes it (and does nothing else).
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace gridhold {

class SettingsPanelScript : public engine::Component {
public:
    engine::Handle<engine::Toggle> MusicToggle;
    engine::Handle<engine::Toggle> SoundToggle;
    engine::Handle<engine::Toggle> AdvertsToggle;
    engine::Handle<engine::Text> RulesLabel;
    // The guided first game's skip, shown (and the panel grown to hold it) while its hints run.
    engine::Handle<engine::GameObject> HintsRow;
    static constexpr float kHeight = 426;
    static constexpr float kHintsRowHeight = 88;
    // An invisible screen-wide button behind the panel, there only while the panel is open.
    engine::Handle<engine::GameObject> Dismiss;

    bool isOpen() const { return gameObject().activeSelf(); }
    // Open and not already popping closed.
    bool isShown() const;
    void Open();
    void Close();
    void Toggle();

    void OnMusicChanged(bool on);
    void OnSoundChanged(bool on);
    void OnAdvertsChanged(bool on);
    // Plays the other rule set from now on and stores it as the player's choice.
    void OnClickSwitchRules();
    // Ends the guided first game's hints for good.
    void OnClickSkipHints();
    // The toggles show what is stored whenever the panel opens.
    void OnEnable() override;

private:
    void ShowRulesInForce();
    void ShowHintsRow();
};

}  // namespace gridhold
