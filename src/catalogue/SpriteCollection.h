// The sprite catalogue asset: one definition per sprite (a picture for each of five view directions
// with its sheet layout, frame rate, shift and size, plus the sprite's drawing layer and order), and
// the editing operations of the item editor.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "common/Common.h"

namespace engine {
struct Picture;
}

namespace gridhold {

struct SpriteCollection {
    struct SpriteData;

    // One sprite sheet: a grid of equally sized cells, the first framesCount of them animated.
    struct TextureData {
        const SpriteData* parent = nullptr;        // gives the renderer the layer, order and gridSize
        const engine::Picture* texture = nullptr;  // none: this direction has no picture of its own
        float offsetX = 0;                         // shift of the quad within the item
        float offsetY = 0;
        float scale = 100;  // size factor in percent
        int numberOfColumns = 1;
        int numberOfRows = 1;
        int framesCount = 1;
        int fps = 1;
    };

    struct SpriteData {
        int id = 0;
        std::string name;  // for the item editor only
        int gridSize = 4;  // the footprint side the pictures are drawn for
        Common::RenderingLayer renderingLayer = Common::RenderingLayer::GROUND;
        int renderingOrder = 0;
        TextureData bottomTexture;  // also the fallback of every other direction
        TextureData bottomRightTexture;
        TextureData rightTexture;
        TextureData topRightTexture;
        TextureData topTexture;

        // The five texture entries always exist and point back at their definition, also in copies.
        SpriteData();
        SpriteData(const SpriteData& other);
        SpriteData& operator=(const SpriteData& other);

        // The entry that draws the sprite facing `direction`: a left-hand direction uses its
        // right-hand mirror image's entry; an entry without a picture gives bottomTexture.
        const TextureData& GetTextureData(Common::Direction direction) const;

    private:
        void AdoptTextures();
    };

    std::vector<SpriteData> list;

    // The first definition with that id, or none (a walk through the list, for the item editor).
    const SpriteData* GetSprite(int id) const;
    // Appends a definition named "New Sprite" with the defaults and a fresh id; none when every id is taken.
    SpriteData* AddNewSprite();
    // A random id from 100 to 998 that no definition has; -1 when there is none left.
    int _GetUnusedId() const;
    // Removes the definition at list position `position`, counted from 1; false when there is none.
    bool RemoveSprite(int position);

    // Reads the asset's "list"; picture names are looked up among the loaded pictures (a name that
    // is not there is reported and leaves its entry without a picture). None when it is no catalogue.
    static std::optional<SpriteCollection> FromJson(const nlohmann::json& json, std::string& error);
    nlohmann::ordered_json ToJson() const;
};

}  // namespace gridhold
