// Sound: the WAV and Ogg Vorbis headers read for a clip's length, audio sources on a recording backend, and the
// sound manager's one-source-per-play rule, one-shot removal after the clip's length, stopping
// everything, and the player's music and sound switches.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "sound/SoundManager.h"

using namespace engine;
using gridhold::SoundManager;

namespace {

// A PCM WAV file: a format chunk, optional chunks before the data, and the data itself.
std::string Wav(int rate, int channels, int bits, std::uint32_t dataBytes, const std::string& extraChunk = "",
                int format = 1) {
    // Writes the low byte first, as RIFF numbers are stored: 88200 is 0x00015888, so the four
    // bytes are 88 58 01 00. The result is a std::string rather than a literal, so its zero bytes
    // survive the joins below.
    auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8)}; };
    // The byte rate and the block size follow from the other three fields: 44100 Hz, 2 channels
    // and 16 bits give 176400 bytes a second and 4 bytes a frame. The 16 before the format is the
    // size of the chunk's fields after its id and size.
    std::string fmt = "fmt " + u32(16) + u16(format) + u16(channels) + u32(rate) +
                      u32(rate * channels * bits / 8) + u16(channels * bits / 8) + u16(bits);
    std::string body = "WAVE" + fmt + extraChunk + "data" + u32(dataBytes) + std::string(dataBytes, '\0');
    // The RIFF size counts what follows it, starting at "WAVE". Without an extra chunk that is 4 +
    // 24 + 8 + dataBytes, so 88236 for 88200 bytes of data.
    return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

TEST(AudioClipTest, LengthComesFromTheHeader) {
    // The size field says 3 although 4 bytes follow, because a chunk's padding byte is not
    // counted. A reader that steps over 3 bytes lands on the padding and misses the "data" id
    // after it.
    std::string odd = "LIST" + std::string{3, 0, 0, 0} + "abc" + std::string(1, '\0');  // padded to even
    // Each valid length is the data size over the byte rate: 88200 / (44100 * 2) is 1 s, the same
    // bytes in stereo last 0.5 s, and 11025 / 22050 is 0.5 s. For the refused rows the length is
    // not checked.
    struct Case {
        const char* what;
        std::string bytes;
        bool valid;
        float length;
    } cases[] = {
        {"one second of 16-bit mono", Wav(44100, 1, 16, 88200), true, 1.0f},
        {"half a second of stereo", Wav(44100, 2, 16, 88200), true, 0.5f},
        {"8-bit at 22 kHz", Wav(22050, 1, 8, 11025), true, 0.5f},
        {"a chunk of odd size before the data", Wav(44100, 1, 16, 44100, odd), true, 0.5f},
        {"not PCM", Wav(44100, 1, 16, 100, "", 3), false, 0},
        {"not a WAV file", std::string("OggS") + std::string(40, '\0'), false, 0},
        {"too short", "RIFF", false, 0},
    };
    for (const Case& c : cases) {
        AudioClip clip;
        EXPECT_EQ(AudioClip::ParseWav(c.bytes, clip), c.valid) << c.what;
        if (c.valid) {
            EXPECT_NEAR(clip.length, c.length, 1e-5f) << c.what;
        }
    }
    AudioClip cut;
    std::string truncated = Wav(44100, 1, 16, 88200);
    // The cut takes 44100 bytes of samples off the end while the header still announces 88200. The
    // 44100 bytes left, at 88200 bytes a second, give the half second expected.
    truncated.resize(truncated.size() - 44100);
    ASSERT_TRUE(AudioClip::ParseWav(truncated, cut));
    EXPECT_NEAR(cut.length, 0.5f, 1e-5f) << "a cut file is as long as what it holds";
}

// The baked music is Ogg Vorbis, streamed: its length and format come from its headers, and
// files that are not whole Ogg Vorbis streams are refused.
TEST(AudioClipTest, OggVorbisMusicIsStreamedAndItsLengthComesFromItsLastPage) {
    Resources::SetAssetFolder(GRIDHOLD_TEST_ASSET_DIR);
    const AudioClip* music = AudioClips::Load("sounds/BGM.ogg");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->streamed);
    EXPECT_EQ(music->sampleRate, 44100);
    EXPECT_EQ(music->channels, 2);
    EXPECT_GT(music->length, 30.0f);
    // The limit is 2 MiB. Even 30 seconds of 16-bit stereo at 44100 Hz would take 5292000 bytes,
    // so a clip that held decoded samples could not pass.
    EXPECT_LT(music->bytes.size(), 2u << 20) << "compressed, not the decoded samples";

    AudioClip clip;
    std::string noLastSample = music->bytes;
    const std::size_t last = noLastSample.rfind("OggS");
    // In an Ogg page header the 8-byte granule position starts at offset 6, after the "OggS" mark,
    // a version byte and a flags byte. All bits set is -1, which means that no packet ends on the
    // page, so it gives no final sample position to take a length from.
    noLastSample.replace(last + 6, 8, std::string(8, '\xFF'));
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"a WAV file", Wav(44100, 1, 16, 88200)},
        {"a page that is not Vorbis", std::string("OggS") + std::string(60, '\0')},
        {"the first page alone, cut short", music->bytes.substr(0, 40)},
        {"a last page on which no packet ends", noLastSample},
        {"empty", ""},
    };
    for (const auto& c : refused) EXPECT_FALSE(AudioClip::ParseOggVorbis(c.bytes, clip)) << c.what;
}

