// The rectangle on the ground that the camera's view is kept inside. It is centred on its own
// object and lies in that object's x-y plane, so the object's rotation lays it on the ground and
// its scale stretches it; the corners follow the object when it moves.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace gridhold {

struct BoundRect {
    float x = 0, y = 0, width = 0, height = 0;  // only the size is used
};

class CameraBoundScript : public engine::Component {
public:
    static inline engine::Handle<CameraBoundScript> instance;

    // World corners as the camera sees them: top-left and bottom-right of the screen.
    engine::Vector3 CameraClampTopLeftPosition;
    engine::Vector3 CameraClampBottomRightPosition;

    const BoundRect& Bound() const { return _Bound; }
    void SetBound(BoundRect bound);

    void Awake() override;
    void LateUpdate() override;

private:
    void _UpdateBoundPositions();

    BoundRect _Bound;
    engine::Matrix4x4 _lastPlacement;  // the object's placement when the corners were computed
};

}  // namespace gridhold
