// The progression rules: the village half — prices from the catalogue paid at placement, half of
// what a building cost refunded on removal, levels 1 to 5 for a rising price and a builder's time,
// the town centre capping levels and counts, capacities from the town centre and the storages by
// level, amounts kept across starts — and the raid half: the trained army kept in the camps up to
// their capacity, loot from the enemy's stores, trophies by stars and a ladder of enemy bases by
// trophies.
#pragma once

#include "rules/SandboxRules.h"

namespace gridhold {

class ProgressionRules : public SandboxRules {
public:
    static constexpr int kTopLevel = 5;

    RulesKind kind() const override { return RulesKind::Progression; }
    Price PurchasePrice(const ItemsCollection::ItemData& kind) const override;
    Price RemovalRefund(const ItemsCollection::ItemData& kind, int level) const override;
    std::string WhyNotForSale(const ItemsCollection::ItemData& kind, const VillageView& village) const override;
    UpgradeOffer NextLevel(const ItemsCollection::ItemData& kind, int level, const VillageView& village,
                           const Amounts& held) const override;
    bool HasLevels() const override { return true; }
    int PlayedLevel(int storedLevel) const override;
    Capacities CapacitiesOf(const VillageView& village) const override;
    bool KeepsAmounts() const override { return true; }

    // How many of a kind the village may have at a town centre level; none for no limit.
    static std::optional<int> CountAllowed(const ItemsCollection::ItemData& kind, int townCentreLevel);

    // ---- The raid half (ProgressionRaid.cpp) ----
    // The ladder: shipped enemy bases kLadderFirst onwards, easiest first; a player stands on the
    // step of his trophies (kTrophiesPerStep each) and raids the bases up to kLadderReach steps
    // either side.
    static constexpr int kLadderFirst = 10;
    static constexpr int kLadderSize = 20;
    static constexpr int kTrophiesPerStep = 25;
    static constexpr int kLadderReach = 2;
    static constexpr int kSwordManElixir = 10;
    static constexpr int kArcherElixir = 20;

    Price TrainingPrice(int troopItemId, int barrackLevel) const override;
    std::optional<int> ArmyCapacity(const VillageView& village) const override;
    Army RaidArmy(const Army& trained) const override;
    bool KeepsTrainedArmy() const override;
    Amounts LootOf(const ItemsCollection::ItemData& kind, int level, const std::optional<Amounts>& stored) const override;
    int TrophiesFor(bool victory, int stars) const override;
    int StarsShown(bool victory, int starsEarned) const override;
    bool KeepsTrophies() const override;
    bool GuidesFirstGame() const override { return true; }
    int ChooseEnemyBase(int count, int trophies, int lastBase, int (*draw)(int)) const override;
};

}  // namespace gridhold
