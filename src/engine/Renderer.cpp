#include "engine/Renderer.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/QuadStore.h"
#include "engine/Screen.h"
#include "engine/Texture.h"
#include "engine/World.h"

namespace engine {
namespace {
std::uint64_t g_nextCreationOrder = 0;

std::uint8_t ToByte(float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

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

void DistinctAddresses::Reserve(std::size_t most) {
    while (2 * most > _slots.size()) Grow();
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
    _world->quadStore().Enable(*this);
}
void Renderer::OnDisable() {
    if (_world) _world->quadStore().Disable(*this);
}
void Renderer::OnDrawingChanged() {
    if (_world) _world->quadStore().ReportChange(*this);
}

std::array<RenderVertex, 4> WorldVertices(const WorldQuad& quad) {
    const QuadLook look = LookOf(quad.texture, quad.color);
    std::array<RenderVertex, 4> vertices;
    for (int c = 0; c < 4; ++c) vertices[c] = MakeVertex(quad.corners[c], quad.uv[c], look);
    return vertices;
}

void RenderFrame::Build(const World& world, const Camera* camera, const UIDrawList& ui, int width, int height) {
    _entries.clear();
    _drawn.clear();
    _vertices.clear();
    _batches.clear();
    _pieces.clear();
    _seenMaterials.Clear();
    _seenPages.Clear();
    _anyPage = false;
    _stats = {};
    _store = nullptr;
    if (camera && &camera->gameObject().world() == &world) {
        SeeFrom(*camera);
        QuadStore& store = world.quadStore();
        store.Update(_forward, _right, _up);
        _store = &store;
        CollectMoving(store, *camera);
        // Room for every material and page the frame can show (the settled quads' and one for each
        // moving quad): the tables grow with the frame's own lists, never in a frame that only
        // happens to show more kinds of quad than any before.
        _seenMaterials.Reserve(store.settledMaterials().size() + _entries.size());
        _seenPages.Reserve(store.settledPages().size() + _entries.size());
        PlaceMoving(store);
        AppendWorld(store);
    }
    AppendInterface(ui, width, height);
    Count(_store);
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
    _viewProjection = camera.ViewProjection();
    const Transform& view = camera.transform();
    _forward = view.forward();
    _right = view.right();
    _up = view.up();
}

void RenderFrame::AddMoving(const WorldQuad& quad, std::uint64_t order) {
    std::array<Vector3, 4> clip;
    for (int c = 0; c < 4; ++c) clip[c] = _viewProjection.MultiplyPoint(quad.corners[c]);
    if (OutsideView(clip)) return;
    _entries.push_back({quad.renderQueue, _store->DepthOf(quad), order, static_cast<std::uint32_t>(_quads.size()),
                        _store->PlaneBoxOf(quad)});
    _quads.push_back(quad);
}

void RenderFrame::CollectMoving(const QuadStore& store, const Camera& camera) {
    _quads.clear();
    for (const Renderer* renderer : store.moving())
        if (const KeptQuad* kept = renderer->KeepQuad(); kept->drawn) AddMoving(kept->quad, renderer->creationOrder());
    for (const Renderer* renderer : store.loose()) {
        _collected.clear();
        renderer->CollectQuads(camera, _collected);
        for (const WorldQuad& quad : _collected) AddMoving(quad, renderer->creationOrder());
    }
}

void RenderFrame::PlaceMoving(const QuadStore& store) {
    std::sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
        if (DrawsBefore({a.queue, a.depth, a.order}, {b.queue, b.depth, b.order})) return true;
        if (DrawsBefore({b.queue, b.depth, b.order}, {a.queue, a.depth, a.order})) return false;
        return a.index < b.index;
    });
    for (Entry& entry : _entries) {
        entry.place = store.CountDrawingBefore({entry.queue, entry.depth, entry.order});
        const bool regroup = batchMode == BatchMode::SharedPage;
        entry.earliest = regroup ? store.LastOverlapBefore(entry.place, entry.box) : entry.place;
        entry.latest = regroup ? store.FirstOverlap(entry.place, entry.box) : entry.place;
    }
}

void RenderFrame::GroupMoving() {
    // Each group takes the points its quads share, from the first point the group before it may
    // be drawn at on: moving quads keep their order among themselves.
    _movingGroups.clear();
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        const Entry& entry = _entries[i];
        if (!_movingGroups.empty()) {
            MovingGroup& open = _movingGroups.back();
            const std::uint32_t first = std::max(open.first, entry.earliest), last = std::min(open.last, entry.latest);
            if (first <= last) {
                open = {open.from, i + 1, first, last};
                continue;
            }
        }
        const std::uint32_t after = _movingGroups.empty() ? 0 : _movingGroups.back().first;
        _movingGroups.push_back({i, i + 1, std::max(after, entry.earliest), entry.latest});
    }
    // No group may be drawn after a point at which a later one must already be drawn.
    for (std::size_t g = _movingGroups.size(); g-- > 1;)
        _movingGroups[g - 1].last = std::min(_movingGroups[g - 1].last, _movingGroups[g].last);
}

