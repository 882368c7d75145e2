/*
 * Plays sound clips through SDL_mixer and hands back integer voices that later calls use to stop a
 * sound or change its volume. Short clips are decoded whole into cached chunks and take a free
 * mixer channel each, while streamed clips share the single music stream. A voice packs the
 * channel with that channel's play count, so a voice whose channel has been reused no longer
 * matches and is ignored. The audio subsystem and the mixer must be open before the backend object
 * is made, and its destructor closes both.
 */
#include "engine/platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {
// Channel counts double from 32 up to 512, which stays under the 1024 channels that the 10 low
// bits of a voice can name.
constexpr int kInitialChannels = 32;
constexpr int kMostChannels = 512;
constexpr int kChannelBits = 10;  // a voice is a channel and the count of plays on it
constexpr int kFirstMusicVoice = 1 << 30;  // above every channel voice

class SdlAudio final : public AudioBackend {
public:
    SdlAudio() {
        Mix_AllocateChannels(kInitialChannels);
        _plays.assign(kInitialChannels, 0);
    }

    ~SdlAudio() override {
        // Playback halts before the music and chunks are freed, since the mixer reads from them
        // while they play. The device closes last.
        Mix_HaltMusic();
        for (auto& [clip, music] : _music) Mix_FreeMusic(music);
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : _chunks) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int Play(const AudioClip& clip, bool loop, float volume) override {
        if (clip.streamed) return PlayMusic(clip, loop, volume);
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return -1;
        int channel = FreeChannel();
        if (channel < 0) return -1;
        // A channel keeps the volume of its previous sound, so the new one is set before playback
        // starts.
        Mix_Volume(channel, ToMixerVolume(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return -1;
        // The count wraps at 20 bits, which keeps the largest channel voice at (1 << 30) - 1, just
        // below the music voices. The third play on channel 5 gives 3 << 10 | 5 = 3077.
        int plays = ++_plays[channel] & ((1 << (30 - kChannelBits)) - 1);
        _plays[channel] = plays;
        return plays << kChannelBits | channel;
    }

    void Stop(int voice) override {
        if (voice >= 0 && voice == _musicVoice) {
            Mix_HaltMusic();
            _musicVoice = -1;
        } else if (int channel = ChannelOf(voice); channel >= 0) {
            Mix_HaltChannel(channel);
        }
    }

    void SetVolume(int voice, float volume) override {
        if (voice >= 0 && voice == _musicVoice)
            Mix_VolumeMusic(ToMixerVolume(volume));
        else if (int channel = ChannelOf(voice); channel >= 0)
            Mix_Volume(channel, ToMixerVolume(volume));
    }

private:
    // Music plays on the mixer's one music stream, decoded a little at a time as it plays; its
    // voices count upwards from above every channel voice, so a stale one is told apart.
    int PlayMusic(const AudioClip& clip, bool loop, float volume) {
        Mix_Music* music = MusicFor(clip);
        if (!music) return -1;
        Mix_VolumeMusic(ToMixerVolume(volume));
        // The loop argument differs from the one for channels: here 1 plays the music once, there
        // 0 does.
        if (Mix_PlayMusic(music, loop ? -1 : 1) < 0) {
            Log::Error("Cannot play music " + clip.name + ": " + Mix_GetError());
            return -1;
        }
        _musicVoice = kFirstMusicVoice + (_musicPlays++ & 0xFFFFF);
        return _musicVoice;
    }

    Mix_Music* MusicFor(const AudioClip& clip) {
        auto it = _music.find(&clip);
        if (it != _music.end()) return it->second;
        // The stream reads straight from the clip's bytes without copying them, so the clip must
        // stay alive and unchanged while its music exists. The final 1 below lets the mixer close
        // the stream.
        SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
        Mix_Music* music = rw ? Mix_LoadMUSType_RW(rw, MUS_OGG, 1) : nullptr;
        if (!music) Log::Error("Cannot decode music " + clip.name + ": " + Mix_GetError());
        // A failed decode is cached as null too, so it is logged once and not tried again.
        _music[&clip] = music;
        return music;
    }

    // Clamps to 0..1 and rounds to the mixer's 0..128 scale: 0.7 gives 89.6 + 0.5, cut to 90.
    static int ToMixerVolume(float volume) {
        return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
    }

    // The channel a voice still owns, or -1 once another sound has taken it over.
    int ChannelOf(int voice) const {
        if (voice < 0) return -1;
        int channel = voice & ((1 << kChannelBits) - 1);
        // Voice 3077 splits into channel 5 and count 3, and matches until channel 5 starts its
        // fourth play. An old music voice shifts down to at least 1 << 20, which no 20-bit count
        // can equal.
        if (channel >= static_cast<int>(_plays.size()) || _plays[channel] != voice >> kChannelBits) return -1;
        return channel;
    }

    int FreeChannel() {
        int channel = Mix_GroupAvailable(-1);
        if (channel >= 0) return channel;
        int count = static_cast<int>(_plays.size());
        if (count >= kMostChannels) return -1;
        int grown = std::min(count * 2, kMostChannels);
        Mix_AllocateChannels(grown);
        // Growing keeps the existing counts, so voices already handed out stay valid.
        _plays.resize(grown, 0);
        return Mix_GroupAvailable(-1);
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        auto it = _chunks.find(&clip);
        if (it != _chunks.end()) return it->second;
        SDL_RWops* rw = SDL_RWFromConstMem(clip.bytes.data(), static_cast<int>(clip.bytes.size()));
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) Log::Error("Cannot decode sound " + clip.name + ": " + Mix_GetError());
        _chunks[&clip] = chunk;
        return chunk;
    }

    std::map<const AudioClip*, Mix_Chunk*> _chunks;
    std::vector<int> _plays;  // plays started on each channel, so stale voices are told apart
    std::map<const AudioClip*, Mix_Music*> _music;
    int _musicVoice = -1;
    int _musicPlays = 0;
};
}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error(std::string("No audio device, the game plays silently: ") + SDL_GetError());
        return nullptr;
    }
    // A buffer of 1024 sample frames at 44100 Hz adds about 23 ms of delay.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Error(std::string("Cannot open the audio device, the game plays silently: ") + Mix_GetError());
        // Undoes the subsystem start above, because no backend object exists to do it on
        // destruction.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<SdlAudio>();
}

}  // namespace engine
