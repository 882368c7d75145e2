// A simple scripted player of the progression rules' village, for tuning the numbers: it starts
// as a new player does (the default village's two builder huts, the starting amounts), and every
// second collects what is ready, buys the cheapest useful building it can afford and the town
// centre allows, and otherwise starts the cheapest upgrade it can. It plays on the catalogue's
// numbers and the rules' answers, on a clock of its own (no scene), and notes its milestones.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalogue/ItemsCollection.h"

namespace gridhold {

struct EconomyRun {
    struct Milestone {
        std::string name;
        std::optional<int> second;  // none when not reached
    };
    std::vector<Milestone> milestones;
    // Purchases and upgrades started in each minute, and collections made.
    std::vector<int> actionsPerMinute;
    std::vector<int> collectionsPerMinute;
    // The longest stretch without a purchase or an upgrade started, in seconds.
    int longestWait = 0;

    std::optional<int> SecondOf(const std::string& milestone) const;
};

// Plays for the given seconds on the catalogue's kinds.
EconomyRun PlayEconomy(const ItemsCollection& catalogue, int seconds);

}  // namespace gridhold
