/*
 * Turns item sound requests into clips and plays them through audio sources on one listener
 * object. Those sources are the only record of what is playing: stopping, volume changes and the
 * music check all read them back from the listener. Awake has to run first, since it creates the
 * listener and subscribes to the requests.
 */
#include "sound/SoundManager.h"

#include "engine/Settings.h"
#include "engine/World.h"

namespace gridhold {

using engine::AudioSource;

void SoundManager::Awake() {
    instance = this;
    AudioListener = engine::GameObject::Create("AudioListener", &transform());
    itemSoundRequested.Add(this, &SoundManager::PlayItemSound);
}

// The instance is cleared only if it is still this manager, so one that has since taken over stays
// registered.
void SoundManager::OnDestroy() {
    itemSoundRequested.Remove(this, &SoundManager::PlayItemSound);
    if (instance == this) instance = nullptr;
}

// A value outside the cases gives null, which PlaySound ignores.
engine::AudioClip* SoundManager::ClipFor(ItemSound sound) const {
    switch (sound) {
        case ItemSound::Selected:
        case ItemSound::Settled: return TapOnItem;
        case ItemSound::MovedACell: return Tap1;
        case ItemSound::Collected: return Collect;
        case ItemSound::SwordHit: return Sword;
        case ItemSound::BowHit: return Bow;
    }
    return nullptr;
}

void SoundManager::PlayItemSound(ItemSound sound) { PlaySound(ClipFor(sound), false); }

void SoundManager::PlaySound(engine::AudioClip* clip, bool loop) {
    engine::GameObject* listener = AudioListener.get();
    if (!clip || !listener) return;
    auto* source = listener->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = loop;
    // A sound that is switched off still gets a source and plays at volume 0, so switching it on
    // midway makes the rest audible.
    source->SetVolume(VolumeFor(clip));
    source->Play();
    // The coroutine holds a handle, not the raw pointer, because the source may be destroyed
    // during the wait.
    if (!loop) StartCoroutine(RemoveWhenFinished(source, clip->length));
}

engine::Coroutine SoundManager::RemoveWhenFinished(engine::Handle<AudioSource> source, float seconds) {
    co_await engine::Wait{seconds};
    // StopAllSounds may have removed it already.
    if (AudioSource* s = source.get()) engine::World::Destroy(s);
}

void SoundManager::StopAllSounds() {
    for (AudioSource* source : sources()) {
        source->Stop();  // at once; the component itself goes at the end of the frame
        engine::World::Destroy(source);
    }
}

std::vector<AudioSource*> SoundManager::sources() const {
    engine::GameObject* listener = AudioListener.get();
    return listener ? listener->GetComponents<AudioSource>() : std::vector<AudioSource*>{};
}

bool SoundManager::musicPlaying() const {
    // A muted source goes on playing, so the switch has to be checked separately.
    if (!BGM || !musicOn()) return false;
    for (AudioSource* source : sources())
        if (source->clip == BGM && source->isPlaying()) return true;
    return false;
}

// A setting never stored reads as 1, so music and sound start switched on.
bool SoundManager::musicOn() { return engine::Settings::GetInt(kMusicSetting, 1) != 0; }
bool SoundManager::soundOn() { return engine::Settings::GetInt(kSoundSetting, 1) != 0; }

// The choice is stored even with no live manager; a later one reads it when it sets a source's
// volume.
void SoundManager::SetMusicOn(bool on) {
    engine::Settings::SetInt(kMusicSetting, on ? 1 : 0);
    if (SoundManager* live = instance.get()) live->RefreshVolumes();
}

void SoundManager::SetSoundOn(bool on) {
    engine::Settings::SetInt(kSoundSetting, on ? 1 : 0);
    if (SoundManager* live = instance.get()) live->RefreshVolumes();
}

// Only the BGM clip follows the music switch; any other clip, or none, follows the sound switch.
float SoundManager::VolumeFor(const engine::AudioClip* clip) const {
    bool on = clip && clip == BGM ? musicOn() : soundOn();
    return on ? 1.0f : 0.0f;
}

void SoundManager::RefreshVolumes() {
    for (AudioSource* source : sources()) source->SetVolume(VolumeFor(source->clip));
}

}  // namespace gridhold
