// Drawing the world. Renderer is the base of every component that puts quads into the frame
// (mesh, sprite and particle renderers); RenderFrame is the CPU half of every backend. A frame costs
// what changed: the quads of renderers that keep theirs and have not changed lately are settled in
// the world's QuadStore, in drawing order, as world-space vertices that a backend keeps on the GPU
// (the view and projection are applied there, so a pan or zoom moves no vertex); only the quads
// that move or animate are gathered, ordered and written each frame, and each finds its place
// among the settled ones. Drawing order: render queue, then back to front along the camera's view,
// then creation order; the interface's quads follow the world. The GL backend draws each batch's
// pieces from the settled vertices and the frame's own; the null backend stops after counting.
//
// Batching: quads share a draw call when they are on one texture, or on textures of one array
// group (the pages of an atlas, drawn from one texture array). A moving quad may be drawn before
// or after its place among the settled quads when no settled quad in between overlaps it on
// screen, and joins an earlier batch of moving quads when no quad drawn after that batch overlaps
// it: order only matters where quads overlap, so the picture is the same as drawing in strict
// order. A draw call is a list of pieces, stretches of settled quads and of the frame's own, so a
// walker among settled quads of its texture group costs no call of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RenderStats.h"
#include "engine/UIDrawList.h"

namespace engine {

class Camera;
class Material;
class QuadStore;
class World;
struct Texture;

// One quad a renderer hands to the frame.
struct WorldQuad {
    std::array<Vector3, 4> corners;  // world positions: bottom-left, bottom-right, top-left, top-right
    std::array<Vector2, 4> uv;       // texture coordinates on the page
    Color color;                     // straight alpha; multiplies the texel
    const Texture* texture = nullptr;    // the page; none draws the colour alone
    const Material* material = nullptr;  // counted as a material in use
    int renderQueue = 2000;
    Vector3 pivot;  // the point whose distance along the view orders the quad
};

// A quad's rectangle on screen, in clip-space x and y.
struct ScreenBox {
    float x0, y0, x1, y1;
    bool Overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    void Grow(const ScreenBox& o) {
        x0 = o.x0 < x0 ? o.x0 : x0;
        y0 = o.y0 < y0 ? o.y0 : y0;
        x1 = o.x1 > x1 ? o.x1 : x1;
        y1 = o.y1 > y1 ? o.y1 : y1;
    }
};

// A vertex as the backend receives it: clip-space position, texture coordinates on the page
// (bottom-left origin), the page's layer and height share in its texture array, and a
// premultiplied colour.
struct RenderVertex {
    float x, y, z;
    float u, v;
    float layer, heightShare;
    std::uint8_t r, g, b, a;
};

// A world quad's four vertices as a backend receives them: world positions (the backend applies
// the view and projection), page coordinates, the page's layer and share, premultiplied colour.
std::array<RenderVertex, 4> WorldVertices(const WorldQuad& quad);

// What places a quad among the others: while it stays the same, a new look of the quad (the next
// frame of an animation) leaves its place in the drawing order and its draw call as they are.
struct QuadPlacement {
    int queue = 0;
    float depth = 0;
    ScreenBox box{0, 0, 0, 0};
    const Material* material = nullptr;
    const Texture* page = nullptr;
};

// The quad of a renderer that draws at most one, kept from frame to frame.
struct KeptQuad {
    WorldQuad quad;
    bool drawn = false;         // whether the renderer draws the quad now
    std::uint64_t version = 0;  // changes whenever the renderer rewrites quad or drawn
};

class Renderer : public Component {
public:
    Renderer();
    // Subclasses that override these must call them: they enter and leave the world's quad store.
    void OnEnable() override;
    void OnDisable() override;
    // Reports the change to the quad store.
    void OnDrawingChanged() override;

    // Appends this renderer's quads for the frame seen by camera.
    virtual void CollectQuads(const Camera& camera, std::vector<WorldQuad>& out) const = 0;
    // A renderer that draws at most one quad, whatever the camera, keeps it: this brings the kept
    // quad up to date and returns it, and the frame takes it from there instead of CollectQuads.
    // Such a renderer reports every change of what its quad is made from (OnDrawingChanged), but
    // for the shared material, which the quad store watches. The others give none.
    virtual KeptQuad* KeepQuad() const { return nullptr; }
    virtual bool KeepsItsQuad() const { return false; }

    // Breaks ties between quads at the same queue and distance: earlier renderers draw first.
    std::uint64_t creationOrder() const { return _creationOrder; }

private:
    friend class QuadStore;
    // Where the quad store keeps the renderer: gathered every frame (Loose: keeps no quad; Moving:
    // changed lately), settled in a chunk, or settled without a quad to draw (Idle).
    enum class Standing : std::uint8_t { Out, Loose, Moving, Settled, Idle };

