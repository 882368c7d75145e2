/*
 * Turns the sprite catalogue's JSON into definitions and back, and carries out the item editor's
 * additions and removals. Reading goes from FromJson through ReadSprite to ReadTexture, and ToJson
 * with WriteTexture takes the reverse way; one table of direction keys and members serves both.
 * Picture names are resolved while reading, so the pictures must be registered before FromJson
 * runs. The texture entries point back at their definition, so construction and copying set those
 * pointers anew.
 */
#include "catalogue/SpriteCollection.h"

#include <stdexcept>
#include <unordered_set>
#include <nlohmann/json.hpp>

#include "engine/JsonNumbers.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/Random.h"

namespace gridhold {

namespace {
constexpr int kFirstSpriteId = 100;
constexpr int kLastSpriteId = 998;
constexpr int kMaxRenderingOrder = 99;

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// A missing key and an explicit null both give the fallback, so the null that WriteTexture stores
// for an entry without a picture reads back as an empty name and is not looked up.
template <typename T>
T Field(const Json& object, const char* key, T fallback) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? fallback : engine::CheckedGet<T>(*it, key);
}

// Fills an entry in place, so that it keeps pointing at its definition.
void ReadTexture(const Json& json, int spriteId, SpriteCollection::TextureData& t) {
    if (!json.is_object()) return;
    std::string picture = Field<std::string>(json, "texture", "");
    if (!picture.empty()) {
        t.texture = engine::Pictures::Find(picture);
        if (!t.texture)
            engine::Log::Error("SpriteCollection: sprite " + std::to_string(spriteId) + " names the unknown picture " +
                               picture);
    }
    // These fallbacks equal TextureData's own initial values, so a key left out gives the same
    // entry as a newly added sprite has; change both together.
    t.offsetX = Field(json, "offsetX", 0.0f);
    t.offsetY = Field(json, "offsetY", 0.0f);
    t.scale = Field(json, "scale", 100.0f);
    t.numberOfColumns = Field(json, "numberOfColumns", 1);
    t.numberOfRows = Field(json, "numberOfRows", 1);
    t.framesCount = Field(json, "framesCount", 1);
    t.fps = Field(json, "fps", 1);
}

OrderedJson WriteTexture(const SpriteCollection::TextureData& t) {
    OrderedJson json = OrderedJson::object();
    json["texture"] = t.texture ? OrderedJson(t.texture->name) : OrderedJson(nullptr);
    json["offsetX"] = t.offsetX;
    json["offsetY"] = t.offsetY;
    json["scale"] = t.scale;
    json["numberOfColumns"] = t.numberOfColumns;
    json["numberOfRows"] = t.numberOfRows;
    json["framesCount"] = t.framesCount;
    json["fps"] = t.fps;
    return json;
}

// The five entries in direction order, with their keys in the asset.
struct DirectionEntry {
    const char* key;
    // A pointer to member, not to an object, so the one table works on any definition:
    // sprite.*entry.member is that sprite's own entry.
    SpriteCollection::TextureData SpriteCollection::SpriteData::*member;
};
// Reading, writing, assignment and AdoptTextures loop over this table, but the copy constructor
// and GetTextureData name the members themselves, so a further direction must be added there too.
constexpr DirectionEntry kDirectionEntries[] = {
    {"bottomTexture", &SpriteCollection::SpriteData::bottomTexture},
    {"bottomRightTexture", &SpriteCollection::SpriteData::bottomRightTexture},
    {"rightTexture", &SpriteCollection::SpriteData::rightTexture},
    {"topRightTexture", &SpriteCollection::SpriteData::topRightTexture},
    {"topTexture", &SpriteCollection::SpriteData::topTexture},
};

// The id is the one required key: at() throws without it, while the other keys have fallbacks. An
// exception here is caught in FromJson and rejects the whole catalogue, not just this sprite.
SpriteCollection::SpriteData ReadSprite(const Json& json) {
    if (!json.is_object()) throw std::runtime_error("a sprite definition is not an object");
    SpriteCollection::SpriteData sprite;
    sprite.id = engine::CheckedGet<int>(json.at("id"), "id");
    sprite.name = Field<std::string>(json, "name", "");
    sprite.gridSize = Field(json, "gridSize", 4);
    const int layer = Field(json, "renderingLayer", 0);
    // Checked while still a number, because the cast accepts an unknown value such as 3, which
    // would then go into the render queue sum in Sprites::GetTextureMaterial.
    if (layer < static_cast<int>(Common::RenderingLayer::GROUND) || layer > static_cast<int>(Common::RenderingLayer::SPRITE))
        throw std::runtime_error("sprite " + std::to_string(sprite.id) + " has the unknown rendering layer " +
                                 std::to_string(layer));
    sprite.renderingLayer = static_cast<Common::RenderingLayer>(layer);
    sprite.renderingOrder = Field(json, "renderingOrder", 0);
    // Each layer owns a hundred render queues; an order beyond them would draw in another layer.
    if (sprite.renderingOrder < -kMaxRenderingOrder || sprite.renderingOrder > kMaxRenderingOrder)
        throw std::runtime_error("sprite " + std::to_string(sprite.id) + " has the rendering order " +
                                 std::to_string(sprite.renderingOrder) + ", outside -99..99");
    for (const DirectionEntry& entry : kDirectionEntries) {
        auto it = json.find(entry.key);
        if (it != json.end()) ReadTexture(*it, sprite.id, sprite.*entry.member);
    }
    return sprite;
}
}  // namespace

