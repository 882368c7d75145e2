// The OpenGL ES 3.0 half of drawing: uploads textures (premultiplied, mipmapped, trilinear) when
// they first appear or change, writes a built RenderFrame into one dynamic vertex buffer and draws
// it with one draw call per batch and premultiplied-alpha blending.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_map>

#include "engine/Renderer.h"

namespace engine {

struct Texture;

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL context; false (with a logged reason) if the shader cannot be built.
    bool Init();
    // Draws the frame into the bound framebuffer (viewport already set).
    void Draw(const RenderFrame& frame);

private:
    struct Uploaded {
        GLuint id = 0;
        std::uint64_t version = 0;
    };
    GLuint TextureFor(const Texture* texture);
    void EnsureIndices(std::size_t quads);

    GLuint _program = 0;
    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLuint _white = 0;
    std::size_t _indexedQuads = 0;
    std::unordered_map<const Texture*, Uploaded> _textures;
};

}  // namespace engine
