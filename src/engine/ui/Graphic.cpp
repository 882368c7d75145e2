#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "engine/UIDrawList.h"

namespace engine {
namespace {
UIRect FitAspect(const UIRect& rect, Vector2 pictureSize) {
    if (pictureSize.x <= 0 || pictureSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    float s = std::min(rect.width / pictureSize.x, rect.height / pictureSize.y);
    float w = pictureSize.x * s, h = pictureSize.y * s;
    return {rect.x + (rect.width - w) * 0.5f, rect.y + (rect.height - h) * 0.5f, w, h};
}

// The texture spans of the three slices along one side of a nine-sliced picture `size` pixels long
// with borders `low` and `high`, its middle drawn `drawn` atlas pixels long at the corners' scale.
// A middle drawn shorter than the picture's shows only the centre of it, unsqueezed: squeezed
// whole, the GPU would sample it from a coarse mip level, where the atlas neighbours blend in, and
// draw a hairline across the picture.
void SliceSpans(float drawn, float low, float high, float size, float uvStart, float uvEnd, float spans[3][2]) {
    float perPixel = (uvEnd - uvStart) / size;
    float shown = std::min(drawn, size - low - high);
    float centre = (low + size - high) * 0.5f;
    spans[0][0] = uvStart;
    spans[0][1] = uvStart + low * perPixel;
    spans[1][0] = uvStart + (centre - shown * 0.5f) * perPixel;
    spans[1][1] = uvStart + (centre + shown * 0.5f) * perPixel;
    spans[2][0] = uvEnd - high * perPixel;
    spans[2][1] = uvEnd;
}

// Where a tile edge at `edge` falls inside a span: the span's own ends as they are, the edges
// between tiles on whole window pixels. At a fractional scale an edge between two pixel centres
// puts the centre beside it at the picture's very border, where the coarser mip levels blend in
// the atlas neighbours: a thin dark seam would show between the tiles.
float TileEdge(float edge, float start, float end) {
    if (edge <= start) return start;
    if (edge >= end) return end;
    return std::round(edge);
}
}  // namespace

UIRect Image::DrawnRect(const UIRect& rect) const {
    bool fitted = sprite && preserveAspect && (type == Type::Simple || !sprite->hasBorder());
    return fitted ? FitAspect(rect, sprite->size) : rect;
}

void Image::SliceEdges(float start, float length, float lowBorder, float highBorder, float out[4]) {
    // Borders wider than the rectangle shrink together so the corners meet in the middle.
    float total = lowBorder + highBorder;
    // A span of 30 with borders 20 and 40 shrinks them by half, giving edges at 0, 10, 10 and 30
    // from the start.
    float shrink = total > length && total > 0 ? length / total : 1.0f;
    out[0] = start;
    out[1] = start + lowBorder * shrink;
    out[2] = start + length - highBorder * shrink;
    out[3] = start + length;
}

void Image::Populate(UIDrawList& list, const UIPlacement& placement, float alpha) {
    const UIRect rect = placement.ScreenRect();
    Color c = Faded(color, alpha);
    if (!sprite) {
        list.AddRect(nullptr, rect.x, rect.y, rect.width, rect.height, {0, 0}, {1, 1}, c);
        return;
    }
    if (type == Type::Tiled) {
        float unit = placement.scale.y / std::max(pixelsPerUnit, 0.01f);
        PopulateTiled(list, rect, sprite->size.x * unit, sprite->size.y * unit, c);
        return;
    }
    if (type == Type::Simple || !sprite->hasBorder()) {
        UIRect r = DrawnRect(rect);
        list.AddRect(sprite->texture, r.x, r.y, r.width, r.height, sprite->uv0, sprite->uv1, c);
        return;
    }
    // The corners scale with the UI: atlas pixels become canvas units, then window pixels.
    float unit = placement.scale.y / std::max(pixelsPerUnit, 0.01f);
    float xs[4], ys[4];
    SliceEdges(rect.x, rect.width, sprite->borderLeft * unit, sprite->borderRight * unit, xs);
    SliceEdges(rect.y, rect.height, sprite->borderBottom * unit, sprite->borderTop * unit, ys);
    float us[3][2], vs[3][2];
    SliceSpans((xs[2] - xs[1]) / unit, sprite->borderLeft, sprite->borderRight, sprite->size.x, sprite->uv0.x,
               sprite->uv1.x, us);
    SliceSpans((ys[2] - ys[1]) / unit, sprite->borderBottom, sprite->borderTop, sprite->size.y, sprite->uv0.y,
               sprite->uv1.y, vs);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
            if (w <= 0 || h <= 0) continue;
            list.AddRect(sprite->texture, xs[col], ys[row], w, h, {us[col][0], vs[row][0]}, {us[col][1], vs[row][1]}, c);
        }
}

void Image::PopulateTiled(UIDrawList& list, const UIRect& rect, float tileWidth, float tileHeight, Color c) const {
    if (tileWidth < 1 || tileHeight < 1) return;
    // Tiles sample half a texel inside the picture: filtering would otherwise blend in the atlas
    // neighbours and draw a seam between tiles.
    Vector2 uv0 = sprite->uv0, uv1 = sprite->uv1;
    if (const Texture* t = sprite->texture; t && t->width > 0 && t->height > 0) {
        Vector2 half{0.5f / static_cast<float>(t->width), 0.5f / static_cast<float>(t->height)};
        uv0 = uv0 + half;
        uv1 = uv1 - half;
    }
    // Whole tiles from the bottom-left corner; the last row and column are cut, with their pictures.
    for (float y = rect.y; y < rect.yMax(); y += tileHeight) {
        float y0 = TileEdge(y, rect.y, rect.yMax()), y1 = TileEdge(y + tileHeight, rect.y, rect.yMax());
        float v1 = uv0.y + (uv1.y - uv0.y) * std::min(1.0f, (rect.yMax() - y) / tileHeight);
        for (float x = rect.x; x < rect.xMax(); x += tileWidth) {
            float x0 = TileEdge(x, rect.x, rect.xMax()), x1 = TileEdge(x + tileWidth, rect.x, rect.xMax());
            float u1 = uv0.x + (uv1.x - uv0.x) * std::min(1.0f, (rect.xMax() - x) / tileWidth);
            if (x1 > x0 && y1 > y0) list.AddRect(sprite->texture, x0, y0, x1 - x0, y1 - y0, uv0, {u1, v1}, c);
        }
    }
}

void RawImage::Populate(UIDrawList& list, const UIPlacement& placement, float alpha) {
    const UIRect rect = placement.ScreenRect();
    list.AddRect(texture, rect.x, rect.y, rect.width, rect.height, uv0, uv1, Faded(color, alpha));
}

}  // namespace engine
