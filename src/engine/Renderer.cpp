#include "engine/Renderer.h"

#include <algorithm>
#include <cstring>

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

std::uint64_t g_nextViewStamp = 0;

// What the vertices of one quad share: its page's layer and height share in its texture array,
// and its colour as premultiplied bytes.
struct QuadLook {
    float layer, share;
    std::uint8_t r, g, b, a;
};

QuadLook LookOf(const Texture* texture, const Color& c) {
    // The blend function expects premultiplied colours.
    return {texture ? static_cast<float>(texture->arrayLayer) : 0.0f, texture ? texture->arrayHeightShare : 1.0f,
            ToByte(c.r * c.a), ToByte(c.g * c.a), ToByte(c.b * c.a), ToByte(c.a)};
}
RenderVertex MakeVertex(Vector3 clip, Vector2 uv, const QuadLook& look) {
    return {clip.x, clip.y, clip.z, uv.x, uv.y, look.layer, look.share, look.r, look.g, look.b, look.a};
}
void SetLook(std::array<RenderVertex, 4>& vertices, const QuadLook& look) {
    for (RenderVertex& v : vertices) {
        v.layer = look.layer;
        v.heightShare = look.share;
        v.r = look.r;
        v.g = look.g;
        v.b = look.b;
        v.a = look.a;
    }
}

// Sorts a nearly sorted list in place by insertion, giving up (false, the list still a permutation)
// once more than budget places have been shifted: then a full sort is cheaper.
template <class T, class Less>
bool InsertionSorted(std::vector<T>& list, Less less, std::size_t budget) {
    std::size_t shifted = 0;
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (!less(list[i], list[i - 1])) continue;
        T moving = list[i];
        std::size_t j = i;
        for (; j > 0 && less(moving, list[j - 1]); --j) list[j] = list[j - 1];
        list[j] = moving;
        shifted += i - j;
        if (shifted > budget) return false;
    }
    return true;
}

// A kept look still holds while its page keeps its place in its array (its colour is the quad's own).
bool LookHolds(const RenderVertex& vertex, const Texture* texture) {
    return !texture ||
           (vertex.layer == static_cast<float>(texture->arrayLayer) && vertex.heightShare == texture->arrayHeightShare);
}

bool SameBits(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof(a.m)) == 0; }

bool OutsideView(const std::array<Vector3, 4>& clip) {
    auto allBeyond = [&clip](auto test) { return std::all_of(clip.begin(), clip.end(), test); };
    return allBeyond([](Vector3 p) { return p.x < -1; }) || allBeyond([](Vector3 p) { return p.x > 1; }) ||
           allBeyond([](Vector3 p) { return p.y < -1; }) || allBeyond([](Vector3 p) { return p.y > 1; });
}
}  // namespace

void DistinctAddresses::Clear() {
    _count = 0;
    _hasLast = false;
    if (++_stamp != 0) return;
    // The stamp went round: forget every slot once.
    for (Slot& slot : _slots) slot.stamp = 0;
    _stamp = 1;
}

void DistinctAddresses::Add(const void* address) {
    if (_hasLast && address == _last) return;
    _hasLast = true;
    _last = address;
    Insert(address);
}

void DistinctAddresses::Insert(const void* address) {
    if (2 * (static_cast<std::size_t>(_count) + 1) > _slots.size()) Grow();
    const std::size_t mask = _slots.size() - 1;
    const auto bits = reinterpret_cast<std::uintptr_t>(address);
    for (std::size_t i = static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 32) & mask;; i = (i + 1) & mask) {
        Slot& slot = _slots[i];
        if (slot.stamp != _stamp) {
            slot = {address, _stamp};
            ++_count;
            return;
        }
        if (slot.address == address) return;
    }
}

void DistinctAddresses::Grow() {
    std::vector<Slot> old(_slots.empty() ? 64 : _slots.size() * 2);
    old.swap(_slots);
    _count = 0;
    for (const Slot& slot : old)
        if (slot.stamp == _stamp) Insert(slot.address);
}

bool SameBatchTexture(const Texture* a, const Texture* b) {
    if (a == b) return true;
    return a && b && a->arrayGroup != 0 && a->arrayGroup == b->arrayGroup;
}

Renderer::Renderer() : _creationOrder(g_nextCreationOrder++) {}

void Renderer::OnEnable() {
    _world = &gameObject().world();
    Enabled().push_back(this);
}
void Renderer::OnDisable() { std::erase(Enabled(), this); }
const std::vector<Renderer*>& Renderer::enabledRenderers() { return Enabled(); }

