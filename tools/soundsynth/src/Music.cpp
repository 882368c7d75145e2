// Music: a chord progression with patterned and melodic tracks, rendered as a seamless stereo loop.
// Every note is written around the loop (a note that rings past the end continues at the start) and
// the room is run over two laps so its tail from the end is already present at the start.
#include "Notes.h"
#include "Render.h"
#include "Voice.h"

#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace soundsynth {

namespace {

using nlohmann::json;

// Positions and lengths are in beats from the start of the loop; RenderTrack turns them into
// seconds and frames using the song's tempo.
struct NoteEvent {
    double beat = 0.0;
    double beats = 1.0;
    int noteNumber = 60;
    double velocity = 1.0;
};

// Stereo buffers one loop long; writes wrap around the end.
struct LoopBuffer {
    explicit LoopBuffer(size_t frames) : left(frames, 0.0), right(frames, 0.0) {}
    // Takes frame numbers past the end: AddLoopedRoom passes those of its second lap, which land
    // on 0 up to the loop's length.
    void Add(size_t frame, double l, double r) {
        left[frame % left.size()] += l;
        right[frame % right.size()] += r;
    }
    std::vector<double> left, right;
};

// Splits on white space and drops bar lines, which therefore need spaces around them: "Am | F"
// gives two tokens, "Am|F" just one.
std::vector<std::string> Tokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::istringstream stream(text);
    for (std::string token; stream >> token;)
        if (token != "|") tokens.push_back(token);
    return tokens;
}

// A step is a list of beat, length, tone, octave and velocity, the last three optional. Without a
// tone the note is 60, whatever the chord.
int PatternNote(const json& step, const std::vector<int>& chord) {
    if (step.size() < 3 || step[2].is_null()) return 60;
    const int tone = step[2].get<int>();
    const int octave = step.size() > 3 ? step[3].get<int>() : 0;
    const int size = static_cast<int>(chord.size());
    // Tones count from 0 and continue into higher octaves: for Am (69, 72, 76), tone 4 is index 1
    // one octave up, 72 + 12 = 84.
    return chord[static_cast<size_t>(tone % size)] + 12 * (octave + tone / size);
}

// A pattern repeats every bar over the track's bars; tone "all" plays the whole chord.
std::vector<NoteEvent> PatternEvents(const json& track, const std::vector<std::vector<int>>& chords, int beatsPerBar) {
    std::vector<NoteEvent> events;
    const int firstBar = track.value("fromBar", 0);
    // The end bar is exclusive and bars count from 0, so the defaults cover the whole song. A
    // bar's number is also the index of its chord, so toBar may not exceed the number of chords.
    const int endBar = track.value("toBar", static_cast<int>(chords.size()));
    for (int bar = firstBar; bar < endBar; ++bar) {
        const auto& chord = chords[static_cast<size_t>(bar)];
        for (const auto& step : track.at("pattern")) {
            // In 4/4, a step at 1.5 in bar 2 falls on beat 9.5 of the loop.
            const double beat = bar * beatsPerBar + step.at(0).get<double>();
            const double beats = step.at(1).get<double>();
            const double velocity = step.size() > 4 ? step[4].get<double>() : 1.0;
            if (step.size() > 2 && step[2].is_string()) {
                const int octave = step.size() > 3 ? step[3].get<int>() : 0;
                for (int note : chord) events.push_back({beat, beats, note + 12 * octave, velocity});
            } else {
                events.push_back({beat, beats, PatternNote(step, chord), velocity});
            }
        }
    }
    return events;
}

// A melody is written "E5:1.5 D5:0.5 r:2 ..." (note or rest, then its length in beats).
std::vector<NoteEvent> MelodyEvents(const json& track, double totalBeats) {
    std::vector<NoteEvent> events;
    double beat = 0.0;
    for (const auto& token : Tokens(track.at("melody").get<std::string>())) {
        const auto colon = token.find(':');
        if (colon == std::string::npos) throw std::runtime_error("melody token \"" + token + "\" has no length");
        const double beats = std::stod(token.substr(colon + 1));
        const std::string pitch = token.substr(0, colon);
        // A rest adds no event but still moves the time on.
        if (pitch != "r") events.push_back({beat, beats, NoteNumber(pitch), 1.0});
        beat += beats;
    }
    // A melody has to fill the loop exactly, since it is not repeated or cut. The tolerance
    // absorbs rounding in sums of lengths such as thirds.
    if (std::abs(beat - totalBeats) > 1e-6)
        throw std::runtime_error("melody lasts " + std::to_string(beat) + " beats, the song " + std::to_string(totalBeats));
    return events;
}

struct Song {
    int beatsPerBar = 4;
    double secondsPerBeat = 0.5;
    std::vector<std::vector<int>> chords;
    size_t loopFrames = 0;
};

