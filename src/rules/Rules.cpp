/*
 * Converts rule set names to and from text, and answers questions about a village by scanning its
 * building list. Nothing is cached, so an answer always matches the list as it stands.
 */
#include "rules/Rules.h"

#include <algorithm>

namespace gridhold {

const char* NameOf(RulesKind kind) { return kind == RulesKind::Progression ? "progression" : "sandbox"; }

// The match is exact, case included. It accepts both names NameOf gives, so a stored choice reads
// back.
std::optional<RulesKind> ParseRulesKind(const std::string& text) {
    if (text == "sandbox") return RulesKind::Sandbox;
    if (text == "progression") return RulesKind::Progression;
    return std::nullopt;
}

int VillageView::TownCentreLevel() const {
    int level = 0;
    for (const Building& building : buildings)
        if (building.kind && building.kind->name == kTownCentreName) level = std::max(level, building.level);
    // Without a town centre this gives 1, the same as with a first-level one; HasTownCentre tells
    // the two apart.
    return std::max(level, 1);
}

bool VillageView::HasTownCentre() const {
    return std::any_of(buildings.begin(), buildings.end(),
                       [](const Building& building) { return building.kind && building.kind->name == kTownCentreName; });
}

int VillageView::CountOf(int itemId) const {
    return static_cast<int>(std::count_if(buildings.begin(), buildings.end(), [itemId](const Building& building) {
        return building.kind && building.kind->id == itemId;
    }));
}

}  // namespace gridhold
