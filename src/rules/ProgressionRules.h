// The progression rules: the village half — prices from the catalogue paid at placement, half of
// what a building cost refunded on removal, levels 1 to 5 for a rising price and a builder's time,
// the town centre capping levels and counts, capacities from the town centre and the storages by
// level, amounts kept across starts. The raid half answers as the sandbox does until it is built.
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
};

}  // namespace gridhold
