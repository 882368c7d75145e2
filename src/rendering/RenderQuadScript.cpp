/*
 * Looks up a quad's shared material by its picture's texture and the parent sprite's rendering
 * layer and order.
 */
#include "rendering/RenderQuadScript.h"

#include "catalogue/Sprites.h"
#include "engine/MeshRenderer.h"

namespace gridhold {

void RenderQuadScript::SetData(const SpriteCollection::TextureData& textureData, int layer) {
    const SpriteCollection::SpriteData* parent = textureData.parent;
    // Without a parent sprite or a renderer, the quad keeps its previous material.
    if (!parent || !MeshRenderer) return;
    MeshRenderer->SetSharedMaterial(
        Sprites::GetTextureMaterial(textureData.texture, parent->renderingLayer, parent->renderingOrder));
}

}  // namespace gridhold
