// The OpenGL ES 3.0 half of drawing: uploads textures (premultiplied, mipmapped, trilinear) when
// they first appear or change, writes a built RenderFrame into one dynamic vertex buffer and draws
// it with one draw call per batch and premultiplied-alpha blending. Every texture is a texture
// array: the pages of an atlas group are the layers of one, any other texture has one layer.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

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
    struct ArrayTexture {
        GLuint id = 0;
        int width = 0, height = 0;
        int levels = 0;  // of the mip chain, down to 1 × 1
        std::vector<const Texture*> layers;
        std::vector<std::uint64_t> versions;  // of each layer's pixels when uploaded
        std::uint64_t syncedRegistry = 0;     // the texture registry's version when last synced
    };
    GLuint TextureFor(const Texture* texture);
    // Brings an array in line with its member textures: makes it anew when the members or their
    // sizes changed, and uploads every level of the layers whose pixels changed.
    void Sync(ArrayTexture& array, const std::vector<const Texture*>& members, bool repeat);
    void EnsureIndices(std::size_t quads);

    GLuint _program = 0;
    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    std::size_t _indexedQuads = 0;
    Texture _whitePixel;  // what quads without a texture sample
    std::map<const Texture*, ArrayTexture> _single;
    std::map<int, ArrayTexture> _groups;
};

}  // namespace engine
