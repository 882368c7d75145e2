#include "engine/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/Material.h"

namespace engine {

void MeshRenderer::CollectQuads(const Camera&, std::vector<WorldQuad>& out) const {
    if (!sharedMaterial) return;
    if (!_filter) _filter = GetComponent<MeshFilter>();
    const MeshFilter* filter = _filter.get();
    if (!filter) return;
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    const Picture* picture = sharedMaterial->mainTexture;
    WorldQuad quad;
    for (int i = 0; i < 4; ++i) {
        quad.corners[i] = toWorld.MultiplyPoint(filter->mesh.vertices()[i]);
        Vector2 uv = filter->mesh.uv()[i];
        quad.uv[i] = picture ? picture->MapUV(uv) : uv;
    }
    quad.color = sharedMaterial->color;
    quad.texture = picture ? picture->page : nullptr;
    quad.material = sharedMaterial;
    quad.renderQueue = sharedMaterial->renderQueue;
    quad.pivot = transform().position();
    out.push_back(quad);
}

}  // namespace engine
