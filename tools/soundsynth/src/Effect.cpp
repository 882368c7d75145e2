// Sound effects: several voices layered in time, through an optional room, then levelled and faded.
#include "Notes.h"
#include "Render.h"
#include "Voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundsynth {

namespace {

using nlohmann::json;

// A layer without a note is rendered at 440 Hz; a malformed note name throws from NoteNumber.
double LayerHertz(const json& layer) {
    return layer.contains("note") ? NoteHertz(NoteNumber(layer["note"].get<std::string>())) : 440.0;
}

void MixLayer(std::vector<double>& mix, const json& layer, uint64_t seed) {
    const VoiceRecipe voice = ParseVoice(layer);
    const auto sound = RenderVoice(voice, LayerHertz(layer), layer.at("length").get<double>(),
                                   layer.value("velocity", 1.0), seed);
    const auto start = static_cast<size_t>(std::lround(layer.value("start", 0.0) * SAMPLE_RATE));
    // The mix only ever grows, so a layer ending early cannot cut off a longer one, and gaps
    // between layers stay silent.
    if (mix.size() < start + sound.size()) mix.resize(start + sound.size(), 0.0);
    for (size_t i = 0; i < sound.size(); ++i) mix[start + i] += sound[i];
}

void AddRoom(std::vector<double>& mix, const json& room) {
    // The added silence gives the reverb time to ring out after the last layer; the default 0.3 s
    // is 13230 samples.
    mix.resize(mix.size() + static_cast<size_t>(room.value("tail", 0.3) * SAMPLE_RATE), 0.0);
    Room reverb(room.value("size", 0.5), room.value("damping", 0.5));
    const double wet = room.value("mix", 0.2);
    for (double& s : mix) {
        const auto [left, right] = reverb.Process(s, s);
        // The mono signal feeds both sides of the room, and their average is added on top of the
        // dry sound, which keeps its full level.
        s += wet * 0.5 * (left + right);
    }
}

// A one-pole high-pass at about 20 Hz: removes any offset without touching the audible band.
void RemoveOffset(std::vector<double>& mix) {
    const double keep = std::exp(-2.0 * std::numbers::pi * 20.0 / SAMPLE_RATE);
    double previousIn = 0.0, previousOut = 0.0;
    for (double& s : mix) {
        // For a constant input the difference is zero, so the output shrinks by the factor keep,
        // about 0.997, at each sample.
        const double out = s - previousIn + keep * previousOut;
        previousIn = s;
        previousOut = out;
        s = out;
    }
}

// Raised-cosine fades so the clip starts and stops at exactly zero.
void FadeEnds(std::vector<double>& mix, double fadeInSeconds, double fadeOutSeconds) {
    // The index function lets one loop serve both ends. At i = 0 the factor is 0, and limiting the
    // length keeps short clips in bounds.
    const auto fade = [&](size_t length, auto index) {
        length = std::min(length, mix.size());
        for (size_t i = 0; i < length; ++i)
            mix[index(i)] *= 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(length));
    };
    fade(static_cast<size_t>(fadeInSeconds * SAMPLE_RATE), [](size_t i) { return i; });
    fade(static_cast<size_t>(fadeOutSeconds * SAMPLE_RATE), [&](size_t i) { return mix.size() - 1 - i; });
}

} // namespace

Clip RenderEffect(const json& recipe, const std::string& name) {
    std::vector<double> mix;
    const auto seed = recipe.value("seed", uint64_t{1});
    uint64_t layerIndex = 0;
    // Seed 2 gives the layers 2000, 2001 and so on, so their noise differs yet repeats at the next
    // bake.
    for (const auto& layer : recipe.at("layers")) MixLayer(mix, layer, seed * 1000 + layerIndex++);
    if (recipe.contains("room")) AddRoom(mix, recipe["room"]);
    // Filtering changes the peak, so it precedes levelling. Fading comes last to leave the ends at
    // zero, and cannot raise the peak.
    RemoveOffset(mix);
    Clip clip{name, 1, std::move(mix)};
    NormalisePeak(clip, recipe.value("peakDb", -3.0));
    FadeEnds(clip.samples, recipe.value("fadeIn", 0.002), recipe.value("fadeOut", 0.02));
    return clip;
}

} // namespace soundsynth
