// Draws the quad mesh of its object's MeshFilter in the world with a shared material.
#pragma once

#include "engine/Mesh.h"
#include "engine/Object.h"
#include "engine/Renderer.h"

namespace engine {

class Material;

class MeshRenderer : public Renderer {
public:
    // Not owned: many renderers share one material (a renderer without one draws nothing).
    const Material* sharedMaterial = nullptr;

    void CollectQuads(const Camera& camera, std::vector<WorldQuad>& out) const override;

private:
    mutable Handle<MeshFilter> _filter;
};

}  // namespace engine
