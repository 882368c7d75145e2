/*
 * Stateless helpers that reach the running game through the current world, the scene manager and
 * the main camera. CreateRenderQuad and GetScreenPosition return null or a default vector when the
 * scene manager or camera they need is absent, so callers must check the quad.
 */
#include "scene/Utilities.h"

#include <regex>

#include "engine/Camera.h"
#include "scene/SceneManager.h"

namespace gridhold::Utilities {

using engine::Vector2;
using engine::Vector3;

engine::GameObject* CreateInstance(const engine::Template& original, engine::GameObject* parent, bool isActive) {
    return engine::World::current().Instantiate(original, parent ? &parent->transform() : nullptr, isActive);
}

engine::GameObject* CreateRenderQuad() {
    SceneManager* scene = SceneManager::instance.get();
    if (!scene || !scene->RenderQuad.build) return nullptr;
    return CreateInstance(scene->RenderQuad, scene->ItemsContainer.get(), true);
}

Vector2 GetScreenPosition(Vector3 position) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return {};
    Vector3 screen = camera->WorldToScreenPoint(position);
    return {screen.x, screen.y};
}

std::string CleanStringForFloat(const std::optional<std::string>& input) {
    if (!input || input->empty()) return "";
    // Digits are optional on both sides of the point, so "5." and "-.5" pass, while "1,5" gives
    // "0".
    static const std::regex decimal("^-?[0-9]*(?:\\.[0-9]*)?$");
    return std::regex_match(*input, decimal) ? *input : "0";
}

std::string CleanStringForInt(const std::optional<std::string>& input) {
    if (!input || input->empty()) return "";
    static const std::regex wholeNumber("([-+]?[0-9]+)");
    // A match returns the whole text, not just the number: "12 gold" stays "12 gold".
    return std::regex_search(*input, wholeNumber) ? *input : "0";
}

}  // namespace gridhold::Utilities