    std::uint64_t _creationOrder;
    World* _world = nullptr;  // its object's, kept so that the store need not look
    Standing _standing = Standing::Out;
    bool _changeReported = false;     // in the store's list of changes
    std::uint32_t _listIndex = 0;     // in the store's loose or moving list
    std::uint32_t _lastChange = 0;    // the store's update on which the quad last changed
    std::uint64_t _seenVersion = 0;   // the kept quad's version the store last saw
    QuadPlacement _seenPlacement;     // and its placement then
    std::int64_t _chunk = 0;          // the settled quad's chunk
    std::uint32_t _settledIndex = 0;  // and its place among the settled quads
};

// Quads that follow each other in one buffer, drawn in that order.
struct DrawPiece {
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    bool settled = false;  // quads of the settled buffer (QuadStore), not of the frame's vertices
};

// One draw call: its pieces, one after the other.
struct DrawBatch {
    // The first quad's texture; a batch may hold quads of every texture of its array group.
    // None: the backend's plain white texture.
    const Texture* texture = nullptr;
    std::uint32_t firstPiece = 0;  // into the frame's pieces
    std::uint32_t pieceCount = 0;
    std::uint32_t quadCount = 0;  // of all its pieces
    UIClip clip;             // the interface's scissor rectangle; no clip for the world
    bool screenSpace = false;  // an interface batch
};

enum class BatchMode {
    SharedPage,  // quads on one page or texture array share draw calls as far as overlaps allow
    PerQuad,     // one draw call per quad (the unbatched baseline measured by the benchmark)
};

// Whether quads on these two textures can share a draw call.
bool SameBatchTexture(const Texture* a, const Texture* b);

// Counts distinct addresses (the frame's materials and pages): an open-addressed table that a new
// stamp empties, so that a frame of thousands of quads on a few dozen materials counts them in
// one look-up per quad and allocates nothing once the table has grown.
class DistinctAddresses {
public:
    void Clear();
    // Makes room for that many addresses, so that adding them grows nothing.
    void Reserve(std::size_t most);
    void Add(const void* address);
    int count() const { return _count; }

private:
    struct Slot {
        const void* address = nullptr;
        std::uint32_t stamp = 0;  // the slot is taken when this is the table's stamp
    };
    void Insert(const void* address);
    void Grow();

    std::vector<Slot> _slots;
    std::uint32_t _stamp = 1;
    int _count = 0;
    bool _hasLast = false;
    const void* _last = nullptr;  // neighbours in drawing order mostly share theirs
};

class RenderFrame {
public:
    BatchMode batchMode = BatchMode::SharedPage;

    // Builds the frame of world (seen by camera, if any) and the interface list, for a drawable
    // area of width x height pixels.
    void Build(const World& world, const Camera* camera, const UIDrawList& ui, int width, int height);
    // The frame a backend presents: the main camera, this frame's interface list, the screen size.
    void BuildForScreen(const World& world);
    // Ends a presented frame: records its counters with the time it took and empties the
    // interface list for the next frame.
    void Finish(double submitMicros);

    // The frame's own vertices: the moving world quads' in world space, then the interface's in
    // clip space.
    const std::vector<RenderVertex>& vertices() const { return _vertices; }
    // The store of the world drawn, whose settled vertices the settled batches draw from; none
    // when no camera saw the world.
    const QuadStore* quadStore() const { return _store; }
    const std::vector<DrawBatch>& batches() const { return _batches; }
    const std::vector<DrawPiece>& pieces() const { return _pieces; }
    // Takes world positions to clip space.
    const Matrix4x4& viewProjection() const { return _viewProjection; }
    // The world quads in drawing order (batched): the moving ones after culling, every settled
    // one (the GPU clips those); valid until the world's next step.
    std::vector<const WorldQuad*> DrawnQuads() const;
    const RenderStats& stats() const { return _stats; }

private:
    // A moving quad of this frame: where it draws among the others, its box on the view's plane
    // and between which settled quads it may be drawn (see AppendWorld).
    struct Entry {
        int queue;
        float depth;
        std::uint64_t order;
        std::uint32_t index;  // into _quads: the collection order breaks the last ties
        ScreenBox box;
        std::uint32_t place = 0;     // the settled quads that draw before it
        std::uint32_t earliest = 0;  // one past the last settled quad before place that it overlaps
        std::uint32_t latest = 0;    // the first settled quad from place on that it overlaps
    };

    // Moving quads drawn together between two settled quads: entries from..to-1, which may be
    // drawn at any point from first to last among the settled quads.
    struct MovingGroup {
        std::size_t from, to;
        std::uint32_t first, last;
    };

    void SeeFrom(const Camera& camera);
    void CollectMoving(const QuadStore& store, const Camera& camera);
    void AddMoving(const WorldQuad& quad, std::uint64_t order);
    void PlaceMoving(const QuadStore& store);
    void GroupMoving();
    void AppendWorld(const QuadStore& store);
    void AppendSettled(const QuadStore& store, std::uint32_t from, std::uint32_t to);
    void AppendGroup(std::size_t from, std::size_t to);
    void AppendMoving(const Entry& entry);
    // Adds quads of one texture group to the world's last draw call, where they may share it.
    void AppendPiece(const Texture* texture, DrawPiece piece);
    void CountPage(const Texture* page);
    void AppendInterface(const UIDrawList& ui, int width, int height);
    void Count(const QuadStore* store);

    Matrix4x4 _viewProjection;
    Vector3 _forward, _right, _up;
    const QuadStore* _store = nullptr;  // of the world last drawn
    std::vector<WorldQuad> _quads;      // this frame's moving quads
    std::vector<WorldQuad> _collected;  // one loose renderer's quads
    std::vector<Entry> _entries;
    std::vector<MovingGroup> _movingGroups;
    // A group's batches while its quads are regrouped, the batch of each of its entries, where
    // each batch ends in the group's order (after filling), and the entries batch after batch.
    struct GroupBatch {
        const Texture* texture;
        int arrayGroup;
        ScreenBox box;
    };
    std::vector<GroupBatch> _groupBatches;
    std::vector<std::uint32_t> _batchOfEntry;
    std::vector<std::uint32_t> _batchStarts;
    std::vector<std::uint32_t> _batchOrder;
    std::vector<const WorldQuad*> _drawn;  // the moving quads drawn, in the order of their vertices
    DistinctAddresses _seenMaterials;
    DistinctAddresses _seenPages;
    bool _anyPage = false;
    const Texture* _lastPage = nullptr;
    std::vector<RenderVertex> _vertices;
    std::vector<DrawBatch> _batches;
    std::vector<DrawPiece> _pieces;
    RenderStats _stats;
};

}  // namespace engine
