// Cost of the camera manager's frame step (UI test, taps, item drag, pan with glide, zoom, clamp)
// with 200 tappable items on screen: a pan under a held pointer, taps that ray cast against every
// item's collider, and idle frames.
#include <benchmark/benchmark.h>

#include <functional>

#include "camera/CameraManager.h"
#include "camera/CameraSceneObjects.h"
#include "engine/BoxCollider.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "items/BaseItemScript.h"

namespace {
constexpr int kItems = 200;

// The main camera over the grid centre, its bound and ground, and 200 one-cell items in view.
struct InputScene {
    InputScene() {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Screen::Set(1280, 720, 1);
        manager = gridhold::CreateCameraRig();
        gridhold::CreateCameraSceneObjects();
        for (int i = 0; i < kItems; ++i) {
            engine::GameObject* item = engine::GameObject::Create("Item");
            item->SetLayer("BaseItemCollider");
            item->transform().SetLocalPosition({12.0f + i % 20, 0, 12.0f + 2 * (i / 20)});
            item->AddComponent<engine::BoxCollider>()->center = {0.5f, 0.5f, 0.5f};
            item->AddComponent<gridhold::BaseItemScript>()->SetEnabled(false);
        }
        world.Step();
    }
    ~InputScene() { engine::Input::Reset(); }

    // One frame of input as the game loop feeds it, then the camera manager's step alone.
    void Frame(const std::function<void()>& feed) {
        engine::Input::BeginFrame();
        feed();
        engine::Time::BeginFrame(1.0f / 60.0f);
        manager->Update();
    }

    engine::World world;
    gridhold::CameraManager* manager = nullptr;
};

void BM_InputFramePan(benchmark::State& state) {
    InputScene scene;
    engine::InputFeed::MouseDown(640, 360);
    int frame = 0;
    for (auto _ : state) {
        // Back and forth, 20 pixels a frame, so the view stays inside its bound.
        float x = 540.0f + 20.0f * static_cast<float>(frame % 10 < 5 ? frame % 10 : 10 - frame % 10);
        ++frame;
        scene.Frame([x] { engine::InputFeed::MouseMove(x, 360); });
    }
}
BENCHMARK(BM_InputFramePan)->Unit(benchmark::kMicrosecond);

void BM_InputFrameTaps(benchmark::State& state) {
    InputScene scene;
    bool down = false;
    for (auto _ : state) {
        down = !down;
        scene.Frame([down] {
            if (down)
                engine::InputFeed::MouseDown(640, 380);
            else
                engine::InputFeed::MouseUp(640, 380);
        });
    }
}
BENCHMARK(BM_InputFrameTaps)->Unit(benchmark::kMicrosecond);

void BM_InputFrameIdle(benchmark::State& state) {
    InputScene scene;
    for (auto _ : state) scene.Frame([] {});
}
BENCHMARK(BM_InputFrameIdle)->Unit(benchmark::kMicrosecond);
}  // namespace
