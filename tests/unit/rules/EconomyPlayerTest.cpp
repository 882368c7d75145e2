// The shipped numbers give a new progression player something to do every minute of the first half
// hour and a first upgrade within five minutes, as the scripted player plays them.
#include <gtest/gtest.h>

#include "catalogue/ItemsCollection.h"
#include "engine/Files.h"
#include "rules/EconomyPlayer.h"

using namespace gridhold;

namespace {

TEST(EconomyPlayerTest, TheShippedNumbersKeepANewPlayerBusy) {
    std::string error;
    auto text = engine::Files::ReadAllText(std::string(GRIDHOLD_SOURCE_DIR) + "/assets/catalogue/ItemsCollection.json");
    ASSERT_TRUE(text);
    auto catalogue = ItemsCollection::FromText(*text, error);
    ASSERT_TRUE(catalogue) << error;
    const EconomyRun run = PlayEconomy(*catalogue, 30 * 60);
    EXPECT_LE(run.SecondOf("first gold mine").value_or(9999), 60);
    EXPECT_LE(run.SecondOf("first upgrade").value_or(9999), 5 * 60);
    EXPECT_TRUE(run.SecondOf("town centre level 3")) << "reached within the half hour";
    EXPECT_LE(run.longestWait, 120) << "never more than two minutes without a purchase or an upgrade";
    for (std::size_t minute = 0; minute < 30; ++minute)
        EXPECT_GT(run.actionsPerMinute[minute] + run.collectionsPerMinute[minute], 0) << "nothing to do in minute " << minute + 1;
}

TEST(EconomyPlayerTest, ACatalogueWithoutItsKindsReachesNoMilestone) {
    // A catalogue without the kinds the player buys: it has nothing to do, and says so.
    ItemsCollection empty;
    const EconomyRun run = PlayEconomy(empty, 10 * 60);
    for (const EconomyRun::Milestone& milestone : run.milestones) EXPECT_FALSE(milestone.second) << milestone.name;
    EXPECT_EQ(run.actionsPerMinute, std::vector<int>(10, 0));
}

}  // namespace
