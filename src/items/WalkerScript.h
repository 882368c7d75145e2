// A character's walking along grid paths: fetches a route from the ground grid, moves its item
// point by point at the item's speed while facing the next point, and tells its listeners when it
// moves on to the next point and when the walk ends.
#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "grid/GroundManager.h"

namespace gridhold {

class BaseItemScript;

class WalkerScript : public engine::Component {
public:
    // Going around walls is worth it in a raid when that route is at most this much longer.
    static constexpr float kMaxDetourAroundWalls = 4;

    // Raised when a walk ends, reached or without a route; listeners stay until the next CancelWalk
    // (every new walk begins with one) or until they remove themselves.
    engine::Event<> OnFinishWalk;
    // Raised each time the walker reaches a point and moves on to the next; emptied when a walk ends.
    engine::Event<> OnBetweenWalk;

    engine::Handle<BaseItemScript> _baseItem;
    float _speed = 5;  // cells per second
    engine::Vector3 _targetPosition;
    bool _isWalking = false;
    GroundManager::Path _path;  // the latest walk's route, kept after it ends
    // The routes a new walk chooses from; kept, so that finding one allocates nothing once they
    // have grown to the walker's longest.
    GroundManager::Path _routeThroughWalls;
    GroundManager::Path _routeAroundWalls;
    int _currentNodeIndex = 0;

    // Records the item and takes its walking speed from the item's definition.
    void SetData(BaseItemScript* baseItem);
    void Update() override;

    // Cancels any walk, then walks a route to position: through walls in the village; in a raid around
    // them when that costs at most kMaxDetourAroundWalls more, else through them. Without a route the
    // walk ends at once, before anyone could have subscribed to it.
    void WalkToPosition(engine::Vector3 position);
    void WalkThePath(const GroundManager::Path& path);
    // Walks straight at position from where the item stands, facing it.
    void MoveToPosition(engine::Vector3 position);
    // Stops where the item stands and forgets every listener; the item keeps its state.
    void CancelWalk();
    void FinishWalk();
    // The first wall still standing on the latest route, counted from the route's beginning.
    BaseItemScript* GetNearestWallOnPath() const;
    void _WalkNextNode();

    BaseItemScript* baseItem() const;
    float speed() const { return _speed; }
    bool isWalking() const { return _isWalking; }
};

}  // namespace gridhold
