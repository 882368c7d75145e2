// Turns touches and mouse input into the scene events and moves the camera: the fixed frame step
// (UI test, item tap, item drag, ground tap, pan with glide, zoom), the ray casts into the world,
// the clamp to the camera bound, the framing of a village and the shake when a building falls.
// The manager sits on the camera rig and the camera under it: the shake moves the rig, everything
// else moves the camera, so a pan or a glide goes on through a shake.
#pragma once

#include <limits>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Physics.h"
#include "engine/ui/RectTransform.h"

namespace gridhold {

class BaseItemScript;

// What a scene event carries: the ground point under the pointer and the item concerned.
struct CameraEvent {
    engine::Vector3 point;
    engine::Handle<BaseItemScript> baseItem;
};
// Made new for every event; receivers may keep it. OnItemDragStop passes none.
using CameraEventPtr = std::shared_ptr<const CameraEvent>;

class CameraManager : public engine::Component {
public:
    using CameraEvent = gridhold::CameraEvent;
    enum class RaycastTarget { BASE_ITEM = 0, GROUND = 1 };

    static inline engine::Handle<CameraManager> instance;

    // The camera that shows the world (the one under the rig).
    engine::Handle<engine::Camera> MainCamera;

    engine::Event<CameraEventPtr> OnItemTap, OnItemDragStart, OnItemDrag, OnItemDragStop, OnTapGround;

    // Screen width over height in whole numbers: the pinch sensitivity divisor.
    int screenRatio = 1;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool IsUsingUI() const;
    // Forgets the last tapped item, as a tap on the ground does: a press on it no longer drags it.
    void ForgetTappedItem();

    void UpdateScenePan();
    void OnChangeTouchCountScenePan(const CameraEvent& evt);
    void OnScenePan(const CameraEvent& evt);
    void UpdatePanInertia();
    void UpdateSceneZoom();
    void ClampCamera();
    // Centres the view on the given world points (a village's buildings, an enemy base) at the
    // starting zoom, or at the closest wider zoom at which their screen box, raised or lowered
    // between the rectangles above and below it, keeps clear of every given rectangle (screen
    // pixels, bottom-left origin: the overlay's panels and buttons); then clamps.
    void FrameView(const std::vector<engine::Vector3>& points, const std::vector<engine::UIRect>& keepClear);
    // Glides the camera (over kGlideSeconds, easing in and out) the least way that brings every
    // given world point on screen and clear of every given rectangle (screen pixels, bottom-left
    // origin), a margin (marginShare of the screen's height) inside the screen's edges and away
    // from the rectangles, within the camera's bound; when mayZoomOut, at the closest wider zoom
    // (up to the widest framing zoom) if the present one cannot show them so. False, and the
    // camera stays, when they are shown so already or cannot be. A press, a touch or the wheel
    // stops the glide where it is: the player takes the camera over.
    bool GlideIntoView(const std::vector<engine::Vector3>& points, const std::vector<engine::UIRect>& keepClear,
                       bool mayZoomOut, float marginShare);
    bool isGliding() const { return _glide.active; }
    // The screen box (window pixels, bottom-left origin) of world points, seen from the camera at rest.
    engine::UIRect ScreenBox(const std::vector<engine::Vector3>& points) const;
    void StopGlide() { _glide.active = false; }
    static constexpr float kGlideSeconds = 0.5f;
    // Every wheel notch zooms by this factor about the ground point under the pointer.
    static constexpr float kWheelZoomFactor = 1.1f;

    void ShakeCamera(float amount, float duration);
    void ShakeCamera() { ShakeCamera(0.5f, 0.5f); }

