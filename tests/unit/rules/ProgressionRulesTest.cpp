// The progression rules as pure answers about a village: what an upgrade costs and why it is
// refused, what a removal gives back, which kinds the town centre lets the shop sell, what the
// village holds; and the sandbox's answers, which are today's game.
#include <gtest/gtest.h>

#include "rules/ProgressionRules.h"
#include "rules/SandboxRules.h"

using namespace gridhold;

namespace {

// Asks ProgressionRules and SandboxRules about small villages and compares their answers with
// worked figures. Kind builds a catalogue entry with four upgrade rows, RulesVillage adjusts three
// of them and hands out views of a village, and each test passes such a view to the rules. The
// last test leaves the villages aside and reads catalogue text, checking that good fields survive
// a round trip and that bad ones are refused with the exact message.
ItemsCollection::ItemData Kind(int id, const char* name, float price, const char* resource) {
    ItemsCollection::ItemData kind;
    kind.id = id;
    kind.name = name;
    kind.configuration.healthPoints = 600;
    kind.configuration.price = price;
    kind.configuration.priceResource = resource;
    for (float step : {100.0f, 300.0f, 900.0f, 2700.0f})
        kind.configuration.levels.push_back({step, step / 10, 600 + step, 0});
    return kind;
}

// Holds the kinds that its views point to, so it must live as long as any view made by With. The
// constructor gives the centre and the storage their capacities and the mine its limits per town
// centre level.
struct RulesVillage {
    ItemsCollection::ItemData centre = Kind(2496, "Town Center", 0, "gold");
    ItemsCollection::ItemData mine = Kind(3265, "Gold Mine", 60, "elixir");
    ItemsCollection::ItemData goldStorage = Kind(9074, "Gold Storage", 250, "elixir");

    RulesVillage() {
        centre.configuration.capacity = 1000;
        centre.configuration.stores = "gold+elixir";
        goldStorage.configuration.capacity = 1500;
        goldStorage.configuration.stores = "gold";
        // Row i describes level i + 2, so each level holds its number times the base capacity. A
        // gold storage at level 3 holds 1500 * 3 = 4500.
        for (auto* kind : {&centre, &goldStorage})
            for (std::size_t i = 0; i < kind->configuration.levels.size(); ++i)
                kind->configuration.levels[i].figure = kind->configuration.capacity * static_cast<float>(i + 2);
        // The first entry is for town centre level 1, which allows two mines; level 2 allows
        // three.
        mine.configuration.countByTownCentre = {2, 3, 4, 5, 6};
    }
    VillageView With(int centreLevel, int freeBuilders, std::vector<std::pair<const ItemsCollection::ItemData*, int>> rest = {}) {
        VillageView village;
        village.townCentreKind = &centre;
        // Level 0 leaves the building out while townCentreKind stays set, so the rules can still
        // look up the centre's figures for a village that has none.
        if (centreLevel > 0) village.buildings.push_back({&centre, centreLevel, false});
        for (auto [kind, level] : rest) village.buildings.push_back({kind, level, false});
        village.freeBuilders = freeBuilders;
        return village;
    }
};

// Each refused case breaks one condition and meets the others, so the reason is not a matter of
// which check comes first. The amounts are gold, elixir and diamonds, and 99 elixir against a
// price of 100 tests the edge.
TEST(ProgressionRulesTest, AnUpgradeIsOfferedOrRefusedWithItsReason) {
    RulesVillage v;
    const ProgressionRules rules;
    struct Case {
        const char* name;
        int level;
        int centreLevel;
        int freeBuilders;
        Amounts held;
        const char* reason;  // empty: possible
    } cases[] = {
        {"affordable with a builder", 1, 2, 1, {0, 100, 0}, ""},
        {"one elixir short", 1, 2, 1, {0, 99, 0}, "Not enough elixir"},
        {"no free builder", 1, 2, 0, {0, 500, 0}, "All builders are busy"},
        {"level of the town centre", 2, 2, 1, {0, 500, 0}, "Upgrade the town centre"},
        {"no town centre caps at 1", 1, 0, 1, {0, 500, 0}, "Upgrade the town centre"},
        {"top level", 5, 5, 1, {0, 9999, 0}, "Top level"},
    };
    for (const Case& c : cases) {
        const UpgradeOffer offer = rules.NextLevel(v.mine, c.level, v.With(c.centreLevel, c.freeBuilders), c.held);
        EXPECT_EQ(offer.reason, c.reason) << c.name;
        EXPECT_EQ(offer.possible, std::string(c.reason).empty()) << c.name;
        // The price is given even when the upgrade is refused. Level 1 reads the first row (100)
        // and level 2 the second (300); level 5 is the top and has no further row to price.
        if (c.level < 5) EXPECT_EQ(offer.price, (Price{"elixir", c.level == 1 ? 100 : 300})) << c.name;
    }
    // The town centre itself is not capped by its own level.
    EXPECT_TRUE(rules.NextLevel(v.centre, 2, v.With(2, 1), {900, 0, 0}).possible);
}

TEST(ProgressionRulesTest, ARemovalRefundsHalfOfWhatTheBuildingCost) {
    RulesVillage v;
    const ProgressionRules rules;
    EXPECT_EQ(rules.RemovalRefund(v.mine, 1), (Price{"elixir", 30}));
    // The refund counts the purchase and both upgrades: 60 + 100 + 300 = 460, of which half is
    // 230.
    EXPECT_EQ(rules.RemovalRefund(v.mine, 3), (Price{"elixir", (60 + 100 + 300) / 2}));
    EXPECT_EQ(rules.PurchasePrice(v.goldStorage), (Price{"elixir", 250}));
}

TEST(ProgressionRulesTest, TheTownCentreCapsHowManyOfAKindTheShopSells) {
    RulesVillage v;
    const ProgressionRules rules;
    EXPECT_EQ(rules.WhyNotForSale(v.mine, v.With(1, 1, {{&v.mine, 1}})), "");
    // Two mines already fill the allowance of two at level 1, so a third is refused. The same two
    // pass below at level 2, where three are allowed.
    EXPECT_EQ(rules.WhyNotForSale(v.mine, v.With(1, 1, {{&v.mine, 1}, {&v.mine, 1}})), "Upgrade the town centre");
    EXPECT_EQ(rules.WhyNotForSale(v.mine, v.With(2, 1, {{&v.mine, 1}, {&v.mine, 1}})), "");
    EXPECT_EQ(rules.WhyNotForSale(v.goldStorage, v.With(1, 1, {{&v.goldStorage, 1}})), "") << "no table, no cap";
}

TEST(ProgressionRulesTest, CapacitiesAreTheTownCentresAndTheStoragesByLevel) {
    RulesVillage v;
    const ProgressionRules rules;
    // Without a town centre building the village still holds the centre's level 1 capacity, so it
    // is not left with room for nothing.
    EXPECT_EQ(rules.CapacitiesOf(v.With(0, 1)), (Capacities{1000, 1000})) << "a village without a town centre yet";
    EXPECT_EQ(rules.CapacitiesOf(v.With(2, 1)), (Capacities{2000, 2000}));
    // Storages add to the centre's share only for the resource they store: gold reaches 7000 while
    // elixir stays at 1000.
    EXPECT_EQ(rules.CapacitiesOf(v.With(1, 1, {{&v.goldStorage, 1}, {&v.goldStorage, 3}})),
              (Capacities{1000 + 1500 + 4500, 1000}));
}

TEST(ProgressionRulesTest, TheSandboxIsTodaysGame) {
    RulesVillage v;
    const SandboxRules sandbox;
    EXPECT_TRUE(sandbox.PurchasePrice(v.goldStorage).free());
    EXPECT_TRUE(sandbox.RemovalRefund(v.mine, 3).free());
    // Three mines exceed the two that progression allows at this level, which shows that the
    // sandbox does not apply the table.
    EXPECT_EQ(sandbox.WhyNotForSale(v.mine, v.With(1, 1, {{&v.mine, 1}, {&v.mine, 1}, {&v.mine, 1}})), "");
    // Money, builders and the town centre's level would all allow this upgrade under progression,
    // so the refusal comes from the sandbox itself.
    EXPECT_FALSE(sandbox.NextLevel(v.mine, 1, v.With(5, 2), {9999, 9999, 0}).possible);
    EXPECT_EQ(sandbox.PlayedLevel(4), 1);
    EXPECT_EQ(sandbox.CapacitiesOf(v.With(3, 1, {{&v.goldStorage, 5}})), (Capacities{500, 500}));
    EXPECT_EQ(sandbox.StartingAmounts(), (Amounts{200, 150, 300}));
    // The army passed in has no effect here: three sword men and no archers still become ten of
    // each.
    EXPECT_EQ(sandbox.RaidArmy({3, 0}), (Army{10, 10}));
    EXPECT_EQ(sandbox.LootOf(v.goldStorage, 2, Amounts{900, 0, 0}), Amounts{});
    EXPECT_EQ(sandbox.TrainingPrice(6704, 1), (Price{"elixir", 10}));
}

}  // namespace

