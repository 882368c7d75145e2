// Troops and defences fighting on the real main scene, in raid mode on a fixed clock: which building
// a troop picks, walls on its way, range checks, hit timing and retargeting; which troop a defence
// shoots, its range boundary, its shot timing and its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Common.h"
#include "items/AttackerScript.h"
#include "items/BaseItemScript.h"
#include "items/DefenderScript.h"
#include "items/WalkerScript.h"
#include "scene/SceneManager.h"
#include "sound/SoundManager.h"
#include "unit/common/ItemIds.h"
#include "unit/scene/MainSceneFixture.h"

using namespace gridhold;
using Common::State;
using engine::Vector3;

namespace {
using namespace gridhold::test::item_ids;

class RaidBehaviourTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        StartGame();
        EmptyWorld();
        scene().gameMode = Common::GameMode::ATTACK;
    }
    BaseItemScript* Enemy(int itemId, int x, int z) { return Place(itemId, x, z, false); }
    // A troop of the player's standing at an exact point, not yet fighting.
    BaseItemScript* Troop(int itemId, Vector3 at) {
        BaseItemScript* troop = Place(itemId, static_cast<int>(at.x), static_cast<int>(at.z), true);
        troop->SetPosition(at);
        return troop;
    }
    BaseItemScript* Drop(int itemId, Vector3 at) {
        BaseItemScript* troop = Troop(itemId, at);
        troop->Attacker->AttackNearestTarget();
        return troop;
    }
    void WallLine(int x, int fromZ, int toZ) {
        for (int z = fromZ; z <= toZ; ++z) Enemy(kWall, x, z);
    }
    float Lost(const BaseItemScript& item) const { return item.itemData->configuration.healthPoints - item.healthPoints; }
};

// ---- which building a troop picks ----

