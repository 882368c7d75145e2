// Opens windows as fresh copies of their templates and closes them.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class UIManager : public engine::Component {
public:
    static inline engine::Handle<UIManager> instance;

    void Awake() override;
};

}  // namespace gridhold
