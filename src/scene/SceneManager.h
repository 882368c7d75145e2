// Owns the world on screen: creates every live item from the item template, registers it under
// its instance id, builds the player's village and the enemy bases, clears the world between them,
// and answers questions about it (all items, army camps, a free builder). It also holds the game
// mode, the resources and the troop counts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "camera/CameraManager.h"
#include "common/Common.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "replay/RaidRecord.h"
#include "rules/ProgressRecord.h"
#include "rules/Rules.h"
#include "scene/FirstGameGuide.h"
#include "scene/InstanceRegistry.h"

namespace gridhold {

class BaseItemScript;
class RefusalWindowScript;
struct ItemData;
struct SceneData;

// The scene content the scene manager works with, made with the main scene.
struct SceneContent {
    engine::Template BaseItem;    // a live item with all its behaviour components
    engine::Template RenderQuad;  // one render quad of an item's stack
    engine::GameObject* Design = nullptr;              // design-time aids, hidden at start
    engine::GameObject* ItemsContainer = nullptr;      // parent of every item, at the world origin
    engine::GameObject* ParticlesContainer = nullptr;  // parent of every effect
    engine::GameObject* Grid = nullptr;                // the ground grid drawing
};

class SceneManager : public engine::Component {
public:
    static constexpr int kFirstInstanceId = 10000;
    static constexpr int kLastInstanceId = 99998;
    static constexpr float kShowGridSeconds = 3;
    // A stored placement keeps its instance id when it lies from 1 to the top of the fresh range
    // (the default village's first hut is 1); any other id is replaced by a fresh one at load.
    static constexpr bool IsStoredInstanceId(int id) { return id >= 1 && id <= kLastInstanceId; }

    static inline engine::Handle<SceneManager> instance;

    engine::Template BaseItem;
    engine::Template RenderQuad;
    engine::Handle<engine::GameObject> Design;
    engine::Handle<engine::GameObject> ItemsContainer;
    engine::Handle<engine::GameObject> ParticlesContainer;
    engine::Handle<engine::GameObject> Grid;

    Common::GameMode gameMode = Common::GameMode::NORMAL;
    InstanceRegistry _itemInstances;
    int numberOfGoldInStorage = 0;
    int numberOfElixirInStorage = 0;
    int numberOfDiamondsInStorage = 0;
    int goldStorageCapacity = 0;
    int elixirStorageCapacity = 0;
    engine::Handle<BaseItemScript> _dragItem;
    engine::Handle<BaseItemScript> selectedItem;
    engine::Handle<BaseItemScript> _unit;  // the troop deployed last
    int selectedUnit = 0;                  // 0 sword man, 1 archer
    int _swordManCount = 10;
    int _archerCount = 10;
    int _swordManExpended = 0;
    int _archerExpended = 0;
    engine::CoroutineHandle _ShowGridEnumerator;
    const int _swordMan_ID = 6704;
    const int _archer_ID = 5492;
    int _diedUnitCount = 0;
    // What the rules' raid half works with: the troops trained and kept in the camps, the raid's
    // loot so far, the trophies, and the shipped base attacked last (-1 for none).
    Army _trainedArmy;
    Amounts _raidLoot;
    int _trophies = 0;
    int _lastEnemyBase = -1;
    // The raid's losses by kind, and what its result moved: the trophies, and the loot that did
    // not fit the storages at home (told once the village stands).
    Army _raidLosses;
    int _raidTrophies = 0;
    Amounts _lootLeftBehind;
    // Between a mode call and its switch point; a ground tap then deploys nothing.
    bool _switchPending = false;
    // Results shown in this run, the last one ("Victory" or "Defeat") and its game time, for the
    // state dump.
    int _resultsShown = 0;
    std::string _lastResult;
    float _lastResultTime = 0;

    // A base document that every raid of this run attacks instead of a random enemy base (the
    // --enemy-base option: play tests and benchmarks); empty for the shipped bases.
    static inline std::string raidBaseAtStart;
    static inline std::string raidBaseFileAtStart;  // where raidBaseAtStart was read from, for the raid records

