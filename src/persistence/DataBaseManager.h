// Owns the player's stored village (the base file) and hands out enemy bases for raids.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class DataBaseManager : public engine::Component {
public:
    static inline engine::Handle<DataBaseManager> instance;

    void Awake() override;
};

}  // namespace gridhold
