// What UI objects draw: Graphic is the base of every visible element (and the target of pointer
// ray casts); Image draws a colour or an atlas picture, plain or nine-sliced; RawImage draws a
// whole texture or part of one.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct Texture;
class UIDrawList;

// A picture in a UI atlas page: its texture-coordinate rectangle, its size in pixels and the
// nine-slice insets that stay unstretched.
struct UISprite {
    std::string name;
    const Texture* texture = nullptr;
    Vector2 uv0, uv1;  // bottom-left and top-right, texture origin at the bottom-left
    Vector2 size;      // pixels
    float borderLeft = 0, borderTop = 0, borderRight = 0, borderBottom = 0;
    bool hasBorder() const { return borderLeft > 0 || borderTop > 0 || borderRight > 0 || borderBottom > 0; }
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;

    // Adds the quads of this element at its placement (window pixels and pixels per unit), faded by alpha.
    virtual void Populate(UIDrawList& list, const UIPlacement& placement, float alpha) = 0;

protected:
    static Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }
};

class Image : public Graphic {
public:
    // Tiled repeats the picture at its own size (pixelsPerUnit atlas pixels per canvas unit).
    enum class Type { Simple, Sliced, Tiled };

    const UISprite* sprite = nullptr;  // none draws the colour alone
    Type type = Type::Sliced;          // sliced only changes pictures that have borders
    bool preserveAspect = false;       // simple pictures keep their proportions, centred
    // Atlas pixels per canvas unit for the nine-slice borders (2 halves the corners).
    float pixelsPerUnit = 1;

    void Populate(UIDrawList& list, const UIPlacement& placement, float alpha) override;
    // Where the picture lands inside its rectangle (smaller when it keeps its proportions).
    UIRect DrawnRect(const UIRect& rect) const;
    // Splits a span into the nine-slice edges: start, end of the low border, start of the high one, end.
    static void SliceEdges(float start, float length, float lowBorder, float highBorder, float out[4]);

private:
    void PopulateTiled(UIDrawList& list, const UIRect& rect, float tileWidth, float tileHeight, Color c) const;
};

class RawImage : public Graphic {
public:
    const Texture* texture = nullptr;
    Vector2 uv0{0, 0}, uv1{1, 1};

    void Populate(UIDrawList& list, const UIPlacement& placement, float alpha) override;
};

}  // namespace engine
