#include "engine/MeshRenderer.h"

#include <cstring>

#include "engine/GameObject.h"
#include "engine/Material.h"

namespace engine {

void MeshRenderer::SetSharedMaterial(const Material* material) {
    if (material == _sharedMaterial) return;
    _sharedMaterial = material;
    OnDrawingChanged();
}

MeshRenderer::Sources MeshRenderer::SourcesNow() const {
    Sources now;
    if (!_sharedMaterial) return now;
    if (!_filter) _filter = GetComponent<MeshFilter>();
    now.filter = _filter.get();
    if (!now.filter) return now;
    now.meshVersion = now.filter->mesh.version();
    now.matrixVersion = transform().matrixVersion();
    now.material = _sharedMaterial;
    now.picture = _sharedMaterial->mainTexture;
    if (now.picture) {
        now.page = now.picture->page;
        now.uvMin = now.picture->uvMin;
        now.uvMax = now.picture->uvMax;
    }
    now.color = _sharedMaterial->color;
    now.renderQueue = _sharedMaterial->renderQueue;
    return now;
}

namespace {
// Bits, not values: equal bits make the same quad, and values that merely compare equal (0 and -0)
// only cost a rebuild.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

bool MeshRenderer::SourcesHold() const {
    const Sources& kept = _keptSources;
    const Material* material = _sharedMaterial;
    const MeshFilter* filter = _filter.get();
    // A renderer that had nothing to draw, or lost its filter, compares in full.
    if (!material || material != kept.material || !filter) return SourcesNow() == kept;
    if (filter != kept.filter || filter->mesh.version() != kept.meshVersion ||
        transform().matrixVersion() != kept.matrixVersion)
        return false;
    const Picture* picture = material->mainTexture;
    if (picture != kept.picture || material->renderQueue != kept.renderQueue || !SameBits(material->color, kept.color))
        return false;
    // Without a picture the kept page and rectangle are the empty ones, as now.
    return !picture || (picture->page == kept.page && SameBits(picture->uvMin, kept.uvMin) &&
                        SameBits(picture->uvMax, kept.uvMax));
}

KeptQuad* MeshRenderer::KeepQuad() const {
    // A fresh renderer has never made its quad, whatever its sources.
    if (_kept.version != 0 && SourcesHold()) return &_kept;
    const Sources now = SourcesNow();
    MakeQuad(now);
    _keptSources = now;
    ++_kept.version;
    return &_kept;
}

void MeshRenderer::MakeQuad(const Sources& sources) const {
    _kept.drawn = sources.material && sources.filter;
    if (!_kept.drawn) return;
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    const Picture* picture = sources.picture;
    WorldQuad& quad = _kept.quad;
    for (int i = 0; i < 4; ++i) {
        quad.corners[i] = toWorld.MultiplyPoint(sources.filter->mesh.vertices()[i]);
        Vector2 uv = sources.filter->mesh.uv()[i];
        quad.uv[i] = picture ? picture->MapUV(uv) : uv;
    }
    quad.color = sources.color;
    quad.texture = sources.page;
    quad.material = sources.material;
    quad.renderQueue = sources.renderQueue;
    quad.pivot = transform().position();
}

void MeshRenderer::CollectQuads(const Camera&, std::vector<WorldQuad>& out) const {
    if (const KeptQuad* kept = KeepQuad(); kept->drawn) out.push_back(kept->quad);
}

}  // namespace engine
