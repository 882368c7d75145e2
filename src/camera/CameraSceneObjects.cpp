#include "camera/CameraSceneObjects.h"

#include "camera/CameraBoundScript.h"
#include "camera/CameraManager.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "rendering/WorldView.h"

namespace gridhold {
namespace {
// Wide enough for every point the camera can show at its widest zoom from anywhere it can go.
constexpr float kGroundColliderSide = 2000;
}  // namespace

CameraManager* CreateCameraRig() {
    engine::GameObject* rig = engine::GameObject::Create("CameraManager");
    engine::GameObject* camera = engine::GameObject::Create("Main Camera", &rig->transform());
    WorldView::PlaceMainCamera(*camera->AddComponent<engine::Camera>());
    return rig->AddComponent<CameraManager>();
}

void CreateCameraSceneObjects() {
    engine::GameObject* bound = engine::GameObject::Create("CameraBound");
    bound->transform().SetLocalPosition(WorldView::kGridCentre);
    // Pitch 90 lays the rectangle's x-y plane on the ground, along the grid's own axes.
    bound->transform().SetLocalEulerAngles({90, 0, 0});
    bound->AddComponent<CameraBoundScript>()->SetBound({0, 0, WorldView::kGridCells, WorldView::kGridCells});

    engine::GameObject* ground = engine::GameObject::Create("GroundCollider");
    ground->SetLayer("GroundCollider");
    ground->transform().SetLocalPosition(WorldView::kGridCentre);
    auto* collider = ground->AddComponent<engine::BoxCollider>();
    collider->center = {0, -0.5f, 0};  // the top face is the ground plane y = 0
    collider->size = {kGroundColliderSide, 1, kGroundColliderSide};
}

}  // namespace gridhold
