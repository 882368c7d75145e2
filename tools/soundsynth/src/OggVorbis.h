// Compresses a clip to Ogg Vorbis, for music the game streams instead of holding it decoded.
#pragma once

#include <cstdint>
#include <vector>

#include "Clip.h"

namespace soundsynth {

// Variable bit rate at the given quality (-0.1 to 1; 0.4 is about 128 kbit/s for stereo at 44.1 kHz).
// The stream's serial number is fixed, so the same clip always gives the same bytes.
std::vector<uint8_t> EncodeOggVorbis(const Clip& clip, float quality = 0.4f);

} // namespace soundsynth
