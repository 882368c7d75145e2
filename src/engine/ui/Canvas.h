// A canvas is the top of a tree of UI objects drawn over the world; canvases draw in sorting order.
// A canvas nested inside another keeps its parent's layout but draws (and takes the pointer) by
// its own sorting order, so a window can sit above objects opened after it.
// CanvasScaler sizes a top canvas from a landscape reference resolution to the real window;
// CanvasGroup fades and blocks a subtree; RectMask clips a subtree to its rectangle.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UIDrawList;

// What a walk over a canvas tree knows at each object.
struct UIVisit {
    GameObject* object = nullptr;
    UIPlacement placement;
    UIRect rect;         // window pixels
    float alpha = 1;     // product of the CanvasGroup alphas above and on it
    bool clipped = false;
    UIRect clip;         // window pixels, when clipped
    bool blocksRaycasts = true;
    bool interactable = true;
};

class Canvas : public Component {
public:
    int sortingOrder = 0;

    bool isRootCanvas() const;
    // Window pixels per canvas unit (from the CanvasScaler of the top canvas; 1 without one).
    float scaleFactor() const;

    // Every active canvas, in drawing order (sorting order, then the order they were enabled); the
    // list is reused by the next call.
    static const std::vector<Canvas*>& SortedCanvases();
    // Applies the layout groups of this canvas tree, parents before children.
    void ApplyLayouts();
    // Visits every active object of this canvas (not of the canvases nested in it), parents
    // before children, in drawing order.
    void Visit(const std::function<void(const UIVisit&)>& visit);
    // Lays out every canvas and fills the draw list, in drawing order.
    static void DrawAll(UIDrawList& list);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::uint64_t _enableOrder = 0;
};

class CanvasScaler : public Component {
public:
    Vector2 referenceResolution{1280, 720};
    // 0 keeps the reference width, 1 keeps the reference height, in between blends the two.
    float matchWidthOrHeight = 1;

    float ScaleFactor() const;
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);
    // Canvas units that make the given density-independent length on this screen.
    float UnitsForDp(float dp) const;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

class RectMask : public Component {};

}  // namespace engine
