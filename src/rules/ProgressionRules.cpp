/*
 * Answers the village questions of the progression rules from the catalogue's figures and a view
 * of the village. Nothing is stored or paid here: each method computes its answer from its
 * arguments, and the caller acts on it. The town centre's level ties the answers together, as it
 * limits both how many of a kind can be bought and how far other buildings can rise.
 */
#include "rules/ProgressionRules.h"

#include <algorithm>
#include <cmath>

namespace gridhold {

namespace {
constexpr const char* kUpgradeTownCentre = "Upgrade the town centre";

// Rounds to the nearest whole number, as a plain cast would turn 149.99 into 149.
int Whole(float amount) { return static_cast<int>(std::lround(amount)); }

// Any resource other than gold and elixir is looked up as diamonds.
int HeldOf(const Amounts& held, const std::string& resource) {
    return resource == "gold" ? held.gold : resource == "elixir" ? held.elixir : held.diamonds;
}
}  // namespace

Price ProgressionRules::PurchasePrice(const ItemsCollection::ItemData& kind) const {
    return {kind.configuration.priceResource, Whole(kind.configuration.price)};
}

// Half of the purchase and of every level paid for up to this one.
Price ProgressionRules::RemovalRefund(const ItemsCollection::ItemData& kind, int level) const {
    const ItemsCollection::Configuration& c = kind.configuration;
    float paid = c.price;
    // Row 0 is the price of reaching level 2, so a building at level n has paid for n - 1 rows.
    // With a price of 100 and a first row of 200, level 1 refunds 50 and level 2 refunds 150. The
    // halving drops a remainder: 75 paid gives 37.
    const int rows = std::min(PlayedLevel(level) - 1, static_cast<int>(c.levels.size()));
    for (int row = 0; row < rows; ++row) paid += c.levels[static_cast<std::size_t>(row)].price;
    return {c.priceResource, Whole(paid) / 2};
}

std::optional<int> ProgressionRules::CountAllowed(const ItemsCollection::ItemData& kind, int townCentreLevel) {
    const std::vector<int>& counts = kind.configuration.countByTownCentre;
    if (counts.empty()) return std::nullopt;
    // Levels beyond the table use its last entry: with counts 1, 2, 3, a town centre at level 5
    // allows 3. The clamp also keeps level 0 from indexing before the start.
    const auto index = static_cast<std::size_t>(std::clamp(townCentreLevel, 1, static_cast<int>(counts.size())) - 1);
    return counts[index];
}

std::string ProgressionRules::WhyNotForSale(const ItemsCollection::ItemData& kind, const VillageView& village) const {
    const std::optional<int> allowed = CountAllowed(kind, village.TownCentreLevel());
    return allowed && village.CountOf(kind.id) >= *allowed ? kUpgradeTownCentre : "";
}

// The first obstacle found is the reason given: town centre, then builders, then the amount held.
// Price and seconds are filled in before these tests, so a refused offer still shows them; only
// the top level returns without. Level must be at least 1, as PlayedLevel gives it.
UpgradeOffer ProgressionRules::NextLevel(const ItemsCollection::ItemData& kind, int level, const VillageView& village,
                                         const Amounts& held) const {
    UpgradeOffer offer;
    if (level >= std::min(kTopLevel, kind.TopLevel())) {
        offer.reason = "Top level";
        return offer;
    }
    const ItemsCollection::LevelRow& next = kind.configuration.levels[static_cast<std::size_t>(level - 1)];
    offer.price = {kind.configuration.priceResource, Whole(next.price)};
    offer.seconds = next.buildTime;
    // The town centre is exempt because it sets the cap itself: measured against its own level, it
    // could never rise.
    if (kind.name != kTownCentreName && level >= village.TownCentreLevel())
        offer.reason = kUpgradeTownCentre;
    else if (village.freeBuilders < 1)
        offer.reason = "All builders are busy";
    else if (!offer.price.free() && HeldOf(held, offer.price.resource) < offer.price.amount)
        offer.reason = offer.price.notEnoughText();
    offer.possible = offer.reason.empty();
    return offer;
}

int ProgressionRules::PlayedLevel(int storedLevel) const { return std::clamp(storedLevel, 1, kTopLevel); }

Capacities ProgressionRules::CapacitiesOf(const VillageView& village) const {
    Capacities capacities;
    // A copy, so that a first-level town centre can be added for a village without one while the
    // caller's view stays as it is.
    std::vector<VillageView::Building> buildings = village.buildings;
    if (!village.HasTownCentre() && village.townCentreKind) buildings.push_back({village.townCentreKind, 1, false});
    for (const VillageView::Building& building : buildings) {
        const std::string& stores = building.kind->configuration.stores;
        if (building.kind->MainFigure() != ItemsCollection::ItemData::Figure::Capacity) continue;
        const int holds = Whole(building.kind->FiguresAt(building.level).figure);
        // A "gold+elixir" building adds its full figure to both: one that holds 500 gives 500 gold
        // and 500 elixir.
        if (stores == "gold" || stores == "gold+elixir") capacities.gold += holds;
        if (stores == "elixir" || stores == "gold+elixir") capacities.elixir += holds;
    }
    return capacities;
}

}  // namespace gridhold
