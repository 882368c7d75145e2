#include "engine/platform/sdl/GlRenderer.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Bc3.h"
#include "engine/Log.h"
#include "engine/PixelPage.h"
#include "engine/QuadStore.h"
#include "engine/Texture.h"

namespace engine {
namespace {
// World positions arrive as they are and the view and projection are applied here; the
// interface's arrive in clip space and are drawn with the identity. Texture rows are uploaded top row first into the top rows of a layer, so v (bottom-left origin)
// is flipped and scaled by the page's share of the layer height here.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec2 aLayer;
layout(location = 3) in vec4 aColor;
uniform highp mat4 uViewProjection;
out highp vec3 vUV;
out lowp vec4 vColor;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUV = vec3(aUV.x, (1.0 - aUV.y) * aLayer.y, aLayer.x);
    vColor = aColor;
}
)";

const char* kFragmentShader = R"(#version 300 es
precision highp float;
precision highp sampler2DArray;
uniform sampler2DArray uTexture;
in highp vec3 vUV;
in lowp vec4 vColor;
out vec4 outColor;
void main() {
    outColor = texture(uTexture, vUV) * vColor;
}
)";

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::Error(std::string("Shader does not compile: ") + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(GLuint vertex, GLuint fragment) {
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(std::string("Shader does not link: ") + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void SetSampling(bool repeat) {
    // Trilinear filtering keeps zoomed-out sprites clean; every level is uploaded with the picture.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, wrap);
}
// Where the extension is there, BC3 pages are sampled as they are (GL_COMPRESSED_RGBA_S3TC_DXT5_EXT).
constexpr GLenum kBc3Format = 0x83F3;

// S3TC for desktop and phone GL, and its WebGL name (browsers' GL layers add the "GL_" prefix).
bool HasBlockTextures() {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        const std::string_view extension = name ? name : "";
        if (extension.ends_with("EXT_texture_compression_s3tc") || extension.ends_with("WEBGL_compressed_texture_s3tc"))
            return true;
    }
    return false;
}
}  // namespace

GlRenderer::~GlRenderer() {
    for (auto& [texture, array] : _single) glDeleteTextures(1, &array.id);
    for (auto& [group, array] : _groups) glDeleteTextures(1, &array.id);
    for (VertexBuffer& buffer : _vertexBuffers)
        if (buffer.id) glDeleteBuffers(1, &buffer.id);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
}

bool GlRenderer::Init(bool keepBlocks) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) return false;
    _program = Link(vertex, fragment);
    if (!_program) return false;
    glUseProgram(_program);
    glUniform1i(glGetUniformLocation(_program, "uTexture"), 0);

    _viewProjectionUniform = glGetUniformLocation(_program, "uViewProjection");

    glGenBuffers(1, &_indexBuffer);
    for (VertexBuffer& buffer : _vertexBuffers) glGenBuffers(1, &buffer.id);
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    for (GLuint attribute = 0; attribute < 4; ++attribute) glEnableVertexAttribArray(attribute);

    _whitePixel.name = "white";
    _whitePixel.width = _whitePixel.height = 1;
    _whitePixel.pixels = {255, 255, 255, 255};
    _whitePixel.version = 1;
    _blockTextures = keepBlocks && HasBlockTextures();
    return true;
}

GlRenderer::LayerBits GlRenderer::LayersDrawn(const RenderFrame& frame, const DrawBatch& batch) {
    LayerBits drawn = 0;
    for (std::size_t p = batch.firstPiece; p < std::size_t{batch.firstPiece} + batch.pieceCount; ++p) {
        const DrawPiece& piece = frame.pieces()[p];
        const std::vector<RenderVertex>& vertices =
            piece.settled ? frame.quadStore()->settledVertices() : frame.vertices();
        for (std::size_t q = piece.firstQuad; q < std::size_t{piece.firstQuad} + piece.quadCount; ++q) {
            const auto layer = static_cast<std::size_t>(vertices[q * 4].layer);
            drawn |= layer < 64 ? LayerBits{1} << layer : kEveryLayer;
        }
    }
    return drawn;
}

// Brings the texture's array up to date only when the texture registry changed since it was last
// synced or a layer it draws waits for its upload, so a steady frame binds textures without
// scanning or allocating.
GLuint GlRenderer::TextureFor(const Texture* texture, LayerBits drawn) {
    if (!texture) texture = &_whitePixel;
    const bool single = texture->arrayGroup == 0;
    ArrayTexture& array = single ? _single[texture] : _groups[texture->arrayGroup];
    if (array.syncedRegistry == Textures::registryVersion() && !(array.waitingLayers & drawn)) return array.id;
    std::vector<const Texture*> members;
    if (single)
        members.push_back(texture);
    else
        for (const auto& t : Textures::All())
            if (t->arrayGroup == texture->arrayGroup) members.push_back(t.get());
    Sync(array, members, single && texture->repeat, drawn);
    // Reading deferred pixels changes the registry: take its number once the array is in line.
    array.syncedRegistry = Textures::registryVersion();
    return array.id;
}

