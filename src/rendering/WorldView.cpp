/*
 * Sets up the camera's view; the angles are written before the position because forward(), which
 * places the camera, depends on them.
 */
#include "rendering/WorldView.h"

#include "engine/Camera.h"
#include "engine/Transform.h"

namespace gridhold::WorldView {

void PlaceMainCamera(engine::Camera& camera) {
    engine::Transform& t = camera.transform();
    t.SetLocalEulerAngles(kViewEuler);
    t.SetPosition(kGridCentre - t.forward() * kCameraDistance);
    camera.orthographicSize = kStartOrthographicSize;
}

}  // namespace gridhold::WorldView
