/*
 * Maps between world and screen by projecting onto the camera's right, up and forward axes,
 * without perspective: half the view is orthographicSize high and that times aspect() wide. The
 * point conversions, the rays and ViewProjection share this scale, so a change to one must be made
 * in the others to keep picking and drawing aligned. Enabled cameras sit in one shared list, which
 * main() reads.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Screen.h"

namespace engine {
namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

// A camera that is disabled and enabled again goes to the back of the list, so another enabled one
// takes over as main.
Camera* Camera::main() { return Enabled().empty() ? nullptr : Enabled().front(); }
void Camera::OnEnable() { Enabled().push_back(this); }
void Camera::OnDisable() { std::erase(Enabled(), this); }

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& t = transform();
    Vector3 d = world - t.position();
    float vx = Vector3::Dot(d, t.right()), vy = Vector3::Dot(d, t.up()), vz = Vector3::Dot(d, t.forward());
    float halfW = orthographicSize * aspect();
    return {(vx / halfW * 0.5f + 0.5f) * Screen::width(), (vy / orthographicSize * 0.5f + 0.5f) * Screen::height(), vz};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Transform& t = transform();
    float halfW = orthographicSize * aspect();
    float vx = (screen.x / Screen::width() - 0.5f) * 2 * halfW;
    float vy = (screen.y / Screen::height() - 0.5f) * 2 * orthographicSize;
    return t.position() + t.right() * vx + t.up() * vy + t.forward() * screen.z;
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    // Depth 0 is the camera's own plane; moving the start forward by nearClipPlane makes hit
    // distances count from the near plane.
    Vector3 onPlane = ScreenToWorldPoint({screen.x, screen.y, 0});
    Vector3 forward = transform().forward();
    return {onPlane + forward * nearClipPlane, forward};
}

Matrix4x4 Camera::ViewProjection() const {
    const Transform& t = transform();
    Vector3 r = t.right(), u = t.up(), f = t.forward(), p = t.position();
    float halfW = orthographicSize * aspect(), halfH = orthographicSize;
    float range = farClipPlane - nearClipPlane;
    Matrix4x4 m;
    // Rows: screen x, screen y, depth mapped to -1..1 (nearer = smaller), w = 1.
    Vector3 rows[3] = {r / halfW, u / halfH, f * (2.0f / range)};
    // Depth runs from -1 at nearClipPlane to 1 at farClipPlane: with planes 0 and 100, a point 50
    // ahead gets 50 * 2 / 100 - 100 / 100 = 0. The planes must differ, since range is a divisor.
    float offsets[3] = {-Vector3::Dot(r, p) / halfW, -Vector3::Dot(u, p) / halfH,
                        -Vector3::Dot(f, p) * (2.0f / range) - (farClipPlane + nearClipPlane) / range};
    for (int row = 0; row < 3; ++row) {
        m.at(row, 0) = rows[row].x;
        m.at(row, 1) = rows[row].y;
        m.at(row, 2) = rows[row].z;
        m.at(row, 3) = offsets[row];
    }
    m.at(3, 0) = m.at(3, 1) = m.at(3, 2) = 0;
    m.at(3, 3) = 1;
    return m;
}

}  // namespace engine