SpriteCollection::SpriteData::SpriteData() { AdoptTextures(); }

// The copied entries still hold the other definition's address in parent until AdoptTextures runs.
// Declaring this constructor also leaves the type without an implicit move, so a growing vector
// copies its elements through here and their pointers stay right. A new field must be added both
// here and in operator=.
SpriteCollection::SpriteData::SpriteData(const SpriteData& other)
    : id(other.id),
      name(other.name),
      gridSize(other.gridSize),
      renderingLayer(other.renderingLayer),
      renderingOrder(other.renderingOrder),
      bottomTexture(other.bottomTexture),
      bottomRightTexture(other.bottomRightTexture),
      rightTexture(other.rightTexture),
      topRightTexture(other.topRightTexture),
      topTexture(other.topTexture) {
    AdoptTextures();
}

SpriteCollection::SpriteData& SpriteCollection::SpriteData::operator=(const SpriteData& other) {
    if (this == &other) return *this;
    id = other.id;
    name = other.name;
    gridSize = other.gridSize;
    renderingLayer = other.renderingLayer;
    renderingOrder = other.renderingOrder;
    for (const DirectionEntry& entry : kDirectionEntries) this->*entry.member = other.*entry.member;
    // Must follow the loop, which has just overwritten each parent with the one from the other
    // definition.
    AdoptTextures();
    return *this;
}

// The stored address holds as long as the definition stays where it is; one that lands elsewhere
// gets there by copying, which calls this again.
void SpriteCollection::SpriteData::AdoptTextures() {
    for (const DirectionEntry& entry : kDirectionEntries) (this->*entry.member).parent = this;
}

const SpriteCollection::TextureData& SpriteCollection::SpriteData::GetTextureData(Common::Direction direction) const {
    // The eight facings share five pictures: each left-hand facing shows its right-hand mirror image.
    const TextureData* chosen = &bottomTexture;
    switch (direction) {
        case Common::Direction::BOTTOM: chosen = &bottomTexture; break;
        case Common::Direction::BOTTOM_RIGHT:
        case Common::Direction::BOTTOM_LEFT: chosen = &bottomRightTexture; break;
        case Common::Direction::RIGHT:
        case Common::Direction::LEFT: chosen = &rightTexture; break;
        case Common::Direction::TOP_RIGHT:
        case Common::Direction::TOP_LEFT: chosen = &topRightTexture; break;
        case Common::Direction::TOP: chosen = &topTexture; break;
    }
    // The fallback is decided by the chosen entry's picture: LEFT picks rightTexture and, if that
    // has none, gives bottomTexture. The result can itself lack a picture, so callers must still
    // check texture.
    return chosen->texture ? *chosen : bottomTexture;
}

