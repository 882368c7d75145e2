// The raid half of the rules as pure answers: training prices by barrack level, the camps'
// capacity, loot stored or by kind and level, trophies by stars, the ladder's choice of base, and
// the progress record's army and trophies; the sandbox answers each as the game always has.
#include <gtest/gtest.h>

#include <set>

#include "rules/ProgressRecord.h"
#include "rules/ProgressionRules.h"

namespace gridhold {
namespace {

// Checks the raid side of ProgressionRules against tables of expected answers, and SandboxRules
// beside it where the two differ. The rules are asked directly with small kinds and villages built
// in each test, so no game has to run. The choice of an enemy base takes its random draw as a
// function, which lets a counter stand in for chance. The last test takes the army, trophies and
// guide through a ProgressRecord's JSON and back.
constexpr int kTrainedSwordMan = 6704, kTrainedArcher = 5492;

// Only the name is filled in, so the loot expected below for a kind without a stored amount
// follows from its name and the level passed in.
ItemsCollection::ItemData LootKind(const char* name) {
    ItemsCollection::ItemData kind;
    kind.name = name;
    return kind;
}

// Each barracks level above the first adds half the base price: a sword man at level 5 costs 10 +
// 4 * 5 = 30, an archer at level 3 costs 20 + 2 * 10 = 40. The sandbox asks 10 for an archer even
// at level 3.
TEST(ProgressionRaidRules, TrainingCostsElixirByKindRaisedByTheBarracksLevel) {
    const ProgressionRules rules;
    struct Case { int troop, level, elixir; } cases[] = {
        {kTrainedSwordMan, 1, 10}, {kTrainedArcher, 1, 20}, {kTrainedSwordMan, 2, 15}, {kTrainedArcher, 3, 40}, {kTrainedSwordMan, 5, 30}};
    for (const Case& c : cases)
        EXPECT_EQ(rules.TrainingPrice(c.troop, c.level), (Price{"elixir", c.elixir})) << c.troop << " at level " << c.level;
    EXPECT_EQ(SandboxRules().TrainingPrice(kTrainedArcher, 3), (Price{"elixir", 10}));
}

TEST(ProgressionRaidRules, TheCampsHoldWhatTheCatalogueGivesTheirLevels) {
    ItemsCollection::ItemData camp = LootKind("ArmyCamp"), storage = LootKind("Gold Storage");
    camp.configuration.capacity = 20;
    camp.configuration.stores = "troops";
    // The first row belongs to level 2, as level 1 uses the capacity itself. A camp at level 3
    // therefore reads the second row's last number, 30.
    camp.configuration.levels = {{250, 20, 625, 25}, {700, 60, 750, 30}};
    storage.configuration.capacity = 1500;
    storage.configuration.stores = "gold";
    VillageView village;
    EXPECT_EQ(ProgressionRules().ArmyCapacity(village), 0) << "no camp, no troops";
    // The view holds pointers to the kinds, so camp and storage must outlive it.
    village.buildings = {{&camp, 1}, {&camp, 3}, {&storage, 1}};
    EXPECT_EQ(ProgressionRules().ArmyCapacity(village), 20 + 30) << "levels 1 and 3; the gold storage holds no troops";
    // No value is a different answer from 0, which under progression means that no troops fit.
    EXPECT_EQ(SandboxRules().ArmyCapacity(village), std::nullopt);
}

TEST(ProgressionRaidRules, LootIsTheStoredAmountOrTheKindsByLevel) {
    const ProgressionRules rules;
    EXPECT_EQ(rules.LootOf(LootKind("Gold Storage"), 1, std::nullopt), (Amounts{150, 0, 0}));
    EXPECT_EQ(rules.LootOf(LootKind("Gold Storage"), 3, std::nullopt), (Amounts{450, 0, 0}));
    EXPECT_EQ(rules.LootOf(LootKind("Town Center"), 2, std::nullopt), (Amounts{200, 200, 0}));
    EXPECT_EQ(rules.LootOf(LootKind("Cannon"), 4, std::nullopt), Amounts{});
    // A stored amount replaces the kind's own figure instead of adding to it, even for a cannon,
    // which yields nothing by itself. The sandbox ignores the stored amount as well.
    EXPECT_EQ(rules.LootOf(LootKind("Cannon"), 1, Amounts{7, 9, 0}), (Amounts{7, 9, 0})) << "the base file decides";
    EXPECT_EQ(SandboxRules().LootOf(LootKind("Gold Storage"), 1, Amounts{7, 9, 0}), Amounts{});
}

// A victory gives 10 * stars and a defeat -4 * (3 - stars), so a defeat with one star costs 8.
TEST(ProgressionRaidRules, AVictoryWinsTenAStarAndADefeatLosesFourForEachStarMissed) {
    struct Case { bool victory; int stars, trophies; } cases[] = {
        {true, 3, 30}, {true, 2, 20}, {false, 0, -12}, {false, 1, -8}, {false, 2, -4}};
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressionRules().TrophiesFor(c.victory, c.stars), c.trophies) << c.victory << " " << c.stars;
        EXPECT_EQ(SandboxRules().TrophiesFor(c.victory, c.stars), 0);
    }
}

