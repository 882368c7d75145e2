#include "camera/CameraManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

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
#include "rendering/WorldView.h"

namespace gridhold {

namespace Input = engine::Input;
using engine::Vector3;

namespace {
float LerpTowards(float from, float to, float fraction) { return from + (to - from) * fraction; }

// The fraction of the way the glide and the soft zoom band close in one frame.
float EasingFraction() { return std::min(2 * engine::Time::deltaTime(), 1.0f); }

// The widest zoom that the first view of a large village goes out to: the widest settled zoom.
constexpr float kFramingWidestZoom = 28;

// The rows of the screen that a box of the given half width, centred across it, may take: above
// every control below the middle that stands within its width, below every such control above.
struct FreeBand {
    float bottom, top;
};
FreeBand FreeBandAt(float halfWidth, float width, float height, const std::vector<engine::UIRect>& controls) {
    FreeBand band{0, height};
    for (const engine::UIRect& r : controls) {
        if (r.xMax() <= width / 2 - halfWidth || r.x >= width / 2 + halfWidth) continue;
        if (r.center().y < height / 2) band.bottom = std::max(band.bottom, r.yMax());
        else band.top = std::min(band.top, r.y);
    }
    return band;
}

int WholeScreenRatio() {
    // A portrait window gives 0, which would divide the pinch by zero: such screens count as 1.
    int ratio = engine::Screen::width() / engine::Screen::height();
    return ratio > 0 ? ratio : 1;
}
}  // namespace

void CameraManager::Awake() {
    instance = this;
    MainCamera = gameObject().GetComponentInChildren<engine::Camera>();
    _layerMaskBaseItemCollider = engine::Physics::GetMask({"BaseItemCollider"});
    _layerMaskGroundCollider = engine::Physics::GetMask({"GroundCollider"});
    _layerMaskCollectNote = engine::Physics::GetMask({kCollectNoteLayer});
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
    if (!camera()) return;
    UpdateGlide();
    if (IsUsingUI()) return;
    // The player takes the camera over.
    if (_glide.active && (Input::GetMouseButtonDown(0) || Input::touchCount() > 0 ||
                          Input::GetAxis("Mouse ScrollWheel") != 0))
        StopGlide();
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

Vector3 CameraManager::ShakeOffset() const {
    // The rig stands at the root of the scene, so its local offset is the world offset.
    return _isShaking ? transform().localPosition() - _originalPos : Vector3{};
}

engine::Ray CameraManager::RestRay(Vector3 screen) const {
    engine::Ray ray = camera()->ScreenPointToRay(screen);
    ray.origin = ray.origin - ShakeOffset();
    return ray;
}

bool CameraManager::RestGroundPoint(Vector3 screen, float planeHeight, Vector3& point) const {
    engine::Ray ray = RestRay(screen);
    if (ray.direction.y == 0) return false;
    point = ray.GetPoint((planeHeight - ray.origin.y) / ray.direction.y);
    return true;
}

bool CameraManager::_TryGetRaycastHit(Vector3 touch, engine::RaycastHit& hit, RaycastTarget target) const {
    if (!camera()) return false;
    int mask = target == RaycastTarget::GROUND ? _layerMaskGroundCollider : _layerMaskBaseItemCollider;
    return engine::Physics::Raycast(RestRay(touch), kRaycastLength, mask, hit);
}

BaseItemScript* CameraManager::_TryGetRaycastHitBaseItem(Vector3 touch) const {
    engine::RaycastHit hit;
    // A ready producer's collect note floats above it, over whatever lies behind: a tap on the
    // note is a tap on its producer, before anything under it.
    if (camera() && engine::Physics::Raycast(RestRay(touch), kRaycastLength, _layerMaskCollectNote, hit))
        for (engine::Transform* t = &hit.gameObject()->transform(); t; t = t->parent())
            if (auto* producer = t->gameObject().GetComponent<BaseItemScript>()) return producer;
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
    // Every notch counts, however many come in one frame, and each zooms by the same factor.
    const float notches = Input::GetAxis("Mouse ScrollWheel") / Input::kWheelAxisPerNotch;
    float target = notches == 0 ? s : s * std::pow(kWheelZoomFactor, -notches);
    if (!TwoFingersDown()) _isZoomingStarted = false;
    if (TwoFingersDown()) {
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
    float z = std::clamp(target, _minZoomFactor, _maxZoomFactor);
    // The soft band: sizes near either end are reachable but ease back inside.
    if (z < _minZoomFactor + _clampZoomOffset)
        z = LerpTowards(z, _minZoomFactor + _clampZoomOffset, EasingFraction());
    else if (z > _maxZoomFactor - _clampZoomOffset)
        z = LerpTowards(z, _maxZoomFactor - _clampZoomOffset, EasingFraction());
    if (z == _oldZoom) return;
    // The wheel zooms about the ground point under the pointer: it stays under the pointer.
    const float plane = CameraBoundScript::instance ? CameraBoundScript::instance->Centre().y : 0;
    Vector3 before, after;
    const bool aboutPointer = notches != 0 && !_isZoomingStarted &&
                              RestGroundPoint(Input::mousePosition(), plane, before);
    cam->orthographicSize = z;
    if (aboutPointer && RestGroundPoint(Input::mousePosition(), plane, after)) {
        engine::Transform& t = cameraTransform();
        t.SetPosition(t.position() + (before - after));
    }
    ClampCamera();
    _oldZoom = z;
}

bool CameraManager::TwoFingersDown() {
    if (Input::touchCount() != 2) return false;
    for (int i = 0; i < 2; ++i) {
        engine::TouchPhase phase = Input::GetTouch(i).phase;
        if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled) return false;
    }
    return true;
}

// The view is held to the grid as the screen shows it now, at this aspect ratio and zoom: along
// each screen axis the view's centre may move only as far as lets the view reach past the grid by
// its overhang, and a view wider than that stays centred on the grid. The centre of the screen
// also stays over the grid, so that some of the village is always in sight.
void CameraManager::ClampCamera() {
    CameraBoundScript* bound = CameraBoundScript::instance.get();
    engine::Camera* cam = camera();
    if (!bound || !cam) return;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    const float plane = bound->Centre().y;
    Vector3 centre, right, top;
    if (!RestGroundPoint({width / 2, height / 2, 0}, plane, centre) ||
        !RestGroundPoint({width, height / 2, 0}, plane, right) || !RestGroundPoint({width / 2, height, 0}, plane, top))
        return;
    Vector3 target = bound->Centre();
    const std::pair<Vector3, float> halfViews[] = {{right - centre, kViewOverhang}, {top - centre, _verticalOverhang}};
    for (const auto& [halfView, overhang] : halfViews) {
        const float reach = halfView.Length();
        if (reach == 0) return;
        const Vector3 axis = halfView / reach;
        const float room = std::max(bound->ExtentAlong(axis) - (1 - 2 * overhang) * reach, 0.0f);
        target = target + axis * std::clamp(Vector3::Dot(centre - bound->Centre(), axis), -room, room);
    }
    target = bound->ClosestPointInside(target);
    engine::Transform& t = cameraTransform();
    t.SetPosition(t.position() + (target - centre));
}

void CameraManager::FrameView(const std::vector<Vector3>& points, const std::vector<engine::UIRect>& keepClear) {
    engine::Camera* cam = camera();
    if (!cam) return;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    cam->orthographicSize = WorldView::kStartOrthographicSize;
    _panVelocity = {};
    _verticalOverhang = kViewOverhang;
    engine::Transform& t = cameraTransform();
    if (points.empty()) {
        Vector3 middle;
        if (CameraBoundScript* bound = CameraBoundScript::instance.get();
            bound && RestGroundPoint({width / 2, height / 2, 0}, bound->Centre().y, middle))
            t.SetPosition(t.position() + (bound->Centre() - middle));
        ClampCamera();
        return;
    }
    // The points' screen box at the starting zoom, seen from the camera at rest.
    const Vector3 shake = ShakeOffset();
    float x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
    for (Vector3 p : points) {
        Vector3 s = cam->WorldToScreenPoint(p + shake);
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    // Slide the picture so that the box's middle is the screen's.
    const float unitsPerPixel = 2 * cam->orthographicSize / height;
    const float dx = ((x0 + x1) / 2 - width / 2) * unitsPerPixel, dy = ((y0 + y1) / 2 - height / 2) * unitsPerPixel;
    t.SetPosition(t.position() + t.right() * dx + t.up() * dy);
    // Zooming out shrinks the box toward the screen's middle; it may then rise or sink into the
    // free band between the controls above and below it. Find the largest share of its size at
    // which it fits (a rectangle over the middle cannot be cleared).
    const float halfW = (x1 - x0) / 2, halfH = (y1 - y0) / 2;
    std::vector<engine::UIRect> controls;
    for (const engine::UIRect& r : keepClear)
        if (!r.Contains({width / 2, height / 2})) controls.push_back(r);
    auto fits = [&](float share) {
        const FreeBand band = FreeBandAt(halfW * share, width, height, controls);
        return 2 * halfW * share <= width && 2 * halfH * share <= band.top - band.bottom;
    };
    float share = 1;
    if (!fits(share)) {
        float low = 0, high = 1;  // it fits at low and not at high
        for (int i = 0; i < 24; ++i) {
            const float mid = (low + high) / 2;
            (fits(mid) ? low : high) = mid;
        }
        share = low;
    }
    const float start = WorldView::kStartOrthographicSize;
    cam->orthographicSize = share > 0 ? std::min(start / share, kFramingWidestZoom) : kFramingWidestZoom;
    // Off the middle only as far as the band asks.
    share = start / cam->orthographicSize;
    const FreeBand band = FreeBandAt(halfW * share, width, height, controls);
    const float lowest = band.bottom + halfH * share, highest = std::max(band.top - halfH * share, lowest);
    const float middle = std::clamp(height / 2, lowest, highest);
    t.SetPosition(t.position() + t.up() * ((height / 2 - middle) * 2 * cam->orthographicSize / height));
    // What stands at the grid's top or bottom edge can be brought out from under the controls there.
    _verticalOverhang = std::max(kViewOverhang, std::max(band.bottom, height - band.top) / height);
    ClampCamera();
}

// ---- The framing glide ----

Vector3 CameraManager::ClampedPosition(Vector3 position, float size) {
    engine::Camera* cam = camera();
    engine::Transform& t = cameraTransform();
    const Vector3 keptPosition = t.position();
    const float keptSize = cam->orthographicSize;
    t.SetPosition(position);
    cam->orthographicSize = size;
    ClampCamera();
    const Vector3 held = t.position();
    t.SetPosition(keptPosition);
    cam->orthographicSize = keptSize;
    return held;
}

engine::UIRect CameraManager::ScreenBox(const std::vector<Vector3>& points) const {
    engine::Camera* cam = camera();
    if (!cam || points.empty()) return {};
    const Vector3 shake = ShakeOffset();
    float x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
    for (Vector3 p : points) {
        Vector3 sp = cam->WorldToScreenPoint(p + shake);
        x0 = std::min(x0, sp.x), y0 = std::min(y0, sp.y), x1 = std::max(x1, sp.x), y1 = std::max(y1, sp.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
// Whether the box lies a margin inside the screen and a margin away from every rectangle.
bool ShowsClear(const engine::UIRect& box, const std::vector<engine::UIRect>& keepClear, float margin) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    if (box.x < margin || box.y < margin || box.xMax() > width - margin || box.yMax() > height - margin) return false;
    for (const engine::UIRect& r : keepClear)
        if (box.x < r.xMax() + margin && r.x - margin < box.xMax() && box.y < r.yMax() + margin && r.y - margin < box.yMax())
            return false;
    return true;
}

// The box as a view of another size shows it: an orthographic zoom scales about the screen's middle.
engine::UIRect ZoomedBox(const engine::UIRect& box, float share) {
    const float midX = engine::Screen::width() / 2.0f, midY = engine::Screen::height() / 2.0f;
    return {midX + (box.x - midX) * share, midY + (box.y - midY) * share, box.width * share, box.height * share};
}

// The screen shifts that put a side of the box against an edge of the screen or a margin off a
// rectangle, shortest first: the least glide that shows the box is among them.
std::vector<engine::Vector2> CandidateShifts(const engine::UIRect& box, const std::vector<engine::UIRect>& keepClear,
                                             float margin) {
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    std::vector<float> dxs{0, margin - box.x, width - margin - box.xMax()};
    std::vector<float> dys{0, margin - box.y, height - margin - box.yMax()};
    for (const engine::UIRect& r : keepClear) {
        dxs.push_back(r.x - margin - box.xMax()), dxs.push_back(r.xMax() + margin - box.x);
        dys.push_back(r.y - margin - box.yMax()), dys.push_back(r.yMax() + margin - box.y);
    }
    std::vector<engine::Vector2> shifts;
    for (float dx : dxs)
        for (float dy : dys) shifts.push_back({dx, dy});
    std::stable_sort(shifts.begin(), shifts.end(), [](engine::Vector2 a, engine::Vector2 b) {
        return a.x * a.x + a.y * a.y < b.x * b.x + b.y * b.y;
    });
    return shifts;
}
}  // namespace

bool CameraManager::GlideIntoView(const std::vector<Vector3>& points, const std::vector<engine::UIRect>& keepClear,
                                  bool mayZoomOut, float marginShare) {
    engine::Camera* cam = camera();
    if (!cam || points.empty()) return false;
    const float margin = marginShare * static_cast<float>(engine::Screen::height());
    const engine::UIRect box = ScreenBox(points);
    if (ShowsClear(box, keepClear, margin)) return false;
    const engine::Transform& t = cameraTransform();
    const Vector3 position = t.position(), right = t.right(), up = t.up();
    const float size = cam->orthographicSize;
    std::vector<float> sizes{size};
    if (mayZoomOut)
        for (float s = size * kWheelZoomFactor; s < kFramingWidestZoom * kWheelZoomFactor; s *= kWheelZoomFactor)
            sizes.push_back(std::min(s, kFramingWidestZoom));
    for (float s : sizes) {
        const engine::UIRect zoomed = ZoomedBox(box, size / s);
        const float unitsPerPixel = 2 * s / static_cast<float>(engine::Screen::height());
        for (engine::Vector2 d : CandidateShifts(zoomed, keepClear, margin)) {
            // Moving the camera one way moves the picture the other; the bound may hold part of it back.
            const Vector3 wanted = position - right * (d.x * unitsPerPixel) - up * (d.y * unitsPerPixel);
            const Vector3 held = ClampedPosition(wanted, s);
            const Vector3 heldBack = held - wanted;
            engine::UIRect shown = zoomed;
            shown.x += d.x - Vector3::Dot(heldBack, right) / unitsPerPixel;
            shown.y += d.y - Vector3::Dot(heldBack, up) / unitsPerPixel;
            if (!ShowsClear(shown, keepClear, margin)) continue;
            _panVelocity = {};
            _glide = {true, 0, position, held, size, s};
            return true;
        }
    }
    return false;
}

void CameraManager::UpdateGlide() {
    if (!_glide.active) return;
    _glide.elapsed += engine::Time::deltaTime();
    const float x = std::min(_glide.elapsed / kGlideSeconds, 1.0f);
    const float eased = x * x * (3 - 2 * x);
    engine::Transform& t = cameraTransform();
    t.SetPosition(Vector3::Lerp(_glide.fromPosition, _glide.toPosition, eased));
    camera()->orthographicSize = LerpTowards(_glide.fromSize, _glide.toSize, eased);
    _oldZoom = camera()->orthographicSize;
    _panVelocity = {};
    ClampCamera();
    if (x >= 1) _glide.active = false;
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
