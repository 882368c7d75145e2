// The quads of one world's renderers between frames. Renderers that keep their quad report their
// changes here (a list of changes, not a poll of every renderer); a quad that changed lately is
// moving and is gathered by every frame, one that has kept its placement for a while settles into
// a chunk: a band of the ground across the view, of one render queue. A chunk is laid out again
// only when one of its quads comes, goes or changes its placement (a new look in the same place is
// written over the old one), and the settled quads of all chunks, one after the other in drawing
// order, are the world-space vertices a backend keeps on the GPU. The shared materials and pages
// of settled quads are watched (a few dozen, not thousands of quads).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/Math.h"
#include "engine/Renderer.h"

namespace engine {

class Material;
struct Picture;

// A quad's place in the drawing order: render queue, then the farthest first, then creation.
struct DrawKey {
    int queue;
    float depth;  // along the view
    std::uint64_t order;
};
inline bool DrawsBefore(const DrawKey& a, const DrawKey& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
}

class QuadStore {
public:
    // Updates (three seconds of frames) a quad must keep its placement for before it settles: a
    // walker that pauses for a moment stays moving rather than settle and leave again.
    static constexpr std::uint32_t kSettleUpdates = 180;

    void Enable(Renderer& renderer);
    void Disable(Renderer& renderer);
    void ReportChange(Renderer& renderer);

    // Brings the store up to date for a view along forward, whose screen spans right and up.
    void Update(Vector3 forward, Vector3 right, Vector3 up);

    // The quad's place along the view and its box on the view's plane (as the screen shows it,
    // but for the pan and the zoom).
    float DepthOf(const WorldQuad& quad) const { return Vector3::Dot(quad.pivot, _forward); }
    ScreenBox PlaneBoxOf(const WorldQuad& quad) const;
    QuadPlacement PlacementOf(const WorldQuad& quad) const;

    const std::vector<Renderer*>& loose() const { return _loose; }
    const std::vector<Renderer*>& moving() const { return _moving; }

    // The settled quads, in drawing order.
    std::uint32_t settledCount() const { return static_cast<std::uint32_t>(_settled.size()); }
    const std::vector<const WorldQuad*>& settledQuads() const { return _settled; }
    const std::vector<RenderVertex>& settledVertices() const { return _vertices; }
    // Changes whenever the settled quads are laid out anew.
    std::uint64_t settledVersion() const { return _version; }
    // Changes with every update that rewrote settled quads in place (an animation's next frame),
    // and the vertices it rewrote: a backend that has the update before needs only those.
    std::uint64_t settledRewrites() const { return _rewrites; }
    std::uint32_t rewrittenFrom() const { return _rewrittenFrom; }
    std::uint32_t rewrittenTo() const { return _rewrittenTo; }
    const std::vector<const void*>& settledMaterials() const { return _materials; }
    const std::vector<const void*>& settledPages() const { return _pages; }
    // How many settled quads draw before a quad of that key.
    std::uint32_t CountDrawingBefore(const DrawKey& key) const;
    // The first settled quad from index from on whose box overlaps box; settledCount() if none.
    std::uint32_t FirstOverlap(std::uint32_t from, const ScreenBox& box) const;
    // One past the last settled quad before index before whose box overlaps box; 0 if none.
    std::uint32_t LastOverlapBefore(std::uint32_t before, const ScreenBox& box) const;
    // The end of the run of quads on one page or array group that holds settled quad i.
    std::uint32_t RunEnd(std::uint32_t i) const { return _runEnds[i]; }
    // The changes of page between neighbours among the settled quads from..to-1.
    int PageChanges(std::uint32_t from, std::uint32_t to) const {
        return to > from ? _pageChanges[to - 1] - _pageChanges[from] : 0;
    }

private:
    // A chunk's quads in drawing order, with what the store keeps of each: laid out again only
    // when a quad of the chunk comes, goes or changes its placement.
    struct Chunk {
        std::vector<Renderer*> members;
        bool changed = false;
        std::uint32_t first = 0;  // its first quad among all the settled ones
        std::vector<const WorldQuad*> quads;
        std::vector<DrawKey> keys;
        std::vector<ScreenBox> boxes;
        std::vector<RenderVertex> vertices;
        std::vector<const WorldQuad*> lookSources;  // a quad of each of the chunk's materials
    };
    // What a settled quad's look is made from, beyond the quad: its material's and page's state.
    struct Watched {
        const Material* material;
        const Picture* picture;
        const Texture* page;
        Vector2 uvMin, uvMax;
        Color color;
        int renderQueue;
        int pageLayer;
        float pageShare;
    };

    static void AddTo(std::vector<Renderer*>& list, Renderer& renderer);
    static void RemoveFrom(std::vector<Renderer*>& list, Renderer& renderer);
    void Unsettle(Renderer& renderer);
    // Writes a settled quad's new look over its old vertices, when its placement stays the same;
    // false otherwise.
    bool RewriteInPlace(Renderer& renderer);
    void Settle(Renderer& renderer);
    std::int64_t ChunkOf(const WorldQuad& quad) const;
    void TakeChanges();
    void WatchMaterials();
    void SettleStill();
    void SeeAlong(Vector3 forward, Vector3 right, Vector3 up);
    void Rebuild();
    void LayOut(Chunk& chunk) const;
    void BuildOverlapGrid();
    // Calls visit(first, end) with the settled quads, ascending, of every grid cell under box.
    template <class Visit>
    void ForCellsUnder(const ScreenBox& box, Visit visit) const;
    static Watched WatchOf(const WorldQuad& quad);
    static bool Holds(const Watched& watched);

    Vector3 _forward{0, 0, 1}, _right{1, 0, 0}, _up{0, 1, 0};
    std::uint32_t _updates = 0;
    std::vector<Renderer*> _changes;
    std::vector<Renderer*> _loose;
    std::vector<Renderer*> _moving;
    std::map<std::int64_t, Chunk> _chunks;  // in drawing order of their keys
    bool _rebuild = false;

    std::vector<const WorldQuad*> _settled;
    std::vector<DrawKey> _keys;
    std::vector<ScreenBox> _boxes;
    std::vector<std::uint32_t> _runEnds;
    std::vector<int> _pageChanges;  // changes of page among settled quads 0..i
    std::vector<RenderVertex> _vertices;
    std::uint64_t _version = 0;
    std::uint64_t _rewrites = 0;
    std::uint32_t _rewrittenFrom = 0, _rewrittenTo = 0;  // vertices, in this update
    std::vector<const void*> _materials;
    std::vector<const void*> _pages;
    std::vector<Watched> _watched;

    // The settled boxes binned on a grid of the view's plane (indices ascending in each cell).
    float _gridX = 0, _gridY = 0, _cellWidth = 1, _cellHeight = 1;
    int _columns = 0, _rows = 0;
    std::vector<std::uint32_t> _cellStarts;
    std::vector<std::uint32_t> _cellQuads;
    std::vector<std::uint32_t> _cellFill;
};

}  // namespace engine
