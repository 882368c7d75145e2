#include "engine/platform/sdl/GlRenderer.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {
namespace {
// Positions arrive in clip space, so one pass-through shader draws the world and the interface.
// Texture rows are uploaded top row first, so v (bottom-left origin) is flipped here.
const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
out highp vec2 vUV;
out lowp vec4 vColor;
void main() {
    gl_Position = vec4(aPosition, 1.0);
    vUV = vec2(aUV.x, 1.0 - aUV.y);
    vColor = aColor;
}
)";

const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in highp vec2 vUV;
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
    // Trilinear filtering keeps zoomed-out sprites clean; the mip chain is built at upload.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void Upload(GLuint id, int width, int height, const std::uint8_t* pixels, bool repeat) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    SetSampling(repeat);
}
}  // namespace

GlRenderer::~GlRenderer() {
    for (auto& [texture, uploaded] : _textures) glDeleteTextures(1, &uploaded.id);
    if (_white) glDeleteTextures(1, &_white);
    if (_vertexBuffer) glDeleteBuffers(1, &_vertexBuffer);
    if (_indexBuffer) glDeleteBuffers(1, &_indexBuffer);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
}

bool GlRenderer::Init() {
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vertex || !fragment) return false;
    _program = Link(vertex, fragment);
    if (!_program) return false;
    glUseProgram(_program);
    glUniform1i(glGetUniformLocation(_program, "uTexture"), 0);

    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    constexpr GLsizei stride = sizeof(RenderVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(RenderVertex, r)));

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    Upload(_white, 1, 1, white, false);
    return true;
}

GLuint GlRenderer::TextureFor(const Texture* texture) {
    if (texture && texture->deferred) Textures::EnsurePixels(*texture);
    if (!texture || texture->pixels.empty()) return _white;
    Uploaded& uploaded = _textures[texture];
    if (uploaded.id && uploaded.version == texture->version) return uploaded.id;
    if (!uploaded.id) glGenTextures(1, &uploaded.id);
    Upload(uploaded.id, texture->width, texture->height, texture->pixels.data(), texture->repeat);
    uploaded.version = texture->version;
    return uploaded.id;
}

void GlRenderer::EnsureIndices(std::size_t quads) {
    if (quads <= _indexedQuads) return;
    // Every quad uses the same two triangles of its four vertices; the buffer only ever grows.
    std::size_t capacity = std::max<std::size_t>(quads, _indexedQuads * 2);
    std::vector<std::uint32_t> indices(capacity * 6);
    for (std::uint32_t q = 0; q < capacity; ++q) {
        std::uint32_t v = q * 4;
        std::uint32_t* out = &indices[q * 6];
        out[0] = v;
        out[1] = v + 1;
        out[2] = v + 2;
        out[3] = v + 2;
        out[4] = v + 1;
        out[5] = v + 3;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    _indexedQuads = capacity;
}

void GlRenderer::Draw(const RenderFrame& frame) {
    const std::vector<RenderVertex>& vertices = frame.vertices();
    if (vertices.empty()) return;
    glUseProgram(_program);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(RenderVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    EnsureIndices(vertices.size() / 4);

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    bool scissor = false;
    for (const DrawBatch& batch : frame.batches()) {
        bool clipped = batch.screenSpace && batch.clip.width >= 0;
        if (clipped != scissor) {
            (clipped ? glEnable : glDisable)(GL_SCISSOR_TEST);
            scissor = clipped;
        }
        if (clipped)
            glScissor(static_cast<GLint>(batch.clip.x), static_cast<GLint>(batch.clip.y),
                      static_cast<GLsizei>(batch.clip.width), static_cast<GLsizei>(batch.clip.height));
        glBindTexture(GL_TEXTURE_2D, TextureFor(batch.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(batch.firstQuad) * 6 * sizeof(std::uint32_t)));
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
