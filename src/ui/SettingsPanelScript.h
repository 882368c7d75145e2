// The small settings panel of the village overlay: music, sound and adverts on/off, kept in the
// persistent settings and applied at once. It pops open and closed.
#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"

namespace gridhold {

class SettingsPanelScript : public engine::Component {
public:
    engine::Handle<engine::Toggle> MusicToggle;
    engine::Handle<engine::Toggle> SoundToggle;
    engine::Handle<engine::Toggle> AdvertsToggle;

    bool isOpen() const { return gameObject().activeSelf(); }
    void Open();
    void Close();
    void Toggle();

    void OnMusicChanged(bool on);
    void OnSoundChanged(bool on);
    void OnAdvertsChanged(bool on);
    // The toggles show what is stored whenever the panel opens.
    void OnEnable() override;
};

}  // namespace gridhold
