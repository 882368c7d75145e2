// The first view of the village, at the start and on the way back from a raid: the player's
// buildings in the middle of the screen and clear of the overlay's panels and buttons. The first
// view of a raid, and of a replay, shows the whole enemy base (and a replay's drops) the same way,
// clear of the title ribbon and the troop buttons, so that the last fight stays in sight. Later
// glides bring a bought building (and its builder) into view, and a selected building out from
// under its option buttons.
#include <optional>
#include <vector>

#include "camera/CameraManager.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "items/BaseItemScript.h"
#include "rendering/BaseItemRendererScript.h"
#include "rendering/RenderQuadScript.h"
#include "scene/SceneManager.h"
#include "ui/AttackOverlayWindowScript.h"
#include "ui/GameOverlayWindowScript.h"
#include "ui/ItemOptionsWindowScript.h"
#include "ui/UIScript.h"

namespace gridhold {

namespace {
// Buildings of two cells or more make the village; walls, spikes and trees fall where they may,
// unless the village has nothing else.
constexpr float kLeastBuildingSize = 2;
// The height of a building's box above its footprint, in cells of footprint: the tallest
// pictures (towers, the windmill) stand about this high.
constexpr float kBuildingHeight = 1.5f;
// How far inside the screen's edges and away from the panels a glide brings a bought building
// (well in sight) and a selected one (just clear of its buttons), as shares of the screen's height.
constexpr float kPurchaseMargin = 0.08f;
constexpr float kSelectionMargin = 0.02f;

void AddBox(const BaseItemScript& item, std::vector<engine::Vector3>& points) {
    const engine::Vector3 at = item.GetPosition(), size = item.GetSize();
    const float top = size.x * kBuildingHeight;
    for (float x : {at.x, at.x + size.x})
        for (float z : {at.z, at.z + size.z})
            for (float y : {0.0f, top}) points.push_back({x, y, z});
}
// The corners of the item's picture (every shown quad of its stack) in the world; its box
// without a picture.
void AddPicture(const BaseItemScript& item, std::vector<engine::Vector3>& points) {
    const std::size_t before = points.size();
    if (item.Renderer)
        for (RenderQuadScript* quad : item.Renderer->GetRenderQuads()) {
            if (!quad->MeshFilter || !quad->gameObject().activeInHierarchy()) continue;
            for (const engine::Vector3& corner : quad->MeshFilter->mesh.vertices())
                points.push_back(quad->transform().TransformPoint(corner));
        }
    if (points.size() == before) AddBox(item, points);
}

// The middle of the item's build progress bar while it shows, and the top of the labels over it:
// they keep one size on the screen, so the glide's margin around these points keeps them in sight
// with the item.
void AddProgressBar(const BaseItemScript& item, std::vector<engine::Vector3>& points) {
    const UIScript* overlays = UIScript::Of(item);
    if (!overlays) return;
    for (const std::optional<engine::Vector3>& point : {overlays->ProgressBarMiddle(), overlays->LabelsTop()})
        if (point) points.push_back(*point);
}

std::vector<engine::UIRect> OverlayPanels() {
    GameOverlayWindowScript* overlay = GameOverlayWindowScript::instance.get();
    return overlay ? overlay->PanelRects() : std::vector<engine::UIRect>{};
}

// The selected item's option buttons while they are open (not on their way out).
std::optional<engine::UIRect> OptionButtonsRow() {
    ItemOptionsWindowScript* options = ItemOptionsWindowScript::instance.get();
    if (!options || options->closing() || options->gameObject().destroyRequested()) return std::nullopt;
    return options->ButtonsRect();
}
}  // namespace

void SceneManager::_ShowPurchase(BaseItemScript& item, BaseItemScript* builder) const {
    CameraManager* camera = CameraManager::instance.get();
    if (!camera) return;
    std::vector<engine::Vector3> points;
    AddPicture(item, points);
    AddProgressBar(item, points);
    if (builder) AddPicture(*builder, points);
    std::vector<engine::UIRect> panels = OverlayPanels();
    if (std::optional<engine::UIRect> row = OptionButtonsRow()) panels.push_back(*row);
    camera->GlideIntoView(points, panels, true, kPurchaseMargin);
    if (item.Overlay) item.Overlay->MarkNew();
}

void SceneManager::_KeepSelectionClear(const BaseItemScript& item) const {
    CameraManager* camera = CameraManager::instance.get();
    const std::optional<engine::UIRect> shownRow = OptionButtonsRow();
    if (!camera || !shownRow) return;
    const engine::UIRect row = *shownRow;
    std::vector<engine::Vector3> points;
    AddPicture(item, points);
    // Only a building that the row covers moves, and then clear of the overlay's panels too if it can.
    if (!camera->ScreenBox(points).Overlaps(row)) return;
    std::vector<engine::UIRect> everything = OverlayPanels();
    everything.push_back(row);
    if (!camera->GlideIntoView(points, everything, false, kSelectionMargin))
        camera->GlideIntoView(points, {row}, false, kSelectionMargin);
}

void SceneManager::_FrameVillage() const {
    CameraManager* camera = CameraManager::instance.get();
    if (!camera) return;
    std::vector<engine::Vector3> buildings, everything;
    for (BaseItemScript* item : _itemInstances.Items()) {
        if (!item->ownedItem || item->isCharacter()) continue;
        AddBox(*item, everything);
        if (item->GetSize().x >= kLeastBuildingSize) AddBox(*item, buildings);
    }
    std::vector<engine::UIRect> panels;
    if (GameOverlayWindowScript* overlay = GameOverlayWindowScript::instance.get()) panels = overlay->PanelRects();
    camera->FrameView(buildings.empty() ? everything : buildings, panels);
}

void SceneManager::_FrameRaid() const {
    CameraManager* camera = CameraManager::instance.get();
    if (!camera) return;
    // Everything a raid fights over, the walls and trees as much as the buildings, as drawn: at
    // the widest zoom a box's guess at a picture's height is no longer close enough.
    std::vector<engine::Vector3> base;
    for (BaseItemScript* item : _itemInstances.Items())
        if (!item->ownedItem && !item->isCharacter() && item->Renderer)
            for (engine::Vector3 corner : item->Renderer->QuadCorners()) base.push_back(corner);
    // A replay knows its drops beforehand: the first troops land in sight too.
    if (_replay)
        for (const RaidTap& tap : _replay->taps) base.push_back({tap.x, 0, tap.z});
    std::vector<engine::UIRect> controls;
    if (AttackOverlayWindowScript* overlay = AttackOverlayWindowScript::instance.get()) {
        overlay->FollowChosenTroop();  // the chosen troop button stands raised
        controls = overlay->PanelRects();
    }
    camera->FrameView(base, controls);
}

}  // namespace gridhold
