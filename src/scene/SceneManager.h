// Owns the world on screen: creates every live item from the item template, registers it under
// its instance id, builds the player's village and the enemy bases, clears the world between them,
// and answers questions about it (all items, army camps, a free builder). It also holds the game
// mode, the resources and the troop counts.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "camera/CameraManager.h"
#include "common/Common.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "scene/InstanceRegistry.h"

namespace gridhold {

class BaseItemScript;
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

    explicit SceneManager(SceneContent content = {});
    void Awake() override;
    void OnDestroy() override;

    // Enters normal mode and sets the starting resources, as at creation.
    void Init();

    // Creates a live item, or none: for a purchase (not immediate) without a free builder, for an
    // item id the catalogue lacks, an instance id already registered, or a footprint outside the grid.
    // instanceId -1 asks for a fresh id.
    BaseItemScript* AddItem(int itemId, int instanceId, int posX, int posZ, bool immediate, bool ownedItem);
    // An immediate item at cell (0, 0), or a purchase on a random free spot.
    BaseItemScript* AddItem(int itemId, bool immediate, bool ownedItem);
    int _GetUnusedInstanceId() const;
    void RemoveItem(BaseItemScript* item);

    void LoadUserScene();
    void LoadEnemyScene();
    void ClearScene();

    std::vector<BaseItemScript*> GetAllItems() const;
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

    // Close every window and run the scene transition; the mode changes at its switch point.
    void EnterNormalMode();
    void EnterAttackMode();
    // Subscribed to each enemy item's OnItemDestroy.
    void OnEnemyItemDestroy(BaseItemScript* item);

    // The camera manager's scene events (SceneManagerInput.cpp), subscribed at creation.
    void OnItemTap(CameraEventPtr evt);
    void OnItemDragStart(CameraEventPtr evt);
    void OnItemDrag(CameraEventPtr evt);
    // Called with none.
    void OnItemDragStop(CameraEventPtr evt);
    void OnTapGround(CameraEventPtr evt);

    // The world for --dump-state: mode, resources, every item in registry order, the grid maps.
    nlohmann::ordered_json DumpWorld() const;

private:
    void _SubscribeToCameraEvents();
    void _SwitchToNormalMode();
    void _SwitchToAttackMode();
    void _SetStartingResources();
    // Builds the items of a placement list in list order; false items are skipped with an error.
    void _AddPlacements(const SceneData& scene, bool ownedItem);
    bool _CanPlace(int itemId, int instanceId, int posX, int posZ) const;
    void _PlaceHomeTroops(int itemId, int count, const std::vector<BaseItemScript*>& camps);
    // A new wall changes its own join and those of the walls at -x and -z, which it now continues.
    void _UpdateWallsAround(BaseItemScript& wall);
    engine::Coroutine _ShowGridSequence();

    // While a stored village is placed, walls join once at the end instead of at every wall.
    bool _placingStoredItems = false;
};

}  // namespace gridhold
