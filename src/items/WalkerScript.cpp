#include "items/WalkerScript.h"

#include <algorithm>

#include "engine/Time.h"
#include "items/BaseItemScript.h"
#include "scene/SceneManager.h"

namespace gridhold {

using engine::Vector3;

namespace {
constexpr float kArrivedSquaredDistance = 1e-10f;
// Route points a character's kept routes hold before they must grow: a walk across the grid and
// back, far more than wandering in a camp or a builder's round takes.
constexpr std::size_t kRouteRoom = 128;

float SquaredDistance(Vector3 a, Vector3 b) { return Vector3::Dot(a - b, a - b); }

bool InRaid() {
    SceneManager* scene = SceneManager::instance.get();
    return scene && scene->gameMode == Common::GameMode::ATTACK;
}
}  // namespace

void WalkerScript::SetData(BaseItemScript* baseItem) {
    _baseItem = baseItem;
    _speed = baseItem && baseItem->itemData ? baseItem->itemData->configuration.speed : _speed;
    if (baseItem && baseItem->isCharacter())
        for (GroundManager::Path* route : {&_path, &_routeThroughWalls, &_routeAroundWalls}) route->nodes.reserve(kRouteRoom);
}

BaseItemScript* WalkerScript::baseItem() const { return _baseItem.get(); }

// The full speed every frame, never beyond the point; a point reached in a frame uses up the rest
// of that frame, and the walk toward the next one starts in the next frame.
// A walker that stands sleeps out of the update list until its next walk begins.
void WalkerScript::Update() {
    BaseItemScript* item = _baseItem.get();
    if (!_isWalking || !item) return SleepUpdates();
    Vector3 position = item->GetPosition();
    float distance = Vector3::Distance(position, _targetPosition);
    float fraction = distance > 0 ? std::clamp(_speed * engine::Time::deltaTime() / distance, 0.0f, 1.0f) : 1.0f;
    position = fraction >= 1 ? _targetPosition : Vector3::Lerp(position, _targetPosition, fraction);
    item->SetPosition(position);
    if (SquaredDistance(position, _targetPosition) < kArrivedSquaredDistance) _WalkNextNode();
}

void WalkerScript::_WalkNextNode() {
    int last = static_cast<int>(_path.nodes.size()) - 1;
    if (_currentNodeIndex < last) {
        ++_currentNodeIndex;
        MoveToPosition(_path.nodes[_currentNodeIndex]);
        OnBetweenWalk.Raise();
    } else {
        FinishWalk();
    }
}

void WalkerScript::WalkToPosition(Vector3 position) {
    CancelWalk();
    BaseItemScript* item = _baseItem.get();
    GroundManager* ground = GroundManager::instance.get();
    if (!item || !ground) return;
    Vector3 start = item->GetPosition();
    ground->GetPath(start, position, false, _routeThroughWalls);
    const GroundManager::Path* path = &_routeThroughWalls;
    if (InRaid()) {
        ground->GetPath(start, position, true, _routeAroundWalls);
        float detour = _routeAroundWalls.GetDistanceAlongPath() - _routeThroughWalls.GetDistanceAlongPath();
        if (detour > 0 && detour <= kMaxDetourAroundWalls) path = &_routeAroundWalls;
    }
    WalkThePath(*path);
}

void WalkerScript::WalkThePath(const GroundManager::Path& path) {
    if (path.nodes.empty()) {
        FinishWalk();
        return;
    }
    _baseItem->SetState(Common::State::WALK);
    _path = path;
    _currentNodeIndex = 0;
    MoveToPosition(_path.nodes[0]);
}

void WalkerScript::MoveToPosition(Vector3 position) {
    _isWalking = true;
    WakeUpdatesInOrder();
    _targetPosition = position;
    _baseItem->LookAt(position);
}

void WalkerScript::CancelWalk() {
    _isWalking = false;
    if (BaseItemScript* item = _baseItem.get()) _targetPosition = item->GetPosition();
    OnFinishWalk.Clear();
    OnBetweenWalk.Clear();
}

// OnBetweenWalk is emptied after the finish listeners ran: one that starts a new walk and listens to
// its points loses that subscription.
void WalkerScript::FinishWalk() {
    BaseItemScript* item = _baseItem.get();
    if (item) item->SetState(Common::State::IDLE);
    _isWalking = false;
    if (item) _targetPosition = item->GetPosition();
    OnFinishWalk.Raise();
    OnBetweenWalk.Clear();
}

BaseItemScript* WalkerScript::GetNearestWallOnPath() const {
    GroundManager* ground = GroundManager::instance.get();
    if (!ground) return nullptr;
    for (const Vector3& point : _path.nodes) {
        BaseItemScript* item = ground->GetItemInPosition(point);
        if (item && !item->isDestroyed && item->nameKey() == "Wall") return item;
    }
    return nullptr;
}

}  // namespace gridhold
