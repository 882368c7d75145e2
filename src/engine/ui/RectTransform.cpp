/*
 * Resolves anchors and pivots into window pixels. PlacementOf climbs to the root canvas, whose
 * placement comes from the window, and each level on the way back down is worked out by Child from
 * its parent's result. Nothing is cached: a changed field shows in the next query, and each query
 * costs a walk up the tree.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool UIRect::Encloses(const UIRect& o, float tolerance) const {
    return o.x >= x - tolerance && o.y >= y - tolerance && o.xMax() <= xMax() + tolerance &&
           o.yMax() <= yMax() + tolerance;
}

// Strict comparisons: rectangles that only share an edge do not overlap, although Contains accepts
// points on the edge.
bool UIRect::Overlaps(const UIRect& o) const {
    return o.x < xMax() && x < o.xMax() && o.y < yMax() && y < o.yMax();
}

UIRect UIRect::Intersect(const UIRect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
    // Rectangles that are apart give a size of zero, never a negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

UIRect UIPlacement::ScreenRect() const {
    float w = size.x * scale.x, h = size.y * scale.y;
    return {pivotPixel.x - pivot.x * w, pivotPixel.y - pivot.y * h, w, h};
}

UIPlacement UIPlacement::Child(Vector2 anchorMin, Vector2 anchorMax, Vector2 childPivot, Vector2 anchoredPosition,
                               Vector2 sizeDelta, Vector2 localScale) const {
    // Parent units, measured from the parent's pivot.
    Vector2 parentMin{-pivot.x * size.x, -pivot.y * size.y};
    // lo and hi are the two anchor points; the child's size and pivot are measured from the span
    // between them.
    Vector2 lo{parentMin.x + anchorMin.x * size.x, parentMin.y + anchorMin.y * size.y};
    Vector2 hi{parentMin.x + anchorMax.x * size.x, parentMin.y + anchorMax.y * size.y};
    UIPlacement child;
    // In a parent 400 wide, anchors 0 and 1 span 400, so a sizeDelta of -20 gives 380. With equal
    // anchors the span is zero and sizeDelta is the size itself.
    child.size = {hi.x - lo.x + sizeDelta.x, hi.y - lo.y + sizeDelta.y};
    Vector2 pivotLocal{lo.x + (hi.x - lo.x) * childPivot.x + anchoredPosition.x,
                       lo.y + (hi.y - lo.y) * childPivot.y + anchoredPosition.y};
    child.pivotPixel = {pivotPixel.x + pivotLocal.x * scale.x, pivotPixel.y + pivotLocal.y * scale.y};
    // The local scale changes pixels per unit, not size, so the child and everything below it
    // scale around the child's pivot.
    child.scale = {scale.x * localScale.x, scale.y * localScale.y};
    child.pivot = childPivot;
    return child;
}

namespace {
// A canvas at the top of a UI tree covers the whole window in its own (scaled) units.
UIPlacement ScreenPlacement(float scaleFactor, Vector2 pivot, Vector2 localScale) {
    UIPlacement p;
    // A window of 1920x1080 with a scale factor of 1.5 is 1280x720 units. The factor must not be
    // zero.
    p.size = {static_cast<float>(Screen::width()) / scaleFactor, static_cast<float>(Screen::height()) / scaleFactor};
    p.pivot = pivot;
    p.pivotPixel = {pivot.x * static_cast<float>(Screen::width()), pivot.y * static_cast<float>(Screen::height())};
    p.scale = {scaleFactor * localScale.x, scaleFactor * localScale.y};
    return p;
}
}  // namespace

UIPlacement RectTransform::PlacementIn(const GameObject& object, const UIPlacement& parent) {
    const auto* rt = object.GetComponent<RectTransform>();
    // The local scale of an object without a rectangle is ignored too.
    if (!rt) return parent;
    Vector3 s = object.transform().localScale();
    return parent.Child(rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta, {s.x, s.y});
}

UIPlacement RectTransform::PlacementOf(const GameObject& object) {
    Transform* parent = object.transform().parent();
    const auto* canvas = object.GetComponent<Canvas>();
    // Of a root canvas's own rectangle only the pivot counts; its anchors, position and size delta
    // have no effect. A nested canvas is placed like any other child.
    if (canvas && canvas->isRootCanvas()) {
        const auto* rt = object.GetComponent<RectTransform>();
        Vector3 s = object.transform().localScale();
        return ScreenPlacement(canvas->scaleFactor(), rt ? rt->pivot : Vector2{0.5f, 0.5f}, {s.x, s.y});
    }
    if (!parent) return PlacementIn(object, ScreenPlacement(1, {0.5f, 0.5f}, {1, 1}));
    return PlacementIn(object, PlacementOf(parent->gameObject()));
}

UIPlacement RectTransform::placement() const { return PlacementOf(gameObject()); }

Vector2 RectTransform::parentSize() const {
    Transform* parent = transform().parent();
    if (!parent) return ScreenPlacement(1, {0.5f, 0.5f}, {1, 1}).size;
    return PlacementOf(parent->gameObject()).size;
}

// Reverses the size formula in Child: in a parent 400 wide with anchors 0 and 0.5, a width of 250
// needs a sizeDelta of 50. If the anchors differ, the width changes again when the parent is
// resized.
void RectTransform::SetWidth(float width) { sizeDelta.x = width - (anchorMax.x - anchorMin.x) * parentSize().x; }

void RectTransform::SetHeight(float height) { sizeDelta.y = height - (anchorMax.y - anchorMin.y) * parentSize().y; }

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Insets of 10 left and 30 right make the width 40 less and move the centre by -10, which
    // leaves exactly those gaps at the edges.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

}  // namespace engine