void RenderFrame::Build(const World& world, const Camera* camera, const UIDrawList& ui, int width, int height) {
    _entries.clear();
    _drawn.clear();
    _vertices.clear();
    _batches.clear();
    _seenMaterials.Clear();
    _seenPages.Clear();
    _stats = {};
    if (camera && &camera->gameObject().world() == &world) {
        CollectWorld(world, *camera);
        AppendWorld();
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

void RenderFrame::SeeFrom(const Camera& camera) {
    const Matrix4x4 viewProjection = camera.ViewProjection();
    const Vector3 eye = camera.transform().position();
    const Vector3 forward = camera.transform().forward();
    if (_viewStamp != 0 && SameBits(viewProjection, _viewProjection) && eye == _eye && forward == _forward) return;
    _viewProjection = viewProjection;
    _eye = eye;
    _forward = forward;
    _viewStamp = ++g_nextViewStamp;
}

QuadProjection RenderFrame::Project(const WorldQuad& quad) const {
    QuadProjection p;
    std::array<Vector3, 4> clip;
    for (int c = 0; c < 4; ++c) clip[c] = _viewProjection.MultiplyPoint(quad.corners[c]);
    p.outside = OutsideView(clip);
    p.box = {clip[0].x, clip[0].y, clip[0].x, clip[0].y};
    for (const Vector3& c : clip) p.box.Grow({c.x, c.y, c.x, c.y});
    p.depth = Vector3::Dot(quad.pivot - _eye, _forward);
    const QuadLook look = LookOf(quad.texture, quad.color);
    for (int c = 0; c < 4; ++c) p.vertices[c] = MakeVertex(clip[c], quad.uv[c], look);
    return p;
}

void RenderFrame::AddVisible(const WorldQuad* quad, const QuadProjection& projection, std::uint64_t order) {
    if (projection.outside) return;
    _entries.push_back({order, quad->renderQueue, projection.depth, static_cast<std::uint32_t>(_visible.size())});
    _visible.push_back({quad, &projection, quad->texture, quad->material, quad->texture ? quad->texture->arrayGroup : 0,
                        projection.box});
}

void RenderFrame::CollectWorld(const World& world, const Camera& camera) {
    SeeFrom(camera);
    _quads.clear();
    _projections.clear();
    _fresh.clear();
    _visible.clear();
    // A kept quad is projected again only when it or the view changed. Quads outside the view are
    // dropped before ordering, so only what is seen is sorted.
    for (const Renderer* renderer : Enabled()) {
        if (renderer->_world != &world) continue;
        if (KeptQuad* kept = renderer->KeepQuad()) {
            if (!kept->drawn) continue;
            if (kept->projectedView != _viewStamp || kept->projectedVersion != kept->version) {
                kept->projection = Project(kept->quad);
                kept->projectedView = _viewStamp;
                kept->projectedVersion = kept->version;
            } else if (!LookHolds(kept->projection.vertices[0], kept->quad.texture)) {
                SetLook(kept->projection.vertices, LookOf(kept->quad.texture, kept->quad.color));
            }
            AddVisible(&kept->quad, kept->projection, renderer->creationOrder());
            continue;
        }
        // These quads and projections are looked up by index below: their lists may still move.
        const std::size_t first = _quads.size();
        renderer->CollectQuads(camera, _quads);
        for (std::size_t i = first; i < _quads.size(); ++i) {
            _projections.push_back(Project(_quads[i]));
            if (_projections.back().outside) continue;
            _fresh.push_back({static_cast<std::uint32_t>(_visible.size()), static_cast<std::uint32_t>(i)});
            AddVisible(&_quads[i], _projections.back(), renderer->creationOrder());
        }
    }
    for (const FreshQuad& fresh : _fresh) {
        _visible[fresh.visible].quad = &_quads[fresh.quad];
        _visible[fresh.visible].projection = &_projections[fresh.quad];
    }
    OrderVisible();
}

void RenderFrame::OrderVisible() {
    // Lower queues first; within a queue the farthest first, so nearer quads cover it.
    auto drawsFirst = [](const Entry& a, const Entry& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.order != b.order) return a.order < b.order;
        return a.visible < b.visible;
    };
    // Last frame's order mostly still holds: when nothing moved, checking it costs one pass; when a
    // few walkers moved, an insertion pass puts them back in place. Ties are broken by the entry's
    // index, so the order is the same as a full sort's.
    if (_previousOrder.size() == _entries.size()) {
        _reordered.clear();
        for (std::uint32_t index : _previousOrder) _reordered.push_back(_entries[index]);
        if (InsertionSorted(_reordered, drawsFirst, _reordered.size())) {
            _entries.swap(_reordered);
            RememberOrder();
            return;
        }
    }
    std::sort(_entries.begin(), _entries.end(), drawsFirst);
    RememberOrder();
}

void RenderFrame::RememberOrder() {
    _previousOrder.clear();
    for (const Entry& entry : _entries) _previousOrder.push_back(entry.visible);
}

void RenderFrame::AppendWorld() {
    BatchWorld();
    // Each batch's quads in drawing order, laid out batch after batch (a counting sort by batch).
    _batchStarts.assign(_worldBatches.size() + 1, 0);
    for (std::uint32_t batch : _batchOfEntry) ++_batchStarts[batch + 1];
    for (std::size_t b = 1; b < _batchStarts.size(); ++b) _batchStarts[b] += _batchStarts[b - 1];
    _batchOrder.resize(_entries.size());
    _vertices.reserve(_entries.size() * 4);
    _batchFill.assign(_batchStarts.begin(), _batchStarts.end() - 1);
    for (std::size_t i = 0; i < _entries.size(); ++i) _batchOrder[_batchFill[_batchOfEntry[i]]++] = _entries[i].visible;
    for (std::size_t b = 0; b < _worldBatches.size(); ++b) {
        _batches.push_back({_worldBatches[b].texture, static_cast<std::uint32_t>(_vertices.size() / 4),
                            _batchStarts[b + 1] - _batchStarts[b], UIClip{}, false});
        for (std::uint32_t k = _batchStarts[b]; k < _batchStarts[b + 1]; ++k) {
            const VisibleQuad& v = _visible[_batchOrder[k]];
            _vertices.insert(_vertices.end(), v.projection->vertices.begin(), v.projection->vertices.end());
            _drawn.push_back(v.quad);
            // Counted in batch order, where neighbours mostly share them.
            if (v.material) _seenMaterials.Add(v.material);
            _seenPages.Add(v.texture);  // colour-only quads count as one page
        }
    }
}

void RenderFrame::BatchWorld() {
    // How many batches back a quad may look for one of its page; bounds the cost per quad.
    constexpr std::size_t kLookBack = 32;
    _worldBatches.clear();
    _batchOfEntry.clear();
    const Texture* previousPage = nullptr;
    for (std::size_t e = 0; e < _entries.size(); ++e) {
        const VisibleQuad& v = _visible[_entries[e].visible];
        if (e == 0 || v.texture != previousPage) ++_stats.pageRuns;
        previousPage = v.texture;
        std::size_t target = _worldBatches.size();
        if (batchMode == BatchMode::SharedPage) {
            std::size_t stop = _worldBatches.size() > kLookBack ? _worldBatches.size() - kLookBack : 0;
            for (std::size_t i = _worldBatches.size(); i-- > stop;) {
                const WorldBatch& batch = _worldBatches[i];
                // As SameBatchTexture, from the groups read once per quad.
                if (batch.texture == v.texture || (v.arrayGroup != 0 && batch.arrayGroup == v.arrayGroup)) {
                    target = i;
                    break;
                }
                // This quad may not move below anything it overlaps.
                if (batch.box.Overlaps(v.box)) break;
            }
        }
        if (target == _worldBatches.size()) _worldBatches.push_back({v.texture, v.arrayGroup, v.box});
        _worldBatches[target].box.Grow(v.box);
        _batchOfEntry.push_back(static_cast<std::uint32_t>(target));
    }
}

void RenderFrame::AppendInterface(const UIDrawList& ui, int width, int height) {
    float sx = 2.0f / static_cast<float>(width > 0 ? width : 1);
    float sy = 2.0f / static_cast<float>(height > 0 ? height : 1);
    for (const UIQuad& quad : ui.quads()) {
        auto first = static_cast<std::uint32_t>(_vertices.size() / 4);
        // Corners mostly share one colour: its bytes are worked out once.
        const Color* lookColor = nullptr;
        QuadLook look{};
        for (const UIVertex& corner : quad.corners) {
            if (!lookColor || !(corner.color == *lookColor)) {
                look = LookOf(quad.texture, corner.color);
                lookColor = &corner.color;
            }
            Vector3 clip{corner.position.x * sx - 1.0f, corner.position.y * sy - 1.0f, 0};
            _vertices.push_back(MakeVertex(clip, corner.uv, look));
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
    _stats.materials = _seenMaterials.count();
    _stats.texturePages = _seenPages.count();
    _stats.worldQuads = static_cast<int>(_drawn.size());
    _stats.uiQuads = static_cast<int>(_vertices.size() / 4) - _stats.worldQuads;
    _stats.quads = _stats.worldQuads + _stats.uiQuads;
    for (const DrawBatch& batch : _batches) ++(batch.screenSpace ? _stats.uiDrawCalls : _stats.worldDrawCalls);
    _stats.drawCalls = _stats.worldDrawCalls + _stats.uiDrawCalls;
}

}  // namespace engine
