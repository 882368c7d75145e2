// Pointer input as the game reads it: touches, the primary button and the scroll wheel.
// Positions are window pixels with the origin at the bottom-left corner (y grows upwards).
// The platform (or a script) feeds raw events through InputFeed; every frame starts with
// Input::BeginFrame, which turns "this frame" flags back off.
#pragma once

#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

namespace Input {
int touchCount();
Touch GetTouch(int index);
// Button 0 is the primary button: the left mouse button, or the first finger on a touch screen.
bool GetMouseButtonDown(int button);  // pressed this frame
bool GetMouseButton(int button);      // held
bool GetMouseButtonUp(int button);    // released this frame
Vector3 mousePosition();
// "Mouse ScrollWheel": kWheelAxisPerNotch per wheel notch this frame (every notch of the frame
// added up), positive away from the player.
inline constexpr float kWheelAxisPerNotch = 0.1f;
float GetAxis(std::string_view name);
// The Escape key on a desktop or the back button of a phone, pressed this frame.
bool GetBackButtonDown();
// How many times the game has seen the primary button released, and the back button pressed,
// since the input was reset.
long long primaryReleases();
long long backPresses();

void BeginFrame();
void Reset();
}  // namespace Input

// Raw events, in window pixels with the origin at the top-left (as windows and scripts give them).
namespace InputFeed {
void MouseDown(float x, float y);
void MouseMove(float x, float y);
void MouseUp(float x, float y);
void Wheel(float notches);
void Back();
void FingerDown(int fingerId, float x, float y);
void FingerMove(int fingerId, float x, float y);
void FingerUp(int fingerId, float x, float y);
}  // namespace InputFeed

}  // namespace engine
