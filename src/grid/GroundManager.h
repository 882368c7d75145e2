// The 44 x 44 ground grid: which item covers which cell and where troops may walk.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class GroundManager : public engine::Component {
public:
    static inline engine::Handle<GroundManager> instance;

    void Awake() override;
};

}  // namespace gridhold
