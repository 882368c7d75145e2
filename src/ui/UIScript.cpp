#include "ui/UIScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "camera/CameraManager.h"
#include "catalogue/ItemsCollection.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "items/BaseItemScript.h"
#include "rendering/WorldView.h"
#include "scene/SceneManager.h"
#include "scene/Utilities.h"
#include "ui/Widgets.h"

namespace gridhold {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {
// Drawing order: the footprint grid lies on the ground above the ground patches and under the
// items' shadows; the arrows, bars, labels and icons come above everything in the world, so that
// an arrow behind a tall building still shows.
constexpr int kGridQueue = 3090;
// A blocked footprint stands on or among other buildings, which would hide it on the ground: its
// grid is drawn over every item's sprite (and under the arrows), hatched and half see-through.
constexpr int kBlockedGridQueue = 3980;
// Well above the items' sprites, whose queues grow with their drawing order.
constexpr int kArrowQueue = 3990;
constexpr int kBarQueue = 4000;
constexpr int kFillerQueue = 4001;
constexpr int kShadowTextQueue = 4002;
constexpr int kTextQueue = 4003;
constexpr int kIconQueue = 4004;

// Where the overlays sit on an item, in the item's own units (its object is scaled by its
// footprint, so (1, 1, 1) is the far corner of the footprint at the height of its side).
constexpr Vector3 kFootprintCentre{0.5f, 0, 0.5f};
constexpr Vector3 kAboveItem{0.5f, 1.45f, 0.5f};
constexpr float kArrowGap = 0.1f;   // between the footprint edge and an arrow's base
constexpr float kArrowSize = 1.2f;  // world units at the starting zoom
// The overlays are drawn for a two-cell building at the starting zoom, where its name is about as
// wide as the building. Zoomed out further than a building's footprint against two cells, its
// overlays would cover it: from there they shrink with the world.
constexpr float kOverlayFootprint = 2;

// The side of the square around the collect note's icon (1.1 units) that a tap collects in.
constexpr float kCollectNoteTapSize = 1.5f;

constexpr float kPi = 3.14159265f;

constexpr Color kShadowColor{0, 0, 0, 0.65f};
constexpr Color kNameColor{1, 1, 1, 1};
constexpr Color kLevelColor{1, 0.9f, 0.55f, 1};
constexpr Color kBarBackColor{0.12f, 0.08f, 0.05f, 0.85f};
constexpr Color kBuildFillColor{0.35f, 0.8f, 1, 1};
// A shadow copy sits a little down and to the right of its label, just behind it.
constexpr Vector3 kShadowOffset{0.035f, -0.035f, 0.01f};

const engine::Picture* AtlasPicture(const std::string& name) {
    const std::string key = "ui/" + name;
    if (const engine::Picture* known = engine::Pictures::Find(key)) return known;
    const engine::UISprite* sprite = Widgets::Picture(name);
    if (!sprite || !sprite->texture) return nullptr;
    engine::Picture picture;
    picture.name = key;
    picture.page = sprite->texture;
    picture.uvMin = sprite->uv0;
    picture.uvMax = sprite->uv1;
    return engine::Pictures::Add(picture);
}

// One cell of the footprint grid as a texture that repeats: a light frame over a tint, and for a
// blocked spot a hatch as well (two stripes a cell along one side of the cell, solid and
// see-through by turns, which the fixed view shows as diagonal stripes running on from cell to
// cell), so that the two differ by more than their colour: in grey too, and drawn over the
// buildings that stand there, the hatch reads as "not here" while the buildings show through.
const engine::Picture* GridCellPicture(bool placable) {
    const std::string name = placable ? "overlay/grid cell free" : "overlay/grid cell blocked";
    if (const engine::Picture* known = engine::Pictures::Find(name)) return known;
    constexpr int kSize = 64, kFrame = 3;
    constexpr int kStripePeriod = 32, kStripeWidth = 14;  // two stripes a cell
    std::vector<std::uint8_t> rgba(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool frame = x < kFrame || y < kFrame || x >= kSize - kFrame || y >= kSize - kFrame;
            const bool stripe = !placable && x % kStripePeriod < kStripeWidth;
            std::uint8_t* p = &rgba[(y * kSize + x) * 4];
            if (placable) {
                const std::uint8_t tint[4] = {40, 220, 40, 150};
                for (int c = 0; c < 4; ++c) p[c] = frame ? (c == 3 ? 245 : 255) : tint[c];
            } else if (frame) {
                p[0] = 255, p[1] = 235, p[2] = 230, p[3] = 245;
            } else if (stripe) {
                p[0] = 225, p[1] = 30, p[2] = 25, p[3] = 215;
            } else {
                p[0] = 90, p[1] = 10, p[2] = 10, p[3] = 40;
            }
        }
    engine::Texture* texture = engine::Textures::Create(name, kSize, kSize, rgba.data(), true);
    return engine::Pictures::Add(engine::Picture::Whole(name, *texture));
}

GameObject* Child(const char* name, GameObject* parent, Vector3 position, Vector3 euler = {},
                  Vector3 scale = {1, 1, 1}) {
    GameObject* o = GameObject::Create(name, &parent->transform());
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalEulerAngles(euler);
    o->transform().SetLocalScale(scale);
    return o;
}

engine::SpriteRenderer* AddSprite(GameObject* o, const engine::Picture* picture, Color color, Vector2 size, int queue) {
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(picture);
    sprite->color = color;
    sprite->size = size;
    sprite->material.renderQueue = queue;
    return sprite;
}

engine::TextMesh* AddText(GameObject* o, float size, Color color, int queue) {
    auto* text = o->AddComponent<engine::TextMesh>();
    text->characterSize = size;
    text->color = color;
    text->material.renderQueue = queue;
    return text;
}

// A label and its shadow copy under parent, at height y; returns {label, shadow}.
std::pair<engine::TextMesh*, engine::TextMesh*> LabelWithShadow(const char* name, GameObject* parent, float y,
                                                                 float size, Color color) {
    std::string shadowName = std::string(name) + "Shadow";
    auto* shadow = AddText(Child(shadowName.c_str(), parent, Vector3{0, y, 0} + kShadowOffset), size, kShadowColor,
                           kShadowTextQueue);
    auto* label = AddText(Child(name, parent, {0, y, 0}), size, color, kTextQueue);
    return {label, shadow};
}

// A panel facing the camera above the item.
GameObject* Billboard(const char* name, GameObject* parent, Vector3 position = kAboveItem) {
    return Child(name, parent, position, WorldView::kViewEuler);
}

// An arrow lying on the ground at a side of the footprint, pointing away from it.
engine::Transform* Arrow(const char* name, GameObject* parent, Vector3 edge, float yaw) {
    GameObject* arrow = Child(name, parent, edge, {0, yaw, 0}, Vector3::one() * kArrowSize);
    // The picture points up its own y; laid flat its base starts at the arrow's position.
    AddSprite(Child("Picture", arrow, {0, 0, 0.5f}, {90, 0, 0}), AtlasPicture("selection_arrow"), {1, 1, 1, 1},
              {1, 1}, kArrowQueue);
    return &arrow->transform();
}

GameObject* BuildSelectionUI() {
    GameObject* root = GameObject::Create("BaseItemSelectionUI");
    auto* ui = root->AddComponent<BaseItemSelectionUIScript>();
    ui->GridGreen = GridCellPicture(true);
    ui->GridRed = GridCellPicture(false);
    GameObject* grid = Child("Grid", root, kFootprintCentre + Vector3{0, 0.02f, 0}, {90, 0, 0});
    ui->Grid = AddSprite(grid, ui->GridGreen, {1, 1, 1, 1}, {1, 1}, kGridQueue);
    ui->Grid->drawMode = engine::SpriteRenderer::DrawMode::Tiled;
    ui->Grid->tileSize = {1, 1};
    const float y = 0.03f;
    ui->ArrowRight = Arrow("ArrowRight", root, {1 + kArrowGap, y, 0.5f}, 90);
    ui->ArrowLeft = Arrow("ArrowLeft", root, {-kArrowGap, y, 0.5f}, -90);
    ui->ArrowTop = Arrow("ArrowTop", root, {0.5f, y, 1 + kArrowGap}, 0);
    ui->ArrowBottom = Arrow("ArrowBottom", root, {0.5f, y, -kArrowGap}, 180);
    GameObject* info = Billboard("ItemInfoContainer", root);
    ui->ItemInfoContainer = &info->transform();
    GameObject* labels = Child("Labels", info, {});
    ui->Labels = &labels->transform();
    std::tie(ui->NameLabel, ui->NameLabelShadow) = LabelWithShadow("NameLabel", labels, 0.45f, 0.55f, kNameColor);
    std::tie(ui->LevelLabel, ui->LevelLabelShadow) = LabelWithShadow("LevelLabel", labels, 0, 0.42f, kLevelColor);
    return root;
}

// A bar of the given size: a dark back with the filler inset in it; returns the filler.
engine::SpriteRenderer* Bar(GameObject* container, Vector2 size, float inset, Color fill) {
    AddSprite(Child("Background", container, {}), nullptr, kBarBackColor, size, kBarQueue);
    return AddSprite(Child("ProgressFiller", container, {}), nullptr, fill,
                     {size.x - 2 * inset, size.y - 2 * inset}, kFillerQueue);
}

GameObject* BuildProgressUI() {
    GameObject* root = GameObject::Create("BaseItemProgressUI");
    auto* ui = root->AddComponent<BaseItemProgressUIScript>();
    GameObject* container = Billboard("ProgressContainer", root);
    ui->ProgressContainer = &container->transform();
    ui->ProgressFiller = Bar(container, {2.6f, 0.4f}, 0.07f, kBuildFillColor);
    std::tie(ui->TimerLabel, ui->TimerLabelShadow) = LabelWithShadow("TimerLabel", container, 0.55f, 0.55f, kNameColor);
    return root;
}

GameObject* BuildEnergyBarUI() {
    GameObject* root = GameObject::Create("BaseItemEnergyBarUI");
    auto* ui = root->AddComponent<BaseItemEnergyBarUIScript>();
    GameObject* container = Billboard("ProgressContainer", root);
    ui->ProgressContainer = &container->transform();
    ui->ProgressFiller = Bar(container, {1.8f, 0.26f}, 0.05f, BaseItemEnergyBarUIScript::kGreen);
    return root;
}

GameObject* BuildLevelBadgeUI() {
    GameObject* root = GameObject::Create("BaseItemLevelBadgeUI");
    auto* ui = root->AddComponent<BaseItemLevelBadgeUIScript>();
    // At the near corner of the footprint, low, so that it stays clear of the name and the notes.
    GameObject* container = Billboard("Container", root, {0.12f, 0.35f, 0.12f});
    ui->Container = &container->transform();
    AddSprite(Child("Mark", container, {-0.3f, 0, 0}), AtlasPicture("icon_upgrade"), {1, 1, 1, 1}, {0.8f, 0.8f}, kIconQueue);
    GameObject* number = Child("NumberBox", container, {0.3f, 0, 0});
    std::tie(ui->Number, ui->NumberShadow) = LabelWithShadow("Number", number, 0, 0.7f, kLevelColor);
    return root;
}

GameObject* BuildCollectNotificationUI() {
    GameObject* root = GameObject::Create("BaseItemCollectNotificationUI");
    auto* ui = root->AddComponent<BaseItemCollectNotificationUIScript>();
    GameObject* container = Billboard("Container", root, kAboveItem + Vector3{0, 0.25f, 0});
    ui->Container = &container->transform();
    ui->GoldIcon = Child("GoldIcon", container, {});
    AddSprite(ui->GoldIcon, AtlasPicture("icon_gold"), {1, 1, 1, 1}, {1.1f, 1.1f}, kIconQueue);
    ui->ElixirIcon = Child("ElixirIcon", container, {});
    AddSprite(ui->ElixirIcon, AtlasPicture("icon_elixir"), {1, 1, 1, 1}, {1.1f, 1.1f}, kIconQueue);
    // The note belongs to its producer: a tap on it is a tap on the producer (the camera manager
    // casts taps against this layer before the items'). A little larger than the icon, for a finger.
    container->SetLayer(BaseItemCollectNotificationUIScript::kTapLayer);
    auto* tapArea = container->AddComponent<engine::BoxCollider>();
    tapArea->size = {kCollectNoteTapSize, kCollectNoteTapSize, 0.2f};
    return root;
}

// How much larger than at the starting zoom one world unit has to be to keep its screen size.
float ZoomFactor() {
    const engine::Camera* camera = nullptr;
    if (CameraManager* manager = CameraManager::instance.get()) camera = manager->MainCamera.get();
    if (!camera) camera = engine::Camera::main();
    return camera ? camera->orthographicSize / WorldView::kStartOrthographicSize : 1;
}

// Sets the filler's width, keeping its left end where it is.
void SetFillerWidth(engine::SpriteRenderer& filler, float leftEnd, float width) {
    filler.size.x = width;
    Vector3 p = filler.transform().localPosition();
    filler.transform().SetLocalPosition({leftEnd + width * 0.5f, p.y, p.z});
}

float LeftEnd(const engine::SpriteRenderer& filler) {
    return filler.transform().localPosition().x - filler.size.x * 0.5f;
}
}  // namespace

// ---- Shared overlay behaviour ----

BaseItemScript* BaseItemOverlayScript::FindOwner() const {
    for (engine::Transform* t = transform().parent(); t; t = t->parent())
        if (auto* item = t->gameObject().GetComponent<BaseItemScript>()) return item;
    return nullptr;
}

float BaseItemOverlayScript::OwnerSize() const {
    BaseItemScript* owner = FindOwner();
    return owner ? owner->GetSize().x : 1;
}

void BaseItemOverlayScript::OnEnable() {
    if (_created) return;
    _created = true;
    OnCreated();
}

void BaseItemOverlayScript::ShrinkByItemSize(engine::Transform* part, float size) {
    if (!part || size == 0) return;
    Part p{part, part->localScale() / size};
    _parts.push_back(p);
    _largestZoom = std::max(1.0f, size / kOverlayFootprint);
    _appliedZoom = std::min(ZoomFactor(), _largestZoom);
    part->SetLocalScale(p.scale * _appliedZoom);
}

void BaseItemOverlayScript::LateUpdate() {
    float zoom = std::min(ZoomFactor(), _largestZoom);
    if (zoom == _appliedZoom) return;
    _appliedZoom = zoom;
    for (const Part& p : _parts) p.transform->SetLocalScale(p.scale * zoom);
}

// ---- Selection ----

void BaseItemSelectionUIScript::Start() {
    BaseItemScript* owner = FindOwner();
    const float a = owner ? owner->GetSize().x : 1;
    for (engine::Transform* part : {ArrowRight, ArrowLeft, ArrowTop, ArrowBottom, ItemInfoContainer})
        ShrinkByItemSize(part, a);
    const std::string name = owner && owner->itemData ? owner->itemData->name : "";
    for (engine::TextMesh* label : {NameLabelShadow, NameLabel})
        if (label) label->text = name;
    for (engine::TextMesh* label : {LevelLabelShadow, LevelLabel})
        if (label) label->text = "Level " + std::to_string(owner ? owner->level : 1);
    if (Grid) {
        // The grid covers the footprint one tile per cell and does not follow the zoom.
        Grid->transform().SetLocalScale(Grid->transform().localScale() / a);
        Vector3 size = owner ? owner->GetSize() : Vector3{1, 0, 1};
        Grid->size = {size.x, size.z};
    }
    ShowGrid(false);
}

void BaseItemSelectionUIScript::ShowGrid(bool isTrue) {
    if (Grid) Grid->gameObject().SetActive(isTrue);
}

void BaseItemSelectionUIScript::SetGridColor(Color color) {
    if (!Grid) return;
    if (color == kGreen) {
        Grid->SetSprite(GridGreen);
        Grid->material.renderQueue = kGridQueue;
    } else if (color == kRed) {
        Grid->SetSprite(GridRed);
        Grid->material.renderQueue = kBlockedGridQueue;
    }
}

void BaseItemSelectionUIScript::LiftLabelsOverProgressBar(bool lift) {
    if (Labels) Labels->SetLocalPosition({0, lift ? kLabelsLiftOverProgressBar : 0, 0});
}

void BaseItemSelectionUIScript::Mark() {
    BaseItemScript* owner = FindOwner();
    SceneManager* scene = SceneManager::instance.get();
    _marked = !(scene && owner && scene->selectedItem == owner);
    _markStep = MarkStep::WaitingForCamera;
    _markElapsed = 0;
}

void BaseItemSelectionUIScript::Update() {
    if (_markStep == MarkStep::None) return;
    BaseItemScript* owner = FindOwner();
    SceneManager* scene = SceneManager::instance.get();
    // Selected while marked: it stays as the selection.
    if (_marked && scene && owner && scene->selectedItem == owner) _marked = false;
    if (_markStep == MarkStep::WaitingForCamera) {
        // The pulse waits until the building has come into view.
        if (CameraManager* camera = CameraManager::instance.get(); camera && camera->isGliding()) return;
        _markStep = MarkStep::Pulsing;
        _markElapsed = 0;
    }
    _markElapsed += engine::Time::deltaTime();
    const float share = std::min(_markElapsed / kPulseSeconds, 1.0f);
    _pulse = share < 1 ? 1 + kPulseGrowth * std::sin(share * kPi) : 1;
    ApplyPulse();
    if (_markElapsed < kPulseSeconds + kMarkHoldSeconds) return;
    _markStep = MarkStep::None;
    UIScript* overlays = owner ? UIScript::Of(*owner) : nullptr;
    if (!_marked || !overlays) return;
    _marked = false;
    overlays->ShowSelectionUI(false);
}

void BaseItemSelectionUIScript::ApplyPulse() {
    // Each arrow's picture grows about its own middle.
    for (engine::Transform* arrow : {ArrowRight, ArrowLeft, ArrowTop, ArrowBottom})
        if (arrow)
            for (engine::Transform* picture : arrow->children()) picture->SetLocalScale(Vector3::one() * _pulse);
}

bool BaseItemSelectionUIScript::gridShown() const { return Grid && Grid->gameObject().activeSelf(); }
bool BaseItemSelectionUIScript::gridBlocked() const { return Grid && Grid->sprite() == GridRed; }
bool BaseItemSelectionUIScript::gridOverItems() const { return Grid && Grid->material.renderQueue > kGridQueue; }

// ---- Build progress ----

void BaseItemProgressUIScript::Start() {
    _baseItem = FindOwner();
    if (ProgressFiller) {
        _fillerFullLength = ProgressFiller->size.x;
        _fillerLeftEnd = LeftEnd(*ProgressFiller);
    }
    ShrinkByItemSize(ProgressContainer, OwnerSize());
    Init();
}

void BaseItemProgressUIScript::Init() {
    BaseItemScript* owner = _baseItem.get();
    // A builder's work under way (a purchase, an upgrade), else the kind's build from now.
    const bool working = owner && owner->workEndTime > engine::Time::time();
    _buildTime = working ? owner->workSeconds : owner && owner->itemData ? owner->itemData->configuration.buildTime : 0;
    _buildStartTime = working ? owner->workEndTime - owner->workSeconds : engine::Time::time();
}

void BaseItemProgressUIScript::Update() { UpdateProgress(); }

void BaseItemProgressUIScript::UpdateProgress() {
    if (_buildTime <= 0) {
        OnFinishBuild();
        return;
    }
    float elapsed = engine::Time::time() - _buildStartTime;
    float fraction = elapsed / _buildTime;
    if (ProgressFiller) SetFillerWidth(*ProgressFiller, _fillerLeftEnd, fraction * _fillerFullLength);
    const std::string seconds = std::to_string(static_cast<int>(_buildTime - elapsed));
    for (engine::TextMesh* label : {TimerLabel, TimerLabelShadow})
        if (label) label->text = seconds;
    if (fraction >= 1) OnFinishBuild();
}

void BaseItemProgressUIScript::OnFinishBuild() {
    BaseItemScript* owner = _baseItem.get();
    if (UIScript* overlays = owner ? UIScript::Of(*owner) : nullptr) overlays->ShowProgressUI(false);
}

// ---- Health bar ----

void BaseItemEnergyBarUIScript::OnCreated() {
    _baseItem = FindOwner();
    if (!_baseItem) return;
    if (ProgressFiller) {
        _fillerFullLength = ProgressFiller->size.x;
        _fillerLeftEnd = LeftEnd(*ProgressFiller);
    }
    ShrinkByItemSize(ProgressContainer, OwnerSize());
}

void BaseItemEnergyBarUIScript::SetProgress(float progress) {
    _progress = progress;
    if (ProgressFiller) SetFillerWidth(*ProgressFiller, _fillerLeftEnd, _fillerFullLength * progress);
    SetFillerColor(progress >= 0.8f ? kGreen : progress >= 0.5f ? kYellow : kRed);
}

void BaseItemEnergyBarUIScript::SetFillerColor(Color color) {
    if (ProgressFiller) ProgressFiller->color = color;
}

// ---- Collect note ----

void BaseItemCollectNotificationUIScript::OnCreated() {
    _baseItem = FindOwner();
    if (!_baseItem) return;
    ShrinkByItemSize(Container, OwnerSize());
}

void BaseItemCollectNotificationUIScript::SetIcon(const std::string& type) {
    if (GoldIcon) GoldIcon->SetActive(type == "gold");
    if (ElixirIcon) ElixirIcon->SetActive(type == "elixir");
}

// ---- The item's overlays ----

UIScript::UIScript()
    : BaseItemSelectionUI{"BaseItemSelectionUI", BuildSelectionUI},
      BaseItemProgressUI{"BaseItemProgressUI", BuildProgressUI},
      BaseItemEnergyBarUI{"BaseItemEnergyBarUI", BuildEnergyBarUI},
      BaseItemCollectNotificationUI{"BaseItemCollectNotificationUI", BuildCollectNotificationUI},
      BaseItemLevelBadgeUI{"BaseItemLevelBadgeUI", BuildLevelBadgeUI} {}

void UIScript::ShowLevelBadge(int level) {
    Show(levelBadgeUIInstance, BaseItemLevelBadgeUI, level >= kBadgeLevel);
    if (BaseItemLevelBadgeUIScript* badge = levelBadgeUIInstance.get()) badge->SetLevel(level);
}

void BaseItemLevelBadgeUIScript::OnCreated() { ShrinkByItemSize(Container, OwnerSize()); }

void BaseItemLevelBadgeUIScript::SetLevel(int level) {
    for (engine::TextMesh* label : {NumberShadow, Number})
        if (label) label->text = std::to_string(level);
}

void UIScript::AttachTo(BaseItemScript& item) {
    auto* overlays = item.gameObject().AddComponent<UIScript>();
    overlays->_baseItem = &item;
    item.Overlay = overlays;
}

UIScript* UIScript::Of(const BaseItemScript& item) { return dynamic_cast<UIScript*>(item.Overlay); }

BaseItemScript* UIScript::baseItem() const { return _baseItem.get(); }

GameObject* UIScript::ShowUI(const engine::Template& tmpl) {
    BaseItemScript* item = _baseItem.get();
    GameObject* parent = item && item->UIRoot ? item->UIRoot : &gameObject();
    GameObject* copy = Utilities::CreateInstance(tmpl, parent, true);
    if (copy) copy->transform().SetLocalPosition({0, 0, 0});
    return copy;
}

template <typename T>
void UIScript::Show(engine::Handle<T>& instance, const engine::Template& tmpl, bool isTrue) {
    if (isTrue) {
        if (instance) return;
        if (GameObject* copy = ShowUI(tmpl)) instance = copy->GetComponent<T>();
        return;
    }
    if (T* shown = instance.get()) engine::World::Destroy(&shown->gameObject());
    instance = nullptr;
}

void UIScript::ShowSelectionUI(bool isTrue) {
    Show(selectionUIInstance, BaseItemSelectionUI, isTrue);
    ArrangeLabels();
}

void UIScript::ShowProgressUI(bool isTrue) {
    Show(progressUIInstance, BaseItemProgressUI, isTrue);
    ArrangeLabels();
}

void UIScript::ArrangeLabels() {
    if (BaseItemSelectionUIScript* selection = selectionUIInstance.get())
        selection->LiftLabelsOverProgressBar(progressShown());
}

namespace {
engine::Vector3 TopOf(const engine::TextMesh& label) {
    return label.transform().TransformPoint({0, label.characterSize / 2, 0});
}
}  // namespace

std::optional<engine::Vector3> UIScript::ProgressBarMiddle() const {
    const BaseItemProgressUIScript* bar = progressUIInstance.get();
    if (!bar || !bar->ProgressContainer) return std::nullopt;
    return bar->ProgressContainer->position();
}

std::optional<engine::Vector3> UIScript::LabelsTop() const {
    if (const BaseItemSelectionUIScript* selection = selectionUIInstance.get(); selection && selection->NameLabel)
        return TopOf(*selection->NameLabel);
    if (const BaseItemProgressUIScript* progress = progressUIInstance.get(); progress && progress->TimerLabel)
        return TopOf(*progress->TimerLabel);
    return std::nullopt;
}
void UIScript::ShowEnergyBarUI(bool isTrue) { Show(energyBarUIInstance, BaseItemEnergyBarUI, isTrue); }

void UIScript::ShowCollectNotificationUI(bool isTrue, const std::string& type) {
    bool wasShown = static_cast<bool>(collectNotificationUIInstance);
    Show(collectNotificationUIInstance, BaseItemCollectNotificationUI, isTrue);
    if (isTrue && !wasShown)
        if (auto* note = collectNotificationUIInstance.get()) note->SetIcon(type);
}

void UIScript::ShowPlacementGrid(bool isTrue) {
    if (auto* overlay = selectionUIInstance.get()) overlay->ShowGrid(isTrue);
}

void UIScript::SetPlacementBlocked(bool blocked) {
    if (auto* overlay = selectionUIInstance.get())
        overlay->SetGridColor(blocked ? BaseItemSelectionUIScript::kRed : BaseItemSelectionUIScript::kGreen);
}

void UIScript::MarkNew() {
    ShowSelectionUI(true);
    if (auto* overlay = selectionUIInstance.get()) overlay->Mark();
}

void UIScript::SetEnergyBarProgress(float progress) {
    if (auto* bar = energyBarUIInstance.get()) bar->SetProgress(progress);
}

float UIScript::energyBarProgress() const {
    auto* bar = energyBarUIInstance.get();
    return bar ? bar->progress() : 1;
}

}  // namespace gridhold
