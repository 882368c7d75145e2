// Placement of a scene object: local position, Euler rotation and scale under a parent, and the
// world placement derived from them (cached, recomputed after a change up the hierarchy).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : _gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return _gameObject; }

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p);
    Vector3 localEulerAngles() const { return _localEuler; }
    void SetLocalEulerAngles(Vector3 degrees);
    Quaternion localRotation() const { return _localRotation; }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    // World scale as far as it can be told from the matrix (exact for unrotated or uniform chains).
    Vector3 lossyScale() const;

    const Matrix4x4& localToWorldMatrix() const;
    // Counts the times the world placement was worked out anew: what was made from the matrix is
    // still good while this number stays the same.
    std::uint64_t matrixVersion() const {
        if (_dirty) localToWorldMatrix();
        return _matrixVersion;
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().InverseAffine(); }
    Vector3 TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }
    Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
    Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
    Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }

    Transform* parent() const { return _parent; }
    // With worldPositionStays false the object keeps its local placement under the new parent.
    void SetParent(Transform* parent, bool worldPositionStays = false);
    const std::vector<Transform*>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const { return _children.at(index); }
    Transform* Find(std::string_view name) const;

private:
    void MarkDirty();

    GameObject& _gameObject;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{};
    Vector3 _localEuler{};
    Quaternion _localRotation{};
    Vector3 _localScale{1, 1, 1};
    mutable Matrix4x4 _world;
    mutable bool _dirty = true;
    mutable std::uint64_t _matrixVersion = 0;
};

}  // namespace engine
