#include "camera/CameraBoundScript.h"

#include <cstring>

#include "engine/Transform.h"

namespace gridhold {

void CameraBoundScript::Awake() { instance = this; }

void CameraBoundScript::SetBound(BoundRect bound) {
    _Bound = bound;
    _UpdateBoundPositions();
}

void CameraBoundScript::_UpdateBoundPositions() {
    const engine::Matrix4x4& placement = transform().localToWorldMatrix();
    engine::Vector3 h = placement.MultiplyVector({-_Bound.width / 2, _Bound.height / 2, 0});
    engine::Vector3 centre = transform().position();
    CameraClampTopLeftPosition = centre + h;
    CameraClampBottomRightPosition = centre - h;
    _lastPlacement = placement;
}

void CameraBoundScript::LateUpdate() {
    const engine::Matrix4x4& placement = transform().localToWorldMatrix();
    if (std::memcmp(placement.m, _lastPlacement.m, sizeof placement.m) != 0) _UpdateBoundPositions();
}

}  // namespace gridhold
