/*
 * Builds the information window in code and fills it for one item. BuildWindow makes the tree and
 * hands its parts to the script; OnEnable then registers the window, and Init takes the selected
 * item and calls RenderInfo, which makes one row at a time from the InfoItem template. The rules
 * in force decide which rows appear: a short list with level comparisons, or the plain catalogue
 * numbers.
 */
#include "ui/InfoWindowScript.h"

#include <cstdio>

#include "catalogue/ItemsCollection.h"
#include "engine/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "items/BaseItemScript.h"
#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"
#include "scene/Utilities.h"
#include "ui/Widgets.h"

namespace gridhold {

using engine::GameObject;
using engine::Vector2;

namespace {
constexpr Vector2 kPanelSize{700, 470};
constexpr Vector2 kThumbSize{220, 220};
constexpr Vector2 kRowSize{360, 38};
constexpr engine::Color kRowShade{0.55f, 0.4f, 0.25f, 0.16f};

// Widgets::AddLabel sets up the label first; the colour and effect are then overridden, so these
// two lines must follow it.
engine::Text* DarkLabel(GameObject* object, const std::string& text, float size, engine::TextAnchor alignment) {
    engine::Text* label = Widgets::AddLabel(object, text, size, alignment);
    label->color = Widgets::Colors::kDarkText;
    label->effect = engine::Text::Effect::None;
    return label;
}

// Builds a row without a parent, to be placed by whoever creates the instance. The two labels
// share the 360 width without overlapping: the property ends 162 from the right edge, at 198, and
// the value begins at 198. Changing one share means changing the other.
GameObject* BuildInfoItem() {
    engine::RectTransform* row = Widgets::Box("InfoItem", nullptr, {0, 1}, {0, 1}, {}, kRowSize);
    auto* shade = row->gameObject().AddComponent<engine::Image>();
    shade->color = kRowShade;
    shade->raycastTarget = false;
    auto* ctrl = row->gameObject().AddComponent<InfoItemCtrl>();
    GameObject* r = &row->gameObject();
    ctrl->Property = DarkLabel(&Widgets::Fill("Property", r, 12, 0, kRowSize.x * 0.45f, 0)->gameObject(), "", 26,
                               engine::TextAnchor::MiddleLeft);
    ctrl->Value = DarkLabel(&Widgets::Fill("Value", r, kRowSize.x * 0.55f, 0, 12, 0)->gameObject(), "", 26,
                            engine::TextAnchor::MiddleRight);
    return r;
}
}  // namespace

void InfoItemCtrl::SetData(const std::string& property, const std::string& value) {
    if (Property) Property->text = property;
    if (Value) Value->text = value;
}

GameObject* InfoWindowScript::BuildWindow() {
    GameObject* root = Widgets::WindowRoot("InfoWindow");
    Widgets::AddBlocker(root);
    auto* script = root->AddComponent<InfoWindowScript>();
    // The template holds the building function, not a finished row.
    script->InfoItem = {"InfoItem", BuildInfoItem};

    GameObject* panel = &Widgets::Box("Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, kPanelSize)->gameObject();
    Widgets::AddPicture(panel, "panel", Widgets::Colors::kPanel);
    auto* animator = panel->AddComponent<engine::UIAnimator>();
    animator->SetShowHide(engine::UITweenClip::Kind::Pop, 0.22f);
    GameObject* title = &Widgets::Box("Title", panel, {0.5f, 1}, {0.5f, 1}, {0, -22}, {kPanelSize.x - 200, 56})->gameObject();
    script->Title = DarkLabel(title, "", 44, engine::TextAnchor::MiddleCenter);
    // The cast makes the object match the class of the member pointer, since Close is named
    // through WindowScript.
    Widgets::MakeCloseButton(panel)->onClick.Add(static_cast<WindowScript*>(script), &WindowScript::Close);

    GameObject* thumb = &Widgets::Box("Thumb", panel, {0, 0.5f}, {0, 0.5f}, {40, -20}, kThumbSize)->gameObject();
    script->ThumbImage = thumb->AddComponent<engine::RawImage>();
    script->ThumbImage->raycastTarget = false;

    // The area is 470 - 130 = 340 high. Eight rows of 38 with seven gaps of 4 take 332, so eight
    // fit; a ninth would bring it to 374.
    engine::RectTransform* rows = Widgets::Box("InfoPanel", panel, {1, 1}, {1, 1}, {-36, -96},
                                               {kRowSize.x, kPanelSize.y - 130});
    auto* layout = rows->gameObject().AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = kRowSize;
    layout->spacing = {0, 4};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = 1;
    script->InfoPanel = &rows->gameObject();
    return root;
}

void InfoWindowScript::OnEnable() {
    // The set-up runs on the first enable only, so enabling the window again keeps the item it
    // opened with.
    if (_created) return;
    _created = true;
    instance = this;
    if (SceneManager::instance) Init();
}

void InfoWindowScript::OnDestroy() {
    // Another window may have registered itself in the meantime, and its entry must survive this
    // one's end.
    if (instance == this) instance = nullptr;
}

void InfoWindowScript::Init() {
    // The item is remembered here, so a later change of selection does not alter what the window
    // describes. Without a scene manager or a selection it is null, and RenderInfo leaves the
    // window as built.
    _baseItem = SceneManager::instance ? SceneManager::instance->selectedItem.get() : nullptr;
    RenderInfo();
}

BaseItemScript* InfoWindowScript::baseItem() const { return _baseItem.get(); }

std::string InfoWindowScript::Decimal(float value) {
    char text[32];
    // Trailing zeros are dropped: 150 gives "150" and 1.25 gives "1.25". From ten million upwards
    // the form turns to an exponent, so 12345678 gives "1.234568e+07". Even with a sign and an
    // exponent the text fits well within 32 characters.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

// Under rules with levels: this level's figures and, below the top, the next level's beside them.
void InfoWindowScript::_RenderLevels(const BaseItemScript& item) {
    // The item must have its data; RenderInfo checks that before calling.
    const ItemsCollection::ItemData& data = *item.itemData;
    const bool top = item.level >= data.TopLevel();
    auto figures = [&](float now, float next) { return top ? Decimal(now) : Decimal(now) + " > " + Decimal(next); };
    // The next level's figures are fetched even at the top, where the lambda leaves them out. At
    // level 2 of 3 the first row reads "2 > 3", at level 3 it reads "3 (top)".
    const ItemsCollection::ItemData::AtLevel now = data.FiguresAt(item.level), next = data.FiguresAt(item.level + 1);
    _CreateInfoItem("Level", top ? std::to_string(item.level) + " (top)"
                                 : std::to_string(item.level) + " > " + std::to_string(item.level + 1));
    _CreateInfoItem("Health Points", figures(now.healthPoints, next.healthPoints));
    const auto figure = data.MainFigure();
    if (figure != ItemsCollection::ItemData::Figure::None)
        _CreateInfoItem(ItemsCollection::ItemData::FigureName(figure), figures(now.figure, next.figure));
}

void InfoWindowScript::RenderInfo() {
    BaseItemScript* item = _baseItem.get();
    if (!item || !item->itemData) return;
    // Rows of an earlier call go first, so that rendering again replaces the list and does not
    // lengthen it.
    if (InfoPanel)
        for (engine::Transform* row : InfoPanel->transform().children()) engine::World::Destroy(&row->gameObject());
    const ItemsCollection::ItemData& data = *item->itemData;
    const ItemsCollection::Configuration& c = data.configuration;
    if (Title) Title->text = data.name;
    Widgets::ShowPicture(ThumbImage, data.thumb);
    // Characters get the plain list below even under rules with levels.
    if (RulesInForce::Get().HasLevels() && !c.isCharacter) {
        _CreateInfoItem("Grid Size", std::to_string(data.gridSize) + "x" + std::to_string(data.gridSize));
        _RenderLevels(*item);
        return;
    }
    if (!c.isCharacter) _CreateInfoItem("Grid Size", std::to_string(data.gridSize) + "x" + std::to_string(data.gridSize));
    _CreateInfoItem("Build Time", Decimal(c.buildTime) + "s");
    // A number of zero means that the property does not apply to the item, and its row is left
    // out. Build time and health have no such test and appear even at zero.
    if (c.speed > 0) _CreateInfoItem("Speed", Decimal(c.speed));
    if (c.attackRange > 0) _CreateInfoItem("Attack Range", Decimal(c.attackRange));
    if (c.defenceRange > 0) _CreateInfoItem("Defence Range", Decimal(c.defenceRange));
    _CreateInfoItem("Health Points", Decimal(c.healthPoints));
    if (c.hitPoints > 0) _CreateInfoItem("Hit Points", Decimal(c.hitPoints));
    if (c.productionRate > 0) {
        _CreateInfoItem("Production Rate", Decimal(c.productionRate));
        _CreateInfoItem("Product", c.product);
    }
    // An army camp says what the camps hold together, under rules that limit them.
    if (SceneManager* scene = SceneManager::instance.get(); scene && data.name == "ArmyCamp")
        if (const std::optional<int> capacity = scene->armyCapacity())
            _CreateInfoItem("Troops", std::to_string(scene->troopsInCamps()) + " / " + std::to_string(*capacity));
}

void InfoWindowScript::_CreateInfoItem(const std::string& property, const std::string& value) {
    if (!InfoPanel) return;
    GameObject* row = Utilities::CreateInstance(InfoItem, InfoPanel, true);
    if (auto* ctrl = row ? row->GetComponent<InfoItemCtrl>() : nullptr) ctrl->SetData(property, value);
}

}  // namespace gridhold
