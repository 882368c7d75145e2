// The shop on the real main scene: six category tiles in their fixed order with their labels and
// thumbnails, each category's kinds in order, the row as wide as its tiles, back to the categories
// scrolled to the left end, and the purchase: exactly one record more in the base file, the shop
// closed either way, the busy notice without a free builder, a refusal when no spot is free.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "items/BaseItemScript.h"
#include "scene/SceneManager.h"
#include "ui/ShopWindowScript.h"
#include "ui/UIManager.h"
#include "ui/WindowStateDump.h"
#include "unit/common/ItemIds.h"
#include "unit/scene/MainSceneFixture.h"

using namespace gridhold;
using Category = ShopWindowScript::Category;

namespace {
using namespace gridhold::test::item_ids;
// Row widths come out as whole multiples of this step, 266, so the spacing after the last tile
// counts too: six tiles give 6 x 266 = 1596.
constexpr float kTileStep = 250 + 16;  // a tile and the spacing after it

class ShopWindowTest : public test::MainSceneFixture {
protected:
    // The village starts with one building, instance 1 in the corner at 0,0, whose builder is the
    // only one. The purchase tests rely on both: the first purchase finds a free builder and the
    // second does not.
    void SetUp() override { StartGame(R"({"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":0,"posZ":0}]}})"); }

