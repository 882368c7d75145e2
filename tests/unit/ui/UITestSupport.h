// A small world for UI tests: a window of a chosen size, a top canvas scaled from 1280 x 720,
// the event system and the UI root, frames stepped by hand and pointer input fed like the
// platform feeds it (window pixels, here given with the bottom-left origin of UI rectangles).
#pragma once

#include <string>

#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"

namespace uitest {

class UIWorld {
public:
    explicit UIWorld(int width = 1280, int height = 720, float density = 1, bool withCanvas = true) {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::Screen::Set(width, height, density);
        engine::Resources::SetAssetFolder(GRIDHOLD_TEST_ASSET_DIR);
        engine::Text::SetDefaultFont(engine::Font::Load("fonts/GameFont.ttf"));
        if (!withCanvas) return;  // the caller brings its own interface
        engine::GameObject* system = engine::GameObject::Create("EventSystem");
        system->AddComponent<engine::EventSystem>();
        system->AddComponent<engine::UIRoot>();
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>();
    }
    ~UIWorld() {
        engine::Input::Reset();
        engine::Screen::Set(1280, 720, 1);
    }

    // A box under parent (the canvas when none) with the given anchors, pivot, position and size.
    engine::RectTransform* Box(const std::string& name, engine::GameObject* parent, engine::Vector2 anchorMin,
                               engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                               engine::Vector2 size) {
        engine::GameObject* o = engine::GameObject::Create(name, &(parent ? parent : canvas)->transform());
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchorMin = anchorMin;
        rt->anchorMax = anchorMax;
        rt->pivot = pivot;
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return rt;
    }
    engine::RectTransform* CentredBox(const std::string& name, engine::GameObject* parent, engine::Vector2 position,
                                      engine::Vector2 size) {
        return Box(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    }

    // One frame: the platform's events first, then the game.
    template <typename Feed>
    void Frame(Feed feed, float dt = 1.0f / 60.0f) {
        engine::Input::BeginFrame();
        feed();
        engine::Time::BeginFrame(dt);
        world.Step();
    }
    void Frame(float dt = 1.0f / 60.0f) {
        Frame([] {}, dt);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    // Pointer events at window pixels with the origin at the bottom-left, each in a frame of its own.
    static float Flip(float y) { return static_cast<float>(engine::Screen::height()) - y; }
    void Press(engine::Vector2 at) {
        Frame([at] { engine::InputFeed::MouseDown(at.x, Flip(at.y)); });
    }
    void MoveTo(engine::Vector2 at) {
        Frame([at] { engine::InputFeed::MouseMove(at.x, Flip(at.y)); });
    }
    void Release(engine::Vector2 at) {
        Frame([at] { engine::InputFeed::MouseUp(at.x, Flip(at.y)); });
    }
    void Click(engine::Vector2 at) {
        Press(at);
        Release(at);
    }

    engine::World world;
    engine::GameObject* canvas = nullptr;
};

}  // namespace uitest
