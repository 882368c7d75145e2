/*
 * Keeps quads that have stopped moving in flat arrays in draw order, so that an update redoes
 * little for a still scene. A renderer that keeps its quad starts as Moving, settles into a chunk
 * once its placement has held for kSettleUpdates updates, and returns to Moving when a reported
 * change cannot be written in place. One with nothing to draw waits as Idle; the others stay
 * Loose. Update drives these steps in a fixed order and ends with Rebuild, which joins the chunks
 * into the arrays that the overlap and order queries search.
 */
#include "engine/QuadStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Material.h"
#include "engine/Texture.h"

namespace engine {
namespace {
// Depth of a chunk's band along the view, in world units: a few rows of the ground.
constexpr float kBandDepth = 4.0f;
// The overlap grid's cell on the view's plane, in world units, and its most cells a side.
constexpr float kCellSize = 2.0f;
// Caps the grid at 128 × 128 cells however far the quads spread; beyond that the cells grow
// instead.
constexpr int kMostCells = 128;

template <class T>
bool SameBits(const T& a, const T& b) {
    // Compares raw bytes, so T must have no padding, whose bytes would be compared too.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Holds what decides a quad's position in the order, its overlaps and its batch. Colour and
// texture coordinates are left out on purpose: a change in those alone can be rewritten in place.
bool SamePlacement(const QuadPlacement& a, const QuadPlacement& b) {
    return a.queue == b.queue && SameBits(a.depth, b.depth) && SameBits(a.box, b.box) && a.material == b.material &&
           a.page == b.page;
}

// The result is only a key to compare, never a pointer to follow: group 3 becomes the address 3, a
// page outside any group stands for itself, and no page gives null.
const void* GroupOf(const Texture* page) {
    // Pages of one array group draw in one call: the group stands for all of them.
    return page && page->arrayGroup != 0 ? reinterpret_cast<const void*>(static_cast<std::uintptr_t>(page->arrayGroup))
                                         : page;
}
}  // namespace

// The stored index lets RemoveFrom work without a search. There is one index per renderer, so a
// renderer may be in only one of these lists at a time.
void QuadStore::AddTo(std::vector<Renderer*>& list, Renderer& renderer) {
    renderer._listIndex = static_cast<std::uint32_t>(list.size());
    list.push_back(&renderer);
}

void QuadStore::RemoveFrom(std::vector<Renderer*>& list, Renderer& renderer) {
    // The lists' order means nothing (quads are ordered by their keys), so the last fills the hole.
    Renderer* last = list.back();
    // Also right when the renderer is itself the last: it is written over itself and then popped.
    list[renderer._listIndex] = last;
    last->_listIndex = renderer._listIndex;
    list.pop_back();
}

void QuadStore::Enable(Renderer& renderer) {
    if (!renderer.KeepsItsQuad()) {
        renderer._standing = Renderer::Standing::Loose;
        AddTo(_loose, renderer);
        return;
    }
    renderer._standing = Renderer::Standing::Moving;
    renderer._lastChange = _updates;
    // Makes SettleStill take the first quad it sees as new and record its placement, whatever was
    // left from an earlier time in the store.
    renderer._seenVersion = 0;
    AddTo(_moving, renderer);
}

// Takes the renderer out of whatever holds it, according to its standing. An Idle one is in no
// list, but may still have a pending report, which must go too or TakeChanges would bring the
// renderer back.
void QuadStore::Disable(Renderer& renderer) {
    switch (renderer._standing) {
        case Renderer::Standing::Loose: RemoveFrom(_loose, renderer); break;
        case Renderer::Standing::Moving: RemoveFrom(_moving, renderer); break;
        case Renderer::Standing::Settled: Unsettle(renderer); break;
        case Renderer::Standing::Idle:
        case Renderer::Standing::Out: break;
    }
    if (renderer._changeReported) std::erase(_changes, &renderer);
    renderer._changeReported = false;
    renderer._standing = Renderer::Standing::Out;
}

// The flag keeps a renderer from being queued twice, which would add it to the moving list twice.
// Idle renderers are accepted because a report is what wakes them.
void QuadStore::ReportChange(Renderer& renderer) {
    const auto standing = renderer._standing;
    if (renderer._changeReported || (standing != Renderer::Standing::Settled && standing != Renderer::Standing::Idle))
        return;  // a moving quad is looked at in every frame anyway
    renderer._changeReported = true;
    _changes.push_back(&renderer);
}

// Leaves the standing to the caller and needs a settled renderer, whose chunk is sure to be in the
// map. The flat arrays keep the old entry until the next Rebuild.
void QuadStore::Unsettle(Renderer& renderer) {
    auto chunk = _chunks.find(renderer._chunk);
    // An emptied chunk stays, so that a quad coming back to it allocates nothing.
    std::erase(chunk->second.members, &renderer);
    chunk->second.changed = true;
    _rebuild = true;
}

std::int64_t QuadStore::ChunkOf(const WorldQuad& quad) const {
    // Queues in ascending order, and within one the farthest band first.
    const float band = std::floor(DepthOf(quad) / kBandDepth);
    // The clamp keeps the band's part of the key between about 1.1e9 and 3.1e9, inside the 2^32
    // steps of one queue, so a far quad never spills into a neighbouring queue.
    const auto clamped = static_cast<std::int64_t>(std::clamp(band, -1e9f, 1e9f));
    // For example, depth 10 is band 2 and gives 2^31 - 2, while depth 3 is band 0 and gives 2^31:
    // the farther quad has the smaller key and comes first.
    return static_cast<std::int64_t>(quad.renderQueue) * (std::int64_t{1} << 32) + ((std::int64_t{1} << 31) - clamped);
}

// The renderer must already be out of the moving list. Its _settledIndex is not valid until
// Rebuild assigns it, which is why _rebuild is set here and RewriteInPlace refuses to run while it
// is.
void QuadStore::Settle(Renderer& renderer) {
    const KeptQuad* kept = renderer.KeepQuad();
    if (!kept->drawn) {
        renderer._standing = Renderer::Standing::Idle;
        return;
    }
    renderer._standing = Renderer::Standing::Settled;
    renderer._seenPlacement = PlacementOf(kept->quad);
    renderer._chunk = ChunkOf(kept->quad);
    Chunk& chunk = _chunks[renderer._chunk];
    chunk.members.push_back(&renderer);
    chunk.changed = true;
    _rebuild = true;
}

// The order matters: placements depend on the view's axes, so those come first; changes then move
// quads out of chunks before still ones move in, and a single Rebuild covers all of it. The
// rewritten range starts empty in every update.
void QuadStore::Update(Vector3 forward, Vector3 right, Vector3 up) {
    ++_updates;
    _rewrittenFrom = _rewrittenTo = 0;
    SeeAlong(forward, right, up);
    TakeChanges();
    WatchMaterials();
    SettleStill();
    if (_rebuild) Rebuild();
    if (_rewrittenTo > _rewrittenFrom) ++_rewrites;
}

void QuadStore::SeeAlong(Vector3 forward, Vector3 right, Vector3 up) {
    if (SameBits(forward, _forward) && SameBits(right, _right) && SameBits(up, _up)) return;
    _forward = forward;
    _right = right;
    _up = up;
    // Every depth and box changes: every settled quad finds its chunk again.
    std::vector<Renderer*> settled;
    // Gathered into a list of their own first, because Settle adds to _chunks and must not do so
    // while the map is being walked.
    for (auto& [key, chunk] : _chunks) settled.insert(settled.end(), chunk.members.begin(), chunk.members.end());
    _chunks.clear();
    for (Renderer* renderer : settled) Settle(*renderer);
    _rebuild = true;
}

QuadPlacement QuadStore::PlacementOf(const WorldQuad& quad) const {
    return {quad.renderQueue, DepthOf(quad), PlaneBoxOf(quad), quad.material, quad.texture};
}

// Writes a settled quad's new look over its old vertices, without a rebuild. It returns false when
// the quad is no longer drawn, its placement changed, or a rebuild is pending and the indices may
// be out of date.
bool QuadStore::RewriteInPlace(Renderer& renderer) {
    const KeptQuad* kept = renderer.KeepQuad();
    if (_rebuild || !kept->drawn || !SamePlacement(PlacementOf(kept->quad), renderer._seenPlacement)) return false;
    const std::uint32_t i = renderer._settledIndex;
    const std::array<RenderVertex, 4> vertices = WorldVertices(kept->quad);
    std::copy(vertices.begin(), vertices.end(), _vertices.begin() + std::ptrdiff_t{4} * i);
    Chunk& chunk = _chunks.find(renderer._chunk)->second;
    // The chunk's copy must follow, since Rebuild joins unchanged chunks from their own vertices
    // and would otherwise bring the old look back.
    std::copy(vertices.begin(), vertices.end(), chunk.vertices.begin() + std::ptrdiff_t{4} * (i - chunk.first));
    // An empty range has equal ends, so its start is set outright; taking the minimum with 0 would
    // always begin at the first vertex. Quad 5 gives 20 to 24, and quad 2 after it widens that to
    // 8 to 24, including the quads between.
    if (_rewrittenFrom == _rewrittenTo) _rewrittenFrom = 4 * i;
    _rewrittenFrom = std::min(_rewrittenFrom, 4 * i);
    _rewrittenTo = std::max(_rewrittenTo, 4 * i + 4);
    return true;
}

// Once one quad has been unsettled a rebuild is pending, so the settled ones after it in the list
// go to Moving as well, even if only their look changed.
void QuadStore::TakeChanges() {
    for (Renderer* renderer : _changes) {
        renderer->_changeReported = false;
        if (renderer->_standing == Renderer::Standing::Settled && RewriteInPlace(*renderer)) continue;
        if (renderer->_standing == Renderer::Standing::Settled) Unsettle(*renderer);
        renderer->_standing = Renderer::Standing::Moving;
        renderer->_lastChange = _updates;
        AddTo(_moving, *renderer);
    }
    _changes.clear();
}

// Records the material's state as it is now, with the layer and height share of the page the quad
// draws from, for Holds to compare later.
QuadStore::Watched QuadStore::WatchOf(const WorldQuad& quad) {
    const Material* m = quad.material;
    const Picture* picture = m ? m->mainTexture : nullptr;
    return {m,
            picture,
            picture ? picture->page : nullptr,
            picture ? picture->uvMin : Vector2{},
            picture ? picture->uvMax : Vector2{},
            m ? m->color : Color{},
            m ? m->renderQueue : 0,
            quad.texture ? quad.texture->arrayLayer : 0,
            quad.texture ? quad.texture->arrayHeightShare : 0.0f};
}

// The material's own page is compared before its layer and height share are read, so the recorded
// values are held against the page they belong to.
bool QuadStore::Holds(const Watched& w) {
    const Material* m = w.material;
    if (!m) return true;
    const Picture* picture = m->mainTexture;
    if (picture != w.picture || m->renderQueue != w.renderQueue || !SameBits(m->color, w.color)) return false;
    if (picture && (picture->page != w.page || !SameBits(picture->uvMin, w.uvMin) || !SameBits(picture->uvMax, w.uvMax)))
        return false;
    const Texture* page = w.page;
    return !page || (page->arrayLayer == w.pageLayer && page->arrayHeightShare == w.pageShare);
}

// Settled quads are not asked for their state in every update, so a material edited in place is
// found by comparing it with its recorded state.
void QuadStore::WatchMaterials() {
    for (const Watched& watched : _watched) {
        if (Holds(watched)) continue;
        // Rare (a material moved to another queue, a page to another layer): every settled quad
        // drawn with it is worked out again.
        for (auto& [key, chunk] : _chunks)
            for (Renderer* renderer : chunk.members)
                if (renderer->KeepQuad()->quad.material == watched.material) ReportChange(*renderer);
    }
    // Takes the reports just made in this same update, before settling and rebuilding.
    TakeChanges();
}

// The renderer that fills a hole comes from the end of the list and was already visited, so none
// is skipped or seen twice.
void QuadStore::SettleStill() {
    // Backwards: settling takes a renderer out of the list, and the last one fills its place.
    for (std::size_t i = _moving.size(); i-- > 0;) {
        Renderer& renderer = *_moving[i];
        const KeptQuad* kept = renderer.KeepQuad();
        if (kept->version != renderer._seenVersion) {
            renderer._seenVersion = kept->version;
            // A new look in the same place does not keep the quad from settling.
            const QuadPlacement placement = PlacementOf(kept->quad);
            // Restarts the wait. A quad that only changes colour raises its version but not
            // _lastChange, so it still settles and is then rewritten in place.
            if (!kept->drawn || !SamePlacement(placement, renderer._seenPlacement)) renderer._lastChange = _updates;
            renderer._seenPlacement = placement;
        }
        if (_updates - renderer._lastChange < kSettleUpdates) continue;
        RemoveFrom(_moving, renderer);
        Settle(renderer);
    }
}

ScreenBox QuadStore::PlaneBoxOf(const WorldQuad& quad) const {
    // Starts inside out, so the first corner sets all four sides. Corners at ±0.5 seen along plain
    // x and y axes give -0.5, -0.5, 0.5, 0.5.
    ScreenBox box{1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vector3& corner : quad.corners) {
        const float x = Vector3::Dot(corner, _right), y = Vector3::Dot(corner, _up);
        box.Grow({x, y, x, y});
    }
    return box;
}

// Sorts the members and refills the chunk's lists in parallel: entry i of quads, keys and boxes,
// and vertices 4i to 4i + 3, belong to member i. Creation order settles equal depths, so the order
// does not flicker.
void QuadStore::LayOut(Chunk& chunk) const {
    std::sort(chunk.members.begin(), chunk.members.end(), [](const Renderer* a, const Renderer* b) {
        const QuadPlacement& pa = a->_seenPlacement;
        const QuadPlacement& pb = b->_seenPlacement;
        return DrawsBefore({pa.queue, pa.depth, a->creationOrder()}, {pb.queue, pb.depth, b->creationOrder()});
    });
    chunk.quads.clear();
    chunk.keys.clear();
    chunk.boxes.clear();
    chunk.vertices.clear();
    chunk.lookSources.clear();
    for (const Renderer* renderer : chunk.members) {
        const WorldQuad& quad = renderer->KeepQuad()->quad;
        const QuadPlacement& placement = renderer->_seenPlacement;
        // Points at the quad the renderer keeps, so a later rewrite of its look shows through
        // without laying out the chunk again.
        chunk.quads.push_back(&quad);
        chunk.keys.push_back({placement.queue, placement.depth, renderer->creationOrder()});
        chunk.boxes.push_back(placement.box);
        const std::array<RenderVertex, 4> vertices = WorldVertices(quad);
        chunk.vertices.insert(chunk.vertices.end(), vertices.begin(), vertices.end());
        // One quad stands for each material. Rebuild takes pages from these too, which relies on
        // quads of one material sharing a page.
        auto sameMaterial = [&quad](const WorldQuad* q) { return q->material == quad.material; };
        if (std::none_of(chunk.lookSources.begin(), chunk.lookSources.end(), sameMaterial))
            chunk.lookSources.push_back(&quad);
    }
    chunk.changed = false;
}

// Only changed chunks are laid out again; the rest are copied as they stand. Joining sorted chunks
// in key order leaves _keys sorted as a whole, which CountDrawingBefore needs for its binary
// search.
void QuadStore::Rebuild() {
    _rebuild = false;
    ++_version;
    _settled.clear();
    _keys.clear();
    _boxes.clear();
    _vertices.clear();
    _materials.clear();
    _pages.clear();
    _watched.clear();
    for (auto& [key, chunk] : _chunks) {
        if (chunk.changed) LayOut(chunk);
        // With chunks of 3 and 2 members, the second starts at 3 and its last member has index 4.
        chunk.first = static_cast<std::uint32_t>(_settled.size());
        for (std::size_t i = 0; i < chunk.members.size(); ++i)
            chunk.members[i]->_settledIndex = chunk.first + static_cast<std::uint32_t>(i);
        _settled.insert(_settled.end(), chunk.quads.begin(), chunk.quads.end());
        _keys.insert(_keys.end(), chunk.keys.begin(), chunk.keys.end());
        _boxes.insert(_boxes.end(), chunk.boxes.begin(), chunk.boxes.end());
        _vertices.insert(_vertices.end(), chunk.vertices.begin(), chunk.vertices.end());
        for (const WorldQuad* quad : chunk.lookSources) {
            if (std::find(_materials.begin(), _materials.end(), quad->material) == _materials.end()) {
                _materials.push_back(quad->material);
                _watched.push_back(WatchOf(*quad));
            }
            if (std::find(_pages.begin(), _pages.end(), quad->texture) == _pages.end()) _pages.push_back(quad->texture);
        }
    }
    const std::size_t count = _settled.size();
    _runEnds.assign(count, static_cast<std::uint32_t>(count));
    // Walks backwards so each quad can take over the end of the run after it. Groups A, A, B give
    // 2, 2, 3. With no quads or one the loop does not run.
    for (std::size_t i = count; i-- > 1;)
        _runEnds[i - 1] = GroupOf(_settled[i]->texture) == GroupOf(_settled[i - 1]->texture) ? _runEnds[i]
                                                                                             : static_cast<std::uint32_t>(i);
    // A running count, so the page changes between two quads are a subtraction: pages A, A, B, C
    // give 0, 0, 1, 2, and two changes from first to last.
    _pageChanges.assign(count, 0);
    for (std::size_t i = 1; i < count; ++i)
        _pageChanges[i] = _pageChanges[i - 1] + (_settled[i]->texture != _settled[i - 1]->texture ? 1 : 0);
    BuildOverlapGrid();
}

void QuadStore::BuildOverlapGrid() {
    _cellStarts.clear();
    _cellQuads.clear();
    _columns = _rows = 0;
    // Zero columns tell ForCellsUnder that there is nothing to search.
    if (_boxes.empty()) return;
    ScreenBox all = _boxes.front();
    for (const ScreenBox& box : _boxes) all.Grow(box);
    _gridX = all.x0;
    _gridY = all.y0;
    // A spread of 10 units gives 6 columns about 1.67 wide; one of 1000 would need 501 and is held
    // to 128, each about 7.8 wide.
    _columns = std::clamp(static_cast<int>((all.x1 - all.x0) / kCellSize) + 1, 1, kMostCells);
    _rows = std::clamp(static_cast<int>((all.y1 - all.y0) / kCellSize) + 1, 1, kMostCells);
    // The small addition keeps the width above zero when all boxes lie at one x, so the divisions
    // below stay defined.
    const float cellWidth = (all.x1 - all.x0) / static_cast<float>(_columns) + 1e-6f;
    const float cellHeight = (all.y1 - all.y0) / static_cast<float>(_rows) + 1e-6f;
    auto cells = [&](const ScreenBox& box, auto visit) {
        const int c0 = std::clamp(static_cast<int>((box.x0 - _gridX) / cellWidth), 0, _columns - 1);
        const int c1 = std::clamp(static_cast<int>((box.x1 - _gridX) / cellWidth), 0, _columns - 1);
        const int r0 = std::clamp(static_cast<int>((box.y0 - _gridY) / cellHeight), 0, _rows - 1);
        const int r1 = std::clamp(static_cast<int>((box.y1 - _gridY) / cellHeight), 0, _rows - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) visit(static_cast<std::size_t>(r * _columns + c));
    };
    // Counted, then filled: each cell's quads ascending, in one flat list.
    _cellStarts.assign(static_cast<std::size_t>(_columns * _rows) + 1, 0);
    for (const ScreenBox& box : _boxes) cells(box, [&](std::size_t cell) { ++_cellStarts[cell + 1]; });
    // Turns counts into starts: 2, 0 and 1 quads in three cells become 0, 2, 2, 3, so cell c owns
    // the entries from start c up to start c + 1.
    for (std::size_t c = 1; c < _cellStarts.size(); ++c) _cellStarts[c] += _cellStarts[c - 1];
    _cellQuads.resize(_cellStarts.back());
    // A moving write position for each cell, kept apart so that _cellStarts survives the filling.
    _cellFill.assign(_cellStarts.begin(), _cellStarts.end() - 1);
    for (std::uint32_t i = 0; i < _boxes.size(); ++i)
        cells(_boxes[i], [&](std::size_t cell) { _cellQuads[_cellFill[cell]++] = i; });
    _cellWidth = cellWidth;
    _cellHeight = cellHeight;
}

// Also the index at which a quad with this key would go among the settled ones; 0 means before all
// of them.
std::uint32_t QuadStore::CountDrawingBefore(const DrawKey& key) const {
    return static_cast<std::uint32_t>(std::lower_bound(_keys.begin(), _keys.end(), key, DrawsBefore) - _keys.begin());
}

// Hands the visitor each cell's range of quad indices. A quad that spans several cells turns up in
// each of them, and a return inside the visitor ends only that cell.
template <class Visit>
void QuadStore::ForCellsUnder(const ScreenBox& box, Visit visit) const {
    if (_columns == 0) return;
    auto cell = [](float at, float origin, float size, int count) {
        return std::clamp(static_cast<int>(std::floor((at - origin) / size)), 0, count - 1);
    };
    // Boxes beyond the grid's edge were binned into its edge cells, so those are searched too.
    const int c0 = cell(box.x0, _gridX, _cellWidth, _columns), c1 = cell(box.x1, _gridX, _cellWidth, _columns);
    const int r0 = cell(box.y0, _gridY, _cellHeight, _rows), r1 = cell(box.y1, _gridY, _cellHeight, _rows);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const auto at = static_cast<std::size_t>(r * _columns + c);
            visit(_cellQuads.data() + _cellStarts[at], _cellQuads.data() + _cellStarts[at + 1]);
        }
}

// Gives the lowest index at or after `from` whose box overlaps, or settledCount() when there is
// none.
std::uint32_t QuadStore::FirstOverlap(std::uint32_t from, const ScreenBox& box) const {
    std::uint32_t first = settledCount();
    // A large quad (the ground) overlaps its neighbour: no need to walk the cells under it.
    if (from < first && _boxes[from].Overlaps(box)) return from;
    ForCellsUnder(box, [&](const std::uint32_t* begin, const std::uint32_t* end) {
        // Indices ascend within a cell, so the walk stops at the best found so far. If another
        // cell gave 9, a cell with 4, 7 and 12 tests only 4 and 7.
        for (const std::uint32_t* it = std::lower_bound(begin, end, from); it != end && *it < first; ++it)
            if (_boxes[*it].Overlaps(box)) {
                first = *it;
                return;
            }
    });
    return first;
}

// Gives one past the highest overlapping index below `before`, or 0 when there is none: an overlap
// at 6 gives 7. `before` may be at most settledCount(), as the box just below it is read.
std::uint32_t QuadStore::LastOverlapBefore(std::uint32_t before, const ScreenBox& box) const {
    std::uint32_t after = 0;
    if (before == 0 || _boxes[before - 1].Overlaps(box)) return before;
    ForCellsUnder(box, [&](const std::uint32_t* begin, const std::uint32_t* end) {
        // Walks down from `before`. Since `after` is one past the best hit, an entry below it
        // cannot improve the result and ends the walk.
        for (const std::uint32_t* it = std::lower_bound(begin, end, before); it != begin && *(it - 1) >= after; --it)
            if (_boxes[*(it - 1)].Overlaps(box)) {
                after = *(it - 1) + 1;
                return;
            }
    });
    return after;
}

}  // namespace engine
