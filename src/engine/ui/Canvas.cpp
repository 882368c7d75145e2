/*
 * Walks the UI object trees and draws their graphics, canvas by canvas, from the lowest sorting
 * order to the highest. Enabled canvases enter a shared registry, and DrawAll sorts them, applies
 * their layouts and then visits their objects with the alpha, clip and input flags gathered from
 * above. A nested canvas is left out of its parent's walk and takes its own turn in the sorted
 * list, starting from the state its ancestors pass down. The scaler part turns the screen size
 * into a scale factor for the outermost canvas.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/UIDrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
namespace {
// A static inside a function is built on first use, so it is ready however early a canvas is
// enabled. A handle tests false once its canvas is gone.
std::vector<Handle<Canvas>>& Registry() {
    static std::vector<Handle<Canvas>> canvases;
    return canvases;
}
std::uint64_t g_enableCounter = 0;

// Folds the group, mask and visibility of one object into the state its subtree inherits.
void Accumulate(const GameObject& object, UIVisit& state) {
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
        // Alpha multiplies down the tree, so 0.5 inside 0.8 gives 0.4. The two flags can only be
        // switched off on the way down, not on again.
        state.alpha *= group->alpha;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    if (const auto* mask = object.GetComponent<RectMask>(); mask && mask->enabled()) {
        // The first mask clips to its own rectangle and deeper ones narrow it further. It reads
        // state.rect, so callers must set that before calling.
        state.clip = state.clipped ? state.clip.Intersect(state.rect) : state.rect;
        state.clipped = true;
    }
}

// Folds the objects from the root down to this one into state.
void FoldFromTheRoot(Transform* transform, UIVisit& state) {
    if (!transform) return;
    // Recursing before the work makes the root fold first, so nested masks intersect from the
    // outside in.
    FoldFromTheRoot(transform->parent(), state);
    GameObject& object = transform->gameObject();
    state.object = &object;
    state.placement = RectTransform::PlacementOf(object);
    state.rect = state.placement.ScreenRect();
    Accumulate(object, state);
}

// The state a nested canvas inherits from the objects above it.
UIVisit InheritedState(const GameObject& object) {
    UIVisit state;
    // Starts at the parent because VisitTree folds the canvas object itself; counting it here too
    // would turn a group alpha of 0.5 into 0.25.
    FoldFromTheRoot(object.transform().parent(), state);
    return state;
}

// The state is passed by value, so one branch's alpha and clip do not leak into its siblings.
// Parents are visited before children, which draws children on top.
void VisitTree(GameObject& object, UIVisit state, const std::function<void(const UIVisit&)>& visit) {
    state.object = &object;
    state.rect = state.placement.ScreenRect();
    Accumulate(object, state);
    visit(state);
    for (Transform* child : object.transform().children()) {
        GameObject& c = child->gameObject();
        // A child with a canvas is skipped with its whole subtree, since DrawAll reaches it
        // through the sorted list; otherwise it would be drawn twice.
        if (!c.activeSelf() || c.destroyRequested() || c.GetComponent<Canvas>()) continue;
        UIVisit childState = state;
        childState.placement = RectTransform::PlacementIn(c, state.placement);
        VisitTree(c, childState, visit);
    }
}

// Applies a group before descending, so outer groups have placed their children by the time inner
// ones run. Unlike VisitTree, it also enters nested canvases.
void ApplyLayoutsBelow(GameObject& object) {
    object.ForEachComponent<LayoutGroup>([](LayoutGroup* group) {
        if (group->enabled()) group->ApplyLayout();
    });
    for (Transform* child : object.transform().children())
        if (child->gameObject().activeSelf()) ApplyLayoutsBelow(child->gameObject());
}
}  // namespace

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

float Canvas::scaleFactor() const {
    const Canvas* top = this;
    // The loop runs to the root and keeps overwriting top, so the outermost canvas supplies the
    // scaler.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) top = c;
    const auto* scaler = top->GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactor() : 1.0f;
}

void Canvas::OnEnable() {
    // Each enabling takes a new number, so a canvas switched off and on again moves above others
    // with the same sortingOrder.
    _enableOrder = ++g_enableCounter;
    Registry().emplace_back(this);
}

void Canvas::OnDisable() {
    std::erase_if(Registry(), [this](const Handle<Canvas>& h) { return !h || h.get() == this; });
}

// The returned list is shared and refilled by the next call, so a caller must not hold on to it or
// call this again while looping over it.
const std::vector<Canvas*>& Canvas::SortedCanvases() {
    std::erase_if(Registry(), [](const Handle<Canvas>& h) { return !h; });
    // Kept from call to call, so that sorting the canvases of a frame allocates nothing.
    static std::vector<Canvas*> out;
    out.clear();
    for (auto& h : Registry())
        if (h->isActiveAndEnabled() && !h->gameObject().destroyRequested()) out.push_back(h.get());
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Enable numbers are unique, which leaves no ties and keeps the order the same from frame
        // to frame.
        return a->_enableOrder < b->_enableOrder;
    });
    return out;
}

void Canvas::ApplyLayouts() { ApplyLayoutsBelow(gameObject()); }

void Canvas::Visit(const std::function<void(const UIVisit&)>& visit) {
    UIVisit state = isRootCanvas() ? UIVisit{} : InheritedState(gameObject());
    // The inherited placement belongs to the parent object, so it is replaced by the canvas's own
    // before the walk.
    state.placement = RectTransform::PlacementOf(gameObject());
    VisitTree(gameObject(), state, visit);
}

void Canvas::DrawAll(UIDrawList& list) {
    for (Canvas* canvas : SortedCanvases()) {
        // Layouts run before the visit, because the visit computes placements from the positions
        // they set.
        canvas->ApplyLayouts();
        canvas->Visit([&list](const UIVisit& v) {
            if (v.alpha <= 0) return;
            v.object->ForEachComponent<Graphic>([&](Graphic* graphic) {
                if (!graphic->enabled()) return;
                // Each graphic gets its own push and pop, so clips stay balanced whatever the tree
                // looks like.
                if (v.clipped) list.PushClip({v.clip.x, v.clip.y, v.clip.width, v.clip.height});
                graphic->Populate(list, v.placement, v.alpha);
                if (v.clipped) list.PopClip();
            });
        });
    }
}

// Expects positive sizes. A 1920 × 1080 screen against a 960 × 1080 reference has ratios 2 and 1:
// match 0 gives 2, match 1 gives 1, and 0.5 gives 2^0.5, about 1.41.
float CanvasScaler::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
    // Blending in log space keeps the scale between the two ratios the way the eye expects.
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * std::clamp(match, 0.0f, 1.0f));
}

float CanvasScaler::ScaleFactor() const {
    return ScaleFactorFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                          referenceResolution, matchWidthOrHeight);
}

// Converts dp to pixels and then to canvas units: 48 dp at density 2 is 96 pixels, or 64 units at
// a scale of 1.5.
float CanvasScaler::UnitsForDp(float dp) const { return dp * Screen::densityScale() / ScaleFactor(); }

}  // namespace engine
