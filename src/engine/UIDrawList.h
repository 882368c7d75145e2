// The screen-space quads of the user interface for one frame, in drawing order. Canvases add
// their quads while they lay out; the backend draws the list after the world, one draw call per
// run of quads that share a texture and a clip rectangle.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

struct Texture;

struct UIVertex {
    Vector2 position;  // window pixels, origin at the bottom-left
    Vector2 uv;        // texture coordinates, origin at the bottom-left of the texture
    Color color;       // multiplies the (premultiplied) texel; alpha fades the whole quad
};

struct UIClip {
    float x = 0, y = 0, width = -1, height = -1;  // pixels, bottom-left origin; width < 0 = no clip
    bool operator==(const UIClip&) const = default;
};

struct UIQuad {
    const Texture* texture = nullptr;  // none draws the colour alone
    UIVertex corners[4];               // bottom-left, bottom-right, top-left, top-right
    UIClip clip;
};

class UIDrawList {
public:
    static UIDrawList& current();

    void Clear();
    void AddQuad(const Texture* texture, const UIVertex corners[4]);
    // Axis-aligned rectangle with a texture-coordinate rectangle (u0, v0) - (u1, v1).
    void AddRect(const Texture* texture, float x, float y, float width, float height, Vector2 uv0, Vector2 uv1,
                 Color color);
    void PushClip(UIClip clip);  // intersected with the clip in force
    void PopClip();

    const std::vector<UIQuad>& quads() const { return _quads; }

private:
    std::vector<UIQuad> _quads;
    std::vector<UIClip> _clips;
};

}  // namespace engine