namespace {
// The catalogue's progression fields: read as written, refused with the field's name when wrong.
TEST(CatalogueProgressionFieldsTest, ReadBackAndRefuseWhatTheGameCannotPlay) {
    // The %s is a plain marker that read replaces with the fields under test; no formatting
    // function sees it.
    const std::string kind = R"({"list":[{"id":3265,"name":"Gold Mine","configuration":{"healthPoints":600,%s}}]})";
    auto read = [&](const std::string& fields, std::string& error) {
        std::string text = kind;
        text.replace(text.find("%s"), 2, fields);
        return ItemsCollection::FromText(text, error);
    };
    std::string error;
    auto good = read(R"("price":60,"priceResource":"elixir","levels":[{"price":120,"buildTime":20,"healthPoints":750,"figure":6400}],"countByTownCentre":[2,3])", error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->list[0].configuration.levels.size(), 1u);
    // Level 2 takes its health from the first row, 750, and not the kind's base of 600.
    EXPECT_EQ(good->list[0].FiguresAt(2).healthPoints, 750);
    auto again = ItemsCollection::FromJson(good->ToJson(), error);
    ASSERT_TRUE(again);
    // Comparing the JSON of both catalogues covers every field that ToJson writes without naming
    // them one by one.
    EXPECT_EQ(again->ToJson(), good->ToJson());
    struct Case {
        const char* fields;
        const char* error;
    } cases[] = {
        {R"("price":60)", "item 3265: price needs a priceResource (gold or elixir)"},
        {R"("price":60,"priceResource":"wood")", "item 3265: priceResource 'wood' is not one of the resources the game knows"},
        {R"("price":-1,"priceResource":"gold")", "item 3265: price -1 is out of range (0 to 1000000)"},
        {R"("levels":[{"price":1,"healthPoints":0}])", "item 3265: a row of levels needs healthPoints above 0"},
        {R"("levels":[{},{},{},{},{}])", "item 3265: levels holds 5 rows; a kind has at most 4 levels above the first"},
        {R"("countByTownCentre":[1,-2])", "item 3265: countByTownCentre -2 is out of range"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(read(c.fields, error)) << c.fields;
        // The whole message is compared, not a part of it, so a change of wording in the catalogue
        // reader has to be made here too.
        EXPECT_EQ(error, c.error) << c.fields;
    }
}
}  // namespace
