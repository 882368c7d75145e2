// Placement of a UI object inside its parent's rectangle: anchors, pivot, anchored position and
// size delta, resolved through the canvas above it to a rectangle in window pixels.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// An axis-aligned rectangle; in window pixels it has a bottom-left origin like pointer input.
struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
    // True when other lies wholly inside (with a tolerance for rounding).
    bool Encloses(const UIRect& other, float tolerance = 0.01f) const;
    bool Overlaps(const UIRect& other) const;
    UIRect Intersect(const UIRect& other) const;
    constexpr bool operator==(const UIRect&) const = default;
};

// Where one UI object ends up: its pivot in window pixels, the pixels per local unit on each axis,
// its size in local units and its pivot as a fraction of that size.
struct UIPlacement {
    Vector2 pivotPixel;
    Vector2 scale{1, 1};
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};
    constexpr bool operator==(const UIPlacement&) const = default;
    UIRect ScreenRect() const;
    // The placement of a child laid out with the given anchors inside this one.
    UIPlacement Child(Vector2 anchorMin, Vector2 anchorMax, Vector2 childPivot, Vector2 anchoredPosition,
                      Vector2 sizeDelta, Vector2 localScale) const;
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The object's size in its own units, after the anchors have stretched it.
    Vector2 size() const { return placement().size; }
    // Window pixels, through every rectangle above it up to the screen.
    UIRect ScreenRect() const { return placement().ScreenRect(); }
    UIPlacement placement() const;
    // Placement of any UI object: a plain object without a rectangle fills its parent.
    static UIPlacement PlacementOf(const GameObject& object);
    static UIPlacement PlacementIn(const GameObject& object, const UIPlacement& parent);

    // Sets the width (or height) in own units whatever the anchors stretch.
    void SetWidth(float width);
    void SetHeight(float height);
    void SetAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent exactly, with optional insets (left, bottom, right, top) in parent units.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The rectangle of the object's parent in the parent's own units.
    Vector2 parentSize() const;
};

}  // namespace engine
