/*
 * Builds a parentless full-screen canvas object and leaves its activation and lifetime to the
 * caller.
 */
#include "publisher/PublisherCanvas.h"

#include "engine/ui/Canvas.h"
#include "ui/Widgets.h"

namespace gridhold {

engine::GameObject* MakePublisherCanvas(const std::string& name, int sortingOrder) {
    engine::GameObject* canvas = &Widgets::Fill(name, nullptr)->gameObject();
    canvas->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    // 1 makes the scale follow the screen height alone, whatever the width.
    canvas->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1;
    return canvas;
}

}  // namespace gridhold
