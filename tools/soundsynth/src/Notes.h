// Note names ("C5", "F#3", "Bb4") and chord symbols ("Am", "G7", "Fmaj7") as MIDI note numbers.
#pragma once

#include <string>
#include <vector>

namespace soundsynth {

// MIDI number of a note name; C4 is 60. Throws std::runtime_error on a malformed name.
int NoteNumber(const std::string& name);
double NoteHertz(int noteNumber);

// The chord's tones in root position, rooted in octave 4 (so "C" is 60, 64, 67).
std::vector<int> ChordTones(const std::string& symbol);

} // namespace soundsynth