struct TargetCase {
    std::string name;
    std::vector<std::pair<int, std::pair<int, int>>> enemies;  // item id at cell, in registry order
    Vector3 troop;
    int expected;  // index into enemies, -1 for none
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class NearestTarget : public RaidBehaviourTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(NearestTarget, ByFootprintCornerInRegistryOrder) {
    const TargetCase& c = GetParam();
    std::vector<BaseItemScript*> placed;
    for (auto [id, cell] : c.enemies) placed.push_back(Enemy(id, cell.first, cell.second));
    // A fallen building stays in the world as rubble and never counts.
    for (BaseItemScript* item : placed)
        if (item->nameKey() == "Boat") item->isDestroyed = true;
    BaseItemScript* troop = Troop(kSwordMan, c.troop);
    BaseItemScript* chosen = AttackerScript::NearestTarget(*troop, scene().GetAllItems());
    EXPECT_EQ(chosen, c.expected < 0 ? nullptr : placed[c.expected]);
}

INSTANTIATE_TEST_SUITE_P(
    Troop, NearestTarget,
    ::testing::Values(
        TargetCase{"EqualDistancesKeepTheEarlierItem", {{kGoldMine, {10, 20}}, {kElixirCollector, {30, 20}}}, {20, 0, 20}, 0},
        TargetCase{"EqualDistancesInTheOtherOrder", {{kElixirCollector, {30, 20}}, {kGoldMine, {10, 20}}}, {20, 0, 20}, 0},
        // The town centre's middle is nearer, but the mine's corner is.
        TargetCase{"TheCornerCountsNotTheCentre", {{kTownCenter, {14, 20}}, {kGoldMine, {23, 21}}}, {19.5f, 0, 21}, 1},
        TargetCase{"WallsAreNeverChosen", {{kWall, {21, 20}}, {kGoldMine, {30, 20}}}, {20, 0, 20}, 1},
        TargetCase{"TreesAndSpikesAreBuildingsToo", {{kGoldMine, {30, 20}}, {kTree, {22, 20}}, {kSpikes, {21, 20}}}, {20, 0, 20}, 2},
        TargetCase{"FallenBuildingsAreNeverChosen", {{kBoat, {21, 20}}, {kGoldMine, {30, 20}}}, {20, 0, 20}, 1},
        TargetCase{"OnlyWallsLeftMeansNoTarget", {{kWall, {21, 20}}, {kWall, {22, 20}}}, {20, 0, 20}, -1}),
    [](const auto& info) { return info.param.name; });

TEST_F(RaidBehaviourTest, CharactersAreNeverTargets) {
    BaseItemScript* unitOnTower = Enemy(kTower, 30, 30)->FirstConnectedItem();
    ASSERT_NE(unitOnTower, nullptr);
    BaseItemScript* other = Troop(kArcher, {20.5f, 0, 20.5f});
    BaseItemScript* troop = Troop(kSwordMan, {20, 0, 20});
    EXPECT_EQ(AttackerScript::NearestTarget(*troop, scene().GetAllItems())->nameKey(), "Tower");
    EXPECT_EQ(AttackerScript::NearestTarget(*troop, {other, unitOnTower}), nullptr);
}

// ---- walking there and hitting ----

// A sword man walks to the outer cell nearest to it and hits once a second from the end of its walk.
TEST_F(RaidBehaviourTest, ASwordManWalksBesideItsTargetAndHitsOnceASecond) {
    BaseItemScript* mine = Enemy(kGoldMine, 20, 20);
    BaseItemScript* troop = Drop(kSwordMan, {12.5f, 0, 21.5f});
    EXPECT_EQ(troop->Attacker->currentTarget(), mine);
    EXPECT_EQ(troop->state, State::WALK);
    ASSERT_TRUE(StepUntil([&] { return troop->state == State::ATTACK; }, 20));
    EXPECT_EQ(troop->GetPosition(), (Vector3{20, 0, 21})) << "the nearest outer cell, on the footprint's first column";
    EXPECT_EQ(Lost(*mine), 0) << "the first hit comes a second later";
    Advance(1.0f);
    EXPECT_EQ(Lost(*mine), 30);
    Advance(2.0f);
    EXPECT_EQ(Lost(*mine), 90);
    EXPECT_EQ(troop->Attacker->hitsLanded(), 3);
}

// The route through the wall line is far shorter than around it: the troop takes the wall as its
// target, breaks it where it stops, then goes on to the building with a fresh route.
TEST_F(RaidBehaviourTest, AWallOnTheRouteIsBrokenFirstThenTheBuildingIsAttacked) {
    WallLine(17, 5, 38);
    BaseItemScript* mine = Enemy(kGoldMine, 20, 20);
    BaseItemScript* troop = Drop(kSwordMan, {12.5f, 0, 21.5f});
    BaseItemScript* wall = troop->Attacker->currentTarget();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->nameKey(), "Wall");
    ASSERT_TRUE(StepUntil([&] { return troop->state == State::ATTACK; }, 20));
    EXPECT_LE(Vector3::Distance(wall->GetCenterPosition(), troop->GetPosition()), 1.0f) << "stopped within reach";
    EXPECT_LT(troop->GetPosition().x, 18.0f) << "not past the wall";
    ASSERT_TRUE(StepUntil([&] { return wall->isDestroyed; }, 20));
    EXPECT_EQ(Lost(*mine), 0);
    EXPECT_EQ(troop->Attacker->currentTarget(), mine);
    ASSERT_TRUE(StepUntil([&] { return Lost(*mine) > 0; }, 20));
}

// An archer whose range already covers the target's centre at the drop does not walk; its first
// arrow lands one second later, not before.
TEST_F(RaidBehaviourTest, AnArcherInRangeAtTheDropShootsFromWhereItStands) {
    BaseItemScript* mine = Enemy(kGoldMine, 20, 20);
    BaseItemScript* archer = Drop(kArcher, {18.5f, 0, 21.5f});  // 3 cells from the centre, range 4
    EXPECT_FALSE(archer->Walker->isWalking());
    EXPECT_EQ(archer->state, State::ATTACK);
    Advance(0.95f);
    EXPECT_EQ(Lost(*mine), 0);
    Advance(0.1f);
    EXPECT_EQ(Lost(*mine), 18);
    EXPECT_EQ(archer->GetPosition(), (Vector3{18.5f, 0, 21.5f}));
}