// Records what the sources ask of the device.
class RecordingBackend : public AudioBackend {
public:
    struct Voice {
        const AudioClip* clip;
        bool loop;
        float volume;
        bool stopped = false;
    };
    // The vector belongs to the test: the backend itself is moved into Audio, and the test keeps
    // no pointer to it. It has to outlive the calls that the sources make on the backend.
    std::vector<Voice>* voices;
    explicit RecordingBackend(std::vector<Voice>* v) : voices(v) {}
    // The voice number is the index of the new record, so the first play returns 0 and the second
    // 1. The tests read the records by these numbers.
    int Play(const AudioClip& clip, bool loop, float volume) override {
        voices->push_back({&clip, loop, volume});
        return static_cast<int>(voices->size()) - 1;
    }
    // The record is marked and kept, because erasing it would shift the indices already handed out
    // as voice numbers.
    void Stop(int voice) override { (*voices)[voice].stopped = true; }
    void SetVolume(int voice, float volume) override { (*voices)[voice].volume = volume; }
};

class SoundManagerTest : public ::testing::Test {
protected:
    // The order matters: the data folder is emptied and set before the settings are reloaded, so
    // switches saved by an earlier test don't carry over, and the sound manager is created after
    // that. The process id in the folder name keeps test processes running side by side apart.
    void SetUp() override {
        Time::Reset();
        dataDir = std::filesystem::temp_directory_path() / ("gridhold-sound-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dataDir);
        Files::CreateDirectory(dataDir.string());
        Files::SetPersistentDataPath(dataDir.string());
        Settings::Reload();
        // The clips have a length but no samples, which is enough here: the manager's timing needs
        // the length, and the recording backend only notes the clip's address.
        music.length = 30;
        collect.length = 0.5f;
        tap.length = 0.25f;
        sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        sound->BGM = &music;
        sound->Collect = &collect;
        sound->Tap2 = &tap;
    }
    void TearDown() override {
        // The backend is held by Audio and not by the fixture, so it is dropped here to keep it
        // from reaching the next test.
        Audio::SetBackend(nullptr);
        std::filesystem::remove_all(dataDir);
    }
    void RunFor(float seconds) {
        // Adding a half before the cut rounds to the nearest frame, so a product that falls just
        // under a whole number doesn't lose one: 0.29 s gives 29 frames of 0.01 s.
        for (int frames = static_cast<int>(seconds * 100 + 0.5f); frames > 0; --frames) {
            Time::BeginFrame(0.01f);
            world.Step();
        }
    }
    std::size_t count() const { return sound->sources().size(); }

    std::filesystem::path dataDir;
    World world;
    AudioClip music, collect, tap;
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, EachPlayHasItsOwnSourceUntilItsClipHasPlayed) {
    EXPECT_EQ(SoundManager::instance.get(), sound);
    sound->PlaySound(nullptr, false);
    EXPECT_EQ(count(), 0u) << "a missing clip plays nothing";

    // Three collections in quick succession overlap.
    sound->PlaySound(sound->Collect, false);
    RunFor(0.1f);
    sound->PlaySound(sound->Collect, false);
    RunFor(0.1f);
    sound->PlaySound(sound->Collect, false);
    EXPECT_EQ(count(), 3u);
    // The three plays start at 0, 0.1 and 0.2 s and each lasts 0.5 s, so they end at 0.5, 0.6 and
    // 0.7 s. The counts are taken at 0.49, 0.51, 0.61 and 0.71 s, just to either side of those
    // ends.
    RunFor(0.29f);  // 0.49 s after the first
    EXPECT_EQ(count(), 3u);
    RunFor(0.02f);
    EXPECT_EQ(count(), 2u) << "the first goes once its half second is up";
    RunFor(0.1f);
    EXPECT_EQ(count(), 1u);
    RunFor(0.1f);
    EXPECT_EQ(count(), 0u);
}

TEST_F(SoundManagerTest, LoopsStayUntilEverythingStopsAndLaterSoundsAreUntouched) {
    sound->PlaySound(sound->BGM, true);
    sound->PlaySound(sound->Tap2, false);
    // Sixty seconds is twice the music's 30 s, so a loop wrongly removed after one length would be
    // missed here, while the 0.25 s tap is long gone.
    RunFor(60);
    ASSERT_EQ(count(), 1u);
    EXPECT_TRUE(sound->musicPlaying());

    // This one-shot is stopped at once, but its removal is still due 0.5 s from now. The one
    // second run further down passes that moment with the new music playing.
    sound->PlaySound(sound->Collect, false);
    sound->StopAllSounds();
    EXPECT_EQ(count(), 0u) << "music included";
    EXPECT_FALSE(sound->musicPlaying());
    sound->PlaySound(sound->BGM, true);  // the music again, right after, as entering the village does
    EXPECT_EQ(count(), 1u);
    RunFor(1);
    EXPECT_EQ(count(), 1u) << "the stopped one-shot's removal finds it gone and leaves the new music alone";
    EXPECT_TRUE(sound->musicPlaying());
}

TEST_F(SoundManagerTest, SourcesDriveTheDeviceAndStopItWhenRemoved) {
    std::vector<RecordingBackend::Voice> voices;
    Audio::SetBackend(std::make_unique<RecordingBackend>(&voices));
    sound->PlaySound(sound->BGM, true);
    sound->PlaySound(sound->Collect, false);
    // Stops the test before the indexing below if a play didn't reach the device. Voice 0 is the
    // music and voice 1 the collection, in the order of the calls.
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_TRUE(voices[0].loop);
    EXPECT_FALSE(voices[1].loop);
    RunFor(0.6f);
    EXPECT_TRUE(voices[1].stopped) << "a removed one-shot lets go of its voice";
    EXPECT_FALSE(voices[0].stopped);
    sound->StopAllSounds();
    EXPECT_TRUE(voices[0].stopped);
}

// The window's device opens after the village shows: the music started before then plays from
// the moment it opens, at the player's volume, and a one-shot that is over by then stays silent.
TEST_F(SoundManagerTest, ADeviceOpenedLaterTakesUpTheLoopsPlayingThen) {
    sound->PlaySound(sound->BGM, true);
    sound->PlaySound(sound->Collect, false);
    // The switch stays off across StopAllSounds, so the music started further down begins at
    // volume 0 and the device takes it up silent.
    sound->SetMusicOn(false);
    sound->PlaySound(sound->Tap2, true);
    sound->StopAllSounds();  // a loop stopped before the device opens is not taken up
    RunFor(0.1f);
    sound->PlaySound(sound->BGM, true);
    std::vector<RecordingBackend::Voice> voices;
    Audio::SetBackend(std::make_unique<RecordingBackend>(&voices));
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, sound->BGM);
    EXPECT_TRUE(voices[0].loop);
    EXPECT_EQ(voices[0].volume, 0) << "the music switch holds on the device opened later";
    sound->SetMusicOn(true);
    EXPECT_EQ(voices[0].volume, 1);
    // A second vector keeps the new device's voices apart from the old one's, so the size shows
    // what was started again on this device alone.
    std::vector<RecordingBackend::Voice> reopened;
    Audio::SetBackend(std::make_unique<RecordingBackend>(&reopened));
    ASSERT_EQ(reopened.size(), 1u) << "a device opened again takes the music up once more";
    sound->StopAllSounds();
    EXPECT_TRUE(reopened[0].stopped);
}

