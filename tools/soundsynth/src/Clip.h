// A finished sound clip: interleaved samples in -1..1, and its conversion to 16-bit PCM WAV bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundsynth {

struct Clip {
    std::string name;
    int channels = 1;
    std::vector<double> samples; // interleaved when stereo

    size_t Frames() const { return samples.size() / static_cast<size_t>(channels); }
    double Seconds() const;
    double Peak() const;
};

// Scales the clip so its loudest sample sits at peakDb decibels below full scale.
void NormalisePeak(Clip& clip, double peakDb);

// Rounds to 16-bit integers (values are clamped, but a normalised clip never reaches the rails).
std::vector<int16_t> ToPcm16(const Clip& clip);

// A canonical 44-byte-header RIFF/WAVE file.
std::vector<uint8_t> EncodeWav(const Clip& clip);

} // namespace soundsynth
