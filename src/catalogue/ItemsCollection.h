// The item catalogue asset: one definition per kind of item (its id, name key, footprint, gameplay
// numbers and the sprites that draw it in each state), and the editing operations of the item editor.
// Keys this game does not know (a newer game's) are kept and written back after its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/Common.h"

namespace gridhold {

struct ItemsCollection {
    // One level above the first of a kind under the progression rules: what reaching it costs (in
    // the kind's price resource) and takes a builder, and the building's health and main figure there.
    struct LevelRow {
        float price = 0;
        float buildTime = 0;
        float healthPoints = 0;
        float figure = 0;
        bool operator==(const LevelRow&) const = default;
    };

    // The gameplay numbers of one kind; a new configuration holds 0, false and no text.
    struct Configuration {
        float buildTime = 0;  // seconds a builder works on it; for a troop, its training time
        bool isCharacter = false;
        float speed = 0;
        float attackRange = 0;   // grid cells
        float defenceRange = 0;  // grid cells; > 0 makes the item a defender
        float healthPoints = 0;
        float hitPoints = 0;       // health one hit of this item takes from its target
        float productionRate = 0;  // > 0 makes the item a producer
        std::string product;       // "gold" or "elixir" for producers
        // The progression rules' numbers, optional in the file (absent: free, holds nothing, one level).
        float price = 0;
        std::string priceResource;  // "gold" or "elixir"
        float capacity = 0;         // what it holds at level 1 (see stores)
        std::string stores;         // "gold", "elixir", "gold+elixir" or "troops"
        std::vector<LevelRow> levels;         // levels 2, 3, ... in order
        std::vector<int> countByTownCentre;  // how many the village may have at town centre level 1, 2, ...
        nlohmann::ordered_json otherKeys;
    };

    struct ItemData {
        int id = 0;
        std::string name;   // the name key the game recognises some kinds by
        std::string thumb;  // resource name of the thumbnail picture
        int gridSize = 4;   // side of the square footprint in cells
        Configuration configuration;
        std::vector<int> idleSprites;
        std::vector<int> walkSprites;
        std::vector<int> attackSprites;
        std::vector<int> destroyedSprites;
        nlohmann::ordered_json otherKeys;

        // The definition's own sprite list for a state; any state but WALK, ATTACK and DESTROYED
        // gives the idle list.
        std::vector<int>& GetSprites(Common::State state);
        const std::vector<int>& GetSprites(Common::State state) const;
        // A sprite id occurs at most once in each list.
        void AddSprite(int spriteId, Common::State state);
        void RemoveSprite(int spriteId, Common::State state);
        // Why the game cannot play this kind, or empty: a building or troop without health never
        // falls, so troops would attack it for good.
        std::string UnfitForPlay() const;

        // The figure a level raises besides health: a producer's rate, a defence's hit points,
        // a storage's or camp's capacity, a barrack's training speed (in percent); none for the rest.
        enum class Figure { None, ProductionRate, HitPoints, Capacity, TrainingSpeed };
        Figure MainFigure() const;
        static const char* FigureName(Figure figure);
        // Health and main figure at a level (1 is the configuration's; beyond the table, the last row's).
        struct AtLevel {
            float healthPoints = 0;
            float figure = 0;
        };
        AtLevel FiguresAt(int level) const;
        // The highest level the table describes (1 without a table).
        int TopLevel() const { return 1 + static_cast<int>(configuration.levels.size()); }
    };

    // Every gameplay number lies from 0 to this: far above any kind's, far below where a count or
    // a time the game derives from one overflows.
    static constexpr int kMostGameplayNumber = 1000000;
    // Levels a kind may have besides the first, and town centre levels a count table may cover.
    static constexpr int kMostLevels = 4;

    // The level table and count table as the catalogue writes them; from JSON text for the editor.
    // None (with the reason) for a value the game cannot play.
    static std::optional<std::vector<LevelRow>> LevelsFromText(const std::string& text, std::string& error);
    static std::optional<std::vector<int>> CountsFromText(const std::string& text, std::string& error);

    std::vector<ItemData> list;
    nlohmann::ordered_json otherKeys;

    // Appends a definition named "New Item" with a fresh id; none when every id is taken.
    ItemData* AddNewItem();
    // A random id from 1000 to 9998 that no definition has; -1 when there is none left.
    int _GetUnusedId() const;
    // Removes the definition at position index, counted from 1; false when there is none.
    bool RemoveItem(int index);

    // Reads the asset's text through the limited JSON reader; none (with the reason) when it is not
    // a catalogue, repeats a key in one object or holds a number out of its range.
    static std::optional<ItemsCollection> FromText(const std::string& text, std::string& error);
    // Reads the asset's JSON form; none (with the reason) when it is not a catalogue.
    static std::optional<ItemsCollection> FromJson(const nlohmann::ordered_json& json, std::string& error);
    // The asset's JSON form, keys in a fixed order so that saved files diff cleanly.
    nlohmann::ordered_json ToJson() const;
};

}  // namespace gridhold