// An archer out of range stops at the first point of its walk that brings the target in range.
TEST_F(RaidBehaviourTest, AnArcherStopsAsSoonAsItsTargetIsInRange) {
    BaseItemScript* mine = Enemy(kGoldMine, 20, 20);
    BaseItemScript* archer = Drop(kArcher, {8.5f, 0, 21.5f});
    ASSERT_TRUE(StepUntil([&] { return archer->state == State::ATTACK; }, 20));
    float distance = Vector3::Distance(mine->GetCenterPosition(), archer->GetPosition());
    EXPECT_LE(distance, 4.0f);
    EXPECT_GT(distance, 3.0f) << "it stopped at the first point in range, not beside the mine";
}

// When another troop brings the target down, the troop picks the next building at its next hit.
TEST_F(RaidBehaviourTest, ATargetDestroyedByAnotherTroopIsReplacedAtTheNextHit) {
    BaseItemScript* near = Enemy(kGoldMine, 20, 20);
    BaseItemScript* far = Enemy(kElixirCollector, 30, 20);
    BaseItemScript* archer = Drop(kArcher, {18.5f, 0, 21.5f});
    BaseItemScript* helper = Troop(kSwordMan, {19, 0, 21});
    while (!near->isDestroyed) near->OnReceiveHit(*helper);
    EXPECT_EQ(archer->Attacker->currentTarget(), near);
    Advance(1.05f);
    EXPECT_EQ(archer->Attacker->currentTarget(), far);
    EXPECT_EQ(archer->state, State::WALK);
    EXPECT_EQ(archer->Attacker->hitsLanded(), 0) << "no hit lands on rubble";
}

// A tree or spikes have no outer cells: the troop walks to the nearest free neighbour cell and hits.
TEST_F(RaidBehaviourTest, ASingleCellTargetIsReachedFromANeighbourCell) {
    BaseItemScript* spikes = Enemy(kSpikes, 20, 20);
    BaseItemScript* troop = Drop(kSwordMan, {12.5f, 0, 20.5f});
    EXPECT_EQ(troop->state, State::WALK);
    ASSERT_TRUE(StepUntil([&] { return spikes->isDestroyed; }, 30));
    EXPECT_LE(Vector3::Distance(troop->GetPosition(), spikes->GetPosition()), 1.5f);
    EXPECT_EQ(troop->state, State::IDLE) << "nothing left to attack";
}

TEST_F(RaidBehaviourTest, WhenOnlyWallsStandEveryTroopEndsIdle) {
    WallLine(22, 18, 24);
    BaseItemScript* mine = Enemy(kGoldMine, 25, 20);
    BaseItemScript* a = Drop(kSwordMan, {20.5f, 0, 21.5f});
    BaseItemScript* b = Drop(kArcher, {20.5f, 0, 19.5f});
    ASSERT_TRUE(StepUntil([&] { return mine->isDestroyed; }, 60));
    // A troop busy with a wall finishes it first; then nobody picks another wall.
    ASSERT_TRUE(StepUntil([&] { return a->state == State::IDLE && b->state == State::IDLE; }, 30));
    const int hits = a->Attacker->hitsLanded() + b->Attacker->hitsLanded();
    Advance(3);
    EXPECT_EQ(a->Attacker->hitsLanded() + b->Attacker->hitsLanded(), hits);
    EXPECT_FALSE(a->Walker->isWalking());
}

