// What the camera's scene events mean in the current game mode. In the village a tap selects an
// item, a drag moves the selected item and a ground tap clears the selection; walls rejoin when
// a wall is lifted and when it is dropped. During a raid item taps and drags mean nothing and a
// ground tap drops a troop (SceneManagerModes.cpp).
#include "camera/CameraManager.h"
#include "items/BaseItemScript.h"
#include "scene/SceneManager.h"

namespace gridhold {

namespace {
constexpr const char* kWallNameKey = "Wall";

bool IsWall(const BaseItemScript& item) { return item.nameKey() == kWallNameKey; }
}  // namespace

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
    // Collecting a producer that is ready (which leaves the selection alone) comes with production.
    // The old selection is deselected while it is still the selected item.
    if (BaseItemScript* previous = selectedItem.get()) previous->SetSelected(false);
    selectedItem = item;
    item->SetSelected(true);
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
    if (BaseItemScript* item = _dragItem.get()) item->OnItemDrag(evt);
}

void SceneManager::OnItemDragStop(CameraEventPtr evt) {
    BaseItemScript* item = _dragItem.get();
    if (gameMode == Common::GameMode::ATTACK || !item) return;
    item->OnItemDragStop(evt);
    if (IsWall(*item)) UpdateWalls();
    _dragItem = nullptr;
}

void SceneManager::OnTapGround(CameraEventPtr evt) {
    if (gameMode == Common::GameMode::NORMAL) {
        // Cleared first, so that the item no longer counts as selected while it is deselected
        // (a builder hut sends its builder home only then).
        if (BaseItemScript* item = selectedItem.get()) {
            selectedItem = nullptr;
            item->SetSelected(false);
        }
    } else if (evt) {
        DeployTroop(evt->point);
    }
}

}  // namespace gridhold
