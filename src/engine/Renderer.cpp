#include "engine/Renderer.h"

#include <algorithm>
#include <set>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/World.h"

namespace engine {
namespace {
std::vector<Renderer*>& Enabled() {
    static std::vector<Renderer*> renderers;
    return renderers;
}
std::uint64_t g_nextCreationOrder = 0;

std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

RenderVertex MakeVertex(Vector3 clip, Vector2 uv, const Texture* texture, const Color& c) {
    float layer = texture ? static_cast<float>(texture->arrayLayer) : 0.0f;
    float share = texture ? texture->arrayHeightShare : 1.0f;
    // The blend function expects premultiplied colours.
    return {clip.x, clip.y, clip.z, uv.x, uv.y, layer, share,
            ToByte(c.r * c.a), ToByte(c.g * c.a), ToByte(c.b * c.a), ToByte(c.a)};
}

bool OutsideView(const std::array<Vector3, 4>& clip) {
    auto allBeyond = [&clip](auto test) { return std::all_of(clip.begin(), clip.end(), test); };
    return allBeyond([](Vector3 p) { return p.x < -1; }) || allBeyond([](Vector3 p) { return p.x > 1; }) ||
           allBeyond([](Vector3 p) { return p.y < -1; }) || allBeyond([](Vector3 p) { return p.y > 1; });
}
}  // namespace

bool SameBatchTexture(const Texture* a, const Texture* b) {
    if (a == b) return true;
    return a && b && a->arrayGroup != 0 && a->arrayGroup == b->arrayGroup;
}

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
    _visible.clear();
    _visible.reserve(_entries.size());
    const Texture* previousPage = nullptr;
    for (const Entry& entry : _entries) {
        const WorldQuad& quad = _quads[entry.quad];
        VisibleQuad visible{&quad, {}, {}};
        for (int i = 0; i < 4; ++i) visible.clip[i] = viewProjection.MultiplyPoint(quad.corners[i]);
        if (OutsideView(visible.clip)) continue;
        visible.box = {visible.clip[0].x, visible.clip[0].y, visible.clip[0].x, visible.clip[0].y};
        for (const Vector3& p : visible.clip) visible.box.Grow({p.x, p.y, p.x, p.y});
        if (_visible.empty() || quad.texture != previousPage) ++_stats.pageRuns;
        previousPage = quad.texture;
        _visible.push_back(visible);
    }
    BatchWorld();
    _vertices.reserve(_visible.size() * 4);
    for (const WorldBatch& batch : _worldBatches) {
        _batches.push_back({batch.texture, static_cast<std::uint32_t>(_vertices.size() / 4),
                            static_cast<std::uint32_t>(batch.quads.size()), UIClip{}, false});
        for (std::uint32_t index : batch.quads) {
            const VisibleQuad& v = _visible[index];
            for (int i = 0; i < 4; ++i)
                _vertices.push_back(MakeVertex(v.clip[i], v.quad->uv[i], v.quad->texture, v.quad->color));
            _drawn.push_back(v.quad);
        }
    }
}

void RenderFrame::ScreenBox::Grow(const ScreenBox& o) {
    x0 = std::min(x0, o.x0);
    y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1);
    y1 = std::max(y1, o.y1);
}

void RenderFrame::BatchWorld() {
    // How many batches back a quad may look for one of its page; bounds the cost per quad.
    constexpr std::size_t kLookBack = 32;
    _worldBatches.clear();
    for (std::uint32_t index = 0; index < _visible.size(); ++index) {
        const VisibleQuad& v = _visible[index];
        WorldBatch* target = nullptr;
        if (batchMode == BatchMode::SharedPage) {
            std::size_t stop = _worldBatches.size() > kLookBack ? _worldBatches.size() - kLookBack : 0;
            for (std::size_t i = _worldBatches.size(); i-- > stop;) {
                if (SameBatchTexture(_worldBatches[i].texture, v.quad->texture)) {
                    target = &_worldBatches[i];
                    break;
                }
                // This quad may not move below anything it overlaps.
                if (_worldBatches[i].box.Overlaps(v.box)) break;
            }
        }
        if (!target) target = &_worldBatches.emplace_back(WorldBatch{v.quad->texture, {}, v.box});
        target->quads.push_back(index);
        target->box.Grow(v.box);
    }
}

void RenderFrame::AppendInterface(const UIDrawList& ui, int width, int height) {
    float sx = 2.0f / static_cast<float>(width > 0 ? width : 1);
    float sy = 2.0f / static_cast<float>(height > 0 ? height : 1);
    for (const UIQuad& quad : ui.quads()) {
        auto first = static_cast<std::uint32_t>(_vertices.size() / 4);
        for (const UIVertex& corner : quad.corners) {
            Vector3 clip{corner.position.x * sx - 1.0f, corner.position.y * sy - 1.0f, 0};
            _vertices.push_back(MakeVertex(clip, corner.uv, quad.texture, corner.color));
        }
        // The interface is drawn in list order: only neighbours on one texture and clip share a call.
        DrawBatch* open = _batches.empty() ? nullptr : &_batches.back();
        if (batchMode == BatchMode::SharedPage && open && open->screenSpace &&
            SameBatchTexture(open->texture, quad.texture) && open->clip == quad.clip)
            ++open->quadCount;
        else
            _batches.push_back({quad.texture, first, 1, quad.clip, true});
    }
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
