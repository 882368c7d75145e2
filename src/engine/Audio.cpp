/*
 * Reads format and length from WAV and Ogg Vorbis bytes, caches clips by path, and plays sources
 * through a backend that may be absent. A source counts as playing by the game clock and not by
 * asking the backend, so game logic works the same without sound. Looping sources are listed while
 * they play, so that SetBackend can start them on a backend installed later. The list holds plain
 * pointers, so a looping source must be stopped before it is destroyed.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"

namespace engine {
namespace {
std::unique_ptr<AudioBackend> g_backend;
// The looping sources playing now, in the order they started: what a backend installed later
// has to take up.
std::vector<AudioSource*> g_loops;

// Puts the low byte first whatever the host's byte order. The step through unsigned char prevents
// sign extension, which would turn 0x80 into 0xFFFFFF80. The caller makes sure that four bytes
// exist at this position.
std::uint32_t ReadU32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t ReadU16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
}  // namespace

// On false, out may already be partly filled, so the caller should discard it.
bool AudioClip::ParseWav(const std::string& b, AudioClip& out) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    bool haveFormat = false;
    std::uint32_t dataSize = 0;
    bool haveData = false;
    // Chunks follow one another, each padded to an even length.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::uint32_t size = ReadU32(b, at + 4);
        std::size_t body = at + 8;
        if (b.compare(at, 4, "fmt ") == 0 && size >= 16 && body + 16 <= b.size()) {
            if (ReadU16(b, body) != 1) return false;  // only plain PCM
            out.channels = ReadU16(b, body + 2);
            out.sampleRate = static_cast<int>(ReadU32(b, body + 4));
            out.bitsPerSample = ReadU16(b, body + 14);
            haveFormat = true;
        } else if (b.compare(at, 4, "data") == 0) {
            // A truncated file plays what it holds.
            dataSize = static_cast<std::uint32_t>(std::min<std::size_t>(size, b.size() - body));
            haveData = true;
        }
        // Also steps over chunks of other kinds. A chunk of size 5 takes 8 + 5 + 1 = 14 bytes.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData || out.channels <= 0 || out.sampleRate <= 0 || out.bitsPerSample <= 0) return false;
    // Below 8 bits the integer division gives 0, which the next test rejects before it can divide.
    // At 44100 Hz, 2 channels and 16 bits this is 176400 bytes a second, so 352800 data bytes last
    // 2 seconds.
    double bytesPerSecond = static_cast<double>(out.sampleRate) * out.channels * (out.bitsPerSample / 8);
    if (bytesPerSecond <= 0) return false;
    out.length = static_cast<float>(dataSize / bytesPerSecond);
    return true;
}

namespace {
std::uint64_t ReadU64(const std::string& b, std::size_t at) {
    return static_cast<std::uint64_t>(ReadU32(b, at)) | static_cast<std::uint64_t>(ReadU32(b, at + 4)) << 32;
}

// An Ogg page header: capture pattern, version 0, then the stream's sample position at byte 6.
constexpr std::size_t kOggHeader = 27;
bool IsOggPage(const std::string& b, std::size_t at) {
    return at + kOggHeader <= b.size() && b.compare(at, 4, "OggS") == 0 && b[at + 4] == 0;
}
}  // namespace

bool AudioClip::ParseOggVorbis(const std::string& b, AudioClip& out) {
    if (!IsOggPage(b, 0)) return false;
    // The first packet is the identification header: type 1, "vorbis", version, channels, rate.
    const std::size_t body = kOggHeader + static_cast<unsigned char>(b[26]);
    // Byte 26 counts the segments, whose one-byte sizes sit between header and packet. With one
    // segment the packet starts at 28, and the file needs at least 44 bytes.
    if (body + 16 > b.size() || b[body] != 1 || b.compare(body + 1, 6, "vorbis") != 0) return false;
    out.channels = static_cast<unsigned char>(b[body + 11]);
    out.sampleRate = static_cast<int>(ReadU32(b, body + 12));
    if (out.channels <= 0 || out.sampleRate <= 0) return false;
    // The last page carries the position of the stream's last sample.
    std::size_t last = b.rfind("OggS");
    while (last != std::string::npos && last > 0 && !IsOggPage(b, last)) last = b.rfind("OggS", last - 1);
    // The backward search passes over an "OggS" that is no full page header, such as chance bytes
    // in the sound data. In a file of one page it ends at position 0.
    if (last == std::string::npos || !IsOggPage(b, last)) return false;
    const std::uint64_t samples = ReadU64(b, last + 6);
    if (samples == ~std::uint64_t{0}) return false;  // a page on which no packet ends: a cut file
    out.bitsPerSample = 0;
    // The position counts samples per channel, so channels play no part: 96000 at 48000 Hz is 2
    // seconds.
    out.length = static_cast<float>(static_cast<double>(samples) / out.sampleRate);
    out.streamed = true;
    return true;
}

namespace AudioClips {
AudioClip* Load(const std::string& assetPath) {
    // A failed load is stored as null, so a missing sound is read and logged once and later calls
    // return null at once.
    static std::map<std::string, std::unique_ptr<AudioClip>> clips;
    if (auto it = clips.find(assetPath); it != clips.end()) return it->second.get();
    auto clip = std::make_unique<AudioClip>();
    auto bytes = Resources::ReadAsset(assetPath);
    // The ending alone picks the parser and is case-sensitive; any other name is read as WAV.
    const bool ogg = assetPath.ends_with(".ogg");
    if (!bytes || !(ogg ? AudioClip::ParseOggVorbis(*bytes, *clip) : AudioClip::ParseWav(*bytes, *clip))) {
        Log::Error("Missing sound " + assetPath);
        clip.reset();
    } else {
        clip->name = assetPath;
        clip->bytes = std::move(*bytes);
    }
    return (clips[assetPath] = std::move(clip)).get();
}
}  // namespace AudioClips

namespace Audio {
void SetBackend(std::unique_ptr<AudioBackend> backend) {
    g_backend = std::move(backend);
    // Only loops are taken up again. With a null backend this resets their voices to -1.
    for (AudioSource* source : g_loops) source->StartVoice();
}
AudioBackend* backend() { return g_backend.get(); }
}  // namespace Audio

void AudioSource::Play() {
    // Ends a previous run first; otherwise its voice would play on and a loop would be listed
    // twice.
    Stop();
    if (!clip) return;
    _started = true;
    _startTime = Time::timeAsDouble();
    if (loop) g_loops.push_back(this);
    StartVoice();
}

void AudioSource::StartVoice() {
    AudioBackend* b = Audio::backend();
    // -1 means no voice, which Stop and SetVolume recognise by testing for >= 0.
    _voice = b ? b->Play(*clip, loop, _volume) : -1;
}

void AudioSource::Stop() {
    if (AudioBackend* b = Audio::backend(); b && _voice >= 0) b->Stop(_voice);
    // Doesn't ask loop, which may have changed since Play; erasing a source that isn't listed does
    // nothing.
    if (_started) std::erase(g_loops, this);
    _voice = -1;
    _started = false;
}

bool AudioSource::isPlaying() const {
    if (!_started || !clip) return false;
    // A source that doesn't loop ends by elapsed time alone; _started stays set until Stop or the
    // next Play.
    return loop || Time::timeAsDouble() - _startTime < clip->length;
}

void AudioSource::SetVolume(float volume) {
    // Kept even without a voice, so that StartVoice can pass it on later.
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (AudioBackend* b = Audio::backend(); b && _voice >= 0) b->SetVolume(_voice, _volume);
}

}  // namespace engine
