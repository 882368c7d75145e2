/*
 * Loads the sprite catalogue into module-wide state and hands out its definitions and the
 * materials of its pictures. LoadSprites takes the document read ahead, or reads it itself,
 * registers the atlas, builds the collection and then indexes it by id. ReadAhead is useful only
 * before that load. SetRenderQuadMaterial belongs before the first GetTextureMaterial, since
 * cached materials are copies made on first request.
 */
#include "catalogue/Sprites.h"

#include <memory>
#include <unordered_map>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/JsonNumbers.h"
#include "engine/LimitedJson.h"
#include "engine/Log.h"
#include "engine/Material.h"
#include "engine/ReadAhead.h"
#include "engine/Resources.h"
#include "engine/Texture.h"

namespace gridhold::Sprites {

namespace {
std::unique_ptr<SpriteCollection> g_collection;
// Points into the list owned by g_collection, so that list must not change while the index is in
// use.
std::unordered_map<int, const SpriteCollection::SpriteData*> g_sprites;
engine::Material g_renderQuadMaterial{"RenderQuadMaterial", nullptr, 3000};
std::unordered_map<const engine::Picture*, std::unique_ptr<engine::Material>> g_textureMaterialMap;

// The atlas pages are drawn from one texture array, so sprites on different pages share draw calls.
constexpr int kAtlasArrayGroup = 1;

// Declares the atlas pages and registers every picture cut from them.
void RegisterAtlas(const nlohmann::json& document) {
    // Kept in document order, because a picture names its page by position, counted from 0: with
    // two pages, 0 and 1 are valid.
    std::vector<const engine::Texture*> pages;
    for (const auto& page : document.value("pages", nlohmann::json::array())) {
        engine::Texture* texture = engine::Textures::Declare(page.at("file").get<std::string>(),
                                                             engine::CheckedGet<int>(page.at("width"), "width"), engine::CheckedGet<int>(page.at("height"), "height"));
        engine::Textures::JoinArray(*texture, kAtlasArrayGroup);
        pages.push_back(texture);
    }
    for (const auto& picture : document.value("pictures", nlohmann::json::array())) {
        auto page = engine::CheckedGet<std::size_t>(picture.at("page"), "page");
        // A page number out of range costs just this picture, whereas a missing key throws and
        // ends the registration, leaving what was added before it in place.
        if (page >= pages.size()) {
            engine::Log::Error("SpriteCollection: picture " + picture.value("name", "") + " is on a missing page");
            continue;
        }
        engine::Pictures::Add(engine::Picture::InPage(picture.at("name").get<std::string>(), *pages[page],
                                                      engine::CheckedGet<int>(picture.at("x"), "x"), engine::CheckedGet<int>(picture.at("y"), "y"),
                                                      engine::CheckedGet<int>(picture.at("width"), "width"), engine::CheckedGet<int>(picture.at("height"), "height")));
    }
}

constexpr const char* kSpritesResource = "SpriteCollection";
std::unique_ptr<engine::ReadAhead<nlohmann::json>> g_spritesAhead;

// The catalogue's document, read ahead or read now; discarded (logged) when it cannot be parsed.
std::optional<nlohmann::json> ReadDocument() {
    // The exchange empties the global, so a document read ahead serves one load and a later load
    // reads the resource afresh. When Take gives none, reading continues below.
    if (g_spritesAhead)
        if (std::optional<nlohmann::json> ahead = std::exchange(g_spritesAhead, nullptr)->Take(kSpritesResource)) return ahead;
    auto text = engine::Resources::LoadText(kSpritesResource);
    if (!text) return std::nullopt;
    std::string error;
    auto json = engine::ParseLimitedJson<nlohmann::json>(*text, {}, error);
    if (json.is_discarded()) engine::Log::Error("SpriteCollection cannot be read: " + error);
    return json;
}

std::unique_ptr<SpriteCollection> ReadCollection() {
    std::optional<nlohmann::json> document = ReadDocument();
    if (!document) return nullptr;
    const nlohmann::json& json = *document;
    std::string error;
    // Also stops a document that failed to parse: ReadDocument returns it as a discarded value,
    // which is not an object.
    if (!json.is_object()) return nullptr;
    try {
        // Has to come before FromJson, which looks pictures up by name. A failure here is not
        // fatal: the sprites still load, and entries whose pictures are not found stay without
        // one.
        RegisterAtlas(json);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("SpriteCollection: unreadable atlas: ") + e.what());
    }
    auto collection = SpriteCollection::FromJson(json, error);
    if (!collection) return nullptr;
    // Moving the collection hands over the list's storage, so each texture entry's parent pointer
    // still fits.
    return std::make_unique<SpriteCollection>(std::move(*collection));
}
}  // namespace

void ReadAhead() {
    g_spritesAhead = std::make_unique<engine::ReadAhead<nlohmann::json>>(
        std::vector<std::string>{kSpritesResource},
        [read = engine::Resources::AssetReader()](const std::string& name) -> std::optional<nlohmann::json> {
            auto text = engine::Resources::LoadText(name, read);
            if (!text) return std::nullopt;
            std::string error;  // a catalogue that cannot be parsed is read again by LoadSprites, which says why
            auto json = engine::ParseLimitedJson<nlohmann::json>(*text, {}, error);
            if (json.is_discarded()) return std::nullopt;
            return json;
        });
}

void LoadSprites() {
    // Cleared first, since the old collection's definitions die with the next assignment. If
    // loading fails the index stays empty and GetSprite finds nothing; pointers it gave out before
    // a reload are no longer valid.
    g_sprites.clear();
    g_collection = ReadCollection();
    if (!g_collection) {
        engine::Log::Error("SpriteCollection is missing! please go to 'Windows/Item Editor'");
        return;
    }
    // emplace leaves an existing entry alone, so the earlier definition wins, as it does in
    // SpriteCollection::GetSprite.
    for (const SpriteCollection::SpriteData& sprite : g_collection->list)
        if (!g_sprites.emplace(sprite.id, &sprite).second)
            engine::Log::Error("SpriteCollection lists sprite id " + std::to_string(sprite.id) +
                               " twice; the first definition is kept");
}

const SpriteCollection::SpriteData* GetSprite(int spriteId) {
    auto it = g_sprites.find(spriteId);
    return it == g_sprites.end() ? nullptr : it->second;
}

// Materials already in the cache keep the copy they were made from.
void SetRenderQuadMaterial(const engine::Material& material) { g_renderQuadMaterial = material; }

engine::Material* GetTextureMaterial(const engine::Picture* texture, Common::RenderingLayer layer, int order) {
    // Indexing inserts an empty slot for a new picture, and the reference lets the code below fill
    // it. A null picture is a key like the others, with a material of its own.
    std::unique_ptr<engine::Material>& cached = g_textureMaterialMap[texture];
    if (!cached) {
        cached = std::make_unique<engine::Material>(g_renderQuadMaterial);
        cached->mainTexture = texture;
        if (texture) cached->name = texture->name;
    }
    // Set outside the branch so that cached materials are updated too. Layer SPRITE (2) with order
    // 5 gives 3000 + 200 + 5 = 3205.
    cached->renderQueue = 3000 + 100 * static_cast<int>(layer) + order;
    return cached.get();
}

std::size_t materialCount() { return g_textureMaterialMap.size(); }

}  // namespace gridhold::Sprites