    // Every raid frame is one step of this length, whatever the display does, so that the raid
    // can be played again frame by frame (--fixed-dt sets it).
    static inline float raidFrameSeconds = 1.0f / 60.0f;
    // The raid in progress as recorded so far (base, seed, clock, taps); the raid being played
    // again (none when the player plays); raids begun in this run.
    RaidRecord _raid;
    std::shared_ptr<const RaidRecord> _replay;
    int _raidsStarted = 0;
    // The last raid the player played to its end, for the result window's Replay button.
    std::shared_ptr<const RaidRecord> lastRaidRecord;
    // Ground taps of the raid, deployed in this manager's update, where a replay feeds its taps too.
    std::vector<RaidTap> _pendingTaps;
    std::size_t _replayNextTap = 0;  // the replay's first tap not yet deployed
    std::int64_t _raidEndFrame = -1;  // the raid frame that showed the result; -1 while it lasts
    // The player's troop choice while replays choose theirs; given back on the way home.
    std::optional<int> _unitBeforeReplay;

    explicit SceneManager(SceneContent content = {});
    void Awake() override;
    void OnDestroy() override;

    // Enters normal mode and sets the starting resources, as at creation.
    void Init();

    // Creates a live item, or none: for a purchase (not immediate) without a free builder, for an
    // item id the catalogue lacks, an instance id already registered, or a footprint outside the grid.
    // instanceId -1 asks for a fresh id; with none left, nothing is created.
    BaseItemScript* AddItem(int itemId, int instanceId, int posX, int posZ, bool immediate, bool ownedItem);
    // An immediate item at cell (0, 0), or a purchase on a random free spot.
    BaseItemScript* AddItem(int itemId, bool immediate, bool ownedItem);
    // A fresh instance id, none when the whole range is taken.
    std::optional<int> _GetUnusedInstanceId() const;
    void RemoveItem(BaseItemScript* item);

    void LoadUserScene();
    void LoadEnemyScene();
    void ClearScene();

    std::vector<BaseItemScript*> GetAllItems() const;
    void CollectAllItems(std::vector<BaseItemScript*>& out) const { _itemInstances.CollectItems(out); }
    const InstanceRegistry& GetItemInstances() const { return _itemInstances; }
    void UpdateWalls();
    BaseItemScript* GetFreeBuilder() const;
    std::vector<BaseItemScript*> GetArmyCamps() const;
    BaseItemScript* GetNearestArmyCamp(engine::Vector3 from) const;
    // Shows the ground grid drawing for three seconds from the latest call.
    void ShowGrid();
    engine::GameObject* ShowParticle(const engine::Template& effect, engine::Vector3 position);

    // Adds to a resource ("gold", "elixir", "diamond"), within 0 and the storage capacity for gold and
    // elixir, and tells the displays.
    void CollectResource(const std::string& resourceType, int amount);
    // Takes count of a resource if that much is held; false (and nothing refreshed) otherwise.
    bool ConsumeResource(const std::string& resourceType, int count);
    void RefreshResourceUIs(const std::string& resourceType);
    Amounts amountsHeld() const;
    // The capacities the rules give the village as it stands now.
    void UpdateCapacities();
    // The village as the rules see it: the player's buildings with their levels, the free builders.
    VillageView VillageNow() const;

    // The army (SceneManagerArmy.cpp): troops trained and queued in every barrack, against what the
    // camps hold under the rules (none: no limit).
    int troopsInCamps() const;
    int troopsQueued() const;
    std::optional<int> armyCapacity() const;
    // Why a troop at this price cannot be queued ("The army camps are full", none to hold them, not
    // enough elixir), or empty.
    std::string TrainingRefusal(const Price& price) const;
    // A barrack finished a troop: under rules that keep it, it joins the army (and is saved).
    void OnTroopTrained(int troopId);
    // The loot still standing in the enemy base, as the rules count it.
    Amounts lootStanding() const;

    // The guided first game (SceneManagerArmy.cpp): the player did a step; the guide moves on
    // (and is saved) when it was the one it waited for.
    void NoteGuideStep(GuideStep step);
    // The settings panel's skip: no more hints for this village.
    void SkipGuide();
    const FirstGameGuide& guide() const { return _guide; }
    // The player's building the hint points at (the gold mine, the barrack, a building to
    // upgrade), or none.
    BaseItemScript* GuideTarget() const;

