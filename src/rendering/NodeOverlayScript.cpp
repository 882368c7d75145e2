/*
 * Keeps a pool of flat white sprites and matches it each frame to the nodes that GroundManager
 * describes. LateUpdate fetches the node list, has CreateMarkers enlarge the pool when it is too
 * small, then writes place, size and colour into one marker per node. Markers beyond the list are
 * switched off and kept for later frames, so an empty list, or no GroundManager, hides them all.
 */
#include "rendering/NodeOverlayScript.h"

#include <cstdint>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "grid/GroundManager.h"

namespace gridhold {

namespace {
// Looks the picture up by name first, so the texture is built on the first call and found again on
// later ones.
const engine::Picture* WhitePicture() {
    const char* name = "debug/white";
    if (const engine::Picture* known = engine::Pictures::Find(name)) return known;
    const std::uint8_t white[4 * 4 * 4] = {
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    engine::Texture* texture = engine::Textures::Create(name, 4, 4, white);
    return engine::Pictures::Add(engine::Picture::Whole(name, *texture));
}
}  // namespace

void NodeOverlayScript::CreateMarkers(std::size_t count) {
    const engine::Picture* white = WhitePicture();
    while (_markers.size() < count) {
        engine::GameObject* marker = engine::GameObject::Create("Node", &transform());
        marker->transform().SetLocalEulerAngles({90, 0, 0});  // flat on the ground
        auto* sprite = marker->AddComponent<engine::SpriteRenderer>();
        sprite->material = engine::Material("Node", white, kMarkerQueue);
        _markers.emplace_back(sprite);
    }
}

void NodeOverlayScript::LateUpdate() {
    GroundManager* ground = GroundManager::instance.get();
    std::vector<GroundManager::NodeMarker> nodes = ground ? ground->DescribeNodes() : std::vector<GroundManager::NodeMarker>{};
    if (!nodes.empty() && _markers.size() < nodes.size()) CreateMarkers(nodes.size());
    // Walks the pool, not the node list: with 100 markers and 80 nodes, markers 80 to 99 are
    // deactivated here.
    for (std::size_t i = 0; i < _markers.size(); ++i) {
        engine::SpriteRenderer* sprite = _markers[i].get();
        // A slot whose sprite is gone is passed over.
        if (!sprite) continue;
        bool shown = i < nodes.size();
        sprite->gameObject().SetActive(shown);
        if (!shown) continue;
        sprite->transform().SetLocalPosition(nodes[i].center);
        sprite->size = {nodes[i].size, nodes[i].size};
        sprite->color = nodes[i].color;
    }
}

std::size_t NodeOverlayScript::visibleMarkers() const {
    std::size_t shown = 0;
    for (const auto& marker : _markers)
        if (marker && marker->gameObject().activeSelf()) ++shown;
    return shown;
}

}  // namespace gridhold
