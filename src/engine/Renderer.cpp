#include "engine/Renderer.h"

#include <algorithm>
#include <set>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"

namespace engine {
namespace {
std::vector<Renderer*>& Enabled() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
std::uint64_t g_nextCreationOrder = 0;

std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

RenderVertex MakeVertex(Vector3 clip, Vector2 uv, const Color& c) {
    // The blend function expects premultiplied colours.
    return {clip.x, clip.y, clip.z, uv.x, uv.y, ToByte(c.r * c.a), ToByte(c.g * c.a), ToByte(c.b * c.a), ToByte(c.a)};
}

bool OutsideView(const std::array<Vector3, 4>& clip) {
    auto allBeyond = [&clip](auto test) { return std::all_of(clip.begin(), clip.end(), test); };
    return allBeyond([](Vector3 p) { return p.x < -1; }) || allBeyond([](Vector3 p) { return p.x > 1; }) ||
           allBeyond([](Vector3 p) { return p.y < -1; }) || allBeyond([](Vector3 p) { return p.y > 1; });
}
}  // namespace

Renderer::Renderer() : _creationOrder(g_nextCreationOrder++) {}

void Renderer::OnEnable() { Enabled().push_back(this); }
void Renderer::OnDisable() { std::erase(Enabled(), this); }
const std::vector<Renderer*>& Renderer::enabledRenderers() { return Enabled(); }

void RenderFrame::Build(const World& world, const Camera* camera, const UIDrawList& ui, int width, int height) {
    _quads.clear();
    _quadOwners.clear();
    _entries.clear();
    _drawn.clear();
    _vertices.clear();
    _batches.clear();
    _stats = {};
    if (camera && &camera->gameObject().world() == &world) {
        CollectWorld(world, *camera);
        AppendWorld(*camera);
    }
    AppendInterface(ui, width, height);
    Count();
}

void RenderFrame::BuildForScreen(const World& world) {
    Build(world, Camera::main(), UIDrawList::current(), Screen::width(), Screen::height());
}

void RenderFrame::Finish(double submitMicros) {
    _stats.submitMicros = submitMicros;
    RenderStats::Record(_stats);
    UIDrawList::current().Clear();
}

void RenderFrame::CollectWorld(const World& world, const Camera& camera) {
    for (const Renderer* renderer : Enabled()) {
        if (&renderer->gameObject().world() != &world) continue;
        renderer->CollectQuads(camera, _quads);
        _quadOwners.resize(_quads.size(), renderer->creationOrder());
    }
    Vector3 eye = camera.transform().position();
    Vector3 forward = camera.transform().forward();
    _entries.reserve(_quads.size());
    for (std::size_t i = 0; i < _quads.size(); ++i)
        _entries.push_back({i, _quads[i].renderQueue, Vector3::Dot(_quads[i].pivot - eye, forward), _quadOwners[i]});
    // Lower queues first; within a queue the farthest first, so nearer quads cover it.
    std::sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.order != b.order) return a.order < b.order;
        return a.quad < b.quad;
    });
}

void RenderFrame::AppendWorld(const Camera& camera) {
    Matrix4x4 viewProjection = camera.ViewProjection();
    _vertices.reserve(_entries.size() * 4);
    for (const Entry& entry : _entries) {
        const WorldQuad& quad = _quads[entry.quad];
        std::array<Vector3, 4> clip;
        for (int i = 0; i < 4; ++i) clip[i] = viewProjection.MultiplyPoint(quad.corners[i]);
        if (OutsideView(clip)) continue;
        for (int i = 0; i < 4; ++i) _vertices.push_back(MakeVertex(clip[i], quad.uv[i], quad.color));
        _drawn.push_back(&quad);
        AddToBatch(quad.texture, UIClip{}, false);
    }
}

void RenderFrame::AppendInterface(const UIDrawList& ui, int width, int height) {
    float sx = 2.0f / static_cast<float>(width > 0 ? width : 1);
    float sy = 2.0f / static_cast<float>(height > 0 ? height : 1);
    for (const UIQuad& quad : ui.quads()) {
        for (const UIVertex& corner : quad.corners) {
            Vector3 clip{corner.position.x * sx - 1.0f, corner.position.y * sy - 1.0f, 0};
            _vertices.push_back(MakeVertex(clip, corner.uv, corner.color));
        }
        AddToBatch(quad.texture, quad.clip, true);
    }
}

void RenderFrame::AddToBatch(const Texture* texture, const UIClip& clip, bool screenSpace) {
    auto quadIndex = static_cast<std::uint32_t>(_vertices.size() / 4 - 1);
    if (batchMode == BatchMode::SharedPage && !_batches.empty()) {
        DrawBatch& open = _batches.back();
        if (open.texture == texture && open.screenSpace == screenSpace && open.clip == clip) {
            ++open.quadCount;
            return;
        }
    }
    _batches.push_back({texture, quadIndex, 1, clip, screenSpace});
}

void RenderFrame::Count() {
    std::set<const Material*> materials;
    std::set<const Texture*> pages;
    for (const WorldQuad* quad : _drawn) {
        materials.insert(quad->material);
        pages.insert(quad->texture);
    }
    materials.erase(nullptr);
    _stats.worldQuads = static_cast<int>(_drawn.size());
    _stats.uiQuads = static_cast<int>(_vertices.size() / 4) - _stats.worldQuads;
    _stats.quads = _stats.worldQuads + _stats.uiQuads;
    for (const DrawBatch& batch : _batches) ++(batch.screenSpace ? _stats.uiDrawCalls : _stats.worldDrawCalls);
    _stats.drawCalls = _stats.worldDrawCalls + _stats.uiDrawCalls;
    _stats.materials = static_cast<int>(materials.size());
    _stats.texturePages = static_cast<int>(pages.size());
}

}  // namespace engine