    // Read-only views for tests, the state dump and the benchmark.
    BaseItemScript* selectedBaseItem() const;
    bool isDraggingBaseItem() const { return _isDraggingBaseItem; }
    bool isPanningSceneStarted() const { return _isPanningSceneStarted; }
    bool isShaking() const { return _isShaking; }
    engine::Vector3 panVelocity() const { return _panVelocity; }
    // The "input" section of the state dump: the tapped item and the gesture in progress.
    nlohmann::json DumpState() const;

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr engine::Vector3 positiveInfinityVector{kInfinity, kInfinity, kInfinity};

private:
    static constexpr float kRaycastLength = 1000;
    // The view may reach past the grid's extent by this share of its own width or height on each
    // side, so that a building at the edge of the grid can be brought out from under the overlay
    // (up and down as far as the controls of the last framed view reach, when they reach farther).
    static constexpr float kViewOverhang = 0.15f;

    void UpdateBaseItemTap();
    void UpdateBaseItemMove();
    void UpdateGroundTap();
    void _RefreshTouchValues();
    bool _TryGetRaycastHit(engine::Vector3 touch, engine::RaycastHit& hit, RaycastTarget target) const;
    BaseItemScript* _TryGetRaycastHitBaseItem(engine::Vector3 touch) const;
    engine::Vector3 _TryGetRaycastHitBaseGround(engine::Vector3 touch) const;
    engine::Camera* camera() const;
    engine::Transform& cameraTransform() const;
    // How far the shake has moved the view from rest; rays and the clamp take it off.
    engine::Vector3 ShakeOffset() const;
    // The ray through a screen point from the camera at rest.
    engine::Ray RestRay(engine::Vector3 screen) const;
    // Where that ray meets the bound's ground plane (false when it runs along it).
    bool RestGroundPoint(engine::Vector3 screen, float planeHeight, engine::Vector3& point) const;
    // Fewer than two fingers, or one of them lifting: a pinch ends.
    static bool TwoFingersDown();
    engine::Coroutine Shake();
    void UpdateGlide();
    // Where the camera would stand at this position and size once ClampCamera has held it.
    engine::Vector3 ClampedPosition(engine::Vector3 position, float size);

    int _layerMaskBaseItemCollider = 0;
    int _layerMaskGroundCollider = 0;
    int _layerMaskCollectNote = 0;
    // The layer of the collect notes' tap areas (BaseItemCollectNotificationUIScript::kTapLayer).
    static constexpr const char* kCollectNoteLayer = "CollectNote";

    // Gestures.
    const float _minimumMoveDistanceForItemMove = 0.2f;
    engine::Vector3 _tapItemStartPos = positiveInfinityVector;
    engine::Handle<BaseItemScript> _tapStartRaycastedItem;
    bool _isTappedBaseItem = false;
    engine::Handle<BaseItemScript> _selectedBaseItem;
    bool _isDragItemStarted = false;
    bool _isDraggingBaseItem = false;
    engine::Vector3 _touchPosition;  // screen pixels; z stays 0
    int _previousTouchCount = 0;
    bool _touchCountChanged = false;
    bool _canPan = false;

    // Pan and glide.
    const float _minimumMoveDistanceForScenePan = 1.0f;
    engine::Vector3 _tapGroundStartPosition;
    engine::Vector3 _previousPanPoint;
    engine::Vector3 _panVelocity;
    bool _isPanningSceneStarted = false;
    bool _isPanningScene = false;

    // Zoom.
    const float _maxZoomFactor = 30;
    const float _minZoomFactor = 3;
    const float _clampZoomOffset = 2;
    bool _isZoomingStarted = false;
    engine::Vector3 _touchPoint1, _touchPoint2;
    float _previousPinchDistance = 0;
    float _oldZoom = -1;
    // How far the view may reach past the grid at its top and bottom, as a share of its height.
    float _verticalOverhang = kViewOverhang;

    // The framing glide.
    struct Glide {
        bool active = false;
        float elapsed = 0;
        engine::Vector3 fromPosition, toPosition;
        float fromSize = 0, toSize = 0;
    } _glide;

    // Shake.
    float _shakeAmount = 5;
    float _shakeDuration = 1;
    bool _isShaking = false;
    engine::Vector3 _originalPos;
};

}  // namespace gridhold
