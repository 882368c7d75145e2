// Turns touches and mouse input into the scene events and moves the camera.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

namespace gridhold {

class CameraManager : public engine::Component {
public:
    static inline engine::Handle<CameraManager> instance;

    void Awake() override;
};

}  // namespace gridhold
