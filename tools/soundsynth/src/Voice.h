// A voice is one synthesised sound source (an oscillator or noise through filters and an envelope);
// effects layer several voices and music instruments play notes with one.
#pragma once

#include "Dsp.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace soundsynth {

struct Partial {
    double ratio = 1.0;
    double amplitude = 1.0;
    double decay = 0.0; // own time constant in seconds on top of the envelope; 0 = none
};

struct FilterRecipe {
    FilterType type = FilterType::LOWPASS;
    Curve cutoff;
    double q = 0.707;
    double gain = 1.0; // used by formant banks
};

struct VoiceRecipe {
    Wave wave = Wave::SINE;
    Curve frequency;            // absolute pitch (drums, effects); empty means "the note's pitch"
    Curve pitchBend{1.0};       // multiplies the note's pitch over time
    std::vector<Partial> partials{Partial{}};
    double vibratoRate = 0.0, vibratoDepth = 0.0; // Hz, semitones
    double pluckBrightness = 0.5;                 // 0 dull .. 1 bright, for PLUCK
    double pluckSustain = 0.996;                  // per-period loss, for PLUCK
    Envelope envelope;
    std::vector<FilterRecipe> filters;  // in series
    std::vector<FilterRecipe> formants; // bandpasses in parallel (vowel colour)
    double gain = 1.0;
};

// Reads a voice from a recipe object; throws std::runtime_error naming the bad field.
VoiceRecipe ParseVoice(const nlohmann::json& recipe);
Curve ParseCurve(const nlohmann::json& value);

// Renders one note: noteSeconds of held sound plus the envelope's release.
std::vector<double> RenderVoice(const VoiceRecipe& voice, double noteHertz, double noteSeconds,
                                double velocity, uint64_t seed);

} // namespace soundsynth
