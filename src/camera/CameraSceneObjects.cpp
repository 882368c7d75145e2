#include "camera/CameraSceneObjects.h"

#include "camera/CameraBoundScript.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "rendering/WorldView.h"

namespace gridhold {
namespace {
// The bound, in the screen's own directions on the ground (the camera looks along the x-z
// diagonal, so the grid shows as a diamond 62.2 units across and 62.2 deep). It is as wide and
// as deep as the view at the widest settled zoom (size 28) on a 16:9 screen, 99.6 by 112, so
// the clamp never has to push a view larger than the bound: the view then always lies inside
// the bound, the bound inside the grass (176 square), and every corner of the grid can be
// brought on screen at any zoom.
constexpr float kBoundWidth = 110;
constexpr float kBoundDepth = 112;

// Wide enough for every point the camera can show at its widest zoom from anywhere it can go.
constexpr float kGroundColliderSide = 2000;
}  // namespace

void CreateCameraSceneObjects() {
    engine::GameObject* bound = engine::GameObject::Create("CameraBound");
    bound->transform().SetLocalPosition(WorldView::kGridCentre);
    // Pitch 90 lays the rectangle's x-y plane on the ground, yaw 45 lines it up with the screen.
    bound->transform().SetLocalEulerAngles({90, 45, 0});
    bound->AddComponent<CameraBoundScript>()->SetBound({0, 0, kBoundWidth, kBoundDepth});

    engine::GameObject* ground = engine::GameObject::Create("GroundCollider");
    ground->SetLayer("GroundCollider");
    ground->transform().SetLocalPosition(WorldView::kGridCentre);
    auto* collider = ground->AddComponent<engine::BoxCollider>();
    collider->center = {0, -0.5f, 0};  // the top face is the ground plane y = 0
    collider->size = {kGroundColliderSide, 1, kGroundColliderSide};
}

}  // namespace gridhold
