// Headless raids played from one scene built once (each in a process forked from it, as the
// simulator's workers play them) go through exactly the states of the same raids each played on a
// world built for it alone: every state hash, the result and the count of the base.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessRaid.h"
#include "engine/Resources.h"
#include "replay/RaidRecord.h"

using namespace gridhold;

namespace {
// Enough of a raid for every troop to be down and fighting, with 40 hashes on the way.
constexpr std::int64_t kFramesOfEachRaid = 2400;

struct PlannedRaid {
    int base;
    const char* plan;
    std::uint64_t seed;
};

// Three bases (one of the ladder), the three built-in plans, and two seeds on one base and plan.
const std::vector<PlannedRaid> kPlannedRaids = {{1, "corner", 3}, {0, "spread", 11}, {12, "line", 5}, {1, "corner", 4}};

std::shared_ptr<const RaidRecord> PlannedRecord(const PlannedRaid& raid) {
    auto record = std::make_shared<RaidRecord>();
    record->base.shipped = raid.base;
    record->base.hash = HashText(ShippedEnemyBaseText(raid.base).value_or(""));
    record->seed = raid.seed;
    record->taps = *BuiltInDropPlan(raid.plan, record->fixedDt);
    return record;
}

HeadlessRaidOutcome PlayOnAWorldOfItsOwn(const PlannedRaid& raid) {
    std::string error;
    auto world = HeadlessRaidWorld::Build(GRIDHOLD_TEST_ASSET_DIR, error);
    EXPECT_TRUE(world) << error;
    auto outcome = world ? world->Play(PlannedRecord(raid), kFramesOfEachRaid, error) : std::nullopt;
    EXPECT_TRUE(outcome) << error;
    return outcome.value_or(HeadlessRaidOutcome{});
}

std::vector<std::string> StateHashesOf(const HeadlessRaidOutcome& outcome) {
    std::vector<std::string> hashes;
    for (const RaidStateHash& h : outcome.stateHashes) hashes.push_back(h.hash);
    return hashes;
}

void ExpectTheSameRaid(const HeadlessRaidOutcome& played, const HeadlessRaidOutcome& alone) {
    ASSERT_FALSE(alone.stateHashes.empty());
    EXPECT_EQ(played.stateHashes.size(), alone.stateHashes.size());
    for (std::size_t i = 0; i < std::min(played.stateHashes.size(), alone.stateHashes.size()); ++i) {
        EXPECT_EQ(played.stateHashes[i].frame, alone.stateHashes[i].frame);
        ASSERT_EQ(played.stateHashes[i].hash, alone.stateHashes[i].hash) << "on frame " << alone.stateHashes[i].frame;
    }
    EXPECT_EQ(played.result, alone.result);
    EXPECT_EQ(played.frames, alone.frames);
    EXPECT_EQ(played.seconds, alone.seconds);
    EXPECT_EQ(played.troopsUsed, alone.troopsUsed);
    EXPECT_EQ(played.troopsLost, alone.troopsLost);
    EXPECT_EQ(played.buildings, alone.buildings);
    EXPECT_EQ(played.buildingsDestroyed, alone.buildingsDestroyed);
}
}  // namespace

TEST(HeadlessRaidWorld, RaidsFromOneSceneMatchRaidsOnWorldsOfTheirOwn) {
    engine::Resources::SetAssetFolder(GRIDHOLD_TEST_ASSET_DIR);
    std::vector<HeadlessRaidOutcome> alone;
    for (const PlannedRaid& raid : kPlannedRaids) alone.push_back(PlayOnAWorldOfItsOwn(raid));
    // The seed reaches the raid: two seeds on one base and plan part somewhere (tower units' ids).
    EXPECT_NE(StateHashesOf(alone[0]), StateHashesOf(alone[3]));

    std::string error;
    auto world = HeadlessRaidWorld::Build(GRIDHOLD_TEST_ASSET_DIR, error);
    ASSERT_TRUE(world) << error;
    // Each raid in turn, then the first again: nothing of an earlier raid stays in the scene.
    std::vector<std::size_t> order = {0, 1, 2, 3, 0};
    for (std::size_t i : order) {
        SCOPED_TRACE(std::string("base ") + std::to_string(kPlannedRaids[i].base) + ", plan " + kPlannedRaids[i].plan + ", seed " +
                     std::to_string(kPlannedRaids[i].seed));
        auto played = world->PlayInChild(PlannedRecord(kPlannedRaids[i]), kFramesOfEachRaid, error);
        ASSERT_TRUE(played) << error;
        ExpectTheSameRaid(*played, alone[i]);
    }
}

TEST(HeadlessRaidWorld, AWorldPlaysItsOwnRaidOnce) {
    std::string error;
    auto world = HeadlessRaidWorld::Build(GRIDHOLD_TEST_ASSET_DIR, error);
    ASSERT_TRUE(world) << error;
    engine::Resources::SetAssetFolder(GRIDHOLD_TEST_ASSET_DIR);
    ASSERT_TRUE(world->Play(PlannedRecord(kPlannedRaids[0]), 60, error)) << error;
    EXPECT_FALSE(world->Play(PlannedRecord(kPlannedRaids[0]), 60, error));
    EXPECT_EQ(error, "this world has played its raid");
}
