// Checks that Gridhold's synthesised sounds are clean (no clipping, no clicks, no offset), that the
// music loops without a seam, and that a bake is byte-for-byte repeatable.
#include "Clip.h"
#include "Notes.h"
#include "Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using namespace soundsynth;
using nlohmann::json;

namespace {

const fs::path RECIPES = GRIDHOLD_SOUND_RECIPE_DIR;

Clip Render(const std::string& name) { return RenderRecipeFile(RECIPES / (name + ".json")); }

// Picks one channel out of the interleaved samples: channel 1 of a stereo clip takes indices 1, 3,
// 5 and so on.
std::vector<double> Channel(const Clip& clip, int channel) {
    std::vector<double> out;
    for (size_t i = static_cast<size_t>(channel); i < clip.samples.size(); i += static_cast<size_t>(clip.channels))
        out.push_back(clip.samples[i]);
    return out;
}

// The step where the loop wraps, which a player would hear as a click if it stood out from the
// ordinary sample-to-sample movement around it and inside the music.
struct Seam {
    double jump;
    double neighbourStep;    // the larger of the steps just before and just after the seam
    double typicalLargeStep; // 99.9th percentile of the steps inside the loop
};

// Needs at least two samples, because it reads the first and last step. With 2000 steps, the
// typical large step is entry 1998 after sorting.
Seam MeasureSeam(const std::vector<double>& samples) {
    std::vector<double> steps;
    for (size_t i = 1; i < samples.size(); ++i) steps.push_back(std::abs(samples[i] - samples[i - 1]));
    // Read before the sort, which destroys the order in time: the front is the step just after the
    // seam, the back the step just before it.
    const double neighbour = std::max(steps.front(), steps.back());
    std::sort(steps.begin(), steps.end());
    return {std::abs(samples.front() - samples.back()), neighbour, steps[steps.size() * 999 / 1000]};
}

// Reads little-endian, so the bytes 44 AC 00 00 (hex) give 44100. The top byte is made unsigned
// before the shift, because a value of 0x80 or more shifted by 24 would not fit an int.
uint32_t ReadU32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}
uint16_t ReadU16(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

} // namespace

TEST(SoundRecipes, EveryClipTheGamePlaysHasARecipe) {
    std::set<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(RECIPES))
        if (entry.path().extension() == ".json") found.insert(entry.path().stem().string());
    const std::set<std::string> needed{"BGM", "Tap1", "Tap2", "TapOnItem", "Collect", "Yeah", "Sword", "Bow"};
    // Comparing whole sets fails both for a missing recipe and for an extra one, so a new sound
    // must be added to this list as well.
    EXPECT_EQ(found, needed);
}

struct ClipShape {
    const char* name;
    int channels;
    double minSeconds, maxSeconds;
};

// Names the clip in test listings instead of dumping the case's bytes.
void PrintTo(const ClipShape& c, std::ostream* out) { *out << c.name; }

class EveryClip : public testing::TestWithParam<ClipShape> {};

TEST_P(EveryClip, HasItsLengthAndLayout) {
    const Clip clip = Render(GetParam().name);
    EXPECT_EQ(clip.channels, GetParam().channels);
    EXPECT_GE(clip.Seconds(), GetParam().minSeconds);
    EXPECT_LE(clip.Seconds(), GetParam().maxSeconds);
}

TEST_P(EveryClip, PeaksNearMinusThreeDecibelsWithoutClipping) {
    const auto pcm = ToPcm16(Render(GetParam().name));
    int peak = 0;
    for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    // The limit of -3 dB is 23197 of 32767, with one step of slack for rounding. The lower bound
    // of -6 dB is 16422, so the loudest sample has to fall between the two.
    EXPECT_LE(peak, static_cast<int>(std::lround(32767 * std::pow(10.0, -3.0 / 20.0))) + 1);
    EXPECT_GE(peak, static_cast<int>(32767 * std::pow(10.0, -6.0 / 20.0))) << "clip is much quieter than the rest";
}

