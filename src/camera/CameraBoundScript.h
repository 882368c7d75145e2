// The rectangle on the ground that the camera's view is held to: the village grid. It is centred
// on its own object and lies in that object's x-y plane, so the object's rotation lays it on the
// ground and its scale stretches it; the corners follow the object when it moves.
#pragma once

#include <array>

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

    const BoundRect& Bound() const { return _Bound; }
    void SetBound(BoundRect bound);

    engine::Vector3 Centre() const { return _centre; }
    // The four corners in the world, in order around the rectangle.
    std::array<engine::Vector3, 4> Corners() const;
    // How far the rectangle reaches from its centre along a unit direction on its plane.
    float ExtentAlong(engine::Vector3 direction) const;
    // The point of the rectangle nearest to a point on its plane.
    engine::Vector3 ClosestPointInside(engine::Vector3 point) const;

    void Awake() override;
    void LateUpdate() override;

private:
    void _UpdateBoundPositions();

    BoundRect _Bound;
    engine::Vector3 _centre;
    engine::Vector3 _halfWidth, _halfHeight;  // world vectors from the centre to two sides
    engine::Matrix4x4 _lastPlacement;         // the object's placement when the corners were computed
};

}  // namespace gridhold
