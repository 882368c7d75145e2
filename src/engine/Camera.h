// An orthographic camera: what part of the world the screen shows, and the conversions between
// world points and screen pixels (bottom-left origin, like pointer input).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    // The first enabled camera, or none.
    static Camera* main();

    float orthographicSize = 10;  // half the height of the view, in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.36f, 0.55f, 0.25f, 1};

    float aspect() const;
    // x, y in pixels; z is the distance in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    // Column-major view-projection matrix for the renderer (clip space -1..1).
    Matrix4x4 ViewProjection() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