TEST_P(EveryClip, HasNoOffset) {
    const Clip clip = Render(GetParam().name);
    // Channels are averaged separately, since opposite offsets on the left and right would cancel
    // out in a common mean.
    for (int c = 0; c < clip.channels; ++c) {
        const auto samples = Channel(clip, c);
        double mean = 0.0;
        for (double s : samples) mean += s;
        EXPECT_LT(std::abs(mean / static_cast<double>(samples.size())), 0.005) << "channel " << c;
    }
}

// The lambda names each case after its clip, so a failure shows the sound and not an index.
// GoogleTest needs these names to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(SoundRecipes, EveryClip,
                         testing::Values(ClipShape{"Tap1", 1, 0.015, 0.08}, ClipShape{"Tap2", 1, 0.2, 0.7},
                                         ClipShape{"TapOnItem", 1, 0.05, 0.25}, ClipShape{"Collect", 1, 0.4, 0.7},
                                         ClipShape{"Yeah", 1, 0.25, 0.7}, ClipShape{"Sword", 1, 0.25, 0.9},
                                         ClipShape{"Bow", 1, 0.2, 0.7}, ClipShape{"BGM", 2, 30.0, 120.0}),
                         [](const auto& info) { return std::string(info.param.name); });

class EveryEffect : public testing::TestWithParam<const char*> {};

TEST_P(EveryEffect, StartsAndEndsInSilenceSoItNeverClicks) {
    const auto pcm = ToPcm16(Render(GetParam()));
    EXPECT_EQ(pcm.front(), 0);
    EXPECT_EQ(pcm.back(), 0);
    const size_t edge = 11;         // a quarter of a millisecond
    const int fadedLevel = 32767 / 10; // without a fade the sound would start or stop near its full level
    // Walks inward from both ends at once: i = 0 checks the first and the last sample, i = 10 the
    // eleventh from each side.
    for (size_t i = 0; i < edge; ++i) {
        EXPECT_LT(std::abs(pcm[i]), fadedLevel) << "sample " << i;
        EXPECT_LT(std::abs(pcm[pcm.size() - 1 - i]), fadedLevel) << "sample " << pcm.size() - 1 - i;
    }
}

INSTANTIATE_TEST_SUITE_P(SoundRecipes, EveryEffect,
                         testing::Values("Tap1", "Tap2", "TapOnItem", "Collect", "Yeah", "Sword", "Bow"));

TEST(MusicLoop, WrapsWithoutAClick) {
    const Clip music = Render("BGM");
    for (int c = 0; c < 2; ++c) {
        // The jump has to pass two limits: close to the steps on either side of the seam, and no
        // larger than the big steps found elsewhere in the loop. The small constant leaves room
        // when the music is almost still at the seam.
        const Seam seam = MeasureSeam(Channel(music, c));
        EXPECT_LE(seam.jump, 2.0 * seam.neighbourStep + 1e-4) << "channel " << c;
        EXPECT_LE(seam.jump, seam.typicalLargeStep) << "channel " << c;
    }
}

// A single held note in the last bar with a long release: its tail must sound at the start of the
// loop, so that the end of the music flows into its beginning.
TEST(MusicLoop, TailOfTheLastBarRingsIntoTheStart) {
    // The melody counts 4 + 3 + 1 = 8 beats over two chords. At tempo 120 a beat lasts 0.5 s, so
    // the note takes up the last half second of a 4 s loop and its 1.5 s release has to run past
    // the end.
    const json song = json::parse(R"({
        "type": "music", "tempo": 120, "chords": "C C",
        "room": {"size": 0.7, "mix": 0.5},
        "instruments": {"keys": {"wave": "sine", "env": {"attack": 0.01, "release": 1.5}}},
        "tracks": [{"instrument": "keys", "reverb": 0.5, "melody": "r:4 r:3 C5:1"}]})");
    const Clip loop = RenderMusic(song, "fixture");
    const auto left = Channel(loop, 0);
    // The first 4410 samples are a tenth of a second. The melody opens with rests, so whatever is
    // heard there must come from the wrapped tail and its reverb.
    double startLevel = 0.0;
    for (size_t i = 0; i < 4410; ++i) startLevel = std::max(startLevel, std::abs(left[i]));
    EXPECT_GT(startLevel, 0.1) << "the release of the last note was cut off instead of wrapped";
    const Seam seam = MeasureSeam(left);
    EXPECT_LE(seam.jump, 2.0 * seam.neighbourStep + 1e-4);
}

