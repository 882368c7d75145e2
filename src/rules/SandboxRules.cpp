/*
 * Gives the sandbox's answers, most of them constants that ignore the village and the amounts
 * held. ProgressionRules derives from this class and overrides nearly all of them, but takes
 * BuildSeconds and StartingAmounts from here, so a change to either affects both rule sets.
 */
#include "rules/SandboxRules.h"

namespace gridhold {

// An empty price has amount 0, which free() reports as nothing to pay.
Price SandboxRules::PurchasePrice(const ItemsCollection::ItemData&) const { return {}; }
Price SandboxRules::RemovalRefund(const ItemsCollection::ItemData&, int) const { return {}; }
// An empty reason means the kind is for sale.
std::string SandboxRules::WhyNotForSale(const ItemsCollection::ItemData&, const VillageView&) const { return {}; }
float SandboxRules::BuildSeconds(const ItemsCollection::ItemData& kind) const { return kind.configuration.buildTime; }

// The sandbox's Upgrade button does nothing.
UpgradeOffer SandboxRules::NextLevel(const ItemsCollection::ItemData&, int, const VillageView&, const Amounts&) const {
    // Not possible, yet with no reason given, so a caller must test possible and not an empty
    // reason.
    return {false, {}, 0, ""};
}

int SandboxRules::PlayedLevel(int) const { return 1; }
Capacities SandboxRules::CapacitiesOf(const VillageView&) const { return {kStorageCapacity, kStorageCapacity}; }
Amounts SandboxRules::StartingAmounts() const { return {kStartingGold, kStartingElixir, kStartingDiamonds}; }
bool SandboxRules::KeepsAmounts() const { return false; }
Price SandboxRules::TrainingPrice(int, int) const { return {"elixir", kTroopElixir}; }
// None stands for no limit; a 0 would mean camps that hold nobody.
std::optional<int> SandboxRules::ArmyCapacity(const VillageView&) const { return std::nullopt; }
Army SandboxRules::RaidArmy(const Army&) const { return {kRaidSwordMen, kRaidArchers}; }
bool SandboxRules::KeepsTrainedArmy() const { return false; }
Amounts SandboxRules::LootOf(const ItemsCollection::ItemData&, int, const std::optional<Amounts>&) const { return {}; }
int SandboxRules::TrophiesFor(bool, int) const { return 0; }
// A defeat shows three black stars, whatever fell: nothing rides on them.
int SandboxRules::StarsShown(bool victory, int) const { return victory ? 3 : 0; }
bool SandboxRules::KeepsTrophies() const { return false; }
bool SandboxRules::GuidesFirstGame() const { return false; }
// Count must be at least 1, as draw(n) picks from 0 to n - 1. The last base is ignored, so the
// same one can come up twice running.
int SandboxRules::ChooseEnemyBase(int count, int, int, int (*draw)(int)) const { return draw(count); }

}  // namespace gridhold
