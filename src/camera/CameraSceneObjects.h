// The scene objects the camera relies on besides itself: the bound its view stays inside and the
// ground collider that every pointer ray lands on.
#pragma once

namespace gridhold {

// Creates "CameraBound" (around the whole 44 x 44 grid, as the camera sees it) and "GroundCollider".
void CreateCameraSceneObjects();

}  // namespace gridhold
