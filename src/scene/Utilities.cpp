/*
 * Stateless helpers that lean on the current world, the main camera and the scene manager, looked
 * up at each call. The quad and screen helpers return null or a zero point when what they need is
 * absent, so a caller must allow for that.
 */
#include "scene/Utilities.h"

#include <algorithm>
#include <cmath>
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

// With B at the origin, A (1, 0) and C (0, -1), the cross product is negative and the result is
// 90; C at (0, 1) gives 360 - 90 = 270.
float ClockwiseAngleOf3Points(Vector2 A, Vector2 B, Vector2 C) {
    Vector2 p = A - B;
    Vector2 q = C - B;
    double lengths = static_cast<double>(p.Length()) * q.Length();
    double a = 0;
    // When A or C coincides with B the angle stays 0, which avoids dividing by zero.
    if (lengths >= 1e-15) {
        double cosine = (static_cast<double>(p.x) * q.x + static_cast<double>(p.y) * q.y) / lengths;
        // Rounding can push the cosine just past 1, where acos would return NaN.
        a = std::acos(std::clamp(cosine, -1.0, 1.0)) * 180.0 / 3.14159265358979323846;
    }
    double s = static_cast<double>(p.x) * q.y - static_cast<double>(p.y) * q.x >= 0 ? 1 : -1;
    double t = s * a;
    // Testing t > 0 strictly keeps a zero angle at 0 instead of 360.
    return static_cast<float>(t > 0 ? 360 - t : std::fabs(t));
}

std::string CleanStringForFloat(const std::optional<std::string>& input) {
    if (!input || input->empty()) return "";
    static const std::regex decimal("^-?[0-9]*(?:\\.[0-9]*)?$");
    return std::regex_match(*input, decimal) ? *input : "0";
}

std::string CleanStringForInt(const std::optional<std::string>& input) {
    if (!input || input->empty()) return "";
    static const std::regex wholeNumber("([-+]?[0-9]+)");
    // A search, not a full match: "x12y" comes back whole.
    return std::regex_search(*input, wholeNumber) ? *input : "0";
}

}  // namespace gridhold::Utilities