    // Purchases and removals under the rules in force (SceneManagerPurchases.cpp).
    // Why the shop cannot sell this kind now (the rules' reason, or "Not enough gold"), or empty.
    std::string PurchaseRefusal(const ItemsCollection::ItemData& kind) const;
    bool CanPay(const Price& price) const;
    // Buys one of a kind as the shop does: refused with a notice (nothing bought), or placed at
    // the cell (a random free spot without one) with a free builder, paid and saved.
    BaseItemScript* BuyItem(int itemId, std::optional<std::pair<int, int>> cell = std::nullopt);
    // Removes a building of the village from the world and the base file, with the rules' refund.
    void SellItem(BaseItemScript* item);
    // After the rules in force changed: the village is built again as they play it, with their
    // amounts (afresh, or the progress record's).
    void ApplyRules();
    // Upgrades under the rules in force (SceneManagerUpgrades.cpp).
    // Whether the building can go up a level now and for what; "Upgrading" while it already does.
    UpgradeOffer UpgradeOfferFor(const BaseItemScript& item) const;
    // Pays, stores the upgrade's end and sends a free builder; refused with the reason's notice.
    bool UpgradeItem(BaseItemScript* item);
    // Seconds played under the progression rules over every start (the progress record's clock).
    int VillageClock() const;
    // The rules' refusal notice with its reason; a notice still open shows the new reason instead
    // of a second notice opening over it (quick taps on a card the player cannot afford).
    void ShowRefusal(const std::string& reason);

    // Close every window and run the scene transition; the mode changes at its switch point.
    void EnterNormalMode();
    void EnterAttackMode();
    // Plays a recorded raid again: its base, seed and clock, its taps on their frames, no taps
    // of the player's. The base must be the recorded one (ResolveRaidBase).
    void ReplayRaid(std::shared_ptr<const RaidRecord> record);
    bool replaying() const { return _replay != nullptr; }
    // Frames since the raid began.
    std::int64_t raidFrame() const;
    // What the raid shows of its progress: the enemy's buildings (walls not counted) and how
    // many have fallen, and the time since the raid began on its own frames, stopped at its result.
    struct RaidProgress {
        int buildings = 0;
        int destroyed = 0;
        float seconds = 0;
        bool townCentreDestroyed = false;
        // Rounded down, so that 100 is every building.
        int destroyedPercent() const { return buildings > 0 ? 100 * destroyed / buildings : 0; }
        // One for half the buildings destroyed, one for the town centre, one for all of them.
        int stars() const;
        // Whole seconds as minutes and seconds ("1:07").
        std::string timeText() const;
    };
    RaidProgress raidProgress() const;
    // Hash of everything the raid changes: each item's id, kind, place, state, facing and health
    // in registry order, and the troops used and lost.
    std::string WorldStateHash() const;
    // Deploys the taps of this frame (the player's or the replay's).
    void Update() override;
    // Subscribed to each enemy item's OnItemDestroy: the raid is won once every enemy building (an
    // item but the walls and characters) is destroyed.
    void OnEnemyItemDestroy(BaseItemScript* item);
    // Subscribed to each deployed troop's OnItemDestroy: the raid is lost with the last troop.
    void OnUnitDied(BaseItemScript* unit);
    // The raid branch of a ground tap: drops the selected troop kind at the point (clamped to the
    // grid), if one of that kind is left.
    BaseItemScript* DeployTroop(engine::Vector3 point);

    // The camera manager's scene events (SceneManagerInput.cpp), subscribed at creation.
    void OnItemTap(CameraEventPtr evt);
    void OnItemDragStart(CameraEventPtr evt);
    void OnItemDrag(CameraEventPtr evt);
    // Called with none.
    void OnItemDragStop(CameraEventPtr evt);
    void OnTapGround(CameraEventPtr evt);
    // Deselects the selected item as a tap on the ground does (nothing when none is selected).
    void ClearSelection();

