/*
 * Assembles the interface on the window manager's own object: first the default font, then the
 * input and drawing components, then the main canvas with the container, and last the templates.
 * The frame-rate counter gets a canvas of its own beside the main one. Its flag is read once
 * during this build, so setting it later has no effect.
 */
#include "ui/InterfaceRoot.h"

#include "engine/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRoot.h"
#include "ui/FPSCounter.h"
#include "ui/UIManager.h"
#include "ui/Widgets.h"
#include "ui/WindowTemplates.h"

namespace gridhold {

namespace {
engine::GameObject* MakeCanvas(const char* name, engine::GameObject* parent, int sortingOrder) {
    engine::RectTransform* rt = Widgets::Fill(name, parent);
    engine::GameObject* canvas = &rt->gameObject();
    canvas->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    // Landscape phones vary in width: keeping the height puts every control at the same size.
    canvas->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1;
    return canvas;
}

void AddFrameRateCounter(engine::GameObject* parent) {
    // Order 200 against the main canvas's 0 keeps the counter above the windows.
    engine::GameObject* canvas = MakeCanvas("FPSCanvas", parent, 200);
    engine::RectTransform* box = Widgets::Box("FPS", canvas, {0.5f, 1}, {0.5f, 1}, {0, -8}, {150, 40});
    // Reads "24 FPS": the number ends just left of the middle, the caption starts just right of it.
    engine::RectTransform* value = Widgets::Box("Value", &box->gameObject(), {0.5f, 0.5f}, {1, 0.5f}, {-4, 0}, {70, 36});
    // Measured from the middle of the box, the value spans -74 to -4 and the caption 4 to 68. The
    // value is right-aligned, so a longer number grows to the left and the caption stays where it
    // is.
    engine::RectTransform* caption = Widgets::Box("Caption", &box->gameObject(), {0.5f, 0.5f}, {0, 0.5f}, {4, 0}, {64, 36});
    Widgets::AddLabel(&caption->gameObject(), "FPS", 26, engine::TextAnchor::MiddleLeft);
    auto* counter = box->gameObject().AddComponent<FPSCounter>();
    counter->FPS = Widgets::AddLabel(&value->gameObject(), "0", 26, engine::TextAnchor::MiddleRight);
}
}  // namespace

void BuildInterfaceRoot(UIManager& ui) {
    // Set before any label is made here, the counter's included.
    engine::Text::SetDefaultFont(engine::Font::Load("fonts/GameFont.ttf"));
    engine::GameObject* root = &ui.gameObject();
    root->AddComponent<engine::EventSystem>();
    root->AddComponent<engine::UIRoot>();
    engine::GameObject* canvas = MakeCanvas("Canvas", root, 0);
    ui.WindowsContainer = &Widgets::Fill("WindowsContainer", canvas)->gameObject();
    if (FPSCounter::shownAtStart) AddFrameRateCounter(root);
    WindowTemplates::AssignTo(ui);
}

}  // namespace gridhold
