// Gridhold's widget kit: the UI atlas pictures by name and small builders for the pieces every
// window is made of (boxes, pictures, labels, buttons with an icon and a caption, the dimming
// blocker behind a modal window). Pictures that are missing fall back to plain colours.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace gridhold::Widgets {

// The atlas pictures are painted at twice the reference resolution.
constexpr float kPixelsPerUnit = 2;

namespace Colors {
constexpr engine::Color kLabel{1, 1, 1, 1};
constexpr engine::Color kOutline{0.22f, 0.13f, 0.07f, 1};
constexpr engine::Color kDarkText{0.33f, 0.2f, 0.1f, 1};
constexpr engine::Color kGoldFill{1, 0.8f, 0.16f, 1};
constexpr engine::Color kElixirFill{0.8f, 0.35f, 1, 1};
constexpr engine::Color kDim{0, 0, 0, 0.55f};
constexpr engine::Color kPanel{0.97f, 0.92f, 0.8f, 1};  // the cream panels, while their picture is missing
}  // namespace Colors

const engine::UISprite* Picture(const std::string& name);

// A box at an anchor point of its parent (anchorMin = anchorMax = anchor).
engine::RectTransform* Box(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                           engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size);
// A box that fills its parent, inset by left, bottom, right and top.
engine::RectTransform* Fill(const std::string& name, engine::GameObject* parent, float left = 0, float bottom = 0,
                            float right = 0, float top = 0);

// A picture from the atlas, nine-sliced when it has borders; the fallback colour stands in for it.
engine::Image* AddPicture(engine::GameObject* object, const std::string& picture, engine::Color fallback);
// An icon: the picture kept in proportion and not a pointer target.
engine::Image* AddIcon(engine::GameObject* object, const std::string& picture, engine::Color fallback);
// Shows a baked picture (an item thumbnail) by resource name on a raw image; an unknown name
// leaves the image as it is.
void ShowPicture(engine::RawImage* image, const std::string& pictureName);
// A white label with a dark outline that shrinks to fit its box.
engine::Text* AddLabel(engine::GameObject* object, const std::string& text, float size,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// Dark plain text, for titles and captions on the cream panels.
engine::Text* AddDarkLabel(engine::GameObject* object, const std::string& text, float size,
                           engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// A price: the amount on a dark plate, the resource's picture at the plate's right end.
struct PriceTag {
    engine::GameObject* plate = nullptr;
    engine::Text* amount = nullptr;
    engine::Image* icon = nullptr;
    // Shows an amount of "gold" or "elixir" (any other resource shows the elixir drop), its figure
    // in the given colour.
    void Show(int value, const std::string& resource, engine::Color color) const;
};
// A price tag of `size` whose bottom middle stands at `position` above the parent's bottom middle;
// the amount and the picture keep `pad` from the plate's edges. Only drawn: taps pass through it.
PriceTag MakePriceTag(engine::GameObject* parent, engine::Vector2 position, engine::Vector2 size, float pad,
                      float fontSize);

struct ButtonParts {
    engine::Button* button = nullptr;
    engine::Image* background = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* caption = nullptr;
};
// A button on a background picture with an optional icon above an optional caption.
ButtonParts MakeButton(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                       engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size,
                       const std::string& background, const std::string& icon, const std::string& caption);
// The round close control at the top-right corner of a panel.
engine::Button* MakeCloseButton(engine::GameObject* panel);
// Dims the world behind a modal window and keeps the pointer from reaching it.
engine::Image* AddBlocker(engine::GameObject* window);

// The root of a window template: fills the windows container.
engine::GameObject* WindowRoot(const std::string& name);

}  // namespace gridhold::Widgets
