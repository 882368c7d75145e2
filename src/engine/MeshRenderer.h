// Draws the quad mesh of its object's MeshFilter in the world with a shared material. It keeps its
// quad between frames and works it out again only when the placement, the mesh, the material or
// the material's picture, colour or queue changed.
#pragma once

#include <cstdint>

#include "engine/Mesh.h"
#include "engine/Object.h"
#include "engine/Renderer.h"

namespace engine {

class Material;
struct Picture;

class MeshRenderer : public Renderer {
public:
    // Not owned: many renderers share one material (a renderer without one draws nothing).
    const Material* sharedMaterial() const { return _sharedMaterial; }
    void SetSharedMaterial(const Material* material);

    void CollectQuads(const Camera& camera, std::vector<WorldQuad>& out) const override;
    KeptQuad* KeepQuad() const override;
    bool KeepsItsQuad() const override { return true; }

private:
    // Everything the quad is made from; the kept quad holds while these stay the same.
    struct Sources {
        const MeshFilter* filter = nullptr;
        std::uint64_t meshVersion = 0;
        std::uint64_t matrixVersion = 0;
        const Material* material = nullptr;
        const Picture* picture = nullptr;
        const Texture* page = nullptr;
        Vector2 uvMin, uvMax;
        Color color;
        int renderQueue = 0;
        bool operator==(const Sources&) const = default;
    };
    Sources SourcesNow() const;
    // Whether SourcesNow() would equal the kept sources, compared in place: nearly every quad
    // holds in nearly every frame, and gathering its sources costs more than comparing them.
    bool SourcesHold() const;
    void MakeQuad(const Sources& sources) const;

    const Material* _sharedMaterial = nullptr;
    mutable Handle<MeshFilter> _filter;
    mutable KeptQuad _kept;
    mutable Sources _keptSources;
};

}  // namespace engine
