// One live item on the ground: a building, wall, tree or decoration, a troop, a builder or a
// tower's unit. It holds the item's kind, cell, size, state, facing and health, drives the
// behaviour components beside it on the same object, and keeps the items that belong to it.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "camera/CameraManager.h"
#include "catalogue/ItemsCollection.h"
#include "common/Common.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class BoxCollider;
class GameObject;
}  // namespace engine

namespace gridhold {

class AttackerScript;
class BaseItemRendererScript;
class DefenderScript;
class ItemOverlay;
class ParticlesScript;
class ProductionScript;
class TrainingScript;
class WalkerScript;

class BaseItemScript : public engine::Component {
public:
    static constexpr int kTowerUnitItemId = 1502;
    static constexpr int kBuilderItemId = 3823;
    // How far above a tower's centre its unit stands.
    static constexpr float kTowerUnitHeight = 1.2f;

    // The behaviour components beside it, set up once by the item template.
    engine::BoxCollider* BoxCollider = nullptr;
    BaseItemRendererScript* Renderer = nullptr;
    engine::GameObject* UIRoot = nullptr;
    WalkerScript* Walker = nullptr;
    AttackerScript* Attacker = nullptr;
    DefenderScript* Defender = nullptr;
    ProductionScript* Production = nullptr;
    TrainingScript* Training = nullptr;
    ParticlesScript* Particles = nullptr;
    // What it shows over itself, attached by the interface; none in a world without one.
    ItemOverlay* Overlay = nullptr;

    int instanceId = 0;
    Common::State state = Common::State::IDLE;
    Common::Direction direction = Common::Direction::BOTTOM;
    // The item's kind, shared with the catalogue; none until SetItemData.
    const ItemsCollection::ItemData* itemData = nullptr;
    float healthPoints = 0;
    // The level it plays at (1 to 5, as the rules say), and while a builder raises it, the village
    // clock's second at which it reaches the next (-1 while none is under way).
    int level = 1;
    int upgradeEndTime = -1;
    // A builder's work at it, a purchase's or an upgrade's: its length and the game time it ends.
    float workSeconds = 0;
    float workEndTime = 0;
    bool isDestroyed = false;
    // The player's side (village, troops) or an enemy base's.
    bool ownedItem = false;
    // A tower's unit, a hut's builder, and for a builder its hut; the first one is the one that counts.
    std::vector<engine::Handle<BaseItemScript>> connectedItems;
    // Raised once, with this item, when its health runs out.
    engine::Event<BaseItemScript*> OnItemDestroy;
    // Raised whenever an item is selected (true) or deselected (false), for the interface to show or
    // hide the item's options.
    static inline engine::Event<bool> selectionChanged;

    // Screen angles (degrees) to facings, in the order they are tried.
    std::vector<std::pair<float, Common::Direction>> _angleToDirectionMap;
    engine::Vector3 _oldPosition;
    engine::Vector3 _deltaDistance;
    // For a builder: the building it works on (none when free).
    engine::Handle<BaseItemScript> buildingItem;
    // For a wandering character: the item it wanders around.
    engine::Handle<BaseItemScript> _randomWalkParentItem;

    BaseItemScript();
    void Update() override;
    // Takes the connected items out of the world with this one.
    void OnDestroy() override;

    // Gives the item its kind and cell; instanceId and ownedItem must be set already.
    void SetItemData(int itemId, int posX, int posZ);

    void SetSize(engine::Vector3 size);
    engine::Vector3 GetSize() const;
    void SetPosition(engine::Vector3 position);
    engine::Vector3 GetPosition() const;
    int GetPositionX() const;
    int GetPositionZ() const;
    engine::Vector3 GetCenterPosition() const;
    // The 4n points on the boundary of the footprint square, not clipped to the grid.
    std::vector<engine::Vector3> GetOuterCells() const;
    // The cells just beyond the +z and +x sides and the far corner, those inside the grid.
    std::vector<engine::Vector3> GetFrontCells() const;
    // One of the front cells, each equally likely; (0, 0, 0) when there is none.
    engine::Vector3 GetRandomFrontCellPosition() const;
    // Where this hut's free builder may wait, so that the player sees it: the cells just beyond the
    // -x and -z sides and the near corner (the sides that face the camera) that no item covers; else
    // the free front cells; boxed in on every side, the visible-side cells, else the front cells.
    std::vector<engine::Vector3> GetWaitingCells() const;
    // One of the waiting cells, each equally likely; (0, 0, 0) when there is none.
    engine::Vector3 GetRandomWaitingCellPosition() const;

