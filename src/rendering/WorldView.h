// How Gridhold looks at its world: the fixed three-quarter view of the 44 x 44 grid that the main
// camera and every item's quad stack share.
#pragma once

#include "engine/Math.h"

namespace engine {
class Camera;
}

namespace gridhold::WorldView {

// Pitch 30 about x, then yaw 45 about y. Screen right is (cos 45, 0, -sin 45): a step toward -z
// shows as a step to the bottom right, a step toward +x to the top right. The angle table of the
// items (screen angle to facing) relies on this.
inline constexpr engine::Vector3 kViewEuler{30, 45, 0};
inline constexpr float kGridCells = 44;
inline constexpr engine::Vector3 kGridCentre{kGridCells / 2, 0, kGridCells / 2};
inline constexpr float kStartOrthographicSize = 10;
// Far enough back along the view that the whole ground, and everything on it, lies in front.
inline constexpr float kCameraDistance = 200;

// Turns the camera to the view, looking at the grid centre from kCameraDistance, at the starting zoom.
void PlaceMainCamera(engine::Camera& camera);

// The clockwise angle on the screen in degrees, from 0 up to 360, from the direction of one step
// toward -z to the direction of worldOffset; 0 for an offset the screen shows on the spot. The view
// is orthographic, so the angle is the same at every zoom, window size and camera place: the game's
// rules face by it without reading the camera. Straight toward -z or +z is exactly 0 or 180, at any
// distance.
float ClockwiseScreenAngle(engine::Vector3 worldOffset);

}  // namespace gridhold::WorldView
