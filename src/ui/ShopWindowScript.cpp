/*
 * Sells the village's kinds on two levels inside one window: a row of categories, then the kinds
 * of the one tapped. Both levels fill the same scrolling list, which is emptied, refilled from two
 * tables indexed by the enums' values, resized and scrolled back to its start. BuildWindow makes
 * the frame and the tile templates, and the first OnEnable fills the row. A tapped tile climbs its
 * parents to reach the window: a category opens its kinds, while a kind is checked with the scene,
 * then bought, and the shop closes.
 */
#include "ui/ShopWindowScript.h"

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

#include "catalogue/Items.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAnimator.h"
#include "items/BaseItemScript.h"
#include "persistence/DataBaseManager.h"
#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"
#include "scene/Utilities.h"
#include "ui/Widgets.h"

namespace gridhold {

using engine::GameObject;
using engine::Vector2;
using Category = ShopWindowScript::Category;
using SubCategory = ShopWindowScript::SubCategory;

namespace {
constexpr float kPanelHeight = 480;
constexpr float kTileHeight = 320;
constexpr float kTileSpacing = 16;
constexpr Vector2 kThumbSize{196, 196};
constexpr engine::Color kWarningText{1, 0.32f, 0.25f, 1};
constexpr engine::Color kGreyedTile{0.55f, 0.55f, 0.55f, 1};

// What the shop holds of one kind: the name ends up in the tile's object name, the label is what
// the player reads, and the id finds the item in the catalogue. Rows are found by position, so one
// out of order would give a kind another's label and item.
struct KindRow {
    const char* name;
    const char* label;
    int itemId;
};
// In the order of the SubCategory values.
constexpr std::array<KindRow, 22> kKinds{{{"BARRACK", "BARRACK", 8833},
                                          {"BOAT", "BOAT", 6871},
                                          {"BUILDER_HUT", "BUILDER HUT", 3635},
                                          {"CAMP", "CAMP", 2728},
                                          {"CANNON", "CANNON", 1712},
                                          {"ELIXIR_COLLECTOR", "ELIXIR COLLECTOR", 4856},
                                          {"ELIXIR_STORAGE", "ELIXIR STORAGE", 2090},
                                          {"GEMS", "GEMS", 3336},
                                          {"GOLD_MINE", "GOLD MINE", 3265},
                                          {"GOLD_STORAGE", "GOLD STORAGE", 9074},
                                          {"TOWER", "TOWER", 4764},
                                          {"TOWN_CENTER", "TOWN CENTER", 2496},
                                          {"TREE1", "TREE1", 2949},
                                          {"TREE2", "TREE2", 1251},
                                          {"TREE3", "TREE3", 5341},
                                          {"WINDMILL", "WINDMILL", 6677},
                                          {"WALL", "WALL", 7666},
                                          {"A", "Statue", 4797},
                                          {"B", "Spikes", 5007},
                                          {"C", "Gold Statue", 3171},
                                          {"D", "Monument", 4011},
                                          {"E", "Statue", 0}}};

// As KindRow, for a category. The order of its kinds is the order in which their tiles stand in
// the row.
struct CategoryRow {
    const char* name;
    const char* label;
    int pictureItemId;  // the kind whose thumbnail stands for the category
    std::vector<SubCategory> kinds;
};
// In the order of the Category values.
const std::array<CategoryRow, 6>& Categories() {
    // Built on the first call and kept for the rest of the run, so the row pointers that RowOf
    // hands out stay valid.
    static const std::array<CategoryRow, 6> rows{{
        {"ARMY", "ARMY", 8833, {SubCategory::BARRACK, SubCategory::CAMP, SubCategory::BOAT}},
        {"DEFENCE", "DEFENCE", 1712, {SubCategory::CANNON, SubCategory::TOWER}},
        {"RESOURCES", "RESOURCES", 3265,
         {SubCategory::ELIXIR_COLLECTOR, SubCategory::ELIXIR_STORAGE, SubCategory::GOLD_MINE, SubCategory::GOLD_STORAGE,
          SubCategory::WINDMILL}},
        {"OTHER", "OTHER", 2496, {SubCategory::TOWN_CENTER, SubCategory::BUILDER_HUT, SubCategory::WALL}},
        {"TREASURE", "TREASURE", 3336, {SubCategory::GEMS}},
        {"DECORATIONS", "L337", 4797, {SubCategory::A, SubCategory::B, SubCategory::C, SubCategory::D}},
    }};
    return rows;
}

// The enum's value is the index into the table. A value past its end gives null, which the lookups
// below turn into an empty text, an empty list or 0.
const CategoryRow* RowOf(Category category) {
    auto index = static_cast<std::size_t>(category);
    return index < Categories().size() ? &Categories()[index] : nullptr;
}
const KindRow* RowOf(SubCategory kind) {
    auto index = static_cast<std::size_t>(kind);
    return index < kKinds.size() ? &kKinds[index] : nullptr;
}

// Starts at the given transform and climbs to the nearest shop, or null when there is none above.
// The tile templates are built with no window to bind to, so a tile finds its own at the tap.
ShopWindowScript* ShopAbove(const engine::Transform& transform) {
    for (const engine::Transform* t = &transform; t; t = t->parent())
        if (auto* shop = t->gameObject().GetComponent<ShopWindowScript>()) return shop;
    return nullptr;
}

// An item the catalogue does not have leaves the image as it was.
void ShowThumbnailOf(engine::RawImage* image, int itemId) {
    const ItemsCollection::ItemData* item = Items::GetItem(itemId);
    if (item) Widgets::ShowPicture(image, item->thumb);
}

// Over the foot of a kind's thumbnail: the price and the resource's picture (crossed out while it
// cannot be afforded); over its middle, the reason the rules do not sell it now.
void AddPriceRow(SubCategoryItemScript& script, const Widgets::ButtonParts& parts) {
    GameObject* tile = &parts.button->gameObject();
    script.Background = parts.background;
    script.PriceShown = Widgets::MakePriceTag(tile, {0, 92}, {190, 50}, 8, 34);
    // The cross is centred on the price's icon as its child, so it moves and hides with it.
    engine::RectTransform* cross =
        Widgets::Box("Cross", &script.PriceShown.icon->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {46, 46});
    Widgets::AddIcon(&cross->gameObject(), "icon_close", kWarningText)->color = kWarningText;
    script.PriceCross = &cross->gameObject();
    // Price and reason both start hidden and wait for ShowPrice, so a tile that is not priced
    // shows neither.
    script.PriceShown.plate->SetActive(false);
    engine::RectTransform* reason = Widgets::Box("Reason", tile, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {230, 110});
    script.Reason = Widgets::AddLabel(&reason->gameObject(), "", 30);
    reason->gameObject().SetActive(false);
}

// A tile: the thumbnail above the label, the whole tile a button bound to onClick.
template <typename Script>
GameObject* BuildTile(const char* name, void (Script::*onClick)()) {
    // The tile is made without a parent, to be placed later, and without the button's own icon and
    // caption, as the thumbnail and label are added below.
    Widgets::ButtonParts parts = Widgets::MakeButton(name, nullptr, {0, 1}, {0, 1}, {},
                                                     {ShopWindowScript::kTileWidth, kTileHeight}, "tile", "", "");
    GameObject* tile = &parts.button->gameObject();
    auto* script = tile->AddComponent<Script>();
    parts.button->onClick.Add(script, onClick);
    engine::RectTransform* thumb = Widgets::Box("Image", tile, {0.5f, 1}, {0.5f, 1}, {0, -28}, kThumbSize);
    script->Image = thumb->gameObject().template AddComponent<engine::RawImage>();
    // The thumbnail takes no pointer, so a tap on it goes to the tile's button.
    script->Image->raycastTarget = false;
    engine::RectTransform* label = Widgets::Box("Name", tile, {0.5f, 0}, {0.5f, 0}, {0, 30}, {220, 60});
    script->Name = Widgets::AddLabel(&label->gameObject(), "", 34);
    // Only kinds have a price. AddPriceRow does not accept the category script, so the call has to
    // be left out at compile time, which a plain if would not do.
    if constexpr (std::is_same_v<Script, SubCategoryItemScript>) AddPriceRow(*script, parts);
    return tile;
}
}  // namespace

// The order of the tiles on the screen, which differs from that of the enum's values. The row is
// filled, sized and scrolled to the guided tile by this one list, so a change here keeps the three
// in step.
const std::vector<Category>& ShopWindowScript::CategoryOrder() {
    static const std::vector<Category> order{Category::ARMY,  Category::DECORATIONS, Category::DEFENCE,
                                             Category::OTHER, Category::RESOURCES,   Category::TREASURE};
    return order;
}

std::vector<SubCategory> ShopWindowScript::KindsOf(Category category) {
    const CategoryRow* row = RowOf(category);
    return row ? row->kinds : std::vector<SubCategory>{};
}

// An empty label also means that the category is unknown: SetCategory stops on it, and
// SetSubCategory does the same for a kind.
std::string ShopWindowScript::LabelOf(Category category) {
    const CategoryRow* row = RowOf(category);
    return row ? row->label : "";
}
std::string ShopWindowScript::LabelOf(SubCategory kind) {
    const KindRow* row = RowOf(kind);
    return row ? row->label : "";
}
std::string ShopWindowScript::NameOf(Category category) {
    const CategoryRow* row = RowOf(category);
    return row ? row->name : "";
}
std::string ShopWindowScript::NameOf(SubCategory kind) {
    const KindRow* row = RowOf(kind);
    return row ? row->name : "";
}
// An unknown kind gives 0, the same id as the table holds for kind E.
int ShopWindowScript::ItemIdOf(SubCategory kind) {
    const KindRow* row = RowOf(kind);
    return row ? row->itemId : 0;
}
int ShopWindowScript::PictureItemOf(Category category) {
    const CategoryRow* row = RowOf(category);
    return row ? row->pictureItemId : 0;
}

GameObject* ShopWindowScript::BuildWindow() {
    GameObject* root = Widgets::WindowRoot("ShopWindow");
    Widgets::AddBlocker(root);
    auto* script = root->AddComponent<ShopWindowScript>();
    // Each template is a name with a function that builds one tile; the two Render methods pass
    // them to CreateInstance.
    script->CategoryItem = {"CategoryItem", [] { return BuildTile("CategoryItem", &CategoryItemScript::OnClick); }};
    script->SubCategoryItem = {"SubCategoryItem",
                               [] { return BuildTile("SubCategoryItem", &SubCategoryItemScript::OnClick); }};

    // As wide as the screen allows, so a wider phone shows more tiles.
    engine::RectTransform* panelRt = Widgets::Box("Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0, kPanelHeight});
    panelRt->SetAnchors({0, 0.5f}, {1, 0.5f});
    // With the anchors on both side edges, the width here is added to the parent's: a root 1280
    // wide gives a panel of 1280 - 80 = 1200.
    panelRt->sizeDelta = {-80, kPanelHeight};
    GameObject* panel = &panelRt->gameObject();
    Widgets::AddPicture(panel, "panel", Widgets::Colors::kPanel);
    panel->AddComponent<engine::UIAnimator>()->SetShowHide(engine::UITweenClip::Kind::Pop, 0.22f);
    engine::RectTransform* title = Widgets::Box("Title", panel, {0.5f, 1}, {0.5f, 1}, {0, -22}, {400, 56});
    engine::Text* heading = Widgets::AddLabel(&title->gameObject(), "SHOP", 44);
    heading->color = Widgets::Colors::kDarkText;
    heading->effect = engine::Text::Effect::None;
    Widgets::MakeCloseButton(panel)->onClick.Add(static_cast<WindowScript*>(script), &WindowScript::Close);
    Widgets::ButtonParts back = Widgets::MakeButton("BackButton", panel, {0, 1}, {0, 1}, {28, -18}, {170, 66},
                                                    "button", "", "BACK");
    back.button->onClick.Add(script, &ShopWindowScript::OnClickBackButton);
    script->BackButton = &back.button->gameObject();

    // The view is the fixed frame that clips the tiles; the list inside it is the content that
    // moves.
    engine::RectTransform* view = Widgets::Fill("ScrollView", panel, 30, 34, 30, 106);
    view->gameObject().AddComponent<engine::RectMask>();
    // Clear, but a pointer target, so that a drag between two tiles scrolls the row too.
    view->gameObject().AddComponent<engine::Image>()->color = {0, 0, 0, 0};
    // The list starts with no width, as it has no tiles yet; SizeRow sets one each time it is
    // filled.
    engine::RectTransform* list =
        Widgets::Box("ItemsList", &view->gameObject(), {0, 0.5f}, {0, 0.5f}, {}, {0, kTileHeight});
    auto* grid = list->gameObject().AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {kTileWidth, kTileHeight};
    grid->spacing = {kTileSpacing, 0};
    // With the row count fixed at one, more tiles only make the row longer, which the width set in
    // SizeRow relies on.
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 1;
    auto* scroll = view->gameObject().AddComponent<engine::ScrollRect>();
    scroll->content = list;
    script->ScrollView = scroll;
    script->ItemsList = &list->gameObject();
    return root;
}

void ShopWindowScript::OnEnable() {
    // A window enabled again keeps the list it was showing and does not go back to the categories.
    if (_created) return;
    _created = true;
    RenderCategories();
}


void ShopWindowScript::RenderCategories() {
    // The categories are the top level, so there is nothing to go back to.
    if (BackButton) BackButton->SetActive(false);
    ClearItemsList();
    for (Category category : CategoryOrder()) {
        GameObject* tile = Utilities::CreateInstance(CategoryItem, ItemsList.get(), true);
        if (!tile) continue;
        tile->SetName("CategoryItem_" + NameOf(category));
        if (auto* item = tile->GetComponent<CategoryItemScript>()) item->SetCategory(category);
    }
    SizeRow(static_cast<int>(CategoryOrder().size()));
    // This has to follow SizeRow, which ends by scrolling to the start and would undo it.
    ShowGuidedCategory();
}

namespace {
// Two steps of the guide point at a category. Without a scene the step counts as Done, which
// points at none.
std::optional<ShopWindowScript::Category> GuidedCategory() {
    SceneManager* scene = SceneManager::instance.get();
    switch (scene ? scene->guide().step() : GuideStep::Done) {
        case GuideStep::BuyGoldMine: return ShopWindowScript::Category::RESOURCES;
        case GuideStep::BuildBarrack: return ShopWindowScript::Category::ARMY;
        default: return std::nullopt;
    }
}
}  // namespace

void ShopWindowScript::ShowGuidedCategory() {
    const std::optional<Category> category = GuidedCategory();
    const std::vector<Category> order = CategoryOrder();
    // No guided category becomes the end of the order, so the one test below covers that as well
    // as a category the order does not hold.
    const auto at = category ? std::find(order.begin(), order.end(), *category) : order.end();
    engine::ScrollRect* scroll = ScrollView.get();
    if (at == order.end() || !scroll) return;
    const float pitch = kTileWidth + kTileSpacing;
    // Each tile before it takes its width and one gap: RESOURCES has index 4, so its left edge is
    // 4 * (kTileWidth + 16), while ARMY, with index 0, begins at 0.
    const float left = pitch * static_cast<float>(at - order.begin());
    scroll->ScrollIntoView(left, left + kTileWidth);
}

// An unknown category has no kinds, which leaves an empty row of width 0 and the back button to
// leave it by.
void ShopWindowScript::RenderSubCategories(Category category) {
    if (BackButton) BackButton->SetActive(true);
    ClearItemsList();
    std::vector<SubCategory> kinds = KindsOf(category);
    for (SubCategory kind : kinds) {
        GameObject* tile = Utilities::CreateInstance(SubCategoryItem, ItemsList.get(), true);
        if (!tile) continue;
        tile->SetName("SubCategoryItem_" + NameOf(kind));
        if (auto* item = tile->GetComponent<SubCategoryItemScript>()) item->SetSubCategory(kind);
    }
    SizeRow(static_cast<int>(kinds.size()));
}

// Counts one gap for each tile, one more than lie between them: 3 tiles take 3 * kTileWidth + 48,
// though the gaps between them need only 32.
void ShopWindowScript::SizeRow(int tiles) {
    if (GameObject* list = ItemsList.get()) {
        auto* grid = list->GetComponent<engine::GridLayoutGroup>();
        float spacing = grid ? grid->spacing.x : 0;
        if (auto* rt = list->GetComponent<engine::RectTransform>())
            rt->SetWidth(spacing * static_cast<float>(tiles) + kTileWidth * static_cast<float>(tiles));
    }
    // The list is shared by both levels, so a new row would otherwise keep the scroll position of
    // the row before it.
    ResetScrollPosition();
}

void ShopWindowScript::ClearItemsList() {
    GameObject* list = ItemsList.get();
    if (!list) return;
    // Only the tiles go; the list with its grid stays to be filled again.
    for (engine::Transform* child : list->transform().children()) engine::World::Destroy(&child->gameObject());
}

void ShopWindowScript::ResetScrollPosition() {
    if (engine::ScrollRect* scroll = ScrollView.get()) scroll->SetNormalizedPosition(0);
}

void ShopWindowScript::OnClickCategory(Category category) { RenderSubCategories(category); }
void ShopWindowScript::OnClickBackButton() { RenderCategories(); }

void CategoryItemScript::SetCategory(Category category) {
    _category = category;
    if (ShopWindowScript::LabelOf(category).empty()) return;
    if (Name) Name->text = ShopWindowScript::LabelOf(category);
    ShowThumbnailOf(Image, ShopWindowScript::PictureItemOf(category));
}

void CategoryItemScript::OnClick() {
    if (ShopWindowScript* shop = ShopAbove(transform())) shop->OnClickCategory(_category);
}

// A kind whose item is not in the catalogue still gets its label, but no thumbnail and no price,
// and a tap on it does nothing.
void SubCategoryItemScript::SetSubCategory(SubCategory subCategory) {
    _subCategory = subCategory;
    if (ShopWindowScript::LabelOf(subCategory).empty()) return;
    if (Name) Name->text = ShopWindowScript::LabelOf(subCategory);
    ShowThumbnailOf(Image, ShopWindowScript::ItemIdOf(subCategory));
    if (const ItemsCollection::ItemData* kind = Items::GetItem(ShopWindowScript::ItemIdOf(subCategory))) ShowPrice(*kind);
}

// Two separate answers are shown: not being able to pay colours and crosses out the price, while a
// reason from the rules is written over the tile and greys it. A tile can show either, both or
// neither. They are those of the moment the tile is filled.
void SubCategoryItemScript::ShowPrice(const ItemsCollection::ItemData& kind) {
    SceneManager* scene = SceneManager::instance.get();
    if (!scene || !PriceShown.plate) return;
    const Rules& rules = RulesInForce::Get();
    const Price price = rules.PurchasePrice(kind);
    // A free kind shows no price at all, rather than a 0.
    PriceShown.plate->SetActive(!price.free());
    const bool affordable = scene->CanPay(price);
    PriceShown.Show(price.amount, price.resource, affordable ? Widgets::Colors::kLabel : kWarningText);
    if (PriceCross) PriceCross->SetActive(!affordable);
    const std::string why = rules.WhyNotForSale(kind, scene->VillageNow());
    if (Reason) {
        Reason->text = why;
        Reason->gameObject().SetActive(!why.empty());
    }
    // Nothing here takes the grey off again, as each rendering of the list makes new tiles.
    if (Background && !why.empty()) Background->color = kGreyedTile;
}

// Asks the scene again at the tap instead of going by what the tile shows, since the village may
// have changed since it was filled. A greyed tile takes taps too, so that the player can be told
// the reason.
void SubCategoryItemScript::OnClick() {
    // Kind E names no item; the shop never shows it.
    int itemId = ShopWindowScript::ItemIdOf(_subCategory);
    SceneManager* scene = SceneManager::instance.get();
    const ItemsCollection::ItemData* kind = Items::GetItem(itemId);
    if (!scene || !kind) return;
    // A refused kind leaves the shop open with the reason over it: the player may choose another.
    if (const std::string why = scene->PurchaseRefusal(*kind); !why.empty()) {
        scene->ShowRefusal(why);
        return;
    }
    scene->BuyItem(itemId);
    if (ShopWindowScript* shop = ShopAbove(transform())) shop->Close();
}

}  // namespace gridhold
