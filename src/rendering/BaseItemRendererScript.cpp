#include "rendering/BaseItemRendererScript.h"

#include <string>
#include <unordered_set>

#include "catalogue/Sprites.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "items/BaseItemScript.h"
#include "rendering/RenderQuadScript.h"
#include "rendering/TextureSheetAnimationScript.h"
#include "rendering/WorldView.h"
#include "scene/Utilities.h"

namespace gridhold {

using Common::Direction;
using Common::State;
using engine::Vector3;

namespace {
// The picture's width at scale 100 for a sprite of grid size 4, in the quad container's units.
constexpr float kQuadWidthFactor = 1.4142f;
// An offset of 256 moves the quad by 1.414 container units, for a sprite of grid size 4.
constexpr float kOffsetFactor = 0.0055234375f;
constexpr float kCharacterSpread = 0.3f;

void ReportMissingSprite(int spriteId, const BaseItemScript& item) {
    static std::unordered_set<int> reported;
    if (!reported.insert(spriteId).second) return;
    engine::Log::Error("Sprite id " + std::to_string(spriteId) + " of " + item.nameKey() +
                       " is not in the SpriteCollection; that layer is left out");
}
}  // namespace

void BaseItemRendererScript::Awake() {
    BaseItem = GetComponent<BaseItemScript>();
    // The quads hang under this container. It stands at (0.5, 0, 0.5) of the item, which the item
    // scales by its grid size n, so at the footprint's centre (n/2, 0, n/2). It is turned like the
    // camera, so its x-y plane faces the screen: x runs along screen right, y along screen up.
    // A quad of local scale s = 1.4142 * 4 * (scale / 100) / g (g the sprite's gridSize) is then
    // s * n world units wide: 4 * sqrt 2 * (scale / 100) * (n / g). The art draws each sprite for
    // g = n with scale = 25 * g, which gives g * sqrt 2, the footprint's diagonal; that diagonal runs
    // straight across the screen, square to the view, so it shows at full length and the sprite
    // spans its footprint exactly. Offsets scale the same way (256 offset units = one diagonal of
    // a cell for g = 4). Mirroring a character sets the container's x scale to -1: a flip about
    // the screen's vertical through the footprint's centre.
    RenderQuadsContainer = engine::GameObject::Create("RenderQuads", &transform());
    RenderQuadsContainer->transform().SetLocalPosition({0.5f, 0, 0.5f});
    RenderQuadsContainer->transform().SetLocalEulerAngles(WorldView::kViewEuler);
    RenderQuadsContainer->transform().SetLocalScale({1, 1, 1});
}

BaseItemScript* BaseItemRendererScript::baseItem() const { return BaseItem.get(); }

void BaseItemRendererScript::Init() {
    if (!BaseItem) BaseItem = GetComponent<BaseItemScript>();
    Clear();
    UpdateRenderQuads();
    if (BaseItem && BaseItem->isCharacter()) RandomizeRenderQuadsContainerPosition();
}

void BaseItemRendererScript::Refresh() {
    BaseItemScript* item = BaseItem.get();
    if (!item || (item->direction == _oldDirection && item->state == _oldState)) return;
    if (!_ShowLayersOnTheQuads()) {
        Clear();
        UpdateRenderQuads();
    }
    _oldDirection = item->direction;
    _oldState = item->state;
}

bool BaseItemRendererScript::_ShowLayersOnTheQuads() {
    _GetCurrentImageLayers();
    std::vector<const SpriteCollection::TextureData*>& layers = _layers;  // those with a picture to show
    std::erase_if(layers, [](const SpriteCollection::TextureData* t) { return !t || !t->texture; });
    if (layers.size() != _renderQuads.size()) return false;
    for (const auto& quad : _renderQuads)
        if (!quad.get()) return false;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        RenderQuadScript& quad = *_renderQuads[i].get();
        _ShowOnQuad(quad, *layers[i], static_cast<int>(i));
        quad.gameObject().SetActive(true);  // shown, as a freshly built stack would be
    }
    BaseItemScript* item = BaseItem.get();
    if (item && item->isCharacter()) _FlipRenderers(IsMirrored(item->direction));
    return true;
}

void BaseItemRendererScript::Clear() {
    for (const auto& quad : _renderQuads)
        if (RenderQuadScript* q = quad.get()) engine::World::Destroy(&q->gameObject());
    _renderQuads = {};
}

void BaseItemRendererScript::UpdateRenderQuads() {
    const std::vector<const SpriteCollection::TextureData*>& layers = _GetCurrentImageLayers();
    for (std::size_t layer = 0; layer < layers.size(); ++layer) AddRenderQuad(layers[layer], static_cast<int>(layer));
    BaseItemScript* item = BaseItem.get();
    if (item && item->isCharacter()) _FlipRenderers(IsMirrored(item->direction));
}

