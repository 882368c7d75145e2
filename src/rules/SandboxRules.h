// The sandbox: the game as its rules decide it — everything in the shop is free, the amounts
// start afresh at every start, the storages hold 500 each, buildings stay at level 1, a raid
// deploys a fixed army of 10 sword men and 10 archers and brings nothing home.
#pragma once

#include "rules/Rules.h"

namespace gridhold {

class SandboxRules : public Rules {
public:
    static constexpr int kStorageCapacity = 500;
    static constexpr int kRaidSwordMen = 10;
    static constexpr int kRaidArchers = 10;
    static constexpr int kTroopElixir = 10;

    RulesKind kind() const override { return RulesKind::Sandbox; }
    Price PurchasePrice(const ItemsCollection::ItemData& kind) const override;
    Price RemovalRefund(const ItemsCollection::ItemData& kind, int level) const override;
    std::string WhyNotForSale(const ItemsCollection::ItemData& kind, const VillageView& village) const override;
    float BuildSeconds(const ItemsCollection::ItemData& kind) const override;
    UpgradeOffer NextLevel(const ItemsCollection::ItemData& kind, int level, const VillageView& village,
                           const Amounts& held) const override;
    bool HasLevels() const override { return false; }
    int PlayedLevel(int storedLevel) const override;
    Capacities CapacitiesOf(const VillageView& village) const override;
    Amounts StartingAmounts() const override;
    bool KeepsAmounts() const override;
    Price TrainingPrice(int troopItemId, int barrackLevel) const override;
    std::optional<int> ArmyCapacity(const VillageView& village) const override;
    Army RaidArmy(const Army& trained) const override;
    bool KeepsTrainedArmy() const override;
    Amounts LootOf(const ItemsCollection::ItemData& kind, int level, const std::optional<Amounts>& stored) const override;
    int TrophiesFor(bool victory, int stars) const override;
    int StarsShown(bool victory, int starsEarned) const override;
    bool KeepsTrophies() const override;
    bool GuidesFirstGame() const override;
    int ChooseEnemyBase(int count, int trophies, int lastBase, int (*draw)(int)) const override;
};

}  // namespace gridhold
