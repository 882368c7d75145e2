// One quad of an item's stack: its own four-vertex mesh (the sheet animation rewrites its texture
// coordinates) and the renderer that draws it with the shared material of its picture.
#pragma once

#include "catalogue/SpriteCollection.h"
#include "engine/Component.h"

namespace engine {
class MeshFilter;
class MeshRenderer;
}  // namespace engine

namespace gridhold {

class RenderQuadScript : public engine::Component {
public:
    engine::MeshFilter* MeshFilter = nullptr;
    engine::MeshRenderer* MeshRenderer = nullptr;

    // Draws the entry's picture with the material the sprite catalogue keeps for it; the drawing
    // order comes from that material's render queue, not from `layer`.
    void SetData(const SpriteCollection::TextureData& textureData, int layer);
};

}  // namespace gridhold
