// Draws one picture as a quad in its object's x-y plane, centred on the object: stretched to a
// size, or tiled across it (the ground). Owns its material, so its queue and tint are its own.
#pragma once

#include "engine/Material.h"
#include "engine/Renderer.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    enum class DrawMode {
        Simple,  // the picture stretched over `size`
        Tiled,   // the picture repeated every `tileSize`; needs a whole texture made for repeating
    };

    Material material;
    Color color{1, 1, 1, 1};  // multiplies the material's colour
    DrawMode drawMode = DrawMode::Simple;
    Vector2 size{1, 1};      // in the object's local units
    Vector2 tileSize{1, 1};  // local size of one repetition in Tiled mode

    const Picture* sprite() const { return material.mainTexture; }
    void SetSprite(const Picture* picture) { material.mainTexture = picture; }

    void CollectQuads(const Camera& camera, std::vector<WorldQuad>& out) const override;
};

}  // namespace engine
