// The OpenGL ES 3.0 half of drawing: uploads textures (premultiplied, mipmapped, trilinear; BC3
// block pages as they are where the GL samples them, decoded to RGBA elsewhere) when they first
// appear or change, and draws a built RenderFrame with one draw call per batch and
// premultiplied-alpha blending; the vertex shader applies the view and projection to the world's
// quads. A vertex buffer holds the settled world quads (written again only when they change) and
// after them the frame's own vertices, so that one call can draw settled and moving quads in
// turn; the frame's index list says which. Three such buffers take turns, so that a frame never
// writes into a buffer an earlier frame may still be drawing from. Every texture is a texture
// array: the pages of an atlas group are the layers of one, any other texture has one layer.
// A layer is read and uploaded by the first frame that draws it; layers that no frame has drawn
// yet follow, one before each of the next frames, so that the first picture waits only for what it shows.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

class QuadStore;

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL context; false (with a logged reason) if the shader cannot be built.
    // Block pages stay compressed where the GL samples them, unless `keepBlocks` is false.
    bool Init(bool keepBlocks = true);
    // Whether BC3 block pages stay compressed on the GPU (S3TC), rather than decoded to RGBA.
    bool samplesBlocks() const { return _blockTextures; }
    // Draws the frame into the bound framebuffer (viewport already set).
    void Draw(const RenderFrame& frame);

private:
    struct ArrayTexture {
        GLuint id = 0;
        int width = 0, height = 0;
        int levels = 0;  // of the mip chain, down to 1 × 1
        bool blocks = false;  // BC3 storage instead of RGBA
        std::vector<const Texture*> layers;
        std::vector<std::uint64_t> versions;  // of each layer's pixels when uploaded
        std::uint64_t syncedRegistry = 0;     // the texture registry's version when last synced
        std::uint64_t waitingLayers = 0;      // bits of the layers whose new pixels wait for their upload
    };
    // The layers of a texture array one batch draws, as bits (layer 0 the lowest; a layer past
    // the 64th counts as drawn by every batch).
    using LayerBits = std::uint64_t;
    static constexpr LayerBits kEveryLayer = ~LayerBits{0};
    static LayerBits LayersDrawn(const RenderFrame& frame, const DrawBatch& batch);
    GLuint TextureFor(const Texture* texture, LayerBits drawn);
    // Brings an array in line with its member textures: makes it anew when the members or their
    // sizes changed, and uploads every level of the drawn layers whose pixels changed; the others wait.
    void Sync(ArrayTexture& array, const std::vector<const Texture*>& members, bool repeat, LayerBits drawn);
    void UploadLayer(ArrayTexture& array, std::size_t layer);
    // Uploads the first waiting layer of any array (bringing that array in line first).
    void UploadOneWaitingLayer();
    // Whether an array of these members keeps their BC3 blocks as they are: the GL samples them,
    // and every member is a block page of one size (a level is uploaded whole).
    bool KeepsBlocks(const std::vector<const Texture*>& members) const;
    void UploadBlocks(const Texture& t, GLint layer, int levels);
    void UploadRgba(const Texture& t, GLint layer, int arrayWidth, int arrayHeight, int levels, bool firstUpload);
    void ClearRowsBelow(int row, int level, GLint layer, int arrayWidth, int arrayHeight);
    const std::vector<std::uint8_t>& HalveLevel(const std::vector<std::uint8_t>& above, int width, int rows, int height);
    // A vertex buffer of the ring, and the settled vertices in it that are out of date.
    struct VertexBuffer {
        GLuint id = 0;
        std::size_t capacity = 0;  // in vertices
        std::size_t staleFrom = 0, staleTo = 0;
    };
    // Marks in every buffer of the ring what the store changed since the last frame.
    void NoteSettledChanges(const QuadStore* store);
    // Writes the settled vertices (where stale) and the frame's own into the next buffer of the
    // ring and points the vertex attributes at it.
    void UploadVertices(const RenderFrame& frame);
    // Writes the index list of every batch, one after the other: quads of the settled buffer first
    // in the vertex buffer, the frame's after them.
    void UploadIndices(const RenderFrame& frame);

    GLuint _program = 0;
    GLint _viewProjectionUniform = -1;
    GLuint _vao = 0;
    std::array<VertexBuffer, 3> _vertexBuffers;
    std::size_t _nextBuffer = 0;
    std::size_t _settledCount = 0;             // settled vertices before the frame's own, this frame
    const QuadStore* _settledStore = nullptr;  // whose settled quads the buffers hold
    std::uint64_t _settledVersion = 0;         // their layout
    std::uint64_t _settledRewrites = 0;        // and rewrites in place
    GLuint _indexBuffer = 0;
    std::vector<std::uint32_t> _indices;  // the frame's, kept from frame to frame
    Texture _whitePixel;  // what quads without a texture sample
    bool _blockTextures = false;  // the GL samples BC3 (S3TC DXT5) textures
    // Upload buffers kept from page to page and level to level: a level decoded from blocks, two
    // for halving level after level, and a band of zeros for the rows below a short page.
    std::vector<std::uint8_t> _decoded;
    std::array<std::vector<std::uint8_t>, 2> _halved;
    std::vector<std::uint8_t> _zeros;
    std::map<const Texture*, ArrayTexture> _single;
    std::map<int, ArrayTexture> _groups;
    bool _layersWaiting = false;  // some array has a layer waiting for its upload
    std::uint64_t _drawnRegistry = 0;  // the texture registry's version at the last frame
};

}  // namespace engine