// The sandbox's defeat shows three black stars whatever fell; progression lights those earned.
TEST(ProgressionRaidRules, ADefeatLightsItsEarnedStarsOnlyUnderProgression) {
    struct Case { bool victory; int earned, progression, sandbox; } cases[] = {
        {true, 3, 3, 3}, {false, 0, 0, 0}, {false, 1, 1, 0}, {false, 2, 2, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressionRules().StarsShown(c.victory, c.earned), c.progression) << c.victory << " " << c.earned;
        EXPECT_EQ(SandboxRules().StarsShown(c.victory, c.earned), c.sandbox) << c.victory << " " << c.earned;
    }
}

// A draw that walks through every choice in turn, so that each call sees them all.
int g_nextChoice = 0;
// Any n draws in a row with the same n give each of 0 to n - 1 once, wherever the counter stands,
// so it needs no reset between tests. n must be above 0.
int CycleThroughChoices(int n) { return g_nextChoice++ % n; }

TEST(ProgressionRaidRules, AttackChoosesOnTheLadderNearTheTrophiesButNeverTheLastBase) {
    const ProgressionRules rules;
    const int first = ProgressionRules::kLadderFirst, last = first + ProgressionRules::kLadderSize - 1;
    // The reach is five neighbouring bases that move up with the trophies, and it stops at the
    // ladder's end: 100000 trophies still give the last five.
    struct Case { int trophies, lowest, highest; } cases[] = {
        {0, first, first + 4}, {130, first + 3, first + 7}, {100000, last - 4, last}};
    for (const Case& c : cases) {
        std::set<int> seen;
        // -1 matches no base, so nothing is excluded in the first round. The other rounds exclude
        // either end of the reach, where a slip by one would leave it.
        for (int lastBase : {-1, c.lowest, c.highest}) {
            for (int i = 0; i < 10; ++i) {
                const int base = rules.ChooseEnemyBase(10, c.trophies, lastBase, CycleThroughChoices);
                EXPECT_NE(base, lastBase);
                EXPECT_GE(base, c.lowest) << c.trophies;
                EXPECT_LE(base, c.highest) << c.trophies;
                seen.insert(base);
            }
        }
        EXPECT_EQ(seen.size(), 5u) << "every base within reach comes up, at " << c.trophies;
    }
    std::set<int> sandbox;
    for (int i = 0; i < 20; ++i) sandbox.insert(SandboxRules().ChooseEnemyBase(10, 500, 3, CycleThroughChoices));
    EXPECT_EQ(sandbox.size(), 10u) << "the sandbox draws among its ten, the last one too";
}

TEST(ProgressRecordRaid, TheArmyTrophiesAndGuideRoundTripAndAnOlderRecordReadsNone) {
    ProgressRecord record;
    record.army = {7, 3};
    record.trophies = 42;
    std::string error;
    std::optional<ProgressRecord> back = ProgressRecord::FromJson(record.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->army, (Army{7, 3}));
    EXPECT_EQ(back->trophies, 42);
    // A record that lacks the newer keys still loads: army and trophies fall back to zero, while
    // the guide stays without a value rather than becoming 0.
    back = ProgressRecord::FromJson(R"({"amounts":{"gold":1,"elixir":2,"diamonds":3}})", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->army, Army{});
    EXPECT_EQ(back->trophies, 0);
    EXPECT_EQ(back->guide, std::nullopt);
    record.guide = 3;
    back = ProgressRecord::FromJson(record.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->guide, 3);
    // Each text breaks one thing: a negative count, a missing count, a list in place of an object,
    // negative trophies, trophies as text, and a guide step out of range.
    for (const char* bad : {R"({"army":{"swordMen":-1,"archers":0}})", R"({"army":{"swordMen":1}})",
                            R"({"army":[1,2]})", R"({"trophies":-5})", R"({"trophies":"many"})", R"({"guide":7})"})
        EXPECT_FALSE(ProgressRecord::FromJson(bad, error)) << bad;
}

}  // namespace
}  // namespace gridhold
