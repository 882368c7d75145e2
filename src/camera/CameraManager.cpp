#include "camera/CameraManager.h"

#include <algorithm>

#include "camera/CameraBoundScript.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/StateDump.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "items/BaseItemScript.h"

namespace gridhold {

namespace Input = engine::Input;
using engine::Vector3;

namespace {
float LerpTowards(float from, float to, float fraction) { return from + (to - from) * fraction; }

// The fraction of the way the glide and the soft zoom band close in one frame.
float EasingFraction() { return std::min(2 * engine::Time::deltaTime(), 1.0f); }

int WholeScreenRatio() {
    // A portrait window gives 0, which would divide the pinch by zero: such screens count as 1.
    int ratio = engine::Screen::width() / engine::Screen::height();
    return ratio > 0 ? ratio : 1;
}
}  // namespace

void CameraManager::Awake() {
    instance = this;
    MainCamera = GetComponent<engine::Camera>();
    _layerMaskBaseItemCollider = engine::Physics::GetMask({"BaseItemCollider"});
    _layerMaskGroundCollider = engine::Physics::GetMask({"GroundCollider"});
    screenRatio = WholeScreenRatio();
    engine::StateDump::Register("input", [self = engine::Handle<CameraManager>(this)]() -> nlohmann::json {
        return self ? self->DumpState() : nlohmann::json::object();
    });
}

void CameraManager::OnDestroy() { engine::StateDump::Unregister("input"); }

nlohmann::json CameraManager::DumpState() const {
    BaseItemScript* selected = _selectedBaseItem.get();
    return {{"selectedInstanceId", selected ? nlohmann::json(selected->instanceId) : nlohmann::json()},
            {"draggingItem", _isDraggingBaseItem},
            {"panning", _isPanningSceneStarted},
            {"panVelocity", {_panVelocity.x, _panVelocity.y, _panVelocity.z}},
            {"screenRatio", screenRatio}};
}

engine::Camera* CameraManager::camera() const {
    if (engine::Camera* own = MainCamera.get()) return own;
    return engine::Camera::main();
}

engine::Transform& CameraManager::cameraTransform() const {
    engine::Camera* cam = camera();
    return cam ? cam->transform() : transform();
}

void CameraManager::Update() {
    if (!camera() || IsUsingUI()) return;
    UpdateBaseItemTap();
    UpdateBaseItemMove();
    UpdateGroundTap();
    UpdateScenePan();
    UpdateSceneZoom();
}

BaseItemScript* CameraManager::selectedBaseItem() const { return _selectedBaseItem.get(); }

void CameraManager::ForgetTappedItem() {
    _isTappedBaseItem = false;
    _selectedBaseItem = nullptr;
}

bool CameraManager::IsUsingUI() const {
    // A drag or pan that has begun keeps its input even over the UI.
    if (_isDraggingBaseItem || _isPanningSceneStarted) return false;
    return engine::EventSystem::IsPointerOverUI();
}

// ---- Ray casts ----

bool CameraManager::_TryGetRaycastHit(Vector3 touch, engine::RaycastHit& hit, RaycastTarget target) const {
    engine::Camera* cam = camera();
    if (!cam) return false;
    int mask = target == RaycastTarget::GROUND ? _layerMaskGroundCollider : _layerMaskBaseItemCollider;
    return engine::Physics::Raycast(cam->ScreenPointToRay(touch), kRaycastLength, mask, hit);
}

BaseItemScript* CameraManager::_TryGetRaycastHitBaseItem(Vector3 touch) const {
    engine::RaycastHit hit;
    if (!_TryGetRaycastHit(touch, hit, RaycastTarget::BASE_ITEM)) return nullptr;
    return hit.gameObject()->GetComponent<BaseItemScript>();
}

Vector3 CameraManager::_TryGetRaycastHitBaseGround(Vector3 touch) const {
    engine::RaycastHit hit;
    if (!_TryGetRaycastHit(touch, hit, RaycastTarget::GROUND)) return positiveInfinityVector;
    return hit.point;
}

// ---- Taps and item drags ----

void CameraManager::UpdateBaseItemTap() {
    if (!Input::GetMouseButtonUp(0) || _isPanningSceneStarted || _isDraggingBaseItem || IsUsingUI()) return;
    if (BaseItemScript* item = _TryGetRaycastHitBaseItem(Input::mousePosition())) {
        _selectedBaseItem = item;
        _isTappedBaseItem = true;
        OnItemTap.Raise(std::make_shared<CameraEvent>(CameraEvent{{0, 0, 0}, item}));
    } else {
        _isTappedBaseItem = false;
        _selectedBaseItem = nullptr;
    }
}

void CameraManager::UpdateBaseItemMove() {
    if (Input::GetMouseButtonDown(0)) {
        _tapItemStartPos = _TryGetRaycastHitBaseGround(Input::mousePosition());
        _tapStartRaycastedItem = _TryGetRaycastHitBaseItem(Input::mousePosition());
        _isDraggingBaseItem = false;
        _isDragItemStarted = false;
    }
    // Only a press that began on the item selected by the previous tap drags it. An item removed
    // since its tap reads as none and drags nothing.
    bool pressHitGround = _tapItemStartPos != positiveInfinityVector;
    BaseItemScript* selected = _selectedBaseItem.get();
    if (Input::GetMouseButton(0) && pressHitGround && _isTappedBaseItem && selected &&
        selected == _tapStartRaycastedItem.get()) {
        Vector3 p = _TryGetRaycastHitBaseGround(Input::mousePosition());
        if (p != positiveInfinityVector &&
            Vector3::Distance(_tapItemStartPos, p) >= _minimumMoveDistanceForItemMove) {
            auto evt = std::make_shared<CameraEvent>(CameraEvent{p, selected});
            if (!_isDragItemStarted) {
                _isDragItemStarted = true;
                OnItemDragStart.Raise(evt);
            }
            _isDraggingBaseItem = true;
            OnItemDrag.Raise(evt);
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        _tapItemStartPos = positiveInfinityVector;
        if (_isDragItemStarted) {
            _isDragItemStarted = false;
            _isDraggingBaseItem = false;
            OnItemDragStop.Raise(nullptr);
        }
    }
}

void CameraManager::UpdateGroundTap() {
    if (!Input::GetMouseButtonUp(0) || _isTappedBaseItem || _isDraggingBaseItem || _isPanningScene ||
        _isPanningSceneStarted)
        return;
    Vector3 p = _TryGetRaycastHitBaseGround(Input::mousePosition());
    if (p != positiveInfinityVector) OnTapGround.Raise(std::make_shared<CameraEvent>(CameraEvent{p, nullptr}));
}

void CameraManager::_RefreshTouchValues() {
    _touchCountChanged = false;
    int count = 0;
    bool useMouse = false;
    if (Input::touchCount() > 0) {
        engine::TouchPhase first = Input::GetTouch(0).phase;
        if (first == engine::TouchPhase::Ended || first == engine::TouchPhase::Canceled) {
            // Lifting the first finger ends the gesture, even with another finger still down.
            _canPan = false;
            _previousTouchCount = 0;
            return;
        }
        count = Input::touchCount();
    } else if (Input::GetMouseButtonDown(0)) {
        count = 1;
        useMouse = true;
    } else {
        count = Input::GetMouseButton(0) ? 1 : 0;
        useMouse = count == 1;
    }
    if (count != 0 && count != _previousTouchCount) _touchCountChanged = true;
    if (useMouse) {
        _touchPosition = Input::mousePosition();
    } else if (count == 1) {
        engine::Vector2 t = Input::GetTouch(0).position;
        _touchPosition = {t.x, t.y, 0};
    } else if (count >= 2) {
        engine::Vector2 mid = (Input::GetTouch(0).position + Input::GetTouch(1).position) * 0.5f;
        _touchPosition = {mid.x, mid.y, 0};
    }
    _canPan = count > 0;
    _previousTouchCount = count;
}

// ---- Pan, glide and zoom ----

void CameraManager::UpdateScenePan() {
    _RefreshTouchValues();
    if (_isDraggingBaseItem) return;
    if (!_canPan) {
        _isPanningScene = false;
        _isPanningSceneStarted = false;
        UpdatePanInertia();
        return;
    }
    Vector3 p = _TryGetRaycastHitBaseGround(_touchPosition);
    if (p == positiveInfinityVector) {
        // A ray past the ground moves nothing; a finger count change not anchored yet is taken
        // up again on the next frame that sees the ground, so the camera never jumps.
        if (_touchCountChanged) _previousTouchCount = 0;
        return;
    }
    if (_touchCountChanged) {
        _tapGroundStartPosition = p;
        OnChangeTouchCountScenePan({p, nullptr});
    }
    if (!_isPanningSceneStarted) {
        if (Vector3::Distance(_tapGroundStartPosition, p) >= _minimumMoveDistanceForScenePan) {
            _previousPanPoint = p;
            _isPanningSceneStarted = true;
        } else if (!_isPanningScene) {
            UpdatePanInertia();  // a resting finger does not stop the glide
            return;
        }
    }
    _isPanningScene = true;
    OnScenePan({p, nullptr});
}

void CameraManager::OnChangeTouchCountScenePan(const CameraEvent& evt) { _previousPanPoint = evt.point; }

void CameraManager::OnScenePan(const CameraEvent& evt) {
    // Moving the camera by the anchor's offset brings the anchor back under the pointer.
    Vector3 d = _previousPanPoint - evt.point;
    engine::Transform& t = cameraTransform();
    t.SetLocalPosition(t.localPosition() + d);
    _panVelocity = d;
    ClampCamera();
}

void CameraManager::UpdatePanInertia() {
    if (_panVelocity.Length() < 0.05f) _panVelocity = {};
    if (_panVelocity == Vector3{}) return;
    _panVelocity = Vector3::Lerp(_panVelocity, {}, EasingFraction());
    engine::Transform& t = cameraTransform();
    t.SetLocalPosition(t.localPosition() + _panVelocity);
    ClampCamera();
}

void CameraManager::UpdateSceneZoom() {
    if (_isDraggingBaseItem) return;
    engine::Camera* cam = camera();
    float s = cam->orthographicSize;
    float w = Input::GetAxis("Mouse ScrollWheel");
    float target = w == 0 ? s : s - w;
    if (Input::touchCount() == 0) _isZoomingStarted = false;
    if (Input::touchCount() == 2) {
        engine::Vector2 a = Input::GetTouch(0).position, b = Input::GetTouch(1).position;
        Vector3 p1 = _TryGetRaycastHitBaseGround({a.x, a.y, 0}), p2 = _TryGetRaycastHitBaseGround({b.x, b.y, 0});
        if (p1 == positiveInfinityVector || p2 == positiveInfinityVector) return;  // no jump on a missed ray
        _touchPoint1 = p1;
        _touchPoint2 = p2;
        if (!_isZoomingStarted) {
            _isZoomingStarted = true;
            _previousPinchDistance = Vector3::Distance(p1, p2);
        }
    }
    if (_isZoomingStarted)
        target = s + (_previousPinchDistance - Vector3::Distance(_touchPoint1, _touchPoint2)) / (2.0f * screenRatio);
    float z = std::clamp(target - w, _minZoomFactor, _maxZoomFactor);
    // The soft band: sizes near either end are reachable but ease back inside.
    if (z < _minZoomFactor + _clampZoomOffset)
        z = LerpTowards(z, _minZoomFactor + _clampZoomOffset, EasingFraction());
    else if (z > _maxZoomFactor - _clampZoomOffset)
        z = LerpTowards(z, _maxZoomFactor - _clampZoomOffset, EasingFraction());
    if (z == _oldZoom) return;
    cam->orthographicSize = z;
    ClampCamera();
    _oldZoom = z;
}

void CameraManager::ClampCamera() {
    CameraBoundScript* bound = CameraBoundScript::instance.get();
    engine::Camera* cam = camera();
    if (!bound || !cam) return;
    engine::Transform& t = cameraTransform();
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const float k = 2 * cam->orthographicSize / height;  // world units per pixel
    auto moveAlongRight = [&t](float distance) {
        t.SetLocalPosition(t.localPosition() + t.rotation() * Vector3{distance, 0, 0});
    };
    auto moveAlongDiagonal = [&t](float e) { t.SetLocalPosition(t.localPosition() + Vector3{e, 0, e}); };

    Vector3 topLeft = cam->WorldToScreenPoint(bound->CameraClampTopLeftPosition);
    if (topLeft.x > 0) moveAlongRight(k * topLeft.x);
    if (topLeft.y < height) moveAlongDiagonal(-k * (height - topLeft.y));
    Vector3 bottomRight = cam->WorldToScreenPoint(bound->CameraClampBottomRightPosition);
    if (bottomRight.x < width) moveAlongRight(k * (bottomRight.x - width));
    if (bottomRight.y > 0) moveAlongDiagonal(k * bottomRight.y);
}

// ---- Shake ----

void CameraManager::ShakeCamera(float amount, float duration) {
    _shakeAmount = amount;
    _shakeDuration = duration;
    if (_isShaking) return;  // the running shake goes on with the new amount and time
    _originalPos = transform().localPosition();
    StartCoroutine(Shake());
}

engine::Coroutine CameraManager::Shake() {
    _isShaking = true;
    while (_shakeDuration > 0.01f) {
        transform().SetLocalPosition(_originalPos + engine::Random::insideUnitSphere() * _shakeAmount);
        _shakeDuration -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    _shakeDuration = 0;
    transform().SetLocalPosition(_originalPos);
    _isShaking = false;
}

}  // namespace gridhold
