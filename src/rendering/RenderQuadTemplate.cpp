#include "rendering/RenderQuadTemplate.h"

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "rendering/RenderQuadScript.h"
#include "rendering/TextureSheetAnimationScript.h"

namespace gridhold {

namespace {
engine::GameObject* BuildRenderQuad() {
    engine::GameObject* object = engine::GameObject::Create("RenderQuad");
    auto* quad = object->AddComponent<RenderQuadScript>();
    // The mesh's vertices run bottom-left, bottom-right, top-left, top-right, the order in which
    // the sheet animation writes its texture coordinates.
    quad->MeshFilter = object->AddComponent<engine::MeshFilter>();
    quad->MeshRenderer = object->AddComponent<engine::MeshRenderer>();
    object->AddComponent<TextureSheetAnimationScript>()->RenderQuad = quad;
    return object;
}
}  // namespace

const engine::Template& RenderQuadTemplate() {
    static const engine::Template tmpl{"RenderQuad", BuildRenderQuad};
    return tmpl;
}

const engine::Material& RenderQuadMaterial() {
    static const engine::Material material{"RenderQuadMaterial", nullptr, 3000};
    return material;
}

}  // namespace gridhold