namespace {
const std::vector<std::uint8_t>& LevelBytes(const Texture& t, int level) {
    return level == 0 ? t.pixels : t.mips[static_cast<std::size_t>(level) - 1];
}
}  // namespace

bool GlRenderer::KeepsBlocks(const std::vector<const Texture*>& members) const {
    if (!_blockTextures || members.empty()) return false;
    for (const Texture* t : members)
        if (t->format != PixelFormat::Bc3 || t->width != members[0]->width || t->height != members[0]->height) return false;
    return true;
}

// Uploads one layer of a block array: every level as the page carries it.
void GlRenderer::UploadBlocks(const Texture& t, GLint layer, int levels) {
    for (int l = 0; l < levels && static_cast<std::size_t>(l) <= t.mips.size(); ++l) {
        const std::vector<std::uint8_t>& blocks = LevelBytes(t, l);
        glCompressedTexSubImage3D(GL_TEXTURE_2D_ARRAY, l, 0, 0, layer, std::max(1, t.width >> l),
                                  std::max(1, t.height >> l), 1, kBc3Format, static_cast<GLsizei>(blocks.size()),
                                  blocks.data());
    }
}

// The level below one of `rows` rows that an RGBA texture's pixels hold, of a level `height` tall,
// halved on the CPU into one of the two halving buffers. An odd last row with transparent rows
// below it is halved with one of them, as the whole level would be.
const std::vector<std::uint8_t>& GlRenderer::HalveLevel(const std::vector<std::uint8_t>& above, int width, int rows,
                                                        int height) {
    const bool fromFirst = &above == &_halved[0];
    if (rows % 2 && rows < height) {
        // Only a level halved here can have an odd number of rows: the pixels' own rows are even.
        std::vector<std::uint8_t>& padded = _halved[fromFirst ? 0 : 1];
        padded.resize(padded.size() + static_cast<std::size_t>(width) * 4, 0);
        ++rows;
    }
    std::vector<std::uint8_t>& into = _halved[fromFirst ? 1 : 0];
    PixelPages::HalfSize(above.data(), width, rows, into);
    return into;
}

// Clears the rows of an RGBA layer's level from `row` down, band by band from one small buffer of
// zeros (most of a glyph layer is cleared so, and its buffer would be as large as the layer).
void GlRenderer::ClearRowsBelow(int row, int level, GLint layer, int arrayWidth, int arrayHeight) {
    constexpr int kBandRows = 64;
    const int width = std::max(1, arrayWidth >> level), height = std::max(1, arrayHeight >> level);
    if (row >= height) return;
    _zeros.resize(std::max(_zeros.size(), static_cast<std::size_t>(width) * kBandRows * 4), 0);
    for (int top = row; top < height; top += kBandRows)
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, top, layer, width, std::min(kBandRows, height - top), 1, GL_RGBA,
                        GL_UNSIGNED_BYTE, _zeros.data());
}

// Uploads one layer of an RGBA array level by level: the levels the texture carries (a baked pixel
// page; blocks decoded here), the others halved from the level above on the CPU, which costs less
// than the driver building the chain (under a software renderer, a compiled blit per level). Only
// the rows the pixels hold are made and uploaded; rows below them, or below a page shorter than the
// array, are cleared on its first upload, so that no level samples what the storage held. The
// buffers are kept for the next layer and level.
void GlRenderer::UploadRgba(const Texture& t, GLint layer, int arrayWidth, int arrayHeight, int levels, bool firstUpload) {
    const std::vector<std::uint8_t>* level = nullptr;
    int w = t.width, h = t.height;
    int rows = t.filledRows ? t.filledRows : t.height;  // of this level, that hold pixels
    int aboveRows = rows;
    for (int l = 0; l < levels; ++l) {
        const bool carried = static_cast<std::size_t>(l) <= t.mips.size();
        if (carried && t.format == PixelFormat::Bc3) {
            _decoded.resize(static_cast<std::size_t>(w) * h * 4);
            Bc3::DecodeLevel(LevelBytes(t, l).data(), w, h, _decoded.data());
            level = &_decoded;
        } else if (carried) {
            level = &LevelBytes(t, l);
        } else {
            level = &HalveLevel(*level, std::max(1, t.width >> (l - 1)), aboveRows, std::max(1, t.height >> (l - 1)));
        }
        if (firstUpload) ClearRowsBelow(rows, l, layer, arrayWidth, arrayHeight);
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, l, 0, 0, layer, w, rows, 1, GL_RGBA, GL_UNSIGNED_BYTE, level->data());
        aboveRows = rows;
        rows = rows == h ? std::max(1, h / 2) : (rows + 1) / 2;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
}

