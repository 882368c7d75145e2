/*
 * Makes the default quad and counts writes to a mesh; Changed raises the version first, then
 * notifies the holder's object, if there is a holder.
 */
#include "engine/Mesh.h"

#include "engine/GameObject.h"

namespace engine {

Mesh::Mesh()
    : _vertices{Vector3{-0.5f, -0.5f, 0}, Vector3{0.5f, -0.5f, 0}, Vector3{-0.5f, 0.5f, 0}, Vector3{0.5f, 0.5f, 0}},
      _uv{Vector2{0, 0}, Vector2{1, 0}, Vector2{0, 1}, Vector2{1, 1}} {}

void Mesh::SetUV(const std::array<Vector2, 4>& uv) {
    _uv = uv;
    ++_uvWrites;
    Changed();
}

void Mesh::Changed() {
    ++_version;
    if (_holder) _holder->gameObject().NotifyDrawingChanged();
}

}  // namespace engine
