// Plays the music and the sound effects. Every play gets an audio source of its own on the
// AudioListener object, so any number of sounds overlap; a one-shot source is removed once its
// clip has had time to finish (game time), a looping one stays until StopAllSounds. The player's
// music and sound switches (settings "MUSIC_ON" and "SOUND_ON") silence the sources without
// removing them, so the music comes back where it is when it is switched on again.
#pragma once

#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "items/ItemSound.h"

namespace gridhold {

class SoundManager : public engine::Component {
public:
    static constexpr const char* kMusicSetting = "MUSIC_ON";
    static constexpr const char* kSoundSetting = "SOUND_ON";

    static inline engine::Handle<SoundManager> instance;

    engine::Handle<engine::GameObject> AudioListener;
    engine::AudioClip* BGM = nullptr;
    engine::AudioClip* Tap1 = nullptr;
    engine::AudioClip* Tap2 = nullptr;
    engine::AudioClip* TapOnItem = nullptr;
    engine::AudioClip* Collect = nullptr;
    engine::AudioClip* Yeah = nullptr;
    engine::AudioClip* Sword = nullptr;
    engine::AudioClip* Bow = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void PlaySound(engine::AudioClip* clip, bool loop);
    void StopAllSounds();

    // The sources playing now, in the order they were started.
    std::vector<engine::AudioSource*> sources() const;
    // The background music has a source, it plays and the player has not switched music off.
    bool musicPlaying() const;

    // The player's switches; changing one applies at once to the sources of the live manager.
    static bool musicOn();
    static bool soundOn();
    static void SetMusicOn(bool on);
    static void SetSoundOn(bool on);

private:
    engine::AudioClip* ClipFor(ItemSound sound) const;
    void PlayItemSound(ItemSound sound);
    engine::Coroutine RemoveWhenFinished(engine::Handle<engine::AudioSource> source, float seconds);
    float VolumeFor(const engine::AudioClip* clip) const;
    void RefreshVolumes();
};

}  // namespace gridhold
