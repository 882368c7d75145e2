// The SDL_mixer audio backend: each clip is decoded once into a chunk and every play takes a
// channel of its own (more are allocated when all are busy), the looping music included, so
// stopping a source stops exactly its sound.
#pragma once

#include <memory>

#include "engine/Audio.h"

namespace engine {

// Opens the audio device; none (logged) when there is no device, and the game plays silently.
std::unique_ptr<AudioBackend> CreateSdlAudio();

}  // namespace engine