// A building without health, standing (a catalogue kind with healthPoints 0): a troop that reached
// it asked for the nearest target again, got the same building and recursed until the stack ran
// out. It is never chosen; the troop beside it or in range goes for the next building.
TEST_F(RaidBehaviourTest, ABuildingWithoutHealthIsPassedOverByATroopAlreadyThere) {
    const std::pair<int, Vector3> troops[] = {{kSwordMan, {20, 0, 21}}, {kArcher, {18.5f, 0, 21.5f}}};
    for (auto [kind, at] : troops) {
        EmptyWorld();
        BaseItemScript* standing = Enemy(kGoldMine, 20, 20);
        standing->healthPoints = 0;
        BaseItemScript* next = Enemy(kElixirCollector, 30, 20);
        BaseItemScript* troop = Drop(kind, at);
        EXPECT_EQ(troop->Attacker->currentTarget(), next) << troop->nameKey();
        EXPECT_EQ(troop->state, State::WALK) << troop->nameKey();
    }
}

TEST_F(RaidBehaviourTest, AFallenTroopHitsNoMore) {
    BaseItemScript* mine = Enemy(kGoldMine, 20, 20);
    BaseItemScript* archer = Drop(kArcher, {18.5f, 0, 21.5f});
    BaseItemScript* cannon = Enemy(kCannon, 30, 30);
    while (!archer->isDestroyed) archer->OnReceiveHit(*cannon);
    Advance(3);
    EXPECT_EQ(Lost(*mine), 0);
    EXPECT_EQ(archer->state, State::DESTROYED);
}

// Each hit is followed by its kind's sound: a sword for sword men, a bow for archers.
TEST_F(RaidBehaviourTest, EachHitPlaysItsKindsSound) {
    SoundManager& sound = *SoundManager::instance;
    for (auto [kind, clip] : {std::pair{kSwordMan, sound.Sword}, std::pair{kArcher, sound.Bow}}) {
        BaseItemScript* mine = Enemy(kGoldMine, 20, 20);
        BaseItemScript* troop = Drop(kind, {19.5f, 0, 21.5f});
        ASSERT_TRUE(StepUntil([&] { return Lost(*mine) > 0; }, 10));
        ASSERT_FALSE(sound.sources().empty());
        EXPECT_EQ(sound.sources().back()->clip, clip) << troop->nameKey();
        scene().RemoveItem(troop);
        scene().RemoveItem(mine);
        Frame();
    }
}

// ---- defences ----