void GlRenderer::Sync(ArrayTexture& array, const std::vector<const Texture*>& members, bool repeat, LayerBits drawn) {
    bool changed = array.layers != members;
    for (const Texture* t : members) {
        Textures::EnsureSize(*t);  // a declared page's real size and format, without decoding it yet
        changed = changed || t->width != array.width || t->height > array.height;
    }
    const bool blocks = KeepsBlocks(members);
    if (changed || blocks != array.blocks) {
        int width = 1, height = 1;
        for (const Texture* t : members) {
            width = std::max(width, t->width);
            height = std::max(height, t->height);
        }
        // Immutable storage for the whole chain at once: the driver never reallocates it (and
        // never holds two copies) when the levels arrive.
        if (array.id) glDeleteTextures(1, &array.id);
        glGenTextures(1, &array.id);
        glBindTexture(GL_TEXTURE_2D_ARRAY, array.id);
        array.levels = PixelPages::LevelCount(width, height);
        glTexStorage3D(GL_TEXTURE_2D_ARRAY, array.levels, blocks ? kBc3Format : GL_RGBA8, width, height,
                       static_cast<GLsizei>(members.size()));
        SetSampling(repeat);
        array.width = width;
        array.height = height;
        array.blocks = blocks;
        array.layers = members;
        array.versions.assign(members.size(), 0);
    }
    glBindTexture(GL_TEXTURE_2D_ARRAY, array.id);
    array.waitingLayers = 0;
    for (std::size_t layer = 0; layer < members.size(); ++layer) {
        const Texture* t = members[layer];
        if (array.versions[layer] == t->version && t->version != 0) continue;
        if (layer >= 64 || (drawn >> layer & 1))
            UploadLayer(array, layer);
        else
            array.waitingLayers |= LayerBits{1} << layer;
    }
    _layersWaiting = _layersWaiting || array.waitingLayers != 0;
}

// Pages are read one at a time, just before their upload (and read again from their asset if the
// array had to be made anew after their pixels were released). Expects the array bound.
void GlRenderer::UploadLayer(ArrayTexture& array, std::size_t layer) {
    const Texture* t = array.layers[layer];
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t->pixels.empty() && t->deferred) Textures::EnsurePixels(*t);
    if (t->pixels.empty()) return;
    if (array.blocks)
        UploadBlocks(*t, static_cast<GLint>(layer), array.levels);
    else
        UploadRgba(*t, static_cast<GLint>(layer), array.width, array.height, array.levels, array.versions[layer] == 0);
    array.versions[layer] = t->version;
    // The GL driver holds its own copy now.
    if (t != &_whitePixel) Textures::ReleasePixels(*t);
}

void GlRenderer::UploadOneWaitingLayer() {
    if (!_layersWaiting) return;
    _layersWaiting = false;
    bool uploaded = false;
    auto visit = [&](ArrayTexture& array) {
        if (array.waitingLayers && !uploaded) {
            // An array whose textures changed since it was last drawn is brought in line first.
            if (array.syncedRegistry != Textures::registryVersion()) TextureFor(array.layers.front(), 0);
            if (array.waitingLayers) {
                glBindTexture(GL_TEXTURE_2D_ARRAY, array.id);
                UploadLayer(array, static_cast<std::size_t>(std::countr_zero(array.waitingLayers)));
                array.waitingLayers &= array.waitingLayers - 1;
            }
            uploaded = true;
        }
        _layersWaiting = _layersWaiting || array.waitingLayers != 0;
    };
    for (auto& [group, array] : _groups) visit(array);
    for (auto& [texture, array] : _single) visit(array);
}

