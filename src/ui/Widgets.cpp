/*
 * Builds the small pieces that windows are assembled from, with one function resting on another.
 * Box creates an object with a RectTransform, and Fill stretches such a box over its parent.
 * AddPicture, AddIcon and the label functions then put a graphic on an object that the caller
 * already has. MakeButton, MakePriceTag and MakeCloseButton join these steps and return pointers
 * to the parts. Pictures are looked up by name through Picture, and a name that yields no sprite
 * leaves the graphic with its fallback colour.
 */
#include "ui/Widgets.h"

#include <algorithm>
#include <map>

#include "engine/Material.h"
#include "engine/ui/UIAtlas.h"

namespace gridhold::Widgets {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {
// What a button background looks like when pressed and when disabled.
struct ButtonLooks {
    const char* pressed;
    const char* disabled;
};
// A null name stands for a look without a picture of its own. A background that isn't in the table
// ends up like "button_round", since MakeButton then uses null for both looks.
const std::map<std::string, ButtonLooks>& LooksByBackground() {
    static const std::map<std::string, ButtonLooks> looks{
        {"button", {"button_pressed", "button_disabled"}},
        {"button_green", {nullptr, "button_disabled"}},
        {"button_red", {nullptr, "button_disabled"}},
        {"button_round", {nullptr, nullptr}},
    };
    return looks;
}

// The null test has to come first: Picture takes a std::string, which must not be built from a
// null pointer.
const engine::UISprite* OptionalPicture(const char* name) { return name ? Picture(name) : nullptr; }

// A wide button puts its icon left of the caption; a square one puts it above. Either alone fills it.
void LayOutFace(ButtonParts& parts, GameObject* button, Vector2 size, const std::string& icon,
                const std::string& caption) {
    // The margin follows the shorter side: a 176 x 164 button gets 19.68. With a height of 164 a
    // button counts as wide from 262.4 on, so that one stacks its icon over the caption, while a
    // 330 x 96 button sets them side by side.
    const float inset = std::min(size.x, size.y) * 0.12f;
    const bool wide = size.x >= 1.6f * size.y;
    const bool both = !icon.empty() && !caption.empty();
    if (!icon.empty()) {
        // Beside a caption the icon is a square as high as the button less two insets. Its right
        // edge falls half an inset short of size.y, which is where the caption box begins.
        // Stacked, the icon starts at 36% of the height: on a 176 x 164 button that is 59.04, just
        // above the caption's top at 56.42.
        RectTransform* i = both && wide ? Box("Icon", button, {0, 0.5f}, {0, 0.5f}, {inset * 1.5f, 0},
                                              {size.y - 2 * inset, size.y - 2 * inset})
                         : both       ? Fill("Icon", button, inset, size.y * 0.36f, inset, inset)
                                      : Fill("Icon", button, inset, inset, inset, inset);
        parts.icon = AddIcon(&i->gameObject(), icon, {1, 1, 1, 0.9f});
    }
    if (caption.empty()) return;
    RectTransform* c = both && wide ? Fill("Caption", button, size.y, inset, inset * 1.5f, inset)
                     : both       ? Box("Caption", button, {0.5f, 0}, {0.5f, 0}, {0, inset * 0.7f},
                                        {size.x - 2 * inset, size.y * 0.26f})
                                  : Fill("Caption", button, inset, inset, inset, inset);
    // The font size follows the box just laid out: a stacked caption 42.64 high gets 36.2, and a
    // taller box stops at 44.
    Vector2 box = c->size();
    parts.caption = AddLabel(&c->gameObject(), caption, std::min(box.y * 0.85f, 44.0f));
}

Color FallbackFor(const std::string& background) {
    if (background == "button_green") return {0.3f, 0.72f, 0.25f, 1};
    if (background == "button_red") return {0.85f, 0.27f, 0.2f, 1};
    return {0.98f, 0.66f, 0.12f, 1};
}
}  // namespace

const engine::UISprite* Picture(const std::string& name) {
    return engine::UIAtlas::Load("ui/UIAtlas.json").Find(name);
}

// Both anchors are the same point, so sizeDelta is the box's size itself. A null parent makes an
// object without one, which WindowRoot relies on.
RectTransform* Box(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                   Vector2 size) {
    GameObject* o = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

// Begins as an empty box, which Stretch then sets to the four insets.
RectTransform* Fill(const std::string& name, GameObject* parent, float left, float bottom, float right, float top) {
    RectTransform* rt = Box(name, parent, {0, 0}, {0.5f, 0.5f}, {}, {});
    rt->Stretch(left, bottom, right, top);
    return rt;
}

engine::Image* AddPicture(GameObject* object, const std::string& picture, Color fallback) {
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = Picture(picture);
    // A found picture gets white so that it keeps its own colours. A caller that wants a tint sets
    // the colour afterwards, as the resource panel's filler does.
    image->color = image->sprite ? Color{1, 1, 1, 1} : fallback;
    image->pixelsPerUnit = kPixelsPerUnit;
    return image;
}

// Overrides what AddPicture set up. An icon that should catch taps needs raycastTarget switched on
// again by the caller.
engine::Image* AddIcon(GameObject* object, const std::string& picture, Color fallback) {
    engine::Image* image = AddPicture(object, picture, fallback);
    image->type = engine::Image::Type::Simple;
    image->preserveAspect = true;
    image->raycastTarget = false;
    return image;
}

void ShowPicture(engine::RawImage* image, const std::string& pictureName) {
    const engine::Picture* picture = image ? engine::Pictures::Find(pictureName) : nullptr;
    if (!picture) return;
    // The texture is a page shared by position, so it and both corners have to change together. A
    // null image returns earlier, without a lookup.
    image->texture = picture->page;
    image->uv0 = picture->uvMin;
    image->uv1 = picture->uvMax;
}

engine::Text* AddLabel(GameObject* object, const std::string& text, float size, engine::TextAnchor alignment) {
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = alignment;
    label->color = Colors::kLabel;
    label->effect = engine::Text::Effect::Outline;
    label->effectColor = Colors::kOutline;
    // The floor of 1.5 holds up to size 37.5: a 28 label keeps 1.5, and an 84 title gets 3.36.
    float outline = std::max(1.5f, size * 0.04f);  // big titles get a thicker outline
    label->effectDistance = {outline, -outline};
    label->bestFit = true;
    label->minFontSize = 12;
    return label;
}

engine::Text* AddDarkLabel(GameObject* object, const std::string& text, float size, engine::TextAnchor alignment) {
    engine::Text* label = AddLabel(object, text, size, alignment);
    label->color = Colors::kDarkText;
    label->effect = engine::Text::Effect::None;
    return label;
}

ButtonParts MakeButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                       Vector2 size, const std::string& background, const std::string& icon,
                       const std::string& caption) {
    ButtonParts parts;
    RectTransform* rt = Box(name, parent, anchor, pivot, position, size);
    parts.background = AddPicture(&rt->gameObject(), background, FallbackFor(background));
    parts.button = rt->gameObject().AddComponent<engine::Button>();
    // Takes the colour AddPicture settled on, white or the fallback, so that the button and its
    // background agree.
    parts.button->normalColor = parts.background->color;
    auto looks = LooksByBackground().find(background);
    const char* pressed = looks != LooksByBackground().end() ? looks->second.pressed : nullptr;
    const char* disabled = looks != LooksByBackground().end() ? looks->second.disabled : nullptr;
    parts.button->SetLook(parts.background, parts.background->sprite, OptionalPicture(pressed),
                          OptionalPicture(disabled));
    LayOutFace(parts, &rt->gameObject(), size, icon, caption);
    return parts;
}

PriceTag MakePriceTag(GameObject* parent, Vector2 position, Vector2 size, float pad, float fontSize) {
    PriceTag tag;
    RectTransform* plate = Box("Price", parent, {0.5f, 0}, {0.5f, 0}, position, size);
    AddPicture(&plate->gameObject(), "panel_dark", {0.25f, 0.16f, 0.1f, 0.85f})->raycastTarget = false;
    // The amount's right inset leaves room for the icon with a pad on both sides. With a height of
    // 40 and a pad of 6, the icon is 36 wide and lies 6 to 42 from the right edge, and the amount
    // ends at 48.
    const float iconSide = size.y - 4;
    RectTransform* amount = Fill("Amount", &plate->gameObject(), pad, 0, iconSide + 2 * pad, 0);
    tag.amount = AddLabel(&amount->gameObject(), "", fontSize, engine::TextAnchor::MiddleRight);
    RectTransform* icon = Box("Icon", &plate->gameObject(), {1, 0.5f}, {1, 0.5f}, {-pad, 0}, {iconSide, iconSide});
    tag.icon = AddIcon(&icon->gameObject(), "icon_gold", Colors::kGoldFill);
    tag.plate = &plate->gameObject();
    return tag;
}

// Null parts are skipped, so calling this on a default PriceTag does nothing. The icon is set back
// to white because MakePriceTag may have left it in the gold fallback colour.
void PriceTag::Show(int value, const std::string& resource, engine::Color color) const {
    if (amount) {
        amount->text = std::to_string(value);
        amount->color = color;
    }
    if (icon) {
        icon->sprite = Picture(resource == "gold" ? "icon_gold" : "icon_elixir");
        icon->color = {1, 1, 1, 1};
    }
}

engine::Button* MakeCloseButton(GameObject* panel) {
    // The button's centre lies 14 inside the corner on both axes, so a 64 wide button sticks out
    // 18 past the panel's edges and reaches 46 into it.
    ButtonParts close = MakeButton("CloseButton", panel, {1, 1}, {0.5f, 0.5f}, {-14, -14}, {64, 64}, "button_red",
                                   "icon_close", "");
    return close.button;
}

// Add it before the panel, as the window builders do, so that the panel lies over it.
engine::Image* AddBlocker(GameObject* window) {
    RectTransform* rt = Fill("Blocker", window);
    auto* image = rt->gameObject().AddComponent<engine::Image>();
    image->color = Colors::kDim;
    return image;
}

GameObject* WindowRoot(const std::string& name) {
    RectTransform* rt = Fill(name, nullptr);
    return &rt->gameObject();
}

}  // namespace gridhold::Widgets