TEST_F(SoundManagerTest, MusicAndSoundSwitchesSilenceWithoutRemoving) {
    std::vector<RecordingBackend::Voice> voices;
    Audio::SetBackend(std::make_unique<RecordingBackend>(&voices));
    sound->SetMusicOn(false);
    sound->PlaySound(sound->BGM, true);
    sound->PlaySound(sound->Collect, false);
    EXPECT_EQ(voices[0].volume, 0);
    EXPECT_EQ(voices[1].volume, 1);
    EXPECT_EQ(count(), 2u) << "a silenced sound still has its source";
    EXPECT_FALSE(sound->musicPlaying());

    sound->SetMusicOn(true);
    EXPECT_EQ(voices[0].volume, 1) << "the music comes back where it is";
    EXPECT_TRUE(sound->musicPlaying());
    sound->SetSoundOn(false);
    EXPECT_EQ(voices[1].volume, 0);
    EXPECT_EQ(voices[0].volume, 1);

    // Reads the settings again from the data folder, so the checks below see what was written and
    // not just values left in memory.
    Settings::Reload();
    EXPECT_TRUE(SoundManager::musicOn());
    EXPECT_FALSE(SoundManager::soundOn()) << "the switches are kept";
    // The fallback 7 is neither on nor off, so a 0 can only come from a stored value.
    EXPECT_EQ(Settings::GetInt("SOUND_ON", 7), 0);
}

TEST_F(SoundManagerTest, TheInstanceIsClearedWhenTheManagerGoes) {
    // The component goes with its object, so the fixture's plain pointer must not be used from
    // here on. TearDown doesn't touch it.
    World::Destroy(&sound->gameObject());
    RunFor(0.01f);
    EXPECT_FALSE(SoundManager::instance);
}

}  // namespace
