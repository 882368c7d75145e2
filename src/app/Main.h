// Start-up: loads the item catalogue, then the sprite catalogue, before anything else is built.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class Main : public engine::Component {
public:
    static inline engine::Handle<Main> instance;

    void Awake() override;
};

}  // namespace gridhold
