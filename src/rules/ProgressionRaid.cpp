// The progression rules' raid half: what training costs and how many troops the camps hold, the
// loot an enemy building gives up, the trophies a result moves and the ladder base a raid attacks.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rules/ProgressionRules.h"

namespace gridhold {

namespace {
constexpr int kArcherId = 5492;

// Loot at level 1 of the kinds that hold gold or elixir; a level multiplies it.
struct LootTableRow {
    const char* kind;
    Amounts loot;
};
constexpr LootTableRow kLootAtLevelOne[] = {
    {"Town Center", {100, 100, 0}}, {"Gold Mine", {60, 0, 0}},      {"Elixir Collector", {0, 60, 0}},
    {"Gold Storage", {150, 0, 0}},  {"Elixir Storage", {0, 150, 0}},
};
}  // namespace

// A barrack of a higher level trains for half the level-one price more at each level.
Price ProgressionRules::TrainingPrice(int troopItemId, int barrackLevel) const {
    const int base = troopItemId == kArcherId ? kArcherElixir : kSwordManElixir;
    return {"elixir", base * (1 + std::max(barrackLevel, 1)) / 2};
}

// What each building that stores troops holds at its level, by the catalogue.
std::optional<int> ProgressionRules::ArmyCapacity(const VillageView& village) const {
    int capacity = 0;
    for (const VillageView::Building& building : village.buildings)
        if (building.kind && building.kind->configuration.stores == "troops")
            capacity += static_cast<int>(std::lround(building.kind->FiguresAt(building.level).figure));
    return capacity;
}

Army ProgressionRules::RaidArmy(const Army& trained) const { return trained; }
bool ProgressionRules::KeepsTrainedArmy() const { return true; }

Amounts ProgressionRules::LootOf(const ItemsCollection::ItemData& kind, int level,
                                 const std::optional<Amounts>& stored) const {
    if (stored) return *stored;
    for (const LootTableRow& row : kLootAtLevelOne)
        if (kind.name == row.kind) return {row.loot.gold * std::max(level, 1), row.loot.elixir * std::max(level, 1), 0};
    return {};
}

// A victory wins ten a star; a defeat loses four for each star missed.
int ProgressionRules::TrophiesFor(bool victory, int stars) const {
    const int earned = std::clamp(stars, 0, 3);
    return victory ? 10 * earned : -4 * (3 - earned);
}

// A defeat lights the stars it earned: they decide the trophies it costs.
int ProgressionRules::StarsShown(bool victory, int starsEarned) const { return victory ? 3 : starsEarned; }

bool ProgressionRules::KeepsTrophies() const { return true; }

// The steps within reach of the player's own, but the base attacked last (there are always at
// least two within reach).
int ProgressionRules::ChooseEnemyBase(int, int trophies, int lastBase, int (*draw)(int)) const {
    const int step = std::clamp(trophies / kTrophiesPerStep, 0, kLadderSize - 1);
    const int first = std::clamp(step - kLadderReach, 0, kLadderSize - 1 - 2 * kLadderReach);
    std::vector<int> bases;
    for (int i = first; i <= first + 2 * kLadderReach; ++i)
        if (kLadderFirst + i != lastBase) bases.push_back(kLadderFirst + i);
    return bases[static_cast<std::size_t>(draw(static_cast<int>(bases.size())))];
}

}  // namespace gridhold