    void SetState(Common::State newState);
    void SetDirection(Common::Direction newDirection);
    // Faces the direction whose table angle is nearest (no wrap around 360; ties keep the earlier entry).
    void SetAngle(float angle);
    static Common::Direction DirectionForAngle(const std::vector<std::pair<float, Common::Direction>>& table,
                                               float angle);
    void LookAt(const BaseItemScript& item);
    // Turns to face a world point as the player sees it on the screen, from the fixed view's
    // angles alone: the same facing in every window, at every zoom.
    void LookAt(engine::Vector3 point);

    void OnReceiveHit(const BaseItemScript& enemy);
    void UpdateConnectedItems();

    // For a builder: start working on a building until its work ends (workEndTime).
    void BuilderAction(BaseItemScript* baseItem);
    // Sends a free builder home to its hut.
    void ReturnBuilder();
    // Lets a character wander around parentItem (over the whole ground with none).
    void WalkRandom(BaseItemScript* parentItem = nullptr);
    // The builders' and wanderers' steps when a walk ends (BaseItemScriptBuilders.cpp).
    void BuilderLoop();
    void _OnFinishWalkReturnBuilder();
    void WalkRandomLoop();
    static constexpr float kBuilderWorkSeconds = 2;
    static constexpr float kWanderPauseSeconds = 3;
    // How many targets a builder or wanderer draws before it gives up on walking this time.
    static constexpr int kWalkTargetTries = 8;
    // Chooses this wall segment's join with its +x and +z neighbours: 0 lone, 1 toward +x,
    // 2 toward +z, 3 both; shows it on the first render quad and returns it.
    int UpdateWall();

    // Selection and dragging in the village (BaseItemScriptPlacement.cpp).
    void SetSelected(bool isTrue);
    void OnItemDragStart(const CameraEventPtr& evt);
    void OnItemDrag(const CameraEventPtr& evt);
    // Ignores its argument (called with none).
    void OnItemDragStop(const CameraEventPtr& evt);
    // An item standing on a blocked spot goes back to where it stood before its drag.
    void ReturnIfBlocked();
    // Cells that carry the item's own instance id count as free.
    bool _IsInPlacablePosition() const;

    // Whether the item turned or changed state since its renderer last showed it.
    bool RendererBehind() const;
    bool upgrading() const { return upgradeEndTime >= 0; }
    // Plays the item at a level: its health and its main figure (a rate, capacity, hit or speed)
    // from the catalogue's table.
    void SetLevel(int newLevel);
    float MaxHealth() const;
    // What one hit of this item takes from its target, at its level.
    float HitPoints() const;
    // The barrack's training speed in percent of the first level's.
    float TrainingSpeed() const;
    bool isCharacter() const { return itemData && itemData->configuration.isCharacter; }
    // False from the moment the item is taken out of the world (its object goes at the end of the
    // frame): such an item neither fights nor is fought.
    static bool InWorld(const BaseItemScript* item);
    // The kind's name key ("Wall", "Tower", ...), empty without a definition.
    const std::string& nameKey() const;
    // The first connected item (a tower's unit, a hut's builder) while its object lives, else none.
    BaseItemScript* FirstConnectedItem() const;

private:
    void UpdateTowerUnit();
    void UpdateHutBuilder();
    engine::Coroutine _BuilderWorkBout();
    engine::Coroutine _ReturnBuilderNextFrame();
    engine::Coroutine _WalkRandomPause();
    void _WalkThenContinue(const std::function<engine::Vector3()>& pickTarget, void (BaseItemScript::*next)(),
                           int tries = kWalkTargetTries);
    engine::Vector3 _BuildingFrontCell() const;
    engine::Vector3 _RandomWalkTarget() const;
    engine::CoroutineHandle _builderWorkBout;
    engine::CoroutineHandle _walkRandomPause;
};

}  // namespace gridhold
