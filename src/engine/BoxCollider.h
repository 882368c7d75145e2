// A box in its scene object's own space that ray casts can hit. Only enabled colliders on active
// objects take part; the collision layer is the object's layer name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class BoxCollider : public Component {
public:
    Vector3 center{};           // local space of the object
    Vector3 size{1, 1, 1};      // local space of the object

    void OnEnable() override;
    void OnDisable() override;

    // Distance along the ray (whose direction must be of unit length) at which it enters the box;
    // none when it misses or starts inside.
    std::optional<float> Intersect(const Ray& ray) const;

    // The bit of this collider's layer, kept until the object's layer name changes.
    int layerBit() const;

    // Every collider that ray casts test, in the order they were enabled.
    static const std::vector<BoxCollider*>& active();

private:
    mutable std::string _cachedLayerName;
    mutable int _cachedLayerBit = 0;
};

}  // namespace engine
