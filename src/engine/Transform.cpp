/*
 * Setters only store the local value and mark the transform and its descendants dirty; the world
 * matrix is worked out when it is next asked for, climbing through the parents that are dirty as
 * well. World position is read from that cached matrix, while world rotation and scale are
 * multiplied up the parent chain on each call.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

void Transform::SetLocalPosition(Vector3 p) {
    _localPosition = p;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(Vector3 degrees) {
    _localEuler = degrees;
    _localRotation = Quaternion::Euler(degrees);
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    _localScale = s;
    MarkDirty();
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    return _parent ? _parent->rotation() * _localRotation : _localRotation;
}

Vector3 Transform::lossyScale() const {
    return _parent ? Vector3::Scale(_parent->lossyScale(), _localScale) : _localScale;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (_dirty) {
        Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _dirty = false;
        // Counted per recomputation, not per change: three setters followed by one read raise the
        // version by one.
        ++_matrixVersion;
    }
    return _world;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    // Read before the relinking, because position() resolves through the old parent. Only the
    // position can be kept; rotation and scale stay local values under the new parent.
    Vector3 world = position();
    if (_parent) std::erase(_parent->_children, this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    MarkDirty();
    if (worldPositionStays) SetPosition(world);
    _gameObject.OnParentChanged();
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : _children)
        if (child->gameObject().name() == name) return child;
    return nullptr;
}

void Transform::MarkDirty() {
    // A dirty transform's descendants are all dirty too (computing a child's matrix cleans its
    // parents first), so the walk can stop here.
    if (_dirty) return;
    _dirty = true;
    _gameObject.NotifyDrawingChanged();
    for (Transform* child : _children) child->MarkDirty();
}

}  // namespace engine
