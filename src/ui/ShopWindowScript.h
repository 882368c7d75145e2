// The shop: one sideways-scrolling row of tiles, first the six categories, then the kinds of the
// chosen category. A kind's tile buys one item of that kind at the rules' price (nothing in the
// sandbox): a free builder puts it on a random free spot, the placement is saved, and the shop
// closes whether or not an item was added (without a free builder the busy notice opens instead).
// A priced tile shows the price with the resource's picture; one the player cannot afford shows
// it in the warning style with the picture crossed out, and one the rules do not sell now is
// greyed with the reason. A tap on either says why and leaves the shop open.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "catalogue/ItemsCollection.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/Widgets.h"
#include "ui/WindowScript.h"

namespace gridhold {

class ShopWindowScript : public WindowScript {
public:
    enum class Category { ARMY = 0, DEFENCE = 1, RESOURCES = 2, OTHER = 3, TREASURE = 4, DECORATIONS = 5 };
    enum class SubCategory {
        BARRACK, BOAT, BUILDER_HUT, CAMP, CANNON, ELIXIR_COLLECTOR, ELIXIR_STORAGE, GEMS, GOLD_MINE, GOLD_STORAGE,
        TOWER, TOWN_CENTER, TREE1, TREE2, TREE3, WINDMILL, WALL, A, B, C, D, E
    };
    // The width of a tile in the row, in layout units.
    static constexpr float kTileWidth = 250;

    engine::Template CategoryItem;
    engine::Template SubCategoryItem;
    engine::Handle<engine::ScrollRect> ScrollView;
    engine::Handle<engine::GameObject> ItemsList;  // carries the grid layout of the tiles
    engine::Handle<engine::GameObject> BackButton;

    // The window's tree, bound to this script.
    static engine::GameObject* BuildWindow();

    // The categories in tile order, and a category's kinds in tile order (none for other values).
    static const std::vector<Category>& CategoryOrder();
    static std::vector<SubCategory> KindsOf(Category category);
    // The tile labels; empty for values outside the tables.
    static std::string LabelOf(Category category);
    static std::string LabelOf(SubCategory subCategory);
    // The item id a kind adds; 0 for E and values outside the table.
    static int ItemIdOf(SubCategory subCategory);
    // The item whose thumbnail pictures a tile.
    static int PictureItemOf(Category category);
    static std::string NameOf(Category category);
    static std::string NameOf(SubCategory subCategory);

    void OnEnable() override;
    void RenderCategories();
    void RenderSubCategories(Category category);
    void ClearItemsList();
    void ResetScrollPosition();
    // Under the guided first game, the category its hint names is scrolled into view.
    void ShowGuidedCategory();
    void OnClickCategory(Category category);
    void OnClickBackButton();

private:
    // Gives the row the width of n tiles and their spacing and scrolls it to its left end.
    void SizeRow(int tiles);
    bool _created = false;
};

// A tile of the categories view.
class CategoryItemScript : public engine::Component {
public:
    engine::Text* Name = nullptr;
    engine::RawImage* Image = nullptr;
    ShopWindowScript::Category _category = ShopWindowScript::Category::ARMY;

    // Stores the category and shows its label and picture; a value outside the table only stores.
    void SetCategory(ShopWindowScript::Category category);
    void OnClick();
};

// A tile of one category's kinds.
class SubCategoryItemScript : public engine::Component {
public:
    engine::Text* Name = nullptr;
    engine::RawImage* Image = nullptr;
    engine::Image* Background = nullptr;
    Widgets::PriceTag PriceShown;  // shown only for a kind with a price
    engine::GameObject* PriceCross = nullptr;  // over the resource's picture while it cannot be afforded
    engine::Text* Reason = nullptr;            // why the rules do not sell the kind now
    ShopWindowScript::SubCategory _subCategory = ShopWindowScript::SubCategory::BARRACK;

    // Stores the kind and shows its label, picture and price; a value outside the table only stores.
    void SetSubCategory(ShopWindowScript::SubCategory subCategory);
    // The purchase: adds the kind with a free builder, saves it, and closes the shop.
    void OnClick();

private:
    void ShowPrice(const ItemsCollection::ItemData& kind);
};

}  // namespace gridhold
