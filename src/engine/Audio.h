// Sound for the engine: AudioClip is a WAV asset, or an Ogg Vorbis one that the backend streams
// (music: only its compressed bytes are held), whose length is known from its headers;
// AudioSource is a component that plays one clip, once or looping. A source keeps its playing
// state on the game clock whatever the device does, so the headless build (which has no audio
// backend and plays nothing) behaves exactly like the real one. The real backend (SDL_mixer) is
// installed by the platform.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {

struct AudioClip {
    std::string name;
    std::string bytes;  // the whole file, for the backend to decode (WAV) or stream (Ogg Vorbis)
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;  // 0 for compressed clips
    float length = 0;       // seconds
    bool streamed = false;  // decoded while it plays, a little at a time

    // Reads the header of a PCM WAV file; false when it is not one.
    static bool ParseWav(const std::string& bytes, AudioClip& out);
    // Reads the Vorbis identification header and the last page's sample position of an Ogg
    // Vorbis file; false when it is not one.
    static bool ParseOggVorbis(const std::string& bytes, AudioClip& out);
};

namespace AudioClips {
// Loads (once) a WAV or Ogg Vorbis (.ogg) file from the asset folder; none when it is missing or
// not of its kind (logged once).
AudioClip* Load(const std::string& assetPath);
}

// What plays sound on a device. Voices are the backend's own numbers; a stale one is ignored.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int Play(const AudioClip& clip, bool loop, float volume) = 0;  // a voice, or -1
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
};

namespace Audio {
// The platform installs its backend once the device is open, which may be after the first sounds
// were started; none plays nothing. The looping sources playing then (the music) start on the new
// backend from their beginning; one-shots started before it stay silent.
void SetBackend(std::unique_ptr<AudioBackend> backend);
AudioBackend* backend();
}  // namespace Audio

class AudioSource : public Component {
public:
    AudioClip* clip = nullptr;
    bool loop = false;

    void Play();
    void Stop();
    // Playing since Play and until Stop, or until the clip has run out when not looping.
    bool isPlaying() const;
    float volume() const { return _volume; }
    void SetVolume(float volume);  // 0 to 1

    void OnDestroy() override { Stop(); }

private:
    friend void Audio::SetBackend(std::unique_ptr<AudioBackend> backend);
    void StartVoice();

    int _voice = -1;
    bool _started = false;
    double _startTime = 0;
    float _volume = 1;
};

}  // namespace engine
