// Ray casts against box colliders, filtered by named collision layers.
#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/Camera.h"
#include "engine/Math.h"

namespace engine {

class BoxCollider;
class GameObject;

struct RaycastHit {
    Vector3 point;
    float distance = 0;
    BoxCollider* collider = nullptr;
    GameObject* gameObject() const;
};

namespace Physics {
// The bit of a named layer ("" is the default layer); names get bits in order of first use, up to 32.
int NameToLayerBit(std::string_view layerName);
// The mask of several layers together.
int GetMask(std::initializer_list<std::string_view> layerNames);

// The nearest hit within maxDistance on a collider whose layer is in layerMask.
bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);
bool Raycast(const Ray& ray, float maxDistance, std::string_view layerName, RaycastHit& hit);
}  // namespace Physics

}  // namespace engine