void GlRenderer::NoteSettledChanges(const QuadStore* store) {
    const std::size_t count = store ? store->settledVertices().size() : 0;
    const bool laidOutAgain = store != _settledStore || (store && store->settledVersion() != _settledVersion);
    const std::uint64_t rewrites = store ? store->settledRewrites() : 0;
    if (laidOutAgain || rewrites > _settledRewrites + 1) {
        for (VertexBuffer& buffer : _vertexBuffers) buffer.staleFrom = 0, buffer.staleTo = count;
    } else if (rewrites == _settledRewrites + 1) {
        for (VertexBuffer& buffer : _vertexBuffers) {
            const bool fresh = buffer.staleFrom == buffer.staleTo;
            buffer.staleFrom = fresh ? store->rewrittenFrom() : std::min<std::size_t>(buffer.staleFrom, store->rewrittenFrom());
            buffer.staleTo = fresh ? store->rewrittenTo() : std::max<std::size_t>(buffer.staleTo, store->rewrittenTo());
        }
    }
    _settledStore = store;
    _settledVersion = store ? store->settledVersion() : 0;
    _settledRewrites = rewrites;
    _settledCount = count;
}

void GlRenderer::UploadVertices(const RenderFrame& frame) {
    NoteSettledChanges(frame.quadStore());
    VertexBuffer& buffer = _vertexBuffers[_nextBuffer];
    _nextBuffer = (_nextBuffer + 1) % _vertexBuffers.size();
    constexpr std::size_t kSize = sizeof(RenderVertex);
    const std::vector<RenderVertex>& own = frame.vertices();
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id);
    if (buffer.capacity < _settledCount + own.size()) {
        // Grows by half again, so that a few more walkers make nothing anew.
        buffer.capacity = (_settledCount + own.size()) * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer.capacity * kSize), nullptr, GL_DYNAMIC_DRAW);
        buffer.staleFrom = 0;
        buffer.staleTo = _settledCount;
    }
    if (buffer.staleTo > buffer.staleFrom) {
        const std::vector<RenderVertex>& settled = frame.quadStore()->settledVertices();
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(buffer.staleFrom * kSize),
                        static_cast<GLsizeiptr>((buffer.staleTo - buffer.staleFrom) * kSize), settled.data() + buffer.staleFrom);
        buffer.staleFrom = buffer.staleTo = 0;
    }
    if (!own.empty())
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(_settledCount * kSize),
                        static_cast<GLsizeiptr>(own.size() * kSize), own.data());
    constexpr auto stride = static_cast<GLsizei>(kSize);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, u)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, layer)));
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, r)));
}

void GlRenderer::UploadIndices(const RenderFrame& frame) {
    // Every quad is two triangles of its four vertices.
    _indices.clear();
    const auto ownFirst = static_cast<std::uint32_t>(_settledCount / 4);
    for (const DrawPiece& piece : frame.pieces()) {
        const std::uint32_t first = piece.firstQuad + (piece.settled ? 0 : ownFirst);
        for (std::uint32_t v = first * 4; v < (first + piece.quadCount) * 4; v += 4)
            _indices.insert(_indices.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_indices.size() * sizeof(std::uint32_t)),
                 _indices.data(), GL_STREAM_DRAW);
}

void GlRenderer::Draw(const RenderFrame& frame) {
    if (frame.batches().empty()) return;
    // A layer left waiting by an earlier frame comes before this one is drawn, so that the frame
    // that left it (the first picture of all) was shown without it.
    UploadOneWaitingLayer();
    glUseProgram(_program);
    glBindVertexArray(_vao);
    UploadVertices(frame);
    UploadIndices(frame);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float* viewProjection = frame.viewProjection().m;  // column after column, as GL reads it
    bool scissor = false;
    int boundSpace = -1;  // 0: the world's, 1: the interface's
    std::size_t firstIndex = 0;
    // Which layers the batches draw matters only while some layer waits or a texture changed.
    const bool layersMatter = _layersWaiting || Textures::registryVersion() != _drawnRegistry;
    for (const DrawBatch& batch : frame.batches()) {
        const int space = batch.screenSpace ? 1 : 0;
        if (space != boundSpace) {
            glUniformMatrix4fv(_viewProjectionUniform, 1, GL_FALSE, space == 1 ? kIdentity : viewProjection);
            boundSpace = space;
        }
        bool clipped = batch.screenSpace && batch.clip.width >= 0;
        if (clipped != scissor) {
            (clipped ? glEnable : glDisable)(GL_SCISSOR_TEST);
            scissor = clipped;
        }
        if (clipped)
            glScissor(static_cast<GLint>(batch.clip.x), static_cast<GLint>(batch.clip.y),
                      static_cast<GLsizei>(batch.clip.width), static_cast<GLsizei>(batch.clip.height));
        glBindTexture(GL_TEXTURE_2D_ARRAY, TextureFor(batch.texture, layersMatter ? LayersDrawn(frame, batch) : kEveryLayer));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(firstIndex * sizeof(std::uint32_t)));
        firstIndex += std::size_t{batch.quadCount} * 6;
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    _drawnRegistry = Textures::registryVersion();
}

}  // namespace engine