const std::vector<const SpriteCollection::TextureData*>& BaseItemRendererScript::_GetCurrentImageLayers() {
    _layers.clear();
    const BaseItemScript* item = BaseItem.get();
    if (!item || !item->itemData) return _layers;
    for (int spriteId : item->itemData->GetSprites(item->state)) {
        const SpriteCollection::SpriteData* sprite = Sprites::GetSprite(spriteId);
        if (!sprite) ReportMissingSprite(spriteId, *item);
        _layers.push_back(sprite ? &sprite->GetTextureData(item->direction) : nullptr);
    }
    return _layers;
}

RenderQuadPlacement BaseItemRendererScript::PlacementOf(const SpriteCollection::TextureData& t) {
    const float g = static_cast<float>(t.parent ? t.parent->gridSize : 4);
    const float s = kQuadWidthFactor * 4 * t.scale / 100 / g;
    const engine::Picture* picture = t.texture;
    float cellAspect = picture && picture->width > 0
                           ? static_cast<float>(picture->height) / static_cast<float>(picture->width) *
                                 (static_cast<float>(t.numberOfColumns) / static_cast<float>(t.numberOfRows))
                           : 1.0f;
    return {{t.offsetX * kOffsetFactor * 4 / g, t.offsetY * kOffsetFactor * 4 / g, 0}, {s, s * cellAspect, 1}};
}

void BaseItemRendererScript::AddRenderQuad(const SpriteCollection::TextureData* textureData, int layer) {
    if (!textureData || !textureData->texture) return;
    engine::GameObject* object = Utilities::CreateRenderQuad();
    if (!object) return;
    object->transform().SetParent(&RenderQuadsContainer->transform(), false);
    object->transform().SetLocalEulerAngles({0, 0, 0});
    auto* quad = object->GetComponent<RenderQuadScript>();
    _ShowOnQuad(*quad, *textureData, layer);
    _renderQuads.emplace_back(quad);
    // Only a bottom layer drawn on the ground is a patch; a wall's segments or a tree's shadow are not.
    if (layer == 0 && textureData->parent && textureData->parent->renderingLayer == Common::RenderingLayer::GROUND)
        _groundPatch = quad;
}

void BaseItemRendererScript::_ShowOnQuad(RenderQuadScript& quad, const SpriteCollection::TextureData& textureData,
                                         int layer) {
    RenderQuadPlacement placement = PlacementOf(textureData);
    quad.transform().SetLocalPosition(placement.localPosition);
    quad.transform().SetLocalScale(placement.localScale);
    quad.SetData(textureData, layer);
    if (auto* animation = quad.GetComponent<TextureSheetAnimationScript>())
        animation->SetTextureSheetData(textureData.numberOfColumns, textureData.numberOfRows, textureData.framesCount,
                                       static_cast<float>(textureData.fps));
}

bool BaseItemRendererScript::IsMirrored(Direction direction) {
    return direction == Direction::TOP_LEFT || direction == Direction::LEFT || direction == Direction::BOTTOM_LEFT;
}

void BaseItemRendererScript::_FlipRenderers(bool isTrue) {
    RenderQuadsContainer->transform().SetLocalScale({isTrue ? -1.0f : 1.0f, 1, 1});
}

void BaseItemRendererScript::RandomizeRenderQuadsContainerPosition() {
    float a = engine::Random::Range(-kCharacterSpread, kCharacterSpread);
    float b = engine::Random::Range(-kCharacterSpread, kCharacterSpread);
    engine::Transform& container = RenderQuadsContainer->transform();
    container.SetLocalPosition(container.localPosition() + Vector3{a, 0, b});
}

void BaseItemRendererScript::ShowGroundPatch(bool isTrue) {
    if (RenderQuadScript* patch = _groundPatch.get()) patch->gameObject().SetActive(isTrue);
}

std::vector<RenderQuadScript*> BaseItemRendererScript::GetRenderQuads() const {
    std::vector<RenderQuadScript*> quads;
    for (const auto& quad : _renderQuads)
        if (RenderQuadScript* q = quad.get()) quads.push_back(q);
    return quads;
}

std::vector<engine::Vector3> BaseItemRendererScript::QuadCorners() const {
    std::vector<engine::Vector3> corners;
    for (RenderQuadScript* quad : GetRenderQuads()) {
        if (!quad->MeshFilter || !quad->gameObject().activeInHierarchy()) continue;
        for (const engine::Vector3& corner : quad->MeshFilter->mesh.vertices())
            corners.push_back(quad->transform().TransformPoint(corner));
    }
    return corners;
}

bool BaseItemRendererScript::ShowFrameOnFirstQuad(int frame) {
    std::vector<RenderQuadScript*> quads = GetRenderQuads();
    if (quads.empty()) return false;
    auto* animation = quads.front()->GetComponent<TextureSheetAnimationScript>();
    if (!animation) return false;
    animation->SetFrame(frame);
    return true;
}

}  // namespace gridhold
