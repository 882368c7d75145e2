// Small signal-processing building blocks for Gridhold's sound synthesiser: seeded noise,
// breakpoint curves, envelopes, band-limited oscillators, biquad filters and a stereo room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace soundsynth {

inline constexpr double SAMPLE_RATE = 44100.0;

// xorshift64*: the same seed always gives the same noise, so every bake is byte-identical.
class Noise {
public:
    explicit Noise(uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    double NextUnit();   // uniform in [0, 1)
    double NextSigned(); // uniform in [-1, 1)

private:
    uint64_t _state;
};

// A value over time given as (seconds, value) breakpoints; between points it moves
// geometrically (pitch and cutoff sound even that way), and holds before the first and after the last.
class Curve {
public:
    Curve() = default;
    explicit Curve(double constant) : _points{{0.0, constant}} {}
    explicit Curve(std::vector<std::pair<double, double>> points) : _points(std::move(points)) {}
    double At(double seconds) const;
    bool Empty() const { return _points.empty(); }
    Curve Scaled(double factor) const;

private:
    std::vector<std::pair<double, double>> _points;
};

// Attack / decay / sustain / release; the decay is a time constant towards the sustain level and
// the release eases to exactly zero, so every note ends without a click.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;   // 0 keeps the full level until note-off
    double sustain = 1.0;
    double release = 0.02;
    double Level(double seconds, double noteSeconds) const;
};

enum class Wave { SINE, TRIANGLE, SAW, SQUARE, NOISE, PLUCK };

// One periodic waveform sample at phase in [0, 1); saw and square are smoothed at their jumps
// (polyBLEP) so high notes do not alias into a harsh fizz.
double WaveSample(Wave wave, double phase, double phaseStep);

enum class FilterType { LOWPASS, HIGHPASS, BANDPASS };

// A second-order filter whose cutoff may move; coefficients are refreshed every few samples.
class Biquad {
public:
    Biquad(FilterType type, double q) : _type(type), _q(q) {}
    void SetCutoff(double hertz);
    double Process(double x);

private:
    FilterType _type;
    double _q;
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// A soft stereo room: parallel damped combs into series allpasses, a slightly different set per side.
class Room {
public:
    Room(double size, double damping);
    std::pair<double, double> Process(double left, double right);

private:
    struct Comb { std::vector<double> line; size_t pos = 0; double store = 0; };
    struct Allpass { std::vector<double> line; size_t pos = 0; };
    struct Side { std::vector<Comb> combs; std::vector<Allpass> allpasses; };
    double ProcessSide(Side& side, double x);
    Side _left, _right;
    double _feedback, _damping;
};

} // namespace soundsynth
