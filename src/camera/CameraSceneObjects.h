// The scene objects of the camera: the rig that carries the camera manager and the camera, the
// bound its view is held to and the ground collider that every pointer ray lands on.
#pragma once

namespace gridhold {

class CameraManager;

// Creates "CameraManager", the rig that the shake moves, with "Main Camera" under it at the view
// of the grid; panning, gliding and zooming move that camera inside the rig.
CameraManager* CreateCameraRig();

// Creates "CameraBound" (the 44 x 44 grid) and "GroundCollider".
void CreateCameraSceneObjects();

}  // namespace gridhold
