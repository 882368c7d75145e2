// Draws one item as a stack of render quads, one per sprite of the item's current state, each
// showing the picture its sprite has for the item's facing. The stack is built when the item gets
// its data; when its state or direction changes, the quads show the new pictures (the stack is
// rebuilt only when the number of pictures changes); characters facing left are mirrored,
// each character stands a little off its cell's centre, and the bottom quad (the ground patch)
// can be hidden while the item is dragged.
#pragma once

#include <vector>

#include "catalogue/SpriteCollection.h"
#include "common/Common.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

namespace gridhold {

class BaseItemScript;
class RenderQuadScript;

// Where a quad sits in its item's quad container.
struct RenderQuadPlacement {
    engine::Vector3 localPosition;
    engine::Vector3 localScale;
};

class BaseItemRendererScript : public engine::Component {
public:
    engine::Handle<BaseItemScript> BaseItem;
    engine::GameObject* RenderQuadsContainer = nullptr;  // parent of every quad, facing the camera

    std::vector<engine::Handle<RenderQuadScript>> _renderQuads;  // index = layer
    Common::Direction _oldDirection = Common::Direction::BOTTOM;
    Common::State _oldState = Common::State::IDLE;
    engine::Handle<RenderQuadScript> _groundPatch;  // the layer-0 quad if drawn on the ground; may be gone since

    // Takes the item on the same object and makes the quad container.
    void Awake() override;

    // Builds the stack of a freshly configured item (characters also get their offset).
    void Init();
    // Shows the item's pictures when its direction or state has changed since the last refresh.
    void Refresh();
    void Clear();
    void UpdateRenderQuads();
    void RandomizeRenderQuadsContainerPosition();
    void ShowGroundPatch(bool isTrue);
    std::vector<RenderQuadScript*> GetRenderQuads() const;
    // The world corners of every shown quad of the stack: where the item's picture is drawn.
    std::vector<engine::Vector3> QuadCorners() const;
    // Makes the quad of one layer; an entry that is missing or has no picture makes none.
    void AddRenderQuad(const SpriteCollection::TextureData* textureData, int layer);
    // Shows a frame of the first quad's sheet (a wall's join variant); false while there is no quad.
    bool ShowFrameOnFirstQuad(int frame);

    // The quad's size and shift for a sheet drawn for footprint gridSize (see AddRenderQuad).
    static RenderQuadPlacement PlacementOf(const SpriteCollection::TextureData& textureData);
    // Characters facing one of the three left-hand directions are drawn as mirror images.
    static bool IsMirrored(Common::Direction direction);

    BaseItemScript* baseItem() const;

private:
    // The texture entry of each sprite of the current state, for the current facing; an id the
    // sprite catalogue lacks gives no entry (its layer stays empty). Filled into a kept list, so
    // that a turn of a walker costs no allocation.
    const std::vector<const SpriteCollection::TextureData*>& _GetCurrentImageLayers();
    std::vector<const SpriteCollection::TextureData*> _layers;
    void _FlipRenderers(bool isTrue);
    // Puts the current pictures on the existing quads, one per quad; false when their numbers differ.
    bool _ShowLayersOnTheQuads();
    // Places a quad for a picture and makes it show that picture's sheet.
    void _ShowOnQuad(RenderQuadScript& quad, const SpriteCollection::TextureData& textureData, int layer);
};

}  // namespace gridhold
