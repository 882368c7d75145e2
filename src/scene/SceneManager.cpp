/*
 * Turns lists of placements into live items, and swaps the player's village for an enemy base and
 * back. A mode switch first settles the raid being left, then runs LoadUserScene or
 * LoadEnemyScene; these clear the world, claim the stored ids, place the items through AddItem,
 * then refresh the ground and join the walls. AddItem and RemoveItem enter and withdraw an item in
 * both the instance registry and the ground's cells, and the queries and the world dump read that
 * registry. Claiming must come before placing, because items made on the way draw fresh ids.
 */
#include "scene/SceneManager.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "catalogue/Items.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/StateDump.h"
#include "engine/Time.h"
#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "items/ItemOverlay.h"
#include "items/ProductionScript.h"
#include "items/TrainingScript.h"
#include "persistence/DataBaseManager.h"
#include "rules/RulesInForce.h"
#include "scene/Utilities.h"
#include "ui/UIManager.h"
#include "ui/WindowTemplates.h"

namespace gridhold {

using engine::Vector3;

namespace {
// Where the nearest-camp search starts. It has to exceed any real distance in the world, since a
// camp this far off or farther would not be chosen.
constexpr float kFarAway = 999999;

void ShowWindow(const engine::Template& window) {
    // Without a UI manager this does nothing, so the scene code can ask for windows without
    // checking first.
    if (UIManager* ui = UIManager::instance.get()) ui->ShowWindow(window);
}

// A producer's readiness and a barrack's training queue.
void DumpEconomy(const BaseItemScript& item, nlohmann::ordered_json& entry) {
    // The item template carries all the behaviour components, so having a Production part does not
    // make an item a producer; a production rate above zero does.
    if (item.Production && item.itemData && item.itemData->configuration.productionRate > 0) {
        entry["product"] = item.Production->productType();
        entry["readyForCollection"] = item.Production->readyForCollection;
    }
    if (item.Training && item.nameKey() == "Barrack") {
        entry["trainingQueue"] = item.Training->trainingQueue;
        entry["trainingStartTime"] = item.Training->trainingStartTime;
    }
}

// The level a building plays at, its upgrade under way, and the building a builder works at.
void DumpLevel(const BaseItemScript& item, nlohmann::ordered_json& entry) {
    if (!item.isCharacter()) entry["level"] = item.level;
    if (item.upgrading()) entry["upgradeEnd"] = item.upgradeEndTime;
    // Set on a builder while it works; GetFreeBuilder reads the same handle to tell a busy builder
    // from a free one.
    if (const BaseItemScript* building = item.buildingItem.get()) entry["building"] = building->instanceId;
}

std::string Describe(int instanceId, int itemId) {
    return "instance " + std::to_string(instanceId) + " (item id " + std::to_string(itemId) + ")";
}
}  // namespace

SceneManager::SceneManager(SceneContent content)
    : BaseItem(std::move(content.BaseItem)),
      RenderQuad(std::move(content.RenderQuad)),
      Design(content.Design),
      ItemsContainer(content.ItemsContainer),
      ParticlesContainer(content.ParticlesContainer),
      Grid(content.Grid) {}

void SceneManager::Awake() {
    // Set before the rest of the set-up, so that code called from here on can already reach the
    // manager through instance.
    instance = this;
    if (Design) Design->SetActive(false);
    _itemInstances = InstanceRegistry{};
    _SubscribeToCameraEvents();
    if (DataBaseManager* database = DataBaseManager::instance.get())
        database->OnSaveFailed.Add(this, &SceneManager::_OnVillageNotSaved);
    if (GroundManager* ground = GroundManager::instance.get()) ground->UpdateAllNodes();
    EnterNormalMode();
    _SetStartingResources();
    // The callback holds a handle rather than a bare pointer: if the manager is gone when a dump
    // is taken, the result is an empty object instead of a read through a dead pointer.
    engine::StateDump::Register("world", [self = engine::Handle<SceneManager>(this)]() -> nlohmann::json {
        return self ? nlohmann::json(self->DumpWorld()) : nlohmann::json::object();
    });
}

void SceneManager::OnDestroy() { engine::StateDump::Unregister("world"); }

void SceneManager::_OnVillageNotSaved() { ShowWindow(WindowTemplates::SaveFailedWindow()); }

void SceneManager::Init() {
    EnterNormalMode();
    _SetStartingResources();
}

void SceneManager::_SwitchToNormalMode() {
    _switchPending = false;
    // Must run while _replay is still set, because a replay's result is never applied at home and
    // the reset below would make it look like the player's own raid.
    _SettleRaidLeft();
    gameMode = Common::GameMode::NORMAL;
    _replay.reset();
    // Holds a value only when a replay took over the troop choice; after an ordinary raid
    // selectedUnit stays as the player left it.
    if (_unitBeforeReplay) selectedUnit = *_unitBeforeReplay;
    _unitBeforeReplay.reset();
    _pendingTaps.clear();
    LoadUserScene();
}

void SceneManager::_SwitchToAttackMode() {
    _switchPending = false;
    // Going from one raid straight to the next, the old raid's loot and losses have to be settled
    // before the lines below set them to zero.
    _SettleRaidLeft();
    gameMode = Common::GameMode::ATTACK;
    // LoadUserScene asks the same rule for the troops it stands in the camps, so the army seen at
    // home is the one the raid starts with.
    const Army army = RulesInForce::Get().RaidArmy(_trainedArmy);
    _swordManCount = army.swordMen;
    _archerCount = army.archers;
    _raidLoot = {};
    _raidLosses = {};
    _raidTrophies = 0;
    // Opens the new raid for settling; it goes with the zeroed counters, so that the one
    // settlement counts this raid alone.
    _raidSettled = false;
    _swordManExpended = 0;
    _archerExpended = 0;
    _diedUnitCount = 0;
    _pendingTaps.clear();
    LoadEnemyScene();
}

// Checks everything that can be refused before an object exists, so a refusal leaves nothing to
// undo. The definition comes first because the grid test needs its size and kind.
bool SceneManager::_CanPlace(int itemId, int instanceId, int posX, int posZ) const {
    const ItemsCollection::ItemData* definition = Items::GetItem(itemId);
    if (!definition) {
        engine::Log::Error("Skipped " + Describe(instanceId, itemId) + ": the catalogue has no such item");
        return false;
    }
    // -1 asks for a fresh id and so cannot clash; a stored id that is already registered is
    // refused here, which is how a repeated placement gets skipped.
    if (instanceId != -1 && _itemInstances.Contains(instanceId)) {
        engine::Log::Error("Skipped " + Describe(instanceId, itemId) + ": that instance id is already in the world");
        return false;
    }
    // Characters take no cells and may stand off the grid, but not so far that no cell can hold them.
    const int n = definition->gridSize, far = GroundManager::kFarOutside;
    // A character's cell must lie strictly between -far and far on both axes; a building needs its
    // whole n by n footprint on the grid.
    const bool outside = definition->configuration.isCharacter
                             ? posX <= -far || posX >= far || posZ <= -far || posZ >= far
                             : !GroundManager::IsFootprintInsideGrid(posX, posZ, n, n);
    if (outside) {
        engine::Log::Error("Skipped " + Describe(instanceId, itemId) + " at (" + std::to_string(posX) + ", " +
                           std::to_string(posZ) + "): its footprint reaches outside the grid");
        return false;
    }
    return true;
}

// Works in a fixed order: check the place, find a builder for a purchase, settle the id, make the
// object, register it, then set it up. The steps that can fail come before registration, so a null
// result leaves no entry behind.
BaseItemScript* SceneManager::AddItem(int itemId, int instanceId, int posX, int posZ, bool immediate, bool ownedItem) {
    if (!_CanPlace(itemId, instanceId, posX, posZ)) return nullptr;
    BaseItemScript* builder = nullptr;
    if (!immediate) {
        // Looked up before the item is made, so a purchase with all builders busy costs neither an
        // id nor an object. From here on builder is set whenever immediate is false.
        builder = GetFreeBuilder();
        if (!builder) {
            engine::Log::Info("All builders are busy!");
            ShowWindow(WindowTemplates::BuildersBusyWindow());
            return nullptr;
        }
    }
    if (instanceId == -1) {
        const std::optional<int> fresh = _GetUnusedInstanceId();
        if (!fresh) {
            engine::Log::Error("No instance id is free for a new " + Items::GetItem(itemId)->name + "; it is not added");
            return nullptr;
        }
        instanceId = *fresh;
    }
    engine::GameObject* object = Utilities::CreateInstance(BaseItem, ItemsContainer.get(), true);
    BaseItemScript* item = object ? object->GetComponent<BaseItemScript>() : nullptr;
    if (!item) {
        engine::Log::Error("The item template makes no base item");
        // The template gave an object without the item component; it is destroyed here because
        // nothing else would hold it.
        if (object) engine::World::Destroy(object);
        return nullptr;
    }
    item->instanceId = instanceId;
    // Registered before SetItemData, which may make connected items that draw ids of their own;
    // they must find this one taken.
    _itemInstances.Add(instanceId, item);
    // Connected items made by SetItemData take the owner's side.
    item->ownedItem = ownedItem;
    item->SetItemData(itemId, posX, posZ);
    item->SetState(Common::State::IDLE);
    if (!immediate) {
        item->workSeconds = RulesInForce::Get().BuildSeconds(*item->itemData);
        item->workEndTime = engine::Time::time() + item->workSeconds;
        if (item->Overlay) item->Overlay->ShowProgressUI(true);
        // With a build time of zero there is no work to do, so the builder stays free for the next
        // purchase.
        if (!item->isCharacter() && item->workSeconds > 0) builder->BuilderAction(item);
    }
    if (!item->isCharacter())
        if (GroundManager* ground = GroundManager::instance.get()) ground->UpdateBaseItemNodes(*item, GroundManager::Action::ADD);
    // While a stored list is placed the joins are left alone, since the loaders call UpdateWalls
    // once at the end.
    if (item->nameKey() == "Wall" && !_placingStoredItems) _UpdateWallsAround(*item);
    // A purchase lands on its cell wherever that is: the player is shown where.
    if (!immediate && ownedItem && !item->isCharacter() && gameMode == Common::GameMode::NORMAL)
        _ShowPurchase(*item, builder);
    return item;
}

void SceneManager::_UpdateWallsAround(BaseItemScript& wall) {
    wall.UpdateWall();
    GroundManager* ground = GroundManager::instance.get();
    if (!ground) return;
    // For a wall at (5, 5) these offsets reach the cells (4, 5) and (5, 4). The ground map must
    // already hold the new wall, which is why AddItem updates the nodes first.
    for (engine::Vector3 offset : {engine::Vector3{-1, 0, 0}, engine::Vector3{0, 0, -1}}) {
        BaseItemScript* neighbour = ground->GetItemInPosition(wall.GetPosition() + offset);
        if (neighbour && neighbour->nameKey() == "Wall") neighbour->UpdateWall();
    }
}

BaseItemScript* SceneManager::AddItem(int itemId, bool immediate, bool ownedItem) {
    // Cell (0, 0) is only a starting place; no free spot is searched for, and -1 has the full
    // overload draw an id.
    if (immediate) return AddItem(itemId, -1, 0, 0, true, ownedItem);
    const ItemsCollection::ItemData* definition = Items::GetItem(itemId);
    GroundManager* ground = GroundManager::instance.get();
    if (!definition || !ground) {
        engine::Log::Error("Cannot buy item id " + std::to_string(itemId) + ": it is not in the catalogue");
        return nullptr;
    }
    // The spot is found before the builder is looked up in the other overload, so a full grid is
    // reported first even when all builders are busy.
    auto spot = ground->GetRandomFreePositionForItem(definition->gridSize, definition->gridSize);
    if (!spot) {
        engine::Log::Error("No free spot for a " + definition->name + " of " + std::to_string(definition->gridSize) +
                           " x " + std::to_string(definition->gridSize) + " cells; the purchase is refused");
        return nullptr;
    }
    return AddItem(itemId, -1, static_cast<int>(spot->x), static_cast<int>(spot->z), false, ownedItem);
}

std::optional<int> SceneManager::_GetUnusedInstanceId() const {
    return _itemInstances.DrawFreeId(kFirstInstanceId, kLastInstanceId);
}

// Undoes AddItem: the cells, the registry entry and the wall joins go at once, then the object is
// destroyed.
void SceneManager::RemoveItem(BaseItemScript* item) {
    if (!item) return;
    // Its cells are free at once, for placement and for walkers, and wall neighbours stop joining it.
    GroundManager* ground = GroundManager::instance.get();
    if (ground && !item->isCharacter()) ground->UpdateBaseItemNodes(*item, GroundManager::Action::REMOVE);
    // Comes before UpdateWalls, which walks the registry; otherwise the wall being removed would
    // be updated too.
    _itemInstances.Remove(item->instanceId, item);
    if (item->nameKey() == "Wall") UpdateWalls();
    // Removal may come from an item that is already on its way out, so destruction is not
    // requested twice.
    if (!item->gameObject().destroyRequested()) engine::World::Destroy(&item->gameObject());
}

void SceneManager::ClearScene() {
    for (const InstanceRegistry::Entry& entry : _itemInstances)
        if (BaseItemScript* item = entry.item.get()) engine::World::Destroy(&item->gameObject());
    // A new registry also drops the reserved ids, so those of the scene just left can be drawn
    // again. The loaders therefore claim ids after clearing, not before.
    _itemInstances = InstanceRegistry{};
}

// With stored ids 7, 0 and 7, the first pass reserves 7 and 0. The second keeps the first 7,
// replaces 0 because it is outside the stored range, and replaces the last 7 as a repeat. The list
// is changed in place and the result is true.
bool SceneManager::_ClaimInstanceIds(SceneData& scene) {
    // Every stored id is claimed before anything is built: a builder or a tower unit made on the
    // way draws a fresh id, and it must not be one that a later placement holds.
    for (const ItemData& placement : scene.items) _itemInstances.Reserve(placement.instanceId);
    std::unordered_set<int> earlier;
    bool renamed = false;
    for (ItemData& placement : scene.items) {
        const bool repeated = !earlier.insert(placement.instanceId).second;
        if (IsStoredInstanceId(placement.instanceId) && !repeated) continue;
        const std::string placementName = "The placement " + Describe(placement.instanceId, placement.itemId);
        const std::optional<int> fresh = _GetUnusedInstanceId();
        if (!fresh) {
            engine::Log::Error(placementName + " needs a new instance id and none is free; it keeps its own");
            continue;
        }
        engine::Log::Info(placementName + (repeated ? " repeats an earlier placement's id; it" : "") +
                          " is given instance id " + std::to_string(*fresh));
        placement.instanceId = *fresh;
        // Reserved at once, as the placement is not registered yet and the next draw in this loop
        // could otherwise return the same id.
        _itemInstances.Reserve(*fresh);
        renamed = true;
    }
    return renamed;
}

// Serves both sides. An item that cannot be placed is skipped and the rest go on; the destroy
// event and the stored loot are set up for enemy items only.
void SceneManager::_AddPlacements(const SceneData& scene, bool ownedItem) {
    _placingStoredItems = true;
    for (const ItemData& placement : scene.items) {
        BaseItemScript* item = AddItem(placement.itemId, placement.instanceId, placement.posX, placement.posZ, true, ownedItem);
        if (!item) continue;
        _ApplyStoredLevel(*item, placement);
        if (ownedItem) continue;
        // Hooked up per item right after it is made, so that each enemy item's fall reaches the
        // check for a won raid.
        item->OnItemDestroy.Add(this, &SceneManager::OnEnemyItemDestroy);
        _NoteStoredLoot(placement);
    }
    _placingStoredItems = false;
}

void SceneManager::_PlaceHomeTroops(int itemId, int count, const std::vector<BaseItemScript*>& camps) {
    for (int i = 0; i < count; ++i) {
        // camps must not be empty, which LoadUserScene checks. Each troop draws its own camp, so
        // the split between camps is random rather than even.
        BaseItemScript* camp = camps[engine::Random::Range(0, static_cast<int>(camps.size()))];
        BaseItemScript* troop = AddItem(itemId, -1, camp->GetPositionX(), camp->GetPositionZ(), true, true);
        if (troop) troop->WalkRandom(camp);
    }
}

// The order matters: the progress record is read first because the army it holds fills the camps,
// the camps can be found only once the placements stand, and the kept amounts are restored after
// that because capacities depend on the buildings.
void SceneManager::LoadUserScene() {
    ClearScene();
    _LoadProgressOnce();
    if (DataBaseManager* database = DataBaseManager::instance.get()) {
        // Taken by reference, so that ids replaced by _ClaimInstanceIds are already in the stored
        // list when the save is asked for.
        SceneData& stored = database->GetScene();
        // A placement without a proper id would otherwise make a new building at every start.
        if (_ClaimInstanceIds(stored)) database->SaveRepairedVillage();
        // A copy: building the village must not depend on the stored list staying put.
        SceneData village = stored;
        _AddPlacements(village, true);
    }
    std::vector<BaseItemScript*> camps = GetArmyCamps();
    if (!camps.empty()) {
        const Army home = RulesInForce::Get().RaidArmy(_trainedArmy);
        _PlaceHomeTroops(_swordMan_ID, home.swordMen, camps);
        _PlaceHomeTroops(_archer_ID, home.archers, camps);
    }
    if (GroundManager* ground = GroundManager::instance.get()) ground->UpdateAllNodes();
    // The joins put off during placement are made here, once every wall stands and the ground map
    // is up to date.
    UpdateWalls();
    _RestoreKeptAmounts();
    _ResumeUpgrades();
    ShowWindow(WindowTemplates::GameOverlayWindow());
    if (RulesInForce::choicePending()) ShowWindow(WindowTemplates::RulesChoiceWindow());
    _FrameVillage();
    _TellLootLeftBehind();
}

void SceneManager::LoadEnemyScene() {
    ShowWindow(WindowTemplates::AttackOverlayWindow());
    ClearScene();
    // Loot is noted by instance id, and the next base may use the same ids for other buildings, so
    // the old notes go before any placement.
    _storedLoot.clear();
    // Must precede _BeginRaidRecord, because it starts _raid afresh. It also draws the base before
    // the raid's random stream is seeded: a replay makes no such draw, yet both then take their
    // ids from the same point of the stream.
    SceneData enemy = _DrawEnemyScene();
    _BeginRaidRecord();
    // The result is not needed here: the enemy list is a local copy, and replaced ids are not
    // saved.
    _ClaimInstanceIds(enemy);
    _AddPlacements(enemy, false);
    if (GroundManager* ground = GroundManager::instance.get()) ground->UpdateAllNodes();
    UpdateWalls();
    _FrameRaid();
}

// Picks the base in this order: a replay's own text or shipped number, the document given at
// start, then a shipped base chosen by the rules. A document that cannot be read falls through to
// the last. Whichever is used is noted in _raid, so that the raid can be replayed.
SceneData SceneManager::_DrawEnemyScene() {
    _raid = RaidRecord{};
    DataBaseManager* database = DataBaseManager::instance.get();
    if (_replay) _raid.base = _replay->base;
    const std::string& document = _replay ? _replay->base.text : raidBaseAtStart;
    // Skipped only for a replay of a shipped base, which is fetched by its number below.
    if (!_replay || _replay->base.shipped < 0) {
        std::string error;
        if (auto base = GameData::FromJson(document, error)) {
            // A shipped number of -1 marks a base that came as text; the text goes into the record
            // itself, so a replay does not have to read the file again.
            if (!_replay) _raid.base = RaidBase{-1, raidBaseFileAtStart, HashText(document), document};
            return std::move(base->sceneData);
        }
        // An empty document is the ordinary case of no base given, so it passes without an error.
        if (!document.empty()) engine::Log::Error("The raid base cannot be read (" + error + "); a shipped enemy base is used");
    }
    if (!database) return SceneData{};
    // A replay reuses its recorded number. Otherwise the rules choose, given the trophies, the
    // last base attacked and a function that draws from 0 up to but not including count.
    const int n = _replay && _replay->base.shipped >= 0 ? _replay->base.shipped : RulesInForce::Get().ChooseEnemyBase(
                                  DataBaseManager::kEnemySceneCount, _trophies, _lastEnemyBase,
                                  [](int count) { return engine::Random::Range(0, count); });
    _lastEnemyBase = n;
    _raid.base.shipped = n;
    _raid.base.hash = HashText(ShippedEnemyBaseText(n).value_or(""));
    return database->GetEnemyScene(n);
}

std::vector<BaseItemScript*> SceneManager::GetAllItems() const { return _itemInstances.Items(); }

void SceneManager::UpdateWalls() {
    for (BaseItemScript* item : _itemInstances.Items())
        if (item->nameKey() == "Wall") item->UpdateWall();
}

// Goes by huts in registry order and takes the first whose builder has no building in hand, so
// with several free the earliest hut's builder is sent.
BaseItemScript* SceneManager::GetFreeBuilder() const {
    for (BaseItemScript* item : _itemInstances.Items()) {
        if (item->nameKey() != "BuilderHut") continue;
        BaseItemScript* builder = item->FirstConnectedItem();
        if (builder && !builder->buildingItem) return builder;
    }
    return nullptr;
}

std::vector<BaseItemScript*> SceneManager::GetArmyCamps() const {
    std::vector<BaseItemScript*> camps;
    for (BaseItemScript* item : _itemInstances.Items())
        if (item->nameKey() == "ArmyCamp") camps.push_back(item);
    return camps;
}

// Returns none without camps and skips measuring when there is just one. The comparison is strict,
// so of two camps equally near the one registered earlier wins.
BaseItemScript* SceneManager::GetNearestArmyCamp(Vector3 from) const {
    std::vector<BaseItemScript*> camps = GetArmyCamps();
    if (camps.empty()) return nullptr;
    if (camps.size() == 1) return camps.front();
    BaseItemScript* best = nullptr;
    float bestDistance = kFarAway;
    for (BaseItemScript* camp : camps) {
        float distance = Vector3::Distance(camp->GetPosition(), from);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = camp;
        }
    }
    return best;
}

