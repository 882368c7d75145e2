/*
 * Finds the nearest box collider along a ray among those whose layer is in a mask. Layer names
 * become bits through one table shared by the whole program, so masks and colliders agree as long
 * as both get their bits from it.
 */
#include "engine/Physics.h"

#include <string>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/GameObject.h"

namespace engine {

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

namespace Physics {
namespace {
constexpr std::size_t kLayerCount = 32;
std::vector<std::string>& LayerNames() {
    static std::vector<std::string> names{""};
    return names;
}
}  // namespace

int NameToLayerBit(std::string_view layerName) {
    auto& names = LayerNames();
    // The index is the bit number, so entries must keep their places: index 3 gives 8. An unseen
    // name takes a new bit even when it is only asked for.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == layerName) return static_cast<int>(1u << i);
    if (names.size() == kLayerCount) return 0;  // no bit left: the layer is never hit
    names.emplace_back(layerName);
    return static_cast<int>(1u << (names.size() - 1));
}

int GetMask(std::initializer_list<std::string_view> layerNames) {
    int mask = 0;
    for (std::string_view name : layerNames) mask |= NameToLayerBit(name);
    return mask;
}

bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
    // Unit length makes t a distance in world units, comparable with maxDistance.
    Ray unit{ray.origin, ray.direction.Normalized()};
    if (unit.direction == Vector3{}) return false;
    bool found = false;
    float nearest = maxDistance;
    for (BoxCollider* collider : BoxCollider::active()) {
        if ((collider->layerBit() & layerMask) == 0 || collider->gameObject().destroyRequested()) continue;
        std::optional<float> t = collider->Intersect(unit);
        // The limit shrinks with each hit: at 10, colliders at 7, 4 and 6 leave 4. On a tie the
        // later one wins, and a miss leaves hit untouched.
        if (!t || *t > nearest) continue;
        nearest = *t;
        hit = {unit.GetPoint(*t), *t, collider};
        found = true;
    }
    return found;
}

bool Raycast(const Ray& ray, float maxDistance, std::string_view layerName, RaycastHit& hit) {
    return Raycast(ray, maxDistance, NameToLayerBit(layerName), hit);
}
}  // namespace Physics

}  // namespace engine
