// A four-vertex quad mesh and the component that holds one for its object. Vertices are in the
// order bottom-left, bottom-right, top-left, top-right; every quad owns its mesh, so animations
// can rewrite one quad's texture coordinates without touching the others.
#pragma once

#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Mesh {
public:
    // A unit quad in the x-y plane, centred on the origin, showing the whole picture.
    Mesh();

    const std::array<Vector3, 4>& vertices() const { return _vertices; }
    void SetVertices(const std::array<Vector3, 4>& vertices) {
        _vertices = vertices;
        Changed();
    }
    // Texture coordinates within the material's picture (0..1), one per vertex.
    const std::array<Vector2, 4>& uv() const { return _uv; }
    void SetUV(const std::array<Vector2, 4>& uv);
    // How many times the texture coordinates were written (animations write only on a change).
    std::uint64_t uvWrites() const { return _uvWrites; }
    // Changes with every write of the vertices or the texture coordinates.
    std::uint64_t version() const { return _version; }

private:
    friend class MeshFilter;
    void Changed();

    const Component* _holder = nullptr;  // the filter that holds the mesh, told of every change
    std::array<Vector3, 4> _vertices;
    std::array<Vector2, 4> _uv;
    std::uint64_t _uvWrites = 0;
    std::uint64_t _version = 0;
};

class MeshFilter : public Component {
public:
    MeshFilter() { mesh._holder = this; }
    MeshFilter(const MeshFilter&) = delete;
    MeshFilter& operator=(const MeshFilter&) = delete;

    Mesh mesh;
};

}  // namespace engine
