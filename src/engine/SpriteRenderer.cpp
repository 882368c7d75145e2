/*
 * Builds one WorldQuad per sprite: four local corners around the origin go through the object's
 * matrix, with texture coordinates worked out in the same corner order.
 */
#include "engine/SpriteRenderer.h"

#include "engine/GameObject.h"

namespace engine {
namespace {
Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void SpriteRenderer::CollectQuads(const Camera&, std::vector<WorldQuad>& out) const {
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const Vector3 local[4] = {{-hx, -hy, 0}, {hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}};
    Vector2 uvMax{1, 1};
    // Coordinates beyond 1 repeat the texture: size.x 10 with tileSize.x 2 gives u from 0 to 5. A
    // tile size of zero or less means one repetition on that axis, which avoids the division.
    if (drawMode == DrawMode::Tiled)
        uvMax = {tileSize.x > 0 ? size.x / tileSize.x : 1, tileSize.y > 0 ? size.y / tileSize.y : 1};
    const Vector2 cornerUV[4] = {{0, 0}, {uvMax.x, 0}, {0, uvMax.y}, {uvMax.x, uvMax.y}};
    const Picture* picture = material.mainTexture;
    WorldQuad quad;
    for (int i = 0; i < 4; ++i) {
        quad.corners[i] = toWorld.MultiplyPoint(local[i]);
        // Tiling wraps around the whole texture, so its coordinates are not mapped into a rectangle.
        bool mapIntoPicture = picture && drawMode == DrawMode::Simple;
        quad.uv[i] = mapIntoPicture ? picture->MapUV(cornerUV[i]) : cornerUV[i];
    }
    quad.color = Multiply(material.color, color);
    quad.texture = picture ? picture->page : nullptr;
    // Points into this component, so the quad must not outlive the renderer.
    quad.material = &material;
    quad.renderQueue = material.renderQueue;
    quad.pivot = toWorld.MultiplyPoint({0, 0, 0});
    out.push_back(quad);
}

}  // namespace engine
