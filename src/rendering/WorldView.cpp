#include "rendering/WorldView.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Transform.h"

namespace gridhold::WorldView {

void PlaceMainCamera(engine::Camera& camera) {
    engine::Transform& t = camera.transform();
    t.SetLocalEulerAngles(kViewEuler);
    t.SetPosition(kGridCentre - t.forward() * kCameraDistance);
    camera.orthographicSize = kStartOrthographicSize;
}

namespace {
struct ScreenAxes {
    engine::Vector3 right, up;
};
// The screen axes of the camera that PlaceMainCamera turns.
ScreenAxes ViewAxes() {
    const engine::Quaternion view = engine::Quaternion::Euler(kViewEuler);
    return {view * engine::Vector3{1, 0, 0}, view * engine::Vector3{0, 1, 0}};
}
}  // namespace

float ClockwiseScreenAngle(engine::Vector3 worldOffset) {
    // On the screen the step toward -z is r = (-right.z, -up.z) and the offset s = (right . offset,
    // up . offset), so r . s and r x s are dot products of the offset with two fixed world vectors.
    // The cross one has no z (right.z up.z - up.z right.z), written as 0 so that no rounding can put
    // an offset along z a hair to either side of the seam between the table's first and last angle.
    static const ScreenAxes axes = ViewAxes();
    static const engine::Vector3 along = -(axes.right * axes.right.z + axes.up * axes.up.z);
    static const engine::Vector3 across{axes.right.x * axes.up.z - axes.up.x * axes.right.z,
                                        axes.right.y * axes.up.z - axes.up.y * axes.right.z, 0};
    const float acrossPart = engine::Vector3::Dot(across, worldOffset);
    const float alongPart = engine::Vector3::Dot(along, worldOffset);
    if (acrossPart == 0 && alongPart == 0) return 0;  // shown on the spot (a signed zero could read as 180)
    const double counterclockwise = std::atan2(acrossPart, alongPart) * static_cast<double>(engine::kRadToDeg);
    return static_cast<float>(counterclockwise > 0 ? 360 - counterclockwise : std::fabs(counterclockwise));
}

}  // namespace gridhold::WorldView
