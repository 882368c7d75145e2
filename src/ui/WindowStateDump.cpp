#include "ui/WindowStateDump.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/WindowScript.h"

namespace gridhold {

namespace {
using Json = nlohmann::json;

bool Shown(const engine::GameObject& object) { return object.activeInHierarchy() && !object.destroyRequested(); }

// The texts under an object that are on screen, in drawing order.
void CollectTexts(const engine::GameObject& object, std::vector<std::string>& texts) {
    if (!Shown(object)) return;
    for (engine::Text* text : object.GetComponents<engine::Text>())
        if (text->enabled() && !text->text.empty()) texts.push_back(text->text);
    for (const engine::Transform* child : object.transform().children()) CollectTexts(child->gameObject(), texts);
}

void CollectButtons(const engine::GameObject& object, Json& buttons) {
    if (!Shown(object)) return;
    if (engine::Button* button = object.GetComponent<engine::Button>()) {
        std::vector<std::string> captions;
        CollectTexts(object, captions);
        std::string label;
        for (const std::string& caption : captions) label += (label.empty() ? "" : " ") + caption;
        buttons.push_back({{"name", object.name()}, {"label", label}, {"interactable", button->interactable()}});
    }
    for (const engine::Transform* child : object.transform().children()) CollectButtons(child->gameObject(), buttons);
}
}  // namespace

nlohmann::json DescribeWindow(const WindowScript& window) {
    const engine::GameObject& root = window.gameObject();
    Json buttons = Json::array();
    CollectButtons(root, buttons);
    std::vector<std::string> texts;
    CollectTexts(root, texts);
    return {{"name", root.name()}, {"buttons", std::move(buttons)}, {"texts", texts}};
}

}  // namespace gridhold
