// What differs between Gridhold's two rule sets, asked of one object chosen at start: the sandbox
// (the free shop, amounts that start afresh, the fixed raid army, no loot) and the progression
// rules (prices, upgrades, capacities that grow, amounts kept across starts, and the raid's army,
// loot, trophies and base choice). The shop, the option buttons, the resources, the training and
// the raid ask these questions; none of them asks which rule set is in force.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/ItemsCollection.h"

namespace gridhold {

enum class RulesKind { Sandbox, Progression };

// The kind whose level caps the rest.
inline constexpr const char* kTownCentreName = "Town Center";

// "sandbox" / "progression", and back; none for any other text.
const char* NameOf(RulesKind kind);
std::optional<RulesKind> ParseRulesKind(const std::string& text);

// An amount of one resource ("gold", "elixir" or "diamond"); nothing to pay when amount is 0.
struct Price {
    std::string resource;
    int amount = 0;
    bool free() const { return amount <= 0; }
    // What the player is told when they hold less than this.
    std::string notEnoughText() const { return "Not enough " + resource; }
    bool operator==(const Price&) const = default;
};

struct Amounts {
    int gold = 0;
    int elixir = 0;
    int diamonds = 0;
    bool operator==(const Amounts&) const = default;
};

struct Capacities {
    int gold = 0;
    int elixir = 0;
    bool operator==(const Capacities&) const = default;
};

// The village as the rules see it: each building's kind and level, and the builders free now.
struct VillageView {
    struct Building {
        const ItemsCollection::ItemData* kind = nullptr;
        int level = 1;
        bool upgrading = false;
    };
    std::vector<Building> buildings;
    int freeBuilders = 0;
    // The town centre's kind: a village that has none standing yet still holds what a first-level
    // one would (a new player's starting amounts must fit somewhere).
    const ItemsCollection::ItemData* townCentreKind = nullptr;

    // The highest town centre's level; 1 without one.
    int TownCentreLevel() const;
    bool HasTownCentre() const;
    int CountOf(int itemId) const;
};

// Whether a building can go up a level now, and what that costs; reason says why not.
struct UpgradeOffer {
    bool possible = false;
    Price price;
    float seconds = 0;
    std::string reason;  // "Top level", "Not enough gold", "Upgrade the town centre", "All builders are busy"
};

// The troops a raid can deploy.
struct Army {
    int swordMen = 0;
    int archers = 0;
    bool operator==(const Army&) const = default;
};

class Rules {
public:
    static constexpr int kTownCentreId = 2496;
    static constexpr int kStartingGold = 200;
    static constexpr int kStartingElixir = 150;
    static constexpr int kStartingDiamonds = 300;

    virtual ~Rules() = default;
    virtual RulesKind kind() const = 0;

    // ---- The village ----
    // What a purchase of this kind costs, paid when it is placed.
    virtual Price PurchasePrice(const ItemsCollection::ItemData& kind) const = 0;
    // What the removal of a building gives back.
    virtual Price RemovalRefund(const ItemsCollection::ItemData& kind, int level) const = 0;
    // Why the shop does not sell this kind now ("Upgrade the town centre"), or empty.
    virtual std::string WhyNotForSale(const ItemsCollection::ItemData& kind, const VillageView& village) const = 0;
    // Seconds a builder works at a purchase of this kind.
    virtual float BuildSeconds(const ItemsCollection::ItemData& kind) const = 0;
    // The next level of a building of this kind and level, with what is held now.
    virtual UpgradeOffer NextLevel(const ItemsCollection::ItemData& kind, int level, const VillageView& village,
                                   const Amounts& held) const = 0;
    // Whether buildings have levels to rise through (and upgrades under way to finish).
    virtual bool HasLevels() const = 0;
    // The level a building plays at, from the one its record stores (absent reads 1).
    virtual int PlayedLevel(int storedLevel) const = 0;
    virtual Capacities CapacitiesOf(const VillageView& village) const = 0;
    // What a player holds at a first start.
    virtual Amounts StartingAmounts() const = 0;
    // Whether the amounts held are kept across starts (in the progress record).
    virtual bool KeepsAmounts() const = 0;

    // ---- Training ----
    virtual Price TrainingPrice(int troopItemId, int barrackLevel) const = 0;
    // How many troops the army camps hold together (trained and queued); none for no limit.
    virtual std::optional<int> ArmyCapacity(const VillageView& village) const = 0;

    // ---- The raid ----
    // The troops a raid can deploy, given those trained and waiting in the camps.
    virtual Army RaidArmy(const Army& trained) const = 0;
    // Whether troops trained in the village stay there for the raids (the sandbox's wander and go).
    virtual bool KeepsTrainedArmy() const = 0;
    // What destroying an enemy building of this kind and level adds to the raid's loot; stored is
    // the amount its record in the base file names, if any.
    virtual Amounts LootOf(const ItemsCollection::ItemData& kind, int level,
                           const std::optional<Amounts>& stored) const = 0;
    // Trophies a raid's result adds (negative: takes).
    virtual int TrophiesFor(bool victory, int stars) const = 0;
    // The stars the result window lights, given those the raid earned (a victory earns all three).
    virtual int StarsShown(bool victory, int starsEarned) const = 0;
    // Whether the player holds a trophy count (kept, and shown on the village overlay).
    virtual bool KeepsTrophies() const = 0;
    // Whether a new village is led through its first game by hints.
    virtual bool GuidesFirstGame() const = 0;
    // The shipped enemy base a raid attacks, given the trophies and the base attacked last (-1 for
    // none): the sandbox's among its count (0 to count-1), the progression's on its ladder;
    // draw(n) draws uniformly from 0 to n-1 with the game's seeded stream.
    virtual int ChooseEnemyBase(int count, int trophies, int lastBase, int (*draw)(int)) const = 0;
};

}  // namespace gridhold
