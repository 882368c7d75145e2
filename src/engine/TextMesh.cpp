/*
 * Lays a line out glyph by glyph and emits one quad for each glyph that has something to draw.
 * Positions are worked out in local units around the object's origin and then moved into the world
 * by its matrix. Two sizes are at work: characterSize drives the layout, while rasterSize only
 * chooses the glyph bitmap.
 */
#include "engine/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
// How long the object's local y axis is in the world.
float ScaleY(const Matrix4x4& m) { return Vector3{m.at(0, 1), m.at(1, 1), m.at(2, 1)}.Length(); }
}  // namespace

Font* TextMesh::usedFont() const { return font ? font : Text::DefaultFont(); }

float TextMesh::Width() const {
    Font* f = usedFont();
    return f ? f->MeasureWidth(DecodeUtf8(text), characterSize) : 0;
}

void TextMesh::CollectQuads(const Camera& camera, std::vector<WorldQuad>& out) const {
    Font* f = usedFont();
    if (!f || text.empty()) return;
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    // Pixels the line is tall on screen: its local height through the object's scale and the zoom.
    float worldHeight = characterSize * ScaleY(toWorld);
    // The view is twice orthographicSize tall: 720 pixels at size 5 give 72 pixels per unit, so a
    // line one unit tall is rasterised at 72.
    float pixelsPerUnit = static_cast<float>(Screen::height()) / (2 * camera.orthographicSize);
    int rasterSize = std::clamp(static_cast<int>(std::lround(worldHeight * pixelsPerUnit)), 4, 128);
    // Glyph boxes come in raster pixels; this factor takes them back to local units, also when the
    // clamp changed the size.
    float toLocal = characterSize / static_cast<float>(rasterSize);

    std::u32string line = DecodeUtf8(text);
    float pen = -f->MeasureWidth(line, characterSize) * 0.5f;
    // Starts at the line's lower edge, half of characterSize below the origin, and adds the
    // descent, which centres the line vertically as pen does horizontally.
    float baseline = -characterSize * 0.5f + f->Descent(characterSize);
    for (std::size_t i = 0; i < line.size(); ++i) {
        Font::GlyphQuad g = f->Glyph(line[i], rasterSize);
        if (!g.empty) {
            float x0 = pen + g.left * toLocal, x1 = pen + g.right * toLocal;
            float y0 = baseline + g.bottom * toLocal, y1 = baseline + g.top * toLocal;
            WorldQuad quad;
            quad.corners = {toWorld.MultiplyPoint({x0, y0, 0}), toWorld.MultiplyPoint({x1, y0, 0}),
                            toWorld.MultiplyPoint({x0, y1, 0}), toWorld.MultiplyPoint({x1, y1, 0})};
            quad.uv = {Vector2{g.uv0.x, g.uv0.y}, Vector2{g.uv1.x, g.uv0.y}, Vector2{g.uv0.x, g.uv1.y},
                       Vector2{g.uv1.x, g.uv1.y}};
            quad.color = {color.r * material.color.r, color.g * material.color.g, color.b * material.color.b,
                          color.a * material.color.a};
            quad.texture = f->atlas();
            quad.material = &material;
            quad.renderQueue = material.renderQueue;
            // One pivot for the whole line gives its glyphs equal depth, so the order they are
            // collected in decides between them.
            quad.pivot = toWorld.MultiplyPoint({0, 0, 0});
            out.push_back(quad);
        }
        // Runs for empty glyphs too, since they still take up room in the line.
        pen += f->Advance(line[i], characterSize);
        if (i + 1 < line.size()) pen += f->Kerning(line[i], line[i + 1], characterSize);
    }
    f->Flush();  // glyphs first rasterised now reach the atlas before the frame is drawn
}

}  // namespace engine
