// What the camera's scene events mean in the current game mode. In the village a tap collects a
// ready producer (on it or on its collect note) or else selects the item (and the camera glides
// it out from under its option buttons), a drag moves the selected item and a ground tap clears
// the selection; walls rejoin when a wall is lifted, when it is dropped and when a deselected wall
// goes back from a blocked spot. During a raid item taps and drags mean nothing and a ground tap
// drops a troop (SceneManagerModes.cpp).
#include "camera/CameraManager.h"
#include "items/BaseItemScript.h"
#include "items/ProductionScript.h"
#include "scene/SceneManager.h"

namespace gridhold {

namespace {
constexpr const char* kWallNameKey = "Wall";

bool IsWall(const BaseItemScript& item) { return item.nameKey() == kWallNameKey; }
}  // namespace

void SceneManager::_Deselect(BaseItemScript& item) {
    item.SetSelected(false);
    // A wall dropped on a taken spot has just gone back to its old one and joins its neighbours again.
    if (IsWall(item)) UpdateWalls();
}

void SceneManager::_SubscribeToCameraEvents() {
    CameraManager* camera = CameraManager::instance.get();
    if (!camera) return;
    camera->OnItemTap.Add(this, &SceneManager::OnItemTap);
    camera->OnItemDragStart.Add(this, &SceneManager::OnItemDragStart);
    camera->OnItemDrag.Add(this, &SceneManager::OnItemDrag);
    camera->OnItemDragStop.Add(this, &SceneManager::OnItemDragStop);
    camera->OnTapGround.Add(this, &SceneManager::OnTapGround);
}

void SceneManager::OnItemTap(CameraEventPtr evt) {
    if (gameMode == Common::GameMode::ATTACK) return;
    BaseItemScript* item = evt ? evt->baseItem.get() : nullptr;
    if (!item) return;
    // Collecting leaves the selection as it was.
    if (ProductionScript* production = item->Production; production && production->readyForCollection) {
        production->Collect();
        return;
    }
    // The old selection is deselected while it is still the selected item.
    if (BaseItemScript* previous = selectedItem.get()) _Deselect(*previous);
    selectedItem = item;
    item->SetSelected(true);
    _KeepSelectionClear(*item);
}

void SceneManager::OnItemDragStart(CameraEventPtr evt) {
    if (gameMode == Common::GameMode::ATTACK) return;
    BaseItemScript* item = evt ? evt->baseItem.get() : nullptr;
    if (!item) return;
    _dragItem = item;
    item->OnItemDragStart(evt);
    if (IsWall(*item)) UpdateWalls();  // its neighbours stop joining the lifted wall
}

void SceneManager::OnItemDrag(CameraEventPtr evt) {
    if (gameMode == Common::GameMode::ATTACK) return;
    BaseItemScript* item = _dragItem.get();
    if (!item) return;
    item->OnItemDrag(evt);
    // A lifted wall shows the joins it would make where it is held, not those of where it stood.
    if (IsWall(*item)) item->UpdateWall();
}

void SceneManager::OnItemDragStop(CameraEventPtr evt) {
    BaseItemScript* item = _dragItem.get();
    if (gameMode == Common::GameMode::ATTACK || !item) return;
    item->OnItemDragStop(evt);
    // Only the selected item may wait on a blocked spot, as the deselection puts it back. An item
    // dragged without being selected (a press on a mine just collected) or whose selection ended
    // during the drag would otherwise stay there for good, off the grid and over another building.
    if (item != selectedItem.get()) item->ReturnIfBlocked();
    if (IsWall(*item)) UpdateWalls();
    _dragItem = nullptr;
}

void SceneManager::OnTapGround(CameraEventPtr evt) {
    if (gameMode == Common::GameMode::NORMAL)
        ClearSelection();
    else if (evt && !replaying())
        // Deployed in this manager's update, where a replay deploys its taps.
        _pendingTaps.push_back({0, selectedUnit, evt->point.x, evt->point.z});
}

void SceneManager::ClearSelection() {
    BaseItemScript* item = selectedItem.get();
    if (!item) return;
    // Cleared first, so that the item no longer counts as selected while it is deselected
    // (a builder hut sends its builder home only then).
    selectedItem = nullptr;
    _Deselect(*item);
    // Deselected by the back button, the item must not be dragged by the next press either.
    if (CameraManager* camera = CameraManager::instance.get()) camera->ForgetTappedItem();
}

}  // namespace gridhold