    // The newest entry in the window list is taken to be the shop, after one frame in which the
    // window can come up. The cast gives null when some other window is last.
    ShopWindowScript* OpenShop() {
        UIManager::instance->ShowShopWidow();
        Frame();
        return dynamic_cast<ShopWindowScript*>(UIManager::instance->_windowInstances.back().get());
    }
    static std::vector<engine::GameObject*> Tiles(const ShopWindowScript& shop) {
        std::vector<engine::GameObject*> tiles;
        // Tests press a tile and read the row again without a frame in between, so tiles already
        // marked for destruction may still be children here. Skipping them keeps the old row out
        // of the new one.
        for (engine::Transform* child : shop.ItemsList->transform().children())
            if (!child->gameObject().destroyRequested()) tiles.push_back(&child->gameObject());
        return tiles;
    }
    static std::vector<std::string> Labels(const ShopWindowScript& shop) {
        std::vector<std::string> labels;
        for (engine::GameObject* tile : Tiles(shop)) {
            // A tile carries one of two scripts, depending on whether the row shows categories or
            // kinds. The category script is looked for first, and a tile without it must have the
            // other.
            auto* category = tile->GetComponent<CategoryItemScript>();
            auto* kind = tile->GetComponent<SubCategoryItemScript>();
            labels.push_back(category ? category->Name->text : kind->Name->text);
            engine::RawImage* image = category ? category->Image : kind->Image;
            // The check sits in the helper, so each test that reads labels also checks the
            // thumbnails. It does not stop the loop, and one run reports every tile that lacks a
            // texture.
            EXPECT_TRUE(image->texture) << labels.back() << " has a thumbnail";
        }
        return labels;
    }
    static float RowWidth(const ShopWindowScript& shop) {
        return shop.ItemsList->GetComponent<engine::RectTransform>()->size().x;
    }
    // Raises the click directly, with no pointer event, so a tile can be pressed even while it is
    // scrolled out of view.
    static void Press(engine::GameObject* tile) { tile->GetComponent<engine::Button>()->onClick.Raise(); }
    engine::GameObject* TileNamed(const ShopWindowScript& shop, const std::string& name) {
        for (engine::GameObject* tile : Tiles(shop))
            if (tile->name() == name) return tile;
        // ADD_FAILURE is used because the fatal FAIL() only compiles in functions that return
        // void. The test is marked as failed and the caller gets null.
        ADD_FAILURE() << "no tile " << name;
        return nullptr;
    }
    // Goes through the RESOURCES category, so kindTile must name one of the kinds listed there.
    void Buy(const std::string& kindTile) {
        ShopWindowScript* shop = OpenShop();
        Press(TileNamed(*shop, "CategoryItem_RESOURCES"));
        Press(TileNamed(*shop, kindTile));
        // This has to be checked before the next frame, which may carry out the destruction and
        // leave the shop pointer dangling.
        EXPECT_TRUE(shop->gameObject().destroyRequested()) << "the shop closes";
        Frame();
    }
    int Count(int itemId) const {
        int n = 0;
        for (BaseItemScript* item : scene().GetAllItems()) n += item->itemData->id == itemId;
        return n;
    }
};

TEST_F(ShopWindowTest, OpensOnTheSixCategoriesInTheirFixedOrderAtTheLeftEnd) {
    ShopWindowScript* shop = OpenShop();
    ASSERT_TRUE(shop);
    EXPECT_EQ(Labels(*shop), (std::vector<std::string>{"ARMY", "L337", "DEFENCE", "OTHER", "RESOURCES", "TREASURE"}));
    EXPECT_FALSE(shop->BackButton->activeSelf());
    EXPECT_EQ(shop->ScrollView->normalizedPosition(), 0);
    // 6 x 266 = 1596, wider than the 1280 the state dump test sets for its screen.
    EXPECT_FLOAT_EQ(RowWidth(*shop), 6 * kTileStep);
}

// One row of the table below: name becomes the suffix of the test's name, so it may hold only
// letters and digits; tile is the object to press; kinds are the labels expected from left to
// right.
struct CategoryCase {
    const char* name;
    const char* tile;
    std::vector<std::string> kinds;
};
// GoogleTest finds this by argument type and prints the short name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const CategoryCase& c, std::ostream* os) { *os << c.name; }
class ShopCategoryTest : public ShopWindowTest, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(ShopCategoryTest, ShowsItsKindsInOrderWithTheBackButton) {
    const CategoryCase& c = GetParam();
    ShopWindowScript* shop = OpenShop();
    Press(TileNamed(*shop, c.tile));
    EXPECT_EQ(Labels(*shop), c.kinds);
    EXPECT_TRUE(shop->BackButton->activeSelf());
    // The width must follow the new number of tiles at once, without a frame: three kinds give
    // 798, five give 1330.
    EXPECT_FLOAT_EQ(RowWidth(*shop), static_cast<float>(c.kinds.size()) * kTileStep);
}

// Object names and labels are separate things: the DECORATIONS tile is found by its object name,
// although its label reads L337.
INSTANTIATE_TEST_SUITE_P(
    Categories, ShopCategoryTest,
    ::testing::Values(CategoryCase{"Army", "CategoryItem_ARMY", {"BARRACK", "CAMP", "BOAT"}},
                      CategoryCase{"Decorations", "CategoryItem_DECORATIONS", {"Statue", "Spikes", "Gold Statue", "Monument"}},
                      CategoryCase{"Defence", "CategoryItem_DEFENCE", {"CANNON", "TOWER"}},
                      CategoryCase{"Other", "CategoryItem_OTHER", {"TOWN CENTER", "BUILDER HUT", "WALL"}},
                      CategoryCase{"Resources",
                                   "CategoryItem_RESOURCES",
                                   {"ELIXIR COLLECTOR", "ELIXIR STORAGE", "GOLD MINE", "GOLD STORAGE", "WINDMILL"}},
                      CategoryCase{"Treasure", "CategoryItem_TREASURE", {"GEMS"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopWindowTest, BackReturnsToTheCategoriesScrolledToTheLeftEnd) {
    ShopWindowScript* shop = OpenShop();
    Press(TileNamed(*shop, "CategoryItem_RESOURCES"));
    shop->ScrollView->SetNormalizedPosition(1);
    // Makes sure the row really moved. If it fitted the view and stayed at 0, the check for 0
    // after going back would prove nothing.
    ASSERT_EQ(shop->ScrollView->normalizedPosition(), 1) << "five tiles are wider than the view";
    shop->BackButton->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_EQ(Labels(*shop).size(), 6u);
    EXPECT_EQ(shop->ScrollView->normalizedPosition(), 0);
    EXPECT_FALSE(shop->BackButton->activeSelf());
}

TEST_F(ShopWindowTest, BuyingAGoldMineAppendsExactlyOneRecordAndSendsTheBuilder) {
    // Taken before the purchase, so the comparison below covers the whole file and not just the
    // new record.
    const std::string before = BaseFileText();
    Buy("SubCategoryItem_GOLD_MINE");
    ASSERT_EQ(Count(kGoldMine), 1);
    BaseItemScript* mine = nullptr;
    for (BaseItemScript* item : scene().GetAllItems())
        if (item->itemData->id == kGoldMine) mine = item;
    // Instance id and position are read from the placed mine, since the game picks them. Key order
    // and the lack of spaces are part of the expected text.
    const std::string record = R"({"instanceId":)" + std::to_string(mine->instanceId) + R"(,"itemId":3265,"posX":)" +
                               std::to_string(mine->GetPositionX()) + R"(,"posZ":)" +
                               std::to_string(mine->GetPositionZ()) + "}";
    // The old text ends in ]}} after its last record. Cutting those three characters reopens the
    // list, then a comma, the record and the same three characters close it again.
    EXPECT_EQ(BaseFileText(), before.substr(0, before.size() - 3) + "," + record + "]}}");
    // Instance 1 is the starting building; the item connected to it must now have the mine as its
    // building job.
    EXPECT_EQ(scene().GetItemInstances().Find(1)->FirstConnectedItem()->buildingItem.get(), mine);
    EXPECT_EQ(UIManager::instance->OpenWindowNames().back(), "GameOverlayWindow");
}

TEST_F(ShopWindowTest, WithoutAFreeBuilderTheBusyNoticeOpensAndNothingIsAdded) {
    Buy("SubCategoryItem_GOLD_MINE");  // the only builder is now at work
    // Read after the first purchase, so the text already holds the mine and only the second
    // purchase could change it.
    const std::string before = BaseFileText();
    // Starts after the first purchase, so the message can only come from the second.
    engine::LogCapture log;
    Buy("SubCategoryItem_GOLD_STORAGE");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "All builders are busy!"));
    EXPECT_EQ(Count(kGoldStorage), 0);
    EXPECT_EQ(BaseFileText(), before);
    EXPECT_EQ(UIManager::instance->OpenWindowNames().back(), "BuildersBusyWindow");
}

TEST_F(ShopWindowTest, AFullGridRefusesThePurchaseAndKeepsTheFile) {
    // Town centres on every 4 x 4 block but the hut's corner, where a 3 x 3 mine cannot fit.
    for (int x = 0; x < 44; x += 4)
        for (int z = 0; z < 44; z += 4)
            if (x + z > 0) ASSERT_TRUE(Place(kTownCenter, x, z));
    // The grid has 11 x 11 = 121 blocks, and 120 of them now hold a town centre. The text is read
    // after they are placed, so only the purchase could alter it.
    const std::string before = BaseFileText();
    engine::LogCapture log;
    Buy("SubCategoryItem_GOLD_MINE");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No free spot for a Gold Mine of 3 x 3 cells; the purchase is refused"));
    EXPECT_EQ(Count(kGoldMine), 0);
    EXPECT_EQ(BaseFileText(), before);
    EXPECT_EQ(UIManager::instance->OpenWindowNames().back(), "GameOverlayWindow") << "no notice, the shop closed";
}

TEST_F(ShopWindowTest, TheStateDumpListsWhatThePlayerSees) {
    // Which tiles count as visible depends on the screen width, so the test sets its own.
    engine::Screen::Set(1280, 720, 1);
    ShopWindowScript* shop = OpenShop();
    // Brings the layout up to date, so the dump reads final rectangles. The sixth tile starts at 5
    // x 266 = 1330, beyond a width of 1280.
    for (engine::Canvas* canvas : engine::Canvas::SortedCanvases()) canvas->ApplyLayouts();
    nlohmann::json dump = DescribeWindow(*shop);
    std::vector<std::string> buttons;
    for (const auto& button : dump["buttons"]) buttons.push_back(button["name"].get<std::string>() + "=" +
                                                                  button["label"].get<std::string>());
    // TREASURE lies beyond the right end of the view until the row is scrolled; back is hidden.
    EXPECT_EQ(buttons, (std::vector<std::string>{"CloseButton=", "CategoryItem_ARMY=ARMY", "CategoryItem_DECORATIONS=L337",
                                                 "CategoryItem_DEFENCE=DEFENCE", "CategoryItem_OTHER=OTHER",
                                                 "CategoryItem_RESOURCES=RESOURCES"}));
    EXPECT_EQ(dump["texts"].front(), "SHOP");
    shop->ScrollView->SetNormalizedPosition(1);
    dump = DescribeWindow(*shop);
    EXPECT_EQ(dump["buttons"].back()["name"], "CategoryItem_TREASURE");
    // Index 0 is the close button, so index 1 is the first tile still in view.
    EXPECT_NE(dump["buttons"][1]["name"], "CategoryItem_ARMY") << "scrolled out on the left";
}

TEST_F(ShopWindowTest, ATileOutsideTheTablesOnlyKeepsItsValue) {
    ShopWindowScript* shop = OpenShop();
    auto* tile = Tiles(*shop).front()->GetComponent<CategoryItemScript>();
    // 9 lies outside the six categories. The tile keeps the number but finds no new label for it,
    // so the old ARMY text stays.
    tile->SetCategory(static_cast<Category>(9));
    EXPECT_EQ(static_cast<int>(tile->_category), 9);
    EXPECT_EQ(tile->Name->text, "ARMY");
    EXPECT_EQ(ShopWindowScript::ItemIdOf(ShopWindowScript::SubCategory::E), 0);
    EXPECT_TRUE(ShopWindowScript::KindsOf(static_cast<Category>(9)).empty());
}

}  // namespace
