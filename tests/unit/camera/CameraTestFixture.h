// A camera scene for gesture and camera tests: the camera rig with the main camera looking at the
// grid centre from the game's three-quarter angle, the bound and ground collider, tappable items, and frames fed
// with synthetic pointer input exactly as the platform feeds it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "camera/CameraManager.h"
#include "camera/CameraSceneObjects.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "items/BaseItemScript.h"
#include "rendering/WorldView.h"

namespace gridhold::testing {

class CameraTestFixture : public ::testing::Test {
protected:
    static constexpr float kDelta = 1.0f / 60;
    static constexpr engine::Vector3 kGridCentre = WorldView::kGridCentre;

    void SetUp() override {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Screen::Set(1280, 720, 1);
        manager = CreateCameraRig();
        cam = manager->MainCamera.get();
        CreateCameraSceneObjects();
        Record(manager->OnItemTap, "tap");
        Record(manager->OnItemDragStart, "dragstart");
        Record(manager->OnItemDrag, "drag");
        Record(manager->OnItemDragStop, "dragstop");
        Record(manager->OnTapGround, "ground");
        Frame();  // the first frame applies the zoom once
        events.clear();
        records.clear();
    }
    void TearDown() override { engine::Input::Reset(); }

    void Record(engine::Event<CameraEventPtr>& event, std::string name) {
        event.Add([this, name](CameraEventPtr evt) {
            std::string entry = name;
            if (evt && evt->baseItem) entry += ":" + evt->baseItem->gameObject().name();
            if (!evt) entry += ":none";
            events.push_back(entry);
            records.push_back(evt);
        });
    }

    // A tappable item of the given footprint on the cell (x, z), as the item template builds it.
    BaseItemScript* Item(const std::string& name, int x, int z, int size = 2) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->SetLayer("BaseItemCollider");
        o->transform().SetLocalPosition({static_cast<float>(x), 0, static_cast<float>(z)});
        o->transform().SetLocalScale({static_cast<float>(size), static_cast<float>(size), static_cast<float>(size)});
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->center = {0.5f, 0.5f, 0.5f};
        return o->AddComponent<BaseItemScript>();
    }

    // Window pixels (top-left origin) of a world point through the camera as it is now.
    engine::Vector2 Window(engine::Vector3 world) const {
        engine::Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, static_cast<float>(engine::Screen::height()) - s.y};
    }
    // The ground point under a window pixel.
    engine::Vector3 GroundAt(engine::Vector2 window) const {
        engine::Ray ray = cam->ScreenPointToRay({window.x, engine::Screen::height() - window.y, 0});
        float t = -ray.origin.y / ray.direction.y;
        return ray.GetPoint(t);
    }

    void Frame(const std::function<void()>& feed = {}, float dt = kDelta) {
        engine::Input::BeginFrame();
        if (feed) feed();
        engine::Time::BeginFrame(dt);
        world.Step();
    }
    void Press(engine::Vector2 at) {
        Frame([at] {
            engine::InputFeed::MouseMove(at.x, at.y);
            engine::InputFeed::MouseDown(at.x, at.y);
        });
    }
    void MoveTo(engine::Vector2 at) { Frame([at] { engine::InputFeed::MouseMove(at.x, at.y); }); }
    void Release(engine::Vector2 at) {
        Frame([at] {
            engine::InputFeed::MouseMove(at.x, at.y);
            engine::InputFeed::MouseUp(at.x, at.y);
        });
    }
    void Hold() { Frame(); }
    void Tap(engine::Vector3 world) {
        engine::Vector2 at = Window(world);
        Press(at);
        Release(at);
    }
    // Presses at a world point and moves the pointer by `offset` on the ground in `steps` frames,
    // measured with the camera as it was at the press; returns the last pointer pixel.
    engine::Vector2 PressAndMove(engine::Vector3 from, engine::Vector3 offset, int steps) {
        engine::Vector2 start = Window(from), end = Window(from + offset);
        Press(start);
        for (int i = 1; i <= steps; ++i) MoveTo(start + (end - start) * (static_cast<float>(i) / steps));
        return end;
    }

    engine::Vector3 cameraPosition() const { return cam->transform().localPosition(); }

    engine::World world;
    engine::Camera* cam = nullptr;
    CameraManager* manager = nullptr;
    std::vector<std::string> events;
    std::vector<CameraEventPtr> records;
};

}  // namespace gridhold::testing
