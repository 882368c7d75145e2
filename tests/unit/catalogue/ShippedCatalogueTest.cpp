// The shipped item catalogue: every id the game names, the name keys on exactly their kinds, and
// footprints and numbers that let the default village and the enemy bases stand on the grid.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "catalogue/Items.h"
#include "engine/Resources.h"

using namespace gridhold;

namespace {
// Loads the catalogue from the test asset folder before each test and checks its values against a
// hand-written table of kinds and against number ranges. Tests that loop over the table cover just
// the ids listed there, so a new kind is checked once it has a row. Look-ups go through Item,
// which throws on an unknown id instead of handing back null, so the failure names the id and the
// test stops there.
class ShippedCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetAssetFolder(GRIDHOLD_TEST_ASSET_DIR);
        Items::LoadItems();
    }
    static const ItemsCollection::ItemData& Item(int id) {
        const ItemsCollection::ItemData* item = Items::GetItem(id);
        if (!item) throw std::runtime_error("item " + std::to_string(id) + " is not in the catalogue");
        return *item;
    }
};

struct Kind {
    int id;
    const char* nameKey;  // nullptr: a kind without a name key
    int gridSize;
    bool isCharacter;
};

const Kind kKinds[] = {
    {8833, "Barrack", 3, false},    {6871, nullptr, 3, false},     {3635, "BuilderHut", 2, false},
    {2728, "ArmyCamp", 4, false},   {1712, nullptr, 3, false},     {4856, nullptr, 3, false},
    {2090, nullptr, 3, false},      {3336, nullptr, 3, false},     {3265, nullptr, 3, false},
    {9074, nullptr, 3, false},      {4764, "Tower", 3, false},     {2496, nullptr, 4, false},
    {2949, nullptr, 1, false},      {1251, nullptr, 1, false},     {5341, nullptr, 1, false},
    {6677, nullptr, 3, false},      {7666, "Wall", 1, false},      {4797, nullptr, 2, false},
    {5007, nullptr, 1, false},      {3171, nullptr, 2, false},     {4011, nullptr, 3, false},
    {6704, "SwordMan", 1, true},    {5492, "Archer", 1, true},     {3823, "Builder", 1, true},
    {1502, "ArcherTower", 1, true},
};
}  // namespace

TEST_F(ShippedCatalogueTest, EveryNamedIdIsPresentWithItsNameKeyFootprintAndSide) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.id);
        const auto& item = Item(kind.id);
        if (kind.nameKey) EXPECT_EQ(item.name, kind.nameKey);
        EXPECT_EQ(item.gridSize, kind.gridSize);
        EXPECT_EQ(item.configuration.isCharacter, kind.isCharacter);
        EXPECT_GT(item.configuration.healthPoints, 0);
    }
}

TEST_F(ShippedCatalogueTest, NameKeysAndIdsAreUnique) {
    const std::set<std::string> keys = {"Wall", "ArmyCamp", "BuilderHut", "Builder", "Tower",
                                        "Barrack", "SwordMan", "Archer", "ArcherTower"};
    std::set<int> ids;
    std::map<std::string, int> keyOwners;
    for (const Kind& kind : kKinds) {
        ids.insert(kind.id);
        const std::string& name = Item(kind.id).name;
        EXPECT_FALSE(name.empty()) << kind.id;
        // A row with a null key must still have a name, but not one of the nine keys. emplace
        // reports false when another kind already holds the key, so both owners can be printed.
        if (keys.contains(name)) {
            EXPECT_TRUE(keyOwners.emplace(name, kind.id).second)
                << name << " is carried by " << keyOwners[name] << " and " << kind.id;
            EXPECT_NE(kind.nameKey, nullptr) << kind.id << " must not carry the name key " << name;
        }
    }
    // Equal sizes mean that each of the nine keys was found on some kind; without this, a key that
    // no kind carries would go unnoticed.
    EXPECT_EQ(keyOwners.size(), keys.size());
    EXPECT_EQ(ids.size(), std::size(kKinds));
}

TEST_F(ShippedCatalogueTest, WallsAndTreesBuildAtOnceAndBuildingsTakeTenToSixtySeconds) {
    for (const Kind& kind : kKinds) {
        if (kind.isCharacter) continue;
        SCOPED_TRACE(kind.id);
        float buildTime = Item(kind.id).configuration.buildTime;
        // These four ids need a build time of exactly 0; other buildings must lie within 10 to 60,
        // both ends allowed. Characters were skipped above, so their times aren't bound by this.
        bool instant = kind.id == 7666 || kind.id == 2949 || kind.id == 1251 || kind.id == 5341;
        if (instant) {
            EXPECT_EQ(buildTime, 0);
        } else {
            EXPECT_GE(buildTime, 10);
            EXPECT_LE(buildTime, 60);
        }
    }
}

TEST_F(ShippedCatalogueTest, ProducersYieldGoldOrElixirAndAreReadyAboutAMinuteAfterTheyStart) {
    int producers = 0;
    for (const Kind& kind : kKinds) {
        const auto& c = Item(kind.id).configuration;
        // Skipping a rate of zero or less picks out the producers and keeps the division below
        // from dividing by zero.
        if (c.productionRate <= 0) continue;
        ++producers;
        SCOPED_TRACE(kind.id);
        EXPECT_TRUE(c.product == "gold" || c.product == "elixir") << c.product;
        // The first unit is ready after 3600 / (rate x 0.01) seconds of real time.
        float secondsToFirstUnit = 3600 / (c.productionRate * 0.01f);
        // The window of 45 to 90 seconds admits rates from 8000 down to 4000: 8000 x 0.01 = 80 and
        // 3600 / 80 = 45, while 4000 gives 3600 / 40 = 90.
        EXPECT_GE(secondsToFirstUnit, 45);
        EXPECT_LE(secondsToFirstUnit, 90);
    }
    EXPECT_EQ(Item(3265).configuration.product, "gold");
    EXPECT_EQ(Item(4856).configuration.product, "elixir");
    // A third row with a positive rate, or a producer whose rate drops to zero, changes the count.
    EXPECT_EQ(producers, 2) << "the gold mine and the elixir collector";
}

TEST_F(ShippedCatalogueTest, FightersCanHitAndDefencesCanShoot) {
    for (int troop : {6704, 5492}) {
        const auto& c = Item(troop).configuration;
        EXPECT_GT(c.hitPoints, 0) << troop;
        EXPECT_GT(c.speed, 0) << troop;
        EXPECT_GT(c.attackRange, 0) << troop;
        EXPECT_GT(c.buildTime, 0) << troop << " trains for a while";
    }
    EXPECT_GT(Item(3823).configuration.speed, 0);
    // Reach is read from defenceRange here but from attackRange for the troops, so a value set in
    // the other field doesn't count.
    for (int defence : {1712, 4764}) {
        EXPECT_GT(Item(defence).configuration.defenceRange, 0) << defence;
        EXPECT_GT(Item(defence).configuration.hitPoints, 0) << defence;
    }
}