    // The world for --dump-state: mode, resources, every item in registry order, the grid maps.
    nlohmann::ordered_json DumpWorld() const;

private:
    engine::Handle<RefusalWindowScript> _refusal;  // the refusal notice while it is open
    void _SubscribeToCameraEvents();
    void _Deselect(BaseItemScript& item);
    // The game database could not write the village: the player is told with a notice.
    void _OnVillageNotSaved();
    void _SwitchToNormalMode();
    void _SwitchToAttackMode();
    void _EnterAttackMode(std::shared_ptr<const RaidRecord> replay);
    void _SetStartingResources();
    // After the village stands: the capacities, and under rules that keep them the amounts of the
    // progress record (the starting ones on a first start), clamped to the capacities.
    void _RestoreKeptAmounts();
    // Refreshes the displays and, under rules that keep them, saves the amounts.
    void _AmountsChanged(const std::string& resourceType);
    // A stored building's level as the rules play it, and its upgrade under way, resumed (or
    // finished, when its end has passed) once the whole village stands.
    void _ApplyStoredLevel(BaseItemScript& item, const ItemData& placement);
    void _ResumeUpgrades();
    void _StartUpgradeWork(BaseItemScript& item, float seconds);
    void _CompleteUpgrade(BaseItemScript& item);
    engine::Coroutine _UpgradeSequence(engine::Handle<BaseItemScript> item, float seconds);
    // While upgrades are under way the record's clock is saved every few seconds, so that a kill
    // loses at most those.
    engine::Coroutine _KeepClockSequence();
    // Keeps every id of a placement list from fresh draws and gives each placement whose id is not
    // a stored one, or repeats an earlier placement's, a fresh id; true when an id was replaced.
    // With no fresh id left a placement keeps its id (and a repeated one is then skipped).
    bool _ClaimInstanceIds(SceneData& scene);
    // Closes the raid overlay and shows the result, only while that overlay is open.
    void _ReportResult(bool victory);
    // What a raid the player played changes at home, applied and saved in one write: the losses,
    // the trophies for its stars, the loot clamped to the storages. Once a raid, at its result or
    // when the player leaves with troops deployed; never for a replay.
    void _SettleRaid(bool victory);
    // Leaving a raid (home or next) with troops on the field ends it as a defeat: the dead are
    // gone and the loot so far is kept.
    void _SettleRaidLeft();
    // Writes what the rules keep (amounts, trained army, trophies, the guide's step) and the
    // village clock to the progress record.
    void _SaveProgress();
    // Reads the progress record once, before the village first stands, under rules that keep any of it.
    void _LoadProgressOnce();
    // Tells the player once at home what loot the storages had no room for.
    void _TellLootLeftBehind();
    // The guide's steps that the village shows: a gold mine, or a barrack and an army camp, stand
    // in it (bought now or before); a building is being raised or stands above level 1.
    void _CheckGuideVillage();
    // Notes the loot an enemy placement's record names, for _LootOf.
    void _NoteStoredLoot(const ItemData& placement);
    Amounts _LootOf(const BaseItemScript& item) const;
    // The enemy base of a raid (the replay's, the --enemy-base one or a random shipped one),
    // noted in the raid record.
    SceneData _DrawEnemyScene();
    // Seeds the game's stream for the raid and notes (or, replaying, sets) the clock it starts on.
    void _BeginRaidRecord();
    // Builds the items of a placement list in list order; false items are skipped with an error.
    void _AddPlacements(const SceneData& scene, bool ownedItem);
    bool _CanPlace(int itemId, int instanceId, int posX, int posZ) const;
    void _PlaceHomeTroops(int itemId, int count, const std::vector<BaseItemScript*>& camps);
    // Puts the player's buildings in the middle of the first view, clear of the village overlay.
    void _FrameVillage() const;
    // Puts the whole enemy base (and a replay's drops) in the middle of a raid's first view, clear
    // of the raid overlay, wherever the village view was.
    void _FrameRaid() const;
    // A bought building (its build progress bar too) and the builder sent to it: the camera glides
    // (zooming out if it must) until both are in view and clear of the overlay's panels, and the
    // building is marked.
    void _ShowPurchase(BaseItemScript& item, BaseItemScript* builder) const;
    // The selected item under its option buttons: the camera glides just enough that it stands
    // clear of them (and of the overlay's panels).
    void _KeepSelectionClear(const BaseItemScript& item) const;
    // A new wall changes its own join and those of the walls at -x and -z, which it now continues.
    void _UpdateWallsAround(BaseItemScript& wall);
    engine::Coroutine _ShowGridSequence();

    // While a stored village is placed, walls join once at the end instead of at every wall.
    bool _placingStoredItems = false;
    ProgressRecord _progress;
    bool _progressLoaded = false;
    bool _amountsRestored = false;
    bool _raidSettled = true;
    FirstGameGuide _guide;
    // The loot each enemy building's record names (by instance id); the rest default by kind and level.
    std::unordered_map<int, Amounts> _storedLoot;
    int _clockAtLoad = 0;          // the record's clock as read
    float _clockLoadedAt = 0;      // the game time at which it was read
    float _progressSavedAt = 0;    // the game time of the last save of the record
};

}  // namespace gridhold
