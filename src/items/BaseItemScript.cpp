/*
 * Keeps one item's data in step with its components, its facing and the items that belong to it.
 * SetItemData gives the item its kind and must come first, since nearly everything else reads
 * itemData. Changes of state or facing are written to plain fields, wake the item and pass through
 * UpdateConnectedItems; the next Update then lets the renderer catch up and puts an idle item back
 * to sleep. Cells, centre and waiting places are worked out on demand from the transform's
 * position and scale. OnReceiveHit takes the item from its first damage to rubble.
 */
#include "items/BaseItemScript.h"

#include <cmath>

#include "camera/CameraManager.h"
#include "catalogue/Items.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "grid/GroundManager.h"
#include "items/AttackerScript.h"
#include "items/DefenderScript.h"
#include "items/ItemOverlay.h"
#include "items/ProductionScript.h"
#include "items/TrainingScript.h"
#include "items/WalkerScript.h"
#include "rendering/BaseItemRendererScript.h"
#include "rendering/ParticlesScript.h"
#include "rendering/WorldView.h"
#include "scene/SceneManager.h"

namespace gridhold {

using Common::Direction;
using Common::State;
using engine::Vector3;

namespace {
const std::string kNoName;
constexpr float kShakeAmount = 0.5f;
constexpr float kShakeDuration = 0.5f;

bool InsideGrid(int x, int z) { return GroundManager::IsInsideGrid(x, z); }
Vector3 Cell(int x, int z) { return {static_cast<float>(x), 0, static_cast<float>(z)}; }
}  // namespace

// The angles are unevenly spaced, so each facing covers a sector reaching halfway to its
// neighbours in the table: BOTTOM, at 51, is chosen from just above 25.5 up to 80.5.
BaseItemScript::BaseItemScript()
    : _angleToDirectionMap{{0, Direction::BOTTOM_RIGHT}, {51, Direction::BOTTOM},   {110, Direction::BOTTOM_LEFT},
                           {153, Direction::LEFT},       {190, Direction::TOP_LEFT}, {220, Direction::TOP},
                           {290, Direction::TOP_RIGHT},  {357, Direction::RIGHT}} {}

// Accepts null, so the result of a handle's get() can be passed straight in.
bool BaseItemScript::InWorld(const BaseItemScript* item) { return item && !item->gameObject().destroyRequested(); }

// Returns a reference, so the fallback has to be a string that outlives the call, not a temporary.
const std::string& BaseItemScript::nameKey() const { return itemData ? itemData->name : kNoName; }

void BaseItemScript::SetItemData(int itemId, int posX, int posZ) {
    itemData = Items::GetItem(itemId);
    // Wakes the item because Update puts one without a kind to sleep.
    WakeUpdatesInOrder();
    if (!itemData) {
        engine::Log::Error("Item id " + std::to_string(itemId) + " is not in the catalogue");
        return;
    }
    gameObject().SetName(itemData->name + " [INSTANCE]");
    SetSize(Vector3::one() * static_cast<float>(itemData->gridSize));
    healthPoints = itemData->configuration.healthPoints;
    if (Renderer) Renderer->Init();
    if (Walker) Walker->SetData(this);
    if (Attacker) Attacker->SetData(this);
    if (Training) Training->SetData(this);
    if (Particles) Particles->SetData(this);
    if (Production && itemData->configuration.productionRate > 0) Production->SetData(this);
    // Emptied before UpdateConnectedItems runs below, so a tower or hut given its kind again sets
    // up a new unit or builder instead of reusing the earlier one.
    connectedItems.clear();
    if (Defender && itemData->configuration.defenceRange > 0) Defender->SetData(this);
    // Characters cannot be tapped or dragged.
    if (BoxCollider) BoxCollider->SetEnabled(!isCharacter());
    SetPosition(Cell(posX, posZ));
    // Until a drag lifts it, the spot a deselected item goes back to is where it stands.
    _oldPosition = GetPosition();
    // Comes last because a tower's unit and a hut's builder are placed from the size and cell set
    // above. A tower of size 2 at cell (10, 20) has its centre at (11, 0, 21), so its unit stands
    // at (11, 1.2, 21).
    UpdateConnectedItems();
}

// Refills health to the new level's maximum, whatever damage the item had taken. The level is
// stored first because MaxHealth reads it.
void BaseItemScript::SetLevel(int newLevel) {
    level = newLevel;
    healthPoints = MaxHealth();
    // A production rate has to be handed to its component; hit points and training speed are
    // looked up by level whenever they are asked for.
    if (Production && itemData && itemData->MainFigure() == ItemsCollection::ItemData::Figure::ProductionRate)
        Production->SetRate(itemData->FiguresAt(level).figure);
    if (Overlay) Overlay->ShowLevelBadge(level);
}

float BaseItemScript::MaxHealth() const { return itemData ? itemData->FiguresAt(level).healthPoints : 0; }

float BaseItemScript::HitPoints() const {
    if (!itemData) return 0;
    // Items whose main figure is something else hit with the catalogue's flat value at every
    // level.
    if (itemData->MainFigure() != ItemsCollection::ItemData::Figure::HitPoints) return itemData->configuration.hitPoints;
    return itemData->FiguresAt(level).figure;
}

float BaseItemScript::TrainingSpeed() const {
    const bool barrack = itemData && itemData->MainFigure() == ItemsCollection::ItemData::Figure::TrainingSpeed;
    return barrack ? itemData->FiguresAt(level).figure : 100;
}

bool BaseItemScript::RendererBehind() const {
    return Renderer && (state != Renderer->_oldState || direction != Renderer->_oldDirection);
}

// An item that neither produces nor waits for its renderer to catch up sleeps out of the update
// list until it is given its kind, turns or changes state.
void BaseItemScript::Update() {
    if (!itemData) return SleepUpdates();
    // Most items neither turn nor change state in a frame: the renderer is only asked when they did.
    if (RendererBehind()) Renderer->Refresh();
    if (itemData->configuration.productionRate <= 0 || !Production) {
        // Asked again after Refresh: the item sleeps only once the renderer's recorded state and
        // facing match its own, or when it has no renderer.
        if (!RendererBehind()) SleepUpdates();
        return;
    }
    // Production stands still during a raid.
    SceneManager* scene = SceneManager::instance.get();
    // A producing item stays awake during a raid too, so production resumes without a wake-up call
    // when the mode is NORMAL again.
    if (scene && scene->gameMode == Common::GameMode::NORMAL) Production->UpdateProduction();
}

void BaseItemScript::OnDestroy() {
    SceneManager* scene = SceneManager::instance.get();
    if (!scene) return;
    // The loop walks a copy, so it stays valid if a removal changes connectedItems. A hut and its
    // builder list each other, so destroying either one asks for the other's removal.
    std::vector<engine::Handle<BaseItemScript>> connected = connectedItems;
    for (const auto& handle : connected)
        if (BaseItemScript* item = handle.get()) scene->RemoveItem(item);
}

void BaseItemScript::SetSize(Vector3 size) { transform().SetLocalScale(size); }

// Height is dropped, so half of this size added to the position gives a centre at the item's own
// height.
Vector3 BaseItemScript::GetSize() const {
    Vector3 scale = transform().localScale();
    return {scale.x, 0, scale.z};
}

void BaseItemScript::SetPosition(Vector3 position) { transform().SetLocalPosition(position); }
Vector3 BaseItemScript::GetPosition() const { return transform().localPosition(); }
// Truncates toward zero, so an item dragged to x = 10.9 still counts as standing in column 10.
int BaseItemScript::GetPositionX() const { return static_cast<int>(GetPosition().x); }
int BaseItemScript::GetPositionZ() const { return static_cast<int>(GetPosition().z); }
Vector3 BaseItemScript::GetCenterPosition() const { return GetPosition() + GetSize() / 2; }

// For size 2 at (10, 20) the loops cover x 10 to 12 and z 20 to 22 and leave out only (11, 21),
// giving 8 points. Those at x = 12 or z = 22 lie just past the footprint. A single cell gives an
// empty list, on which AttackerScript falls back to the eight neighbours.
std::vector<Vector3> BaseItemScript::GetOuterCells() const {
    const int x = GetPositionX(), z = GetPositionZ(), n = static_cast<int>(GetSize().x);
    std::vector<Vector3> cells;
    if (n < 2) return cells;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            if (i == 0 || j == 0 || i == n || j == n) cells.push_back(Cell(x + i, z + j));
    return cells;
}

std::vector<Vector3> BaseItemScript::GetFrontCells() const {
    const int x = GetPositionX(), z = GetPositionZ(), n = static_cast<int>(GetSize().x);
    std::vector<Vector3> cells;
    for (int i = 0; i < n; ++i)
        if (InsideGrid(x + i, z + n)) cells.push_back(Cell(x + i, z + n));
    // Runs to n inclusive to take in the far corner, which the first loop leaves out, so no cell
    // is listed twice. Size 2 at (10, 20) gives (10, 22), (11, 22), then (12, 20), (12, 21), (12,
    // 22).
    for (int j = 0; j <= n; ++j)
        if (InsideGrid(x + n, z + j)) cells.push_back(Cell(x + n, z + j));
    return cells;
}

namespace {
Vector3 RandomCellOf(const std::vector<Vector3>& cells) {
    if (cells.empty()) return {};
    return cells[engine::Random::Range(0, static_cast<int>(cells.size()))];
}
}  // namespace

Vector3 BaseItemScript::GetRandomFrontCellPosition() const { return RandomCellOf(GetFrontCells()); }

std::vector<Vector3> BaseItemScript::GetWaitingCells() const {
    const int x = GetPositionX(), z = GetPositionZ(), n = static_cast<int>(GetSize().x);
    std::vector<Vector3> visible;
    for (int j = 0; j < n; ++j)
        if (InsideGrid(x - 1, z + j)) visible.push_back(Cell(x - 1, z + j));
    // Starts at -1 so that the near corner is added here and only here.
    for (int i = -1; i < n; ++i)
        if (InsideGrid(x + i, z - 1)) visible.push_back(Cell(x + i, z - 1));
    std::vector<Vector3> front = GetFrontCells();
    GroundManager* ground = GroundManager::instance.get();
    // The sides are tried in turn and never mixed: one free cell on the visible side is enough to
    // rule out the front.
    for (const std::vector<Vector3>* side : {&visible, &front}) {
        std::vector<Vector3> free;
        for (Vector3 cell : *side)
            if (!ground || !ground->GetItemInPosition(cell)) free.push_back(cell);
        if (!free.empty()) return free;
    }
    // Reached when no listed cell is free. The visible list is itself empty for a hut at cell (0,
    // 0), whose -x and -z neighbours fall outside the grid.
    return visible.empty() ? front : visible;
}

Vector3 BaseItemScript::GetRandomWaitingCellPosition() const { return RandomCellOf(GetWaitingCells()); }

void BaseItemScript::SetState(State newState) {
    // An unchanged state neither wakes the item nor touches its connected items; SetDirection and
    // SetAngle have no such check and pass on every call.
    if (newState == state) return;
    state = newState;
    WakeUpdatesInOrder();
    UpdateConnectedItems();
}

void BaseItemScript::SetDirection(Direction newDirection) {
    direction = newDirection;
    WakeUpdatesInOrder();
    UpdateConnectedItems();
}

// Angle 130 is 20 away from 110 and 23 from 153, so it gives BOTTOM_LEFT. The strict comparison
// keeps the earlier entry on a tie: 171.5 lies 18.5 from both 153 and 190 and gives LEFT. An empty
// table gives BOTTOM_RIGHT.
Direction BaseItemScript::DirectionForAngle(const std::vector<std::pair<float, Direction>>& table, float angle) {
    Direction chosen = Direction::BOTTOM_RIGHT;
    float best = 999;
    for (const auto& [entryAngle, entryDirection] : table) {
        float difference = std::fabs(angle - entryAngle);
        if (difference < best) {
            best = difference;
            chosen = entryDirection;
        }
    }
    return chosen;
}

void BaseItemScript::SetAngle(float angle) {
    direction = DirectionForAngle(_angleToDirectionMap, angle);
    WakeUpdatesInOrder();
    UpdateConnectedItems();
}

void BaseItemScript::LookAt(const BaseItemScript& item) { LookAt(item.GetCenterPosition()); }

// The facing is part of the raid's state (a replay checks it), so it comes from world positions
// through the fixed view and never from the camera: a window of another size or a zoom would
// otherwise round it differently.
void BaseItemScript::LookAt(Vector3 point) {
    SetAngle(WorldView::ClockwiseScreenAngle(point - transform().position()));
}

void BaseItemScript::OnReceiveHit(const BaseItemScript& enemy) {
    if (isDestroyed || !itemData || !enemy.itemData) return;
    if (Overlay) Overlay->ShowEnergyBarUI(true);
    healthPoints -= enemy.HitPoints();
    if (Overlay) Overlay->SetEnergyBarProgress(healthPoints / MaxHealth());
    if (healthPoints > 0) return;

    healthPoints = 0;
    if (Walker) Walker->CancelWalk();
    // Also reaches a tower's unit through UpdateConnectedItems, which copies the state but not
    // isDestroyed.
    SetState(State::DESTROYED);
    // From here on the check at the top turns further hits away, which is what keeps OnItemDestroy
    // to a single raise.
    isDestroyed = true;
    if (Overlay) Overlay->ShowEnergyBarUI(false);
    // Its cells become free and walkable; the rubble stays in the registry.
    if (GroundManager* ground = GroundManager::instance.get()) ground->UpdateBaseItemNodes(*this, GroundManager::Action::REMOVE);
    if (!isCharacter() && nameKey() != "Wall") {
        if (CameraManager* camera = CameraManager::instance.get()) camera->ShakeCamera(kShakeAmount, kShakeDuration);
        if (Particles) Particles->ShowDestructionParticle();
    }
    // Raised last, so listeners find the item with zero health, marked destroyed and its ground
    // nodes already updated.
    OnItemDestroy.Raise(this);
}

// Looks at the front entry alone. One already marked for removal counts as gone, so its
// replacement need not wait for the end of the frame.
BaseItemScript* BaseItemScript::FirstConnectedItem() const {
    if (connectedItems.empty()) return nullptr;
    BaseItemScript* first = connectedItems.front().get();
    return first && !first->gameObject().destroyRequested() ? first : nullptr;
}

// Runs on every change of state or facing, so both branches reuse a live unit or builder and
// create one only when it is missing.
void BaseItemScript::UpdateConnectedItems() {
    if (nameKey() == "Tower")
        UpdateTowerUnit();
    else if (nameKey() == "BuilderHut")
        UpdateHutBuilder();
}

void BaseItemScript::UpdateTowerUnit() {
    BaseItemScript* unit = FirstConnectedItem();
    if (!unit) {
        SceneManager* scene = SceneManager::instance.get();
        unit = scene ? scene->AddItem(kTowerUnitItemId, true, ownedItem) : nullptr;
        // Nothing is recorded when no unit could be added, so the next change of state or facing
        // tries again.
        if (!unit) return;
        // A unit that has gone is replaced, so the new one is the first again.
        connectedItems.clear();
        connectedItems.emplace_back(unit);
    }
    unit->SetPosition(GetCenterPosition() + Vector3{0, kTowerUnitHeight, 0});
    unit->SetState(state);
    unit->SetDirection(direction);
}

void BaseItemScript::UpdateHutBuilder() {
    SceneManager* scene = SceneManager::instance.get();
    // Enemy bases get no builders, and a selected hut keeps its builder where it is.
    if (!scene || scene->gameMode != Common::GameMode::NORMAL || scene->selectedItem == this) return;
    BaseItemScript* builder = FirstConnectedItem();
    if (!builder) {
        builder = scene->AddItem(kBuilderItemId, true, ownedItem);
        if (!builder) return;
        builder->SetPosition(GetRandomWaitingCellPosition());
        connectedItems.clear();
        connectedItems.emplace_back(builder);
        // The link back lets the builder find its hut as its own first connected item.
        builder->connectedItems.emplace_back(this);
        builder->StartCoroutine(builder->_ReturnBuilderNextFrame());
        return;
    }
    builder->ReturnBuilder();
}

// Each segment looks only toward +x and +z, so a join is drawn by the wall on its lower side. When
// a wall appears or goes, its -x and -z neighbours need this call as well. With walls on both
// sides the frame is 2 + 1 = 3; without a ground it is 0.
int BaseItemScript::UpdateWall() {
    GroundManager* ground = GroundManager::instance.get();
    auto wallAt = [ground](Vector3 cell) {
        BaseItemScript* neighbour = ground ? ground->GetItemInPosition(cell) : nullptr;
        return neighbour && neighbour->nameKey() == "Wall";
    };
    Vector3 p = GetPosition();
    int frame = (wallAt(p + Vector3{0, 0, 1}) ? 2 : 0) + (wallAt(p + Vector3{1, 0, 0}) ? 1 : 0);
    if (Renderer) Renderer->ShowFrameOnFirstQuad(frame);
    return frame;
}

}  // namespace gridhold