struct RangeCase {
    std::string name;
    Vector3 troop;  // the cannon's corner is (20, 20), its range 9
    bool chosen;
};
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class DefenceRange : public RaidBehaviourTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(DefenceRange, MeasuredFromTheFootprintCorner) {
    const RangeCase& c = GetParam();
    BaseItemScript* cannon = Enemy(kCannon, 20, 20);
    BaseItemScript* troop = Troop(kSwordMan, c.troop);
    EXPECT_EQ(DefenderScript::LastTargetInRange(*cannon, scene().GetAllItems()), c.chosen ? troop : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cannon, DefenceRange,
    ::testing::Values(RangeCase{"ExactlyAtRange", {29, 0, 20}, true}, RangeCase{"JustBeyondRange", {29.01f, 0, 20}, false},
                      // Near the centre side (21.5, 21.5) but beyond 9 of the corner.
                      RangeCase{"WithinRangeOfTheCentreOnly", {27.5f, 0, 27.5f}, false},
                      RangeCase{"DiagonalInside", {26, 0, 26}, true}, RangeCase{"BehindTheCorner", {12, 0, 16}, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(RaidBehaviourTest, ADefenceShootsTheLastTroopInRangeNotTheNearest) {
    BaseItemScript* cannon = Enemy(kCannon, 20, 20);
    BaseItemScript* nearer = Troop(kSwordMan, {21, 0, 19});
    BaseItemScript* later = Troop(kSwordMan, {27, 0, 20});
    Troop(kSwordMan, {35, 0, 35});  // later still, but out of range
    EXPECT_EQ(DefenderScript::LastTargetInRange(*cannon, scene().GetAllItems()), later);
    later->healthPoints = 0;  // fallen troops never count
    EXPECT_EQ(DefenderScript::LastTargetInRange(*cannon, scene().GetAllItems()), nearer);
    nearer->ownedItem = false;  // nor does its own side
    EXPECT_EQ(DefenderScript::LastTargetInRange(*cannon, scene().GetAllItems()), nullptr);
}

// Tower hits of 20 on a troop with 45 health: shots 1, 2 and 3 seconds after the choice, the last
// leaves it at 0; half a second later the tower is searching again.
TEST_F(RaidBehaviourTest, ShotsComeOnceASecondUntilTheTargetFalls) {
    BaseItemScript* troop = Troop(kSwordMan, {26, 0, 20});
    troop->healthPoints = 45;
    BaseItemScript* tower = Enemy(kTower, 20, 20);  // its first search ends at 0.5 s
    std::vector<std::pair<float, float>> seen;      // (time since the choice, health)
    Advance(0.5f);
    EXPECT_EQ(tower->Defender->currentTarget(), troop);
    EXPECT_EQ(tower->state, State::ATTACK);
    for (float t : {0.95f, 1.05f, 1.95f, 2.05f, 2.95f, 3.05f}) {
        Advance(t - (seen.empty() ? 0 : seen.back().first));
        seen.emplace_back(t, troop->healthPoints);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<float, float>>{{0.95f, 45}, {1.05f, 25}, {1.95f, 25}, {2.05f, 5}, {2.95f, 5}, {3.05f, 0}}));
    EXPECT_TRUE(troop->isDestroyed);
    EXPECT_EQ(tower->state, State::ATTACK) << "until the next search step";
    Advance(0.5f);
    EXPECT_EQ(tower->state, State::IDLE);
    EXPECT_EQ(tower->Defender->shotsFired(), 3);
}

TEST_F(RaidBehaviourTest, ADestroyedDefenceNeverShootsOrSearchesAgain) {
    BaseItemScript* troop = Troop(kSwordMan, {26, 0, 20});
    BaseItemScript* cannon = Enemy(kCannon, 20, 20);
    Advance(1.6f);  // chosen at 0.5 s, first shot at 1.5 s
    ASSERT_EQ(Lost(*troop), 25);
    BaseItemScript* breaker = Troop(kSwordMan, {19, 0, 21});
    while (!cannon->isDestroyed) cannon->OnReceiveHit(*breaker);
    Advance(3);
    EXPECT_EQ(Lost(*troop), 25) << "the shot pending at 2.5 s never came";
    EXPECT_EQ(cannon->Defender->shotsFired(), 1);
    EXPECT_EQ(cannon->state, State::DESTROYED);
}

// In the village the troops are on the defences' own side: the search goes on and nobody is shot.
TEST_F(RaidBehaviourTest, VillageDefencesKeepSearchingAndNeverShoot) {
    scene().gameMode = Common::GameMode::NORMAL;
    BaseItemScript* cannon = Place(kCannon, 20, 20, true);
    BaseItemScript* troop = Troop(kSwordMan, {22, 0, 22});
    Advance(5);
    EXPECT_EQ(cannon->state, State::IDLE);
    EXPECT_EQ(Lost(*troop), 0);
    EXPECT_EQ(cannon->Defender->shotsFired(), 0);
}

// Leaving the raid mid-fight removes every item; the fight's sequences end with them in that same
// frame, so nothing lands on a removed item and no new item is attacked by an old troop.
TEST_F(RaidBehaviourTest, ClearingTheWorldMidFightEndsEveryFight) {
    Enemy(kGoldMine, 20, 20);
    Enemy(kCannon, 24, 20);
    BaseItemScript* archer = Drop(kArcher, {18.5f, 0, 21.5f});
    Advance(1.2f);
    ASSERT_EQ(archer->Attacker->hitsLanded(), 1);
    scene().ClearScene();
    BaseItemScript* fresh = Enemy(kGoldMine, 20, 20);  // the next base, at the same spot
    Frame();
    Advance(3);
    EXPECT_EQ(Lost(*fresh), 0);
    EXPECT_EQ(scene().GetAllItems().size(), 1u);
}

}  // namespace
