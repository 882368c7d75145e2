// Plays the music and the sound effects, one audio source per play.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class SoundManager : public engine::Component {
public:
    static inline engine::Handle<SoundManager> instance;

    void Awake() override;
};

}  // namespace gridhold
