// Drawing the world. Renderer is the base of every component that puts quads into the frame
// (mesh, sprite and particle renderers); RenderFrame is the CPU half of every backend: it collects
// the quads of the enabled renderers, orders them (render queue, then back to front along the
// camera's view, then creation order), turns them into one vertex array in clip space and cuts it
// into draw batches of quads on one texture page; the interface's quads follow the world. The GL
// backend uploads the result with one buffer write and one draw call per batch; the null backend
// stops after counting.
//
// Batching: quads share a draw call when they are on one texture, or on textures of one array
// group (the pages of an atlas, drawn from one texture array). A quad joins the latest batch it
// can share when no quad drawn after that batch overlaps it on screen: order only matters where
// quads overlap, so the picture is the same as drawing in strict order, with far fewer calls.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/RenderStats.h"
#include "engine/UIDrawList.h"

namespace engine {

class Camera;
class Material;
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

// What the frame makes of a world quad for one view: its four vertices as the backend receives
// them, whether it lies outside the view, its box on screen and its distance along the view.
struct QuadProjection {
    std::array<RenderVertex, 4> vertices;
    ScreenBox box;
    float depth = 0;
    bool outside = false;
};

// The quad of a renderer that draws at most one, kept from frame to frame together with what the
// frame made of it: a quad that neither moved nor changed, seen by an unchanged view, is not
// worked out again.
struct KeptQuad {
    WorldQuad quad;
    bool drawn = false;         // whether the renderer draws the quad now
    std::uint64_t version = 0;  // changes whenever the renderer rewrites quad or drawn
    // Written by the frame: the projection and the view and version it was made for (0: none yet).
    QuadProjection projection;
    std::uint64_t projectedView = 0;
    std::uint64_t projectedVersion = 0;
};

class Renderer : public Component {
public:
    Renderer();
    // Subclasses that override these must call them: they keep the list of enabled renderers.
    void OnEnable() override;
    void OnDisable() override;

    // Appends this renderer's quads for the frame seen by camera.
    virtual void CollectQuads(const Camera& camera, std::vector<WorldQuad>& out) const = 0;
    // A renderer that draws at most one quad, whatever the camera, keeps it: this brings the kept
    // quad up to date and returns it, and the frame takes it from there instead of CollectQuads.
    // The others give none.
    virtual KeptQuad* KeepQuad() const { return nullptr; }

    // Breaks ties between quads at the same queue and distance: earlier renderers draw first.
    std::uint64_t creationOrder() const { return _creationOrder; }
    static const std::vector<Renderer*>& enabledRenderers();

private:
    std::uint64_t _creationOrder;
    const World* _world = nullptr;  // its object's, kept so that the frame need not look
    friend class RenderFrame;
};

struct DrawBatch {
    // The first quad's texture; a batch may hold quads of every texture of its array group.
    // None: the backend's plain white texture.
    const Texture* texture = nullptr;
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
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

    const std::vector<RenderVertex>& vertices() const { return _vertices; }
    const std::vector<DrawBatch>& batches() const { return _batches; }
    // The world quads in drawing order (batched), after culling; valid until the world's next step.
    const std::vector<const WorldQuad*>& drawnQuads() const { return _drawn; }
    const RenderStats& stats() const { return _stats; }

private:
    void CollectWorld(const World& world, const Camera& camera);
    void SeeFrom(const Camera& camera);
    QuadProjection Project(const WorldQuad& quad) const;
    // Takes a projected quad into the frame unless it lies outside the view.
    void AddVisible(const WorldQuad* quad, const QuadProjection& projection, std::uint64_t order);
    void OrderVisible();
    void AppendWorld();
    void BatchWorld();
    void RememberOrder();
    void AppendInterface(const UIDrawList& ui, int width, int height);
    void Count();

    // One visible quad's place in the drawing order; visible quads keep the order they were
    // collected in, so their index is the last tie-break.
    struct Entry {
        std::uint64_t order;
        int queue;
        float depth;
        std::uint32_t visible;  // index into _visible
    };
    // What the ordering and batching passes read of a visible quad, side by side (the kept quads
    // lie scattered over their renderers); the vertices are read once, where they were made.
    struct VisibleQuad {
        const WorldQuad* quad;
        const QuadProjection* projection;
        const Texture* texture;
        const Material* material;
        int arrayGroup;  // the texture's, or 0 without one
        ScreenBox box;
    };
    // A visible quad of a renderer that keeps none: its quad and projection are found by index
    // once the frame's list of them has stopped growing.
    struct FreshQuad {
        std::uint32_t visible;
        std::uint32_t quad;
    };
    struct WorldBatch {
        const Texture* texture;
        int arrayGroup;
        ScreenBox box;
    };
    // The view the projections are made for; a new view gets a new stamp.
    Matrix4x4 _viewProjection;
    Vector3 _eye, _forward;
    std::uint64_t _viewStamp = 0;
    std::vector<WorldQuad> _quads;  // the quads of renderers that keep none, this frame
    std::vector<QuadProjection> _projections;  // and their projections
    std::vector<FreshQuad> _fresh;
    std::vector<Entry> _entries;
    std::vector<Entry> _reordered;
    std::vector<std::uint32_t> _previousOrder;  // the collection index of each entry, in last frame's drawing order
    std::vector<VisibleQuad> _visible;
    std::vector<WorldBatch> _worldBatches;
    std::vector<std::uint32_t> _batchOfEntry;  // the batch of each entry, in drawing order
    std::vector<std::uint32_t> _batchStarts;   // where each batch's quads start in _batchOrder
    std::vector<std::uint32_t> _batchFill;
    std::vector<std::uint32_t> _batchOrder;    // visible quads, batch after batch
    DistinctAddresses _seenMaterials;
    DistinctAddresses _seenPages;
    std::vector<const WorldQuad*> _drawn;
    std::vector<RenderVertex> _vertices;
    std::vector<DrawBatch> _batches;
    RenderStats _stats;
};

}  // namespace engine