namespace {
// Of the points from..to among the settled quads, one at which drawing other quads cuts no run of
// settled quads on one texture group in two: from itself if it is the end of a run or the point
// at which the quads before were drawn, else the end of the run holding from if that is not
// beyond to, else from.
std::uint32_t PointBetweenRuns(const QuadStore& store, std::uint32_t from, std::uint32_t to, std::uint32_t drawn) {
    if (from == 0 || from == drawn || from == store.settledCount() || store.RunEnd(from - 1) == from) return from;
    const std::uint32_t runEnd = store.RunEnd(from);
    return runEnd <= to ? runEnd : from;
}
}  // namespace

void RenderFrame::AppendWorld(const QuadStore& store) {
    // Moving quads go in groups drawn between two settled quads (see GroupMoving), each where it
    // splits no run of settled quads if it can.
    GroupMoving();
    std::uint32_t drawnSettled = 0;
    for (const MovingGroup& group : _movingGroups) {
        const std::uint32_t from = std::max(group.first, drawnSettled);
        const std::uint32_t point = batchMode == BatchMode::SharedPage
                                        ? PointBetweenRuns(store, from, group.last, drawnSettled)
                                        : from;
        AppendSettled(store, drawnSettled, point);
        drawnSettled = point;
        AppendGroup(group.from, group.to);
    }
    AppendSettled(store, drawnSettled, store.settledCount());
}

void RenderFrame::AppendSettled(const QuadStore& store, std::uint32_t from, std::uint32_t to) {
    if (from >= to) return;
    const std::vector<const WorldQuad*>& quads = store.settledQuads();
    _stats.pageRuns += store.PageChanges(from, to);
    CountPage(quads[from]->texture);
    _lastPage = quads[to - 1]->texture;
    for (std::uint32_t first = from; first < to;) {
        const std::uint32_t end = batchMode == BatchMode::PerQuad ? first + 1 : std::min(store.RunEnd(first), to);
        AppendPiece(quads[first]->texture, {first, end - first, true});
        first = end;
    }
}

void RenderFrame::AppendGroup(std::size_t from, std::size_t to) {
    // How many batches back a quad may look for one of its page; bounds the cost per quad.
    constexpr std::size_t kLookBack = 32;
    _groupBatches.clear();
    _batchOfEntry.clear();
    for (std::size_t e = from; e < to; ++e) {
        const Entry& entry = _entries[e];
        const Texture* page = _quads[entry.index].texture;
        CountPage(page);  // in strict drawing order, before regrouping
        _lastPage = page;
        const int arrayGroup = page ? page->arrayGroup : 0;
        std::size_t target = _groupBatches.size();
        if (batchMode == BatchMode::SharedPage) {
            const std::size_t stop = _groupBatches.size() > kLookBack ? _groupBatches.size() - kLookBack : 0;
            for (std::size_t i = _groupBatches.size(); i-- > stop;) {
                const GroupBatch& batch = _groupBatches[i];
                if (batch.texture == page || (arrayGroup != 0 && batch.arrayGroup == arrayGroup)) {
                    target = i;
                    break;
                }
                // This quad may not move below anything it overlaps.
                if (batch.box.Overlaps(entry.box)) break;
            }
        }
        if (target == _groupBatches.size()) _groupBatches.push_back({page, arrayGroup, entry.box});
        _groupBatches[target].box.Grow(entry.box);
        _batchOfEntry.push_back(static_cast<std::uint32_t>(target));
    }
    // Each batch's quads in drawing order, batch after batch (a counting sort by batch).
    _batchStarts.assign(_groupBatches.size() + 1, 0);
    for (std::uint32_t batch : _batchOfEntry) ++_batchStarts[batch + 1];
    for (std::size_t b = 1; b < _batchStarts.size(); ++b) _batchStarts[b] += _batchStarts[b - 1];
    _batchOrder.resize(_batchOfEntry.size());
    for (std::size_t i = 0; i < _batchOfEntry.size(); ++i)
        _batchOrder[_batchStarts[_batchOfEntry[i]]++] = static_cast<std::uint32_t>(from + i);
    std::size_t next = 0;
    for (std::size_t b = 0; b < _groupBatches.size(); ++b) {
        const auto first = static_cast<std::uint32_t>(_vertices.size() / 4);
        AppendPiece(_groupBatches[b].texture, {first, static_cast<std::uint32_t>(_batchStarts[b] - next), false});
        for (; next < _batchStarts[b]; ++next) AppendMoving(_entries[_batchOrder[next]]);
    }
}

