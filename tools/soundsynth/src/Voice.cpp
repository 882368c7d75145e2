// Parsing and rendering of a single synthesised voice.
#include "Voice.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

namespace soundsynth {

namespace {

using nlohmann::json;

Wave ParseWave(const std::string& name) {
    if (name == "sine") return Wave::SINE;
    if (name == "triangle") return Wave::TRIANGLE;
    if (name == "saw") return Wave::SAW;
    if (name == "square") return Wave::SQUARE;
    if (name == "noise") return Wave::NOISE;
    if (name == "pluck") return Wave::PLUCK;
    throw std::runtime_error("unknown wave \"" + name + "\"");
}

FilterType ParseFilterType(const std::string& name) {
    if (name == "lowpass") return FilterType::LOWPASS;
    if (name == "highpass") return FilterType::HIGHPASS;
    if (name == "bandpass") return FilterType::BANDPASS;
    throw std::runtime_error("unknown filter \"" + name + "\"");
}

// A filter must give its cutoff, since at() throws without it; the other fields fall back to the
// defaults here. The type then becomes a bandpass, not the lowpass a bare FilterRecipe starts
// with.
FilterRecipe ParseFilter(const json& recipe) {
    FilterRecipe filter;
    filter.type = ParseFilterType(recipe.value("type", "bandpass"));
    filter.cutoff = ParseCurve(recipe.at("cutoff"));
    filter.q = recipe.value("q", 0.707);
    filter.gain = recipe.value("gain", 1.0);
    return filter;
}

Envelope ParseEnvelope(const json& recipe) {
    Envelope envelope;
    envelope.attack = recipe.value("attack", envelope.attack);
    envelope.decay = recipe.value("decay", envelope.decay);
    // The default depends on the decay: {"decay": 0.2} falls to silence (sustain 0), while
    // {"attack": 0.01} holds at full level (sustain 1).
    envelope.sustain = recipe.value("sustain", recipe.contains("decay") ? 0.0 : 1.0);
    envelope.release = recipe.value("release", envelope.release);
    return envelope;
}

// Karplus-Strong string: a burst of seeded noise circulating in a delay line one period long.
class PluckedString {
public:
    // The length of the line sets the pitch, rounded to whole samples: at 44100 samples per
    // second, 440 Hz gives 100.2 and so 100 samples. Two is the minimum, because Next() averages
    // neighbours. The burst is drawn from the caller's generator, so the voice's seed decides it.
    PluckedString(double hertz, double brightness, double sustain, Noise& noise)
        : _line(std::max(2, static_cast<int>(std::lround(SAMPLE_RATE / hertz)))), _sustain(sustain) {
        double smoothed = 0.0;
        for (double& sample : _line) {
            // A one-pole low-pass over the noise: brightness 1 gives a factor of 1 and leaves it
            // raw, brightness 0 gives 0.15 and dulls it.
            smoothed += (noise.NextSigned() - smoothed) * (0.15 + 0.85 * brightness);
            sample = smoothed;
        }
    }
    // Returns the current sample and writes back its average with the next one, scaled by the
    // sustain. The averaging wears down high frequencies first, so the tone darkens as it rings.
    // Samples 0.8 and 0.4 with sustain 0.996 store 0.5976.
    double Next() {
        const size_t next = (_pos + 1) % _line.size();
        const double out = _line[_pos];
        _line[_pos] = _sustain * 0.5 * (out + _line[next]);
        _pos = next;
        return out;
    }

private:
    std::vector<double> _line;
    size_t _pos = 0;
    double _sustain;
};

constexpr int FILTER_REFRESH = 32; // samples between cutoff updates

// Filters and recipes are matched by index, which holds because MakeFilters keeps the recipes'
// order.
void RefreshFilters(std::vector<Biquad>& filters, const std::vector<FilterRecipe>& recipes, double t) {
    for (size_t i = 0; i < filters.size(); ++i) filters[i].SetCutoff(recipes[i].cutoff.At(t));
}

// Leaves the cutoffs unset; RenderVoice sets them at sample 0, before the first Process call.
std::vector<Biquad> MakeFilters(const std::vector<FilterRecipe>& recipes) {
    std::vector<Biquad> filters;
    for (const auto& recipe : recipes) filters.emplace_back(recipe.type, recipe.q);
    return filters;
}

} // namespace

// A bare number makes a constant curve; otherwise the value is a list of pairs, and a pair with
// fewer than two entries throws from at().
Curve ParseCurve(const json& value) {
    if (value.is_number()) return Curve(value.get<double>());
    std::vector<std::pair<double, double>> points;
    for (const auto& point : value) points.emplace_back(point.at(0).get<double>(), point.at(1).get<double>());
    if (points.empty()) throw std::runtime_error("empty curve");
    return Curve(std::move(points));
}

VoiceRecipe ParseVoice(const json& recipe) {
    VoiceRecipe voice;
    voice.wave = ParseWave(recipe.value("wave", "sine"));
    if (recipe.contains("freq")) voice.frequency = ParseCurve(recipe["freq"]);
    if (recipe.contains("bend")) voice.pitchBend = ParseCurve(recipe["bend"]);
    if (recipe.contains("partials")) {
        // Drops the default single partial, so that the listed ones replace it instead of sounding
        // on top of it.
        voice.partials.clear();
        for (const auto& p : recipe["partials"])
            voice.partials.push_back({p.at(0).get<double>(), p.at(1).get<double>(), p.size() > 2 ? p[2].get<double>() : 0.0});
    }
    if (recipe.contains("vibrato")) {
        voice.vibratoRate = recipe["vibrato"].at(0).get<double>();
        voice.vibratoDepth = recipe["vibrato"].at(1).get<double>();
    }
    voice.pluckBrightness = recipe.value("brightness", voice.pluckBrightness);
    voice.pluckSustain = recipe.value("ring", voice.pluckSustain);
    if (recipe.contains("env")) voice.envelope = ParseEnvelope(recipe["env"]);
    for (const auto& f : recipe.value("filters", json::array())) voice.filters.push_back(ParseFilter(f));
    for (const auto& f : recipe.value("formants", json::array())) voice.formants.push_back(ParseFilter(f));
    voice.gain = recipe.value("gain", 1.0);
    return voice;
}

std::vector<double> RenderVoice(const VoiceRecipe& voice, double noteHertz, double noteSeconds,
                                double velocity, uint64_t seed) {
    // The extra sample keeps the buffer from being empty for a zero-length note. With 0.5 s held
    // and 0.25 s of release at 44100 Hz, the count is 33075 + 1.
    const auto count = static_cast<size_t>((noteSeconds + voice.envelope.release) * SAMPLE_RATE) + 1;
    std::vector<double> out(count, 0.0);
    Noise noise(seed);
    // A recipe with its own frequency ignores the played note, and its pitch bend too.
    const Curve pitch = voice.frequency.Empty() ? voice.pitchBend.Scaled(noteHertz) : voice.frequency;
    std::optional<PluckedString> string;
    // The string takes its length from the pitch at time zero, so later pitch movement and vibrato
    // do not reach a plucked voice.
    if (voice.wave == Wave::PLUCK) string.emplace(pitch.At(0.0), voice.pluckBrightness, voice.pluckSustain, noise);
    std::vector<double> phases(voice.partials.size(), 0.0);
    auto filters = MakeFilters(voice.filters);
    auto formants = MakeFilters(voice.formants);

    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        if (i % FILTER_REFRESH == 0) {
            RefreshFilters(filters, voice.filters, t);
            RefreshFilters(formants, voice.formants, t);
        }
        double hertz = pitch.At(t);
        // The depth is in semitones, twelve to a doubling: a depth of 1 swings the pitch between
        // factors of about 0.944 and 1.059.
        if (voice.vibratoDepth != 0.0)
            hertz *= std::exp2(voice.vibratoDepth / 12.0 * std::sin(2.0 * std::numbers::pi * voice.vibratoRate * t));
        double x = 0.0;
        if (voice.wave == Wave::NOISE) {
            x = noise.NextSigned();
        } else if (voice.wave == Wave::PLUCK) {
            x = string->Next();
        } else {
            for (size_t p = 0; p < voice.partials.size(); ++p) {
                const Partial& partial = voice.partials[p];
                const double step = hertz * partial.ratio / SAMPLE_RATE;
                // Half a cycle per sample is the Nyquist limit; a partial at or above it would
                // fold back as a false lower tone.
                if (step >= 0.5) continue; // above the audible band for this rate: leave it out
                const double fade = partial.decay > 0.0 ? std::exp(-t / partial.decay) : 1.0;
                x += partial.amplitude * fade * WaveSample(voice.wave, phases[p], step);
                phases[p] += step;
                // One subtraction is enough, because the step is below 0.5 here.
                if (phases[p] >= 1.0) phases[p] -= 1.0;
            }
        }
        for (auto& filter : filters) x = filter.Process(x);
        if (!formants.empty()) {
            double vowel = 0.0;
            // Each formant filters the same input, and their weighted sum replaces the signal.
            for (size_t f = 0; f < formants.size(); ++f) vowel += voice.formants[f].gain * formants[f].Process(x);
            x = vowel;
        }
        out[i] = x * voice.gain * velocity * voice.envelope.Level(t, noteSeconds);
    }
    return out;
}

} // namespace soundsynth