void SceneManager::ShowGrid() {
    // Stops the earlier countdown, which would otherwise hide the grid too soon: with calls at 0
    // and 2 seconds the grid goes at 5, not at 3.
    StopCoroutine(_ShowGridEnumerator);
    _ShowGridEnumerator = StartCoroutine(_ShowGridSequence());
}

engine::Coroutine SceneManager::_ShowGridSequence() {
    if (Grid) Grid->SetActive(true);
    co_await engine::Wait{kShowGridSeconds};
    if (Grid) Grid->SetActive(false);
    // Cleared at the end, so that the next ShowGrid does not try to stop a sequence that has
    // already finished.
    _ShowGridEnumerator = {};
}

engine::GameObject* SceneManager::ShowParticle(const engine::Template& effect, Vector3 position) {
    engine::GameObject* object = Utilities::CreateInstance(effect, ParticlesContainer.get(), true);
    if (object) object->transform().SetPosition(position);
    return object;
}

// Gathers the items first but adds them to the result near the end; ordered_json keeps insertion
// order, so the short summary fields come before the long item list.
nlohmann::ordered_json SceneManager::DumpWorld() const {
    using Json = nlohmann::ordered_json;
    Json items = Json::array();
    for (BaseItemScript* item : _itemInstances.Items()) {
        Vector3 p = item->GetPosition();
        Json connected = Json::array();
        // A connected item may have been destroyed before its owner, so dead handles are left out.
        for (const auto& handle : item->connectedItems)
            if (handle) connected.push_back(handle->instanceId);
        Json entry = {{"instanceId", item->instanceId},
                         {"itemId", item->itemData ? item->itemData->id : 0},
                         {"name", item->nameKey()},
                         {"position", {p.x, p.y, p.z}},
                         {"state", Common::ToString(item->state)},
                         {"direction", Common::ToString(item->direction)},
                         {"health", item->healthPoints},
                         {"destroyed", item->isDestroyed},
                         {"owned", item->ownedItem},
                         {"connected", connected}};
        DumpEconomy(*item, entry);
        DumpLevel(*item, entry);
        items.push_back(std::move(entry));
    }
    Json world = Json::object();
    world["mode"] = Common::ToString(gameMode);
    world["rules"] = NameOf(RulesInForce::kind());
    // Left out until the progress record has been read, as there is no clock to report before
    // that.
    if (_progressLoaded) world["villageClock"] = VillageClock();
    world["resources"] = {{"gold", numberOfGoldInStorage},       {"elixir", numberOfElixirInStorage},
                          {"diamond", numberOfDiamondsInStorage}, {"goldCapacity", goldStorageCapacity},
                          {"elixirCapacity", elixirStorageCapacity}};
    // No value means the rules set no limit; it is written as null, which keeps it apart from a
    // capacity of 0.
    const std::optional<int> capacity = armyCapacity();
    world["troops"] = {{"swordManCount", _swordManCount}, {"archerCount", _archerCount},
                       {"swordManExpended", _swordManExpended}, {"archerExpended", _archerExpended},
                       {"diedUnitCount", _diedUnitCount}, {"selectedUnit", selectedUnit == 1 ? "Archer" : "SwordMan"},
                       {"trained", {{"swordMen", _trainedArmy.swordMen}, {"archers", _trainedArmy.archers}}},
                       {"queued", troopsQueued()},
                       {"capacity", capacity ? Json(*capacity) : Json(nullptr)}};
    world["trophies"] = _trophies;
    world["guide"] = {{"step", FirstGameGuide::NameOf(_guide.step())}, {"hint", FirstGameGuide::HintOf(_guide.step())}};
    // Both are worked out from the world as it stands at the dump, unlike the raid's loot and
    // losses, which are running totals.
    const RaidProgress progress = raidProgress();
    const Amounts standing = lootStanding();
    world["raid"] = {{"resultsShown", _resultsShown}, {"lastResult", _lastResult}, {"lastResultTime", _lastResultTime},
                     {"replaying", replaying()}, {"raidsStarted", _raidsStarted},
                     {"buildings", progress.buildings}, {"buildingsDestroyed", progress.destroyed},
                     {"destroyedPercent", progress.destroyedPercent()}, {"elapsedSeconds", progress.seconds},
                     {"loot", {{"gold", _raidLoot.gold}, {"elixir", _raidLoot.elixir}}},
                     {"lootStanding", {{"gold", standing.gold}, {"elixir", standing.elixir}}},
                     {"lost", {{"swordMen", _raidLosses.swordMen}, {"archers", _raidLosses.archers}}},
                     {"stars", progress.stars()}, {"trophies", _raidTrophies},
                     {"lastEnemyBase", _lastEnemyBase}};
    world["items"] = std::move(items);
    if (GroundManager* ground = GroundManager::instance.get()) world["grid"] = ground->DumpMaps();
    return world;
}

}  // namespace gridhold
