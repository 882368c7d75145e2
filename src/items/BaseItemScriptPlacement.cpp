// Selecting a placed item and moving it: the item follows the pointer cell by cell off the
// ground grid, shows a green footprint on the ground or, on a blocked spot, a red hatched one
// drawn over the buildings there, and settles (entered in the grid and saved) only when it is
// dropped on a free spot; dropped on a blocked one it waits there, still showing the red grid,
// until it is deselected, which puts it back where it stood.
#include <cmath>

#include "camera/CameraManager.h"
#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "items/ItemOverlay.h"
#include "items/ItemSound.h"
#include "persistence/DataBaseManager.h"
#include "rendering/BaseItemRendererScript.h"

namespace gridhold {

using engine::Vector3;

namespace {
void UpdateNodes(BaseItemScript& item, GroundManager::Action action) {
    if (GroundManager* ground = GroundManager::instance.get()) ground->UpdateBaseItemNodes(item, action);
}
}  // namespace

void BaseItemScript::SetSelected(bool isTrue) {
    if (isTrue) {
        if (Overlay) Overlay->ShowSelectionUI(true);
        UpdateConnectedItems();
        itemSoundRequested.Raise(ItemSound::Selected);
        selectionChanged.Raise(true);
        return;
    }
    if (Overlay) Overlay->ShowSelectionUI(false);
    ReturnIfBlocked();
    selectionChanged.Raise(false);
    UpdateConnectedItems();
}

void BaseItemScript::ReturnIfBlocked() {
    if (_IsInPlacablePosition()) return;
    // Left on a blocked spot by the last drop: back to where it stood, entered and saved there if
    // that spot is still free.
    SetPosition(_oldPosition);
    OnItemDragStop(nullptr);
}

void BaseItemScript::OnItemDragStart(const CameraEventPtr& evt) {
    _deltaDistance = GetPosition() - evt->point;
    UpdateNodes(*this, GroundManager::Action::REMOVE);
    // An item still waiting on a blocked spot keeps its hidden patch, shown grid and old spot.
    if (!_IsInPlacablePosition()) return;
    if (Renderer) Renderer->ShowGroundPatch(false);
    if (Overlay) Overlay->ShowPlacementGrid(true);
    _oldPosition = GetPosition();
}

void BaseItemScript::OnItemDrag(const CameraEventPtr& evt) {
    Vector3 target = evt->point + _deltaDistance;
    Vector3 cell{std::floor(target.x), 0, std::floor(target.z)};
    if (cell == GetPosition()) return;
    SetPosition(cell);
    UpdateConnectedItems();
    if (Overlay) Overlay->SetPlacementBlocked(!_IsInPlacablePosition());
    itemSoundRequested.Raise(ItemSound::MovedACell);
}

void BaseItemScript::OnItemDragStop(const CameraEventPtr&) {
    if (!_IsInPlacablePosition()) return;
    if (Renderer) Renderer->ShowGroundPatch(true);
    if (Overlay) Overlay->ShowPlacementGrid(false);
    UpdateNodes(*this, GroundManager::Action::ADD);
    if (DataBaseManager* database = DataBaseManager::instance.get()) database->UpdateItemData(*this);
    itemSoundRequested.Raise(ItemSound::Settled);
}

bool BaseItemScript::_IsInPlacablePosition() const {
    GroundManager* ground = GroundManager::instance.get();
    if (!ground || !itemData) return false;
    return ground->IsPositionPlacable(GetPosition(), itemData->gridSize, itemData->gridSize, instanceId);
}

}  // namespace gridhold
