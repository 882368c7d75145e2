// Note-name and chord-symbol parsing.
#include "Notes.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace soundsynth {

namespace {

// Reads the letter and accidentals at the start of name; returns the semitone above C and the rest.
std::pair<int, std::string> ReadPitchClass(const std::string& name) {
    static const std::map<char, int> LETTERS{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.empty() || !LETTERS.contains(name[0])) throw std::runtime_error("bad note \"" + name + "\"");
    int semitone = LETTERS.at(name[0]);
    size_t i = 1;
    // Accidentals may repeat and are not wrapped into 0..11: "Bb4" gives 10 and leaves "4", while
    // "Cb" gives -1.
    for (; i < name.size() && (name[i] == '#' || name[i] == 'b'); ++i) semitone += name[i] == '#' ? 1 : -1;
    return {semitone, name.substr(i)};
}

} // namespace

int NoteNumber(const std::string& name) {
    const auto [semitone, rest] = ReadPitchClass(name);
    if (rest.empty() || rest.find_first_not_of("-0123456789") != std::string::npos)
        throw std::runtime_error("bad octave in note \"" + name + "\"");
    // C4 is 12 * 5 + 0 = 60. An unwrapped -1 makes Cb4 59, the semitone just below it.
    return 12 * (std::stoi(rest) + 1) + semitone;
}

// 69 is the A at 440 Hz, and twelve semitones double the frequency, so 81 gives 880.
double NoteHertz(int noteNumber) { return 440.0 * std::exp2((noteNumber - 69) / 12.0); }

std::vector<int> ChordTones(const std::string& symbol) {
    static const std::map<std::string, std::vector<int>> QUALITIES{
        {"", {0, 4, 7}},        {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}}, {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},  {"sus2", {0, 2, 7}},      {"sus4", {0, 5, 7}},  {"add9", {0, 4, 7, 14}}};
    const auto [semitone, quality] = ReadPitchClass(symbol);
    // Everything after the root must match a quality exactly: "Am7" looks up "m7", and a bare root
    // finds the major triad under the empty key. A "b" after the letter is always read as a flat.
    const auto found = QUALITIES.find(quality);
    if (found == QUALITIES.end()) throw std::runtime_error("unknown chord \"" + symbol + "\"");
    std::vector<int> tones;
    // "G7" has semitone 7 and gives 67, 71, 74 and 77.
    for (int interval : found->second) tones.push_back(60 + semitone + interval);
    return tones;
}

} // namespace soundsynth