TEST(MusicLoop, RejectsAMelodyThatDoesNotFillTheSong) {
    // The melody has 4 + 3 = 7 beats where two chords need 8.
    const json song = json::parse(R"({
        "type": "music", "tempo": 120, "chords": "C G",
        "instruments": {"lead": {"wave": "sine"}},
        "tracks": [{"instrument": "lead", "melody": "C5:4 D5:3"}]})");
    EXPECT_THROW(RenderMusic(song, "fixture"), std::runtime_error);
}

TEST(Bake, IsByteIdenticalEveryTimeAndFollowsTheSeed) {
    for (const char* name : {"Sword", "Collect", "BGM"}) {
        // Both sides are rendered from the recipe file anew, so state carried from one render into
        // the next would show up as a difference.
        EXPECT_EQ(EncodeWav(Render(name)), EncodeWav(Render(name))) << name;
    }
    std::ifstream in(RECIPES / "Sword.json");
    json recipe = json::parse(in);
    const auto original = EncodeWav(RenderEffect(recipe, "Sword"));
    // Changes nothing but the seed, so any difference in the bytes comes from the noise. The
    // recipe has to hold a numeric seed, or get<int>() throws.
    recipe["seed"] = recipe["seed"].get<int>() + 1;
    EXPECT_NE(EncodeWav(RenderEffect(recipe, "Sword")), original) << "the noise ignores the recipe's seed";
}

TEST(WavFile, HeaderDescribesSixteenBitPcmAtTheGameRate) {
    for (const char* name : {"Tap1", "BGM"}) {
        const Clip clip = Render(name);
        const auto bytes = EncodeWav(clip);
        // An assertion, not an expectation: the reads below go up to byte 43 and must not run past
        // a shorter buffer.
        ASSERT_GE(bytes.size(), 44u);
        EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
        EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
        // The RIFF size leaves out the first eight bytes, the tag and the size field itself.
        EXPECT_EQ(ReadU32(bytes, 4), bytes.size() - 8);
        EXPECT_EQ(ReadU16(bytes, 20), 1) << "integer PCM";
        EXPECT_EQ(ReadU16(bytes, 22), clip.channels);
        EXPECT_EQ(ReadU32(bytes, 24), 44100u);
        // Bytes per second: 88200 for a mono clip, 176400 for stereo.
        EXPECT_EQ(ReadU32(bytes, 28), 44100u * 2u * static_cast<uint32_t>(clip.channels));
        EXPECT_EQ(ReadU16(bytes, 34), 16);
        EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
        EXPECT_EQ(ReadU32(bytes, 40), clip.Frames() * 2u * static_cast<uint32_t>(clip.channels));
    }
}

TEST(Notes, NamesAndChordsBecomeMidiNumbers) {
    // Middle C is C4 = 60, so octave -1 starts at 0 and E-1 is 4. Sharps and flats are both
    // covered.
    const std::pair<const char*, int> notes[] = {{"C4", 60}, {"A4", 69}, {"C#5", 73}, {"Bb3", 58}, {"E-1", 4}, {"G#6", 92}};
    for (const auto& [name, number] : notes) EXPECT_EQ(NoteNumber(name), number) << name;
    EXPECT_NEAR(NoteHertz(69), 440.0, 1e-9);
    EXPECT_NEAR(NoteHertz(81), 880.0, 1e-9);
    // Chords are stacked upward from a root in octave 4, so later tones may pass into the next
    // octave: Am starts on A4 = 69 and goes on to C5 = 72.
    EXPECT_EQ(ChordTones("Am"), (std::vector<int>{69, 72, 76}));
    EXPECT_EQ(ChordTones("G7"), (std::vector<int>{67, 71, 74, 77}));
    EXPECT_EQ(ChordTones("Fmaj7"), (std::vector<int>{65, 69, 72, 76}));
    // In turn: a letter that is no note, a note without an octave, an unknown accidental and an
    // empty name.
    for (const char* bad : {"H4", "C", "Cx4", ""}) EXPECT_THROW(NoteNumber(bad), std::runtime_error) << bad;
    EXPECT_THROW(ChordTones("Cdim13"), std::runtime_error);
}