const SpriteCollection::SpriteData* SpriteCollection::GetSprite(int id) const {
    for (const SpriteData& sprite : list)
        if (sprite.id == id) return &sprite;
    return nullptr;
}

int SpriteCollection::_GetUnusedId() const {
    // A set counts a repeated id once, and ids outside the range are left out, so its size can be
    // compared with the 998 - 100 + 1 = 899 possible ids.
    std::unordered_set<int> used;
    for (const SpriteData& sprite : list)
        if (sprite.id >= kFirstSpriteId && sprite.id <= kLastSpriteId) used.insert(sprite.id);
    // Drawing forever would hang the editor once the whole range is taken.
    if (used.size() == static_cast<std::size_t>(kLastSpriteId - kFirstSpriteId + 1)) return -1;
    // At least one id is free here, so the loop can end, though it takes more draws as the range
    // fills up.
    while (true) {
        int id = engine::Random::Range(kFirstSpriteId, kLastSpriteId + 1);
        if (!used.contains(id)) return id;
    }
}

SpriteCollection::SpriteData* SpriteCollection::AddNewSprite() {
    int id = _GetUnusedId();
    if (id < 0) return nullptr;
    SpriteData sprite;
    sprite.id = id;
    sprite.name = "New Sprite";
    // Appending may move the whole list, so pointers obtained earlier from GetSprite or
    // AddNewSprite must not be used afterwards.
    list.push_back(sprite);
    return &list.back();
}

bool SpriteCollection::RemoveSprite(int position) {
    if (position < 1 || position > static_cast<int>(list.size())) return false;
    // Position 1 erases the first element. The later ones are assigned one place down, so a
    // pointer held to one of them no longer shows the same definition.
    list.erase(list.begin() + (position - 1));
    return true;
}

// All or nothing: one bad entry gives no collection, with the exception's text in error. Repeated
// ids are accepted here; LoadSprites reports them when it builds its index.
std::optional<SpriteCollection> SpriteCollection::FromJson(const Json& json, std::string& error) {
    try {
        if (!json.is_object()) throw std::runtime_error("the document is not an object");
        auto it = json.find("list");
        if (it == json.end() || !it->is_array()) throw std::runtime_error("the document has no list");
        SpriteCollection collection;
        collection.list.reserve(it->size());
        for (const Json& entry : *it) collection.list.push_back(ReadSprite(entry));
        // The vector's storage is handed over as a whole, so the definitions keep their addresses
        // and the parent pointers stay valid.
        return collection;
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

// The ordered JSON type keeps keys in the order they are inserted, so the order of these
// statements is the order in the saved file.
nlohmann::ordered_json SpriteCollection::ToJson() const {
    OrderedJson sprites = OrderedJson::array();
    for (const SpriteData& sprite : list) {
        OrderedJson json = OrderedJson::object();
        json["id"] = sprite.id;
        json["name"] = sprite.name;
        json["gridSize"] = sprite.gridSize;
        json["renderingLayer"] = static_cast<int>(sprite.renderingLayer);
        json["renderingOrder"] = sprite.renderingOrder;
        for (const DirectionEntry& entry : kDirectionEntries) json[entry.key] = WriteTexture(sprite.*entry.member);
        sprites.push_back(std::move(json));
    }
    OrderedJson json = OrderedJson::object();
    json["list"] = std::move(sprites);
    return json;
}

}  // namespace gridhold