// Renders the track's notes into two buffers: dry is what is heard directly, and send collects the
// share that AddLoopedRoom later feeds to the room.
void RenderTrack(const json& track, const VoiceRecipe& voice, const Song& song, uint64_t seed,
                 LoopBuffer& dry, LoopBuffer& send) {
    const double totalBeats = static_cast<double>(song.chords.size() * static_cast<size_t>(song.beatsPerBar));
    const auto events = track.contains("melody") ? MelodyEvents(track, totalBeats)
                                                 : PatternEvents(track, song.chords, song.beatsPerBar);
    const double pan = track.value("pan", 0.0);
    const double gain = track.value("gain", 1.0);
    // Equal-power panning: -1 gives left 1 and right 0, while 0 gives both about 0.707, so the
    // squares of the two gains add up to gain squared at any position.
    const double left = gain * std::cos((pan + 1.0) * std::numbers::pi / 4.0);
    const double right = gain * std::sin((pan + 1.0) * std::numbers::pi / 4.0);
    const double sendLevel = track.value("reverb", 0.0);
    const double humanize = track.value("humanize", 0.0);
    Noise feel(seed);
    uint64_t noteIndex = 0;
    for (const auto& event : events) {
        // A humanize of 0.1 scales velocities by 0.9 up to just under 1.1. The values come from
        // the track's seed, so they repeat at the next bake.
        const double velocity = event.velocity * (1.0 + humanize * feel.NextSigned());
        const auto sound = RenderVoice(voice, NoteHertz(event.noteNumber), event.beats * song.secondsPerBeat,
                                       velocity, seed * 100003 + noteIndex++);
        // The start is worked out from the absolute beat, so rounding errors do not add up from
        // note to note.
        const auto start = static_cast<size_t>(std::lround(event.beat * song.secondsPerBeat * SAMPLE_RATE));
        size_t frame = start % song.loopFrames;
        for (double s : sound) {
            dry.left[frame] += s * left;
            dry.right[frame] += s * right;
            // The send is taken after gain and pan, so the room hears the track from the same side
            // as the listener.
            send.left[frame] += s * left * sendLevel;
            send.right[frame] += s * right * sendLevel;
            // Wrapping here carries a ringing note over to the start; a sound longer than the loop
            // goes round again and adds to itself.
            if (++frame == song.loopFrames) frame = 0;
        }
    }
}

// Runs the room over the send loop twice and keeps the second lap: by then the room is in the
// steady state of an endless loop, so the end of the wet signal leads straight into its start.
void AddLoopedRoom(const json& room, const LoopBuffer& send, LoopBuffer& dry) {
    Room reverb(room.value("size", 0.6), room.value("damping", 0.5));
    const double mix = room.value("mix", 0.25);
    const size_t frames = send.left.size();
    for (size_t i = 0; i < 2 * frames; ++i) {
        // The same room object runs through both laps, so the echoes of the first are still in its
        // delay lines when the second begins.
        const auto [l, r] = reverb.Process(send.left[i % frames], send.right[i % frames]);
        if (i >= frames) dry.Add(i, l * mix, r * mix);
    }
}

// Subtracting a constant leaves the step from the last sample to the first unchanged. A high-pass
// filter like the one used for effects would start without history and disturb that seam.
void RemoveMean(std::vector<double>& channel) {
    double mean = 0.0;
    for (double s : channel) mean += s;
    mean /= static_cast<double>(channel.size());
    for (double& s : channel) s -= mean;
}

} // namespace

Clip RenderMusic(const json& recipe, const std::string& name) {
    Song song;
    song.beatsPerBar = recipe.value("beatsPerBar", 4);
    song.secondsPerBeat = 60.0 / recipe.at("tempo").get<double>();
    for (const auto& symbol : Tokens(recipe.at("chords").get<std::string>())) song.chords.push_back(ChordTones(symbol));
    const double loopSeconds = static_cast<double>(song.chords.size() * static_cast<size_t>(song.beatsPerBar)) * song.secondsPerBeat;
    // Four bars of four beats at tempo 120 last 8 s, or 352800 frames. The length is rounded once,
    // for the loop as a whole.
    song.loopFrames = static_cast<size_t>(std::lround(loopSeconds * SAMPLE_RATE));

    std::map<std::string, VoiceRecipe> instruments;
    for (const auto& [instrument, voice] : recipe.at("instruments").items()) instruments[instrument] = ParseVoice(voice);

    LoopBuffer dry(song.loopFrames), send(song.loopFrames);
    const auto seed = recipe.value("seed", uint64_t{1});
    uint64_t trackIndex = 0;
    for (const auto& track : recipe.at("tracks")) {
        const auto instrument = track.at("instrument").get<std::string>();
        // Checked first because operator[] would quietly insert a default voice for a misspelt
        // name.
        if (!instruments.contains(instrument)) throw std::runtime_error("unknown instrument \"" + instrument + "\"");
        // Tracks sharing an instrument still get different seeds, so their noise and velocity
        // changes differ.
        RenderTrack(track, instruments[instrument], song, seed * 7919 + trackIndex++, dry, send);
    }
    // The room has to wait until all tracks have written to send, and its output must be in dry
    // before the mean is taken.
    if (recipe.contains("room")) AddLoopedRoom(recipe["room"], send, dry);
    RemoveMean(dry.left);
    RemoveMean(dry.right);

    Clip clip{name, 2, {}};
    clip.samples.reserve(2 * song.loopFrames);
    for (size_t i = 0; i < song.loopFrames; ++i) {
        clip.samples.push_back(dry.left[i]);
        clip.samples.push_back(dry.right[i]);
    }
    // One scale for both channels keeps the stereo balance. No fades follow, as they would leave
    // an audible dip at the loop point.
    NormalisePeak(clip, recipe.value("peakDb", -3.0));
    return clip;
}

} // namespace soundsynth
