// Level handling and WAV encoding of finished clips.
#include "Clip.h"

#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundsynth {

// Counts frames, not samples: 88200 stereo samples are 44100 frames, or one second.
double Clip::Seconds() const { return static_cast<double>(Frames()) / SAMPLE_RATE; }

double Clip::Peak() const {
    double peak = 0.0;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

void NormalisePeak(Clip& clip, double peakDb) {
    const double peak = clip.Peak();
    // A silent or empty clip has no level to scale and would divide by zero below.
    if (peak <= 0.0) return;
    // For example, -3 dB is a target of about 0.708, so a peak of 0.5 gives a scale of about
    // 1.416.
    const double scale = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& s : clip.samples) s *= scale;
}

std::vector<int16_t> ToPcm16(const Clip& clip) {
    std::vector<int16_t> pcm(clip.samples.size());
    std::transform(clip.samples.begin(), clip.samples.end(), pcm.begin(), [](double s) {
        // Clamping first keeps the result within int16_t; scaling by 32767 maps 1 to 32767 and -1
        // to -32767.
        return static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
    });
    return pcm;
}

namespace {

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The array size of 5 admits four-character literals; their terminator is not written.
void PutTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

} // namespace

std::vector<uint8_t> EncodeWav(const Clip& clip) {
    const auto pcm = ToPcm16(clip);
    const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    const auto channels = static_cast<uint32_t>(clip.channels);
    const auto rate = static_cast<uint32_t>(SAMPLE_RATE);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The size field excludes its own four bytes and the tag before it: 44 - 8 = 36.
    PutLittleEndian(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2); // integer PCM
    PutLittleEndian(out, channels, 2);
    PutLittleEndian(out, rate, 4);
    // Bytes per second: 176400 for stereo.
    PutLittleEndian(out, rate * channels * 2, 4);
    PutLittleEndian(out, channels * 2, 2);
    PutLittleEndian(out, 16, 2);
    PutTag(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    for (int16_t s : pcm) PutLittleEndian(out, static_cast<uint16_t>(s), 2);
    return out;
}

} // namespace soundsynth
