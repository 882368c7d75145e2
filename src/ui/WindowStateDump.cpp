/*
 * Walks a window's object tree and turns what shows on the screen into JSON. The outer walk lists
 * buttons and texts; for each button it starts a second walk, with button listing off, that
 * gathers the texts to join into the label.
 */
#include "ui/WindowStateDump.h"

#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/WindowScript.h"

namespace gridhold {

namespace {
using Json = nlohmann::json;
using engine::GameObject;
using engine::UIRect;

// Walks what is on screen: active objects, without what a scroll area has clipped away. A button's
// caption is the texts on it.
struct ShownWalk {
    bool listButtons = true;
    Json buttons = Json::array();
    std::vector<std::string> texts;

    // The clip is passed by value, so a mask narrows it for its own subtree and not for its
    // siblings. An object with no area left inside the clip takes its children out of the walk
    // too.
    void Visit(const GameObject& object, UIRect clip) {
        if (!object.activeInHierarchy() || object.destroyRequested()) return;
        if (const auto* rect = object.GetComponent<engine::RectTransform>()) {
            UIRect shown = rect->ScreenRect().Intersect(clip);
            if (shown.width <= 0 || shown.height <= 0) return;
            if (object.GetComponent<engine::RectMask>()) clip = shown;
        }
        const engine::Button* button = listButtons ? object.GetComponent<engine::Button>() : nullptr;
        if (button) {
            ShownWalk caption;
            caption.listButtons = false;
            caption.Visit(object, clip);
            std::string label;
            for (const std::string& text : caption.texts) label += (label.empty() ? "" : " ") + text;
            buttons.push_back({{"name", object.name()}, {"label", label}, {"interactable", button->interactable()}});
        }
        // The outer walk goes on into buttons as well, so a caption appears both in its button's
        // label and in the texts.
        for (const engine::Text* text : object.GetComponents<engine::Text>())
            if (text->enabled() && !text->text.empty()) texts.push_back(text->text);
        for (const engine::Transform* child : object.transform().children()) Visit(child->gameObject(), clip);
    }
};
}  // namespace

nlohmann::json DescribeWindow(const WindowScript& window) {
    const GameObject& root = window.gameObject();
    ShownWalk walk;
    walk.Visit(root, {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
    return {{"name", root.name()}, {"buttons", std::move(walk.buttons)}, {"texts", walk.texts}};
}

}  // namespace gridhold
