/*
 * Keeps the rectangle as a world-space centre and two half-side vectors, from which the corners,
 * the reach and the nearest point are computed. SetBound and LateUpdate both refresh these
 * vectors, so a query made after the object moves but before the next LateUpdate still answers for
 * the old placement.
 */
#include "camera/CameraBoundScript.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Transform.h"

namespace gridhold {

using engine::Vector3;

namespace {
// The share of `side` (a half side) that `offset` reaches along it, limited to the side.
float ClampedShare(Vector3 offset, Vector3 side) {
    float lengthSquared = Vector3::Dot(side, side);
    // A side of zero length yields 0 instead of a division by zero. With a side of 22 and an
    // offset of 33 along it, 726 / 484 = 1.5 is limited to 1.
    return lengthSquared > 0 ? std::clamp(Vector3::Dot(offset, side) / lengthSquared, -1.0f, 1.0f) : 0;
}
}  // namespace

void CameraBoundScript::Awake() { instance = this; }

void CameraBoundScript::SetBound(BoundRect bound) {
    _Bound = bound;
    _UpdateBoundPositions();
}

void CameraBoundScript::_UpdateBoundPositions() {
    const engine::Matrix4x4& placement = transform().localToWorldMatrix();
    _halfWidth = placement.MultiplyVector({_Bound.width / 2, 0, 0});
    _halfHeight = placement.MultiplyVector({0, _Bound.height / 2, 0});
    _centre = transform().position();
    _lastPlacement = placement;
}

std::array<Vector3, 4> CameraBoundScript::Corners() const {
    return {_centre - _halfWidth - _halfHeight, _centre + _halfWidth - _halfHeight, _centre + _halfWidth + _halfHeight,
            _centre - _halfWidth + _halfHeight};
}

float CameraBoundScript::ExtentAlong(Vector3 direction) const {
    // For half sides of 22 and a diagonal direction this gives 15.6 + 15.6, about 31.1, the
    // distance to a corner.
    return std::abs(Vector3::Dot(_halfWidth, direction)) + std::abs(Vector3::Dot(_halfHeight, direction));
}

Vector3 CameraBoundScript::ClosestPointInside(Vector3 point) const {
    Vector3 offset = point - _centre;
    // Limiting each side separately finds the nearest point because the two sides are
    // perpendicular.
    return _centre + _halfWidth * ClampedShare(offset, _halfWidth) + _halfHeight * ClampedShare(offset, _halfHeight);
}

void CameraBoundScript::LateUpdate() {
    const engine::Matrix4x4& placement = transform().localToWorldMatrix();
    if (std::memcmp(placement.m, _lastPlacement.m, sizeof placement.m) != 0) _UpdateBoundPositions();
}

}  // namespace gridhold
