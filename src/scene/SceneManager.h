// Owns the world on screen: every live item, the game mode, the resources and the input routing.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class SceneManager : public engine::Component {
public:
    static inline engine::Handle<SceneManager> instance;

    void Awake() override;
};

}  // namespace gridhold