void RenderFrame::AppendMoving(const Entry& entry) {
    const WorldQuad& quad = _quads[entry.index];
    const std::array<RenderVertex, 4> vertices = WorldVertices(quad);
    _vertices.insert(_vertices.end(), vertices.begin(), vertices.end());
    _drawn.push_back(&quad);
    if (quad.material) _seenMaterials.Add(quad.material);
    _seenPages.Add(quad.texture);  // colour-only quads count as one page
}

void RenderFrame::AppendPiece(const Texture* texture, DrawPiece piece) {
    DrawBatch* open = _batches.empty() ? nullptr : &_batches.back();
    if (batchMode == BatchMode::PerQuad || !open || !SameBatchTexture(open->texture, texture)) {
        _batches.push_back({texture, static_cast<std::uint32_t>(_pieces.size()), 0, 0, UIClip{}, false});
        open = &_batches.back();
    }
    open->quadCount += piece.quadCount;
    DrawPiece* last = open->pieceCount > 0 ? &_pieces.back() : nullptr;
    if (last && last->settled == piece.settled && last->firstQuad + last->quadCount == piece.firstQuad) {
        last->quadCount += piece.quadCount;
        return;
    }
    _pieces.push_back(piece);
    ++open->pieceCount;
}

void RenderFrame::CountPage(const Texture* page) {
    if (!_anyPage || page != _lastPage) ++_stats.pageRuns;
    _anyPage = true;
}

std::vector<const WorldQuad*> RenderFrame::DrawnQuads() const {
    std::vector<const WorldQuad*> quads;
    for (const DrawBatch& batch : _batches) {
        if (batch.screenSpace) continue;
        for (std::uint32_t p = batch.firstPiece; p < batch.firstPiece + batch.pieceCount; ++p) {
            const DrawPiece& piece = _pieces[p];
            for (std::uint32_t q = piece.firstQuad; q < piece.firstQuad + piece.quadCount; ++q)
                quads.push_back(piece.settled ? _store->settledQuads()[q] : _drawn[q]);
        }
    }
    return quads;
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
            SameBatchTexture(open->texture, quad.texture) && open->clip == quad.clip) {
            ++open->quadCount;
            ++_pieces.back().quadCount;
        } else {
            _batches.push_back({quad.texture, static_cast<std::uint32_t>(_pieces.size()), 1, 1, quad.clip, true});
            _pieces.push_back({first, 1, false});
        }
    }
}

void RenderFrame::Count(const QuadStore* store) {
    int settled = 0;
    if (store) {
        settled = static_cast<int>(store->settledCount());
        for (const void* material : store->settledMaterials())
            if (material) _seenMaterials.Add(material);
        for (const void* page : store->settledPages()) _seenPages.Add(page);
    }
    _stats.materials = _seenMaterials.count();
    _stats.texturePages = _seenPages.count();
    _stats.worldQuads = static_cast<int>(_drawn.size()) + settled;
    _stats.uiQuads = static_cast<int>(_vertices.size() / 4 - _drawn.size());
    _stats.quads = _stats.worldQuads + _stats.uiQuads;
    for (const DrawBatch& batch : _batches) ++(batch.screenSpace ? _stats.uiDrawCalls : _stats.worldDrawCalls);
    _stats.drawCalls = _stats.worldDrawCalls + _stats.uiDrawCalls;
}

}  // namespace engine
