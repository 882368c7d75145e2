#include "engine/BoxCollider.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Physics.h"

namespace engine {
namespace {
std::vector<BoxCollider*>& Registry() {
    static std::vector<BoxCollider*> colliders;
    return colliders;
}

// Narrows [tMin, tMax] to the ray parameters inside one slab; false when nothing is left.
bool ClipToSlab(float origin, float direction, float lo, float hi, float& tMin, float& tMax) {
    if (direction == 0) return origin >= lo && origin <= hi;
    float t1 = (lo - origin) / direction, t2 = (hi - origin) / direction;
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    return tMin <= tMax;
}
}  // namespace

void BoxCollider::OnEnable() { Registry().push_back(this); }
void BoxCollider::OnDisable() { std::erase(Registry(), this); }
const std::vector<BoxCollider*>& BoxCollider::active() { return Registry(); }

int BoxCollider::layerBit() const {
    const std::string& layer = gameObject().layer();
    if (_cachedLayerBit == 0 || layer != _cachedLayerName) {
        _cachedLayerName = layer;
        _cachedLayerBit = Physics::NameToLayerBit(layer);
    }
    return _cachedLayerBit;
}

std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
    // In the object's own space the box is axis-aligned; an affine map keeps the ray parameter,
    // so t found there is the world distance along the unit-length world direction.
    Matrix4x4 toLocal = transform().worldToLocalMatrix();
    Vector3 o = toLocal.MultiplyPoint(ray.origin), d = toLocal.MultiplyVector(ray.direction);
    if (d == Vector3{}) return std::nullopt;  // a collapsed (zero-scale) object
    Vector3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    float tMin = 0, tMax = std::numeric_limits<float>::infinity();
    if (!ClipToSlab(o.x, d.x, lo.x, hi.x, tMin, tMax) || !ClipToSlab(o.y, d.y, lo.y, hi.y, tMin, tMax) ||
        !ClipToSlab(o.z, d.z, lo.z, hi.z, tMin, tMax))
        return std::nullopt;
    if (tMin <= 0) return std::nullopt;  // starts inside (or on) the box
    return tMin;
}

}  // namespace engine
