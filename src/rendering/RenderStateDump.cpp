#include "rendering/RenderStateDump.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/RenderStats.h"
#include "engine/Screen.h"
#include "engine/StateDump.h"
#include "items/BaseItemScript.h"
#include "rendering/BaseItemRendererScript.h"
#include "rendering/RenderQuadScript.h"
#include "rendering/TextureSheetAnimationScript.h"
#include "scene/SceneManager.h"
#include "ui/GameOverlayWindowScript.h"
#include "ui/ItemOptionsWindowScript.h"
#include "ui/UIScript.h"

namespace gridhold::RenderStateDump {

using Json = nlohmann::json;
using engine::Vector3;

namespace {
Json Point(Vector3 p) { return Json::array({p.x, p.y}); }

// The screen box of every quad of the item's stack; none when it has no quad.
Json QuadBounds(const BaseItemScript& item, const engine::Camera& camera) {
    if (!item.Renderer) return nullptr;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector3& corner : item.Renderer->QuadCorners()) {
        Vector3 s = camera.WorldToScreenPoint(corner);
        x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    if (x0 > x1) return nullptr;
    return Json::array({x0, y0, x1, y1});
}

Json Rect(const engine::UIRect& r) { return Json::array({r.x, r.y, r.xMax(), r.yMax()}); }

// Where the item's collect note floats on the screen; none without a note.
Json CollectNote(const BaseItemScript& item, const engine::Camera& camera) {
    const UIScript* overlays = UIScript::Of(item);
    const BaseItemCollectNotificationUIScript* note = overlays ? overlays->collectNotificationUIInstance.get() : nullptr;
    if (!note || !note->Container) return nullptr;
    return Point(camera.WorldToScreenPoint(note->Container->position()));
}

// The middle of the build progress bar over the item (window pixels), or none when it is not shown.
Json ProgressBar(const BaseItemScript& item, const engine::Camera& camera) {
    const UIScript* overlays = UIScript::Of(item);
    const std::optional<Vector3> middle = overlays ? overlays->ProgressBarMiddle() : std::nullopt;
    if (!middle) return nullptr;
    return Point(camera.WorldToScreenPoint(*middle));
}

// The selection overlay: shown for a selection or as the mark of a new building, its footprint
// grid (hidden, free or blocked, and whether it is drawn over the items) and the arrows' pulse.
Json Selection(const BaseItemScript& item) {
    const UIScript* overlays = UIScript::Of(item);
    const BaseItemSelectionUIScript* overlay = overlays ? overlays->selectionUIInstance.get() : nullptr;
    if (!overlay) return nullptr;
    const char* grid = !overlay->gridShown() ? "hidden" : overlay->gridBlocked() ? "blocked" : "free";
    return {{"grid", grid}, {"gridOverItems", overlay->gridOverItems()}, {"pulse", overlay->pulseScale()},
            {"marked", overlay->marked()}};
}

// The sheet frame that the bottom quad shows (a wall's join); none without a quad.
Json BottomFrame(const BaseItemScript& item) {
    if (!item.Renderer) return nullptr;
    std::vector<RenderQuadScript*> quads = item.Renderer->GetRenderQuads();
    // The empty test must come first, since front() on an empty vector is undefined.
    auto* animation = quads.empty() ? nullptr : quads.front()->GetComponent<TextureSheetAnimationScript>();
    if (!animation) return nullptr;
    // The frame is held as a float that starts at -1, so -1 in the dump means that the quad has
    // not been given a frame yet.
    return static_cast<int>(animation->_currentFrame);
}

Json Items(const engine::Camera& camera) {
    Json items = Json::array();
    SceneManager* scene = SceneManager::instance.get();
    if (!scene) return items;
    for (BaseItemScript* item : scene->GetAllItems()) {
        Vector3 centre = item->GetCenterPosition();
        items.push_back({{"instanceId", item->instanceId},
                         {"name", item->nameKey()},
                         {"position", {item->GetPosition().x, item->GetPosition().y, item->GetPosition().z}},
                         {"isCharacter", item->isCharacter()},
                         {"quads", item->Renderer ? item->Renderer->GetRenderQuads().size() : 0},
                         {"screenCentre", Point(camera.WorldToScreenPoint(centre))},
                         {"screenBounds", QuadBounds(*item, camera)},
                         {"frame", BottomFrame(*item)},
                         {"collectNote", CollectNote(*item, camera)},
                         {"progressBar", ProgressBar(*item, camera)},
                         {"selection", Selection(*item)}});
    }
    return items;
}

Json Describe() {
    Json section = {{"stats", engine::RenderStats::last().ToJson()},
                    {"screen", {engine::Screen::width(), engine::Screen::height()}}};
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return section;
    const engine::Transform& t = camera->transform();
    section["camera"] = {{"position", {t.position().x, t.position().y, t.position().z}},
                         {"euler", {t.localEulerAngles().x, t.localEulerAngles().y, t.localEulerAngles().z}},
                         {"orthographicSize", camera->orthographicSize}};
    section["items"] = Items(*camera);
    // The village overlay's panels and the selected item's option buttons (window pixels,
    // bottom-left origin, as [x0, y0, x1, y1]): what the camera keeps buildings clear of.
    Json panels = Json::array();
    if (const GameOverlayWindowScript* overlay = GameOverlayWindowScript::instance.get())
        for (const engine::UIRect& r : overlay->PanelRects()) panels.push_back(Rect(r));
    section["panels"] = std::move(panels);
    const ItemOptionsWindowScript* options = ItemOptionsWindowScript::instance.get();
    section["optionButtons"] = options && !options->closing() && !options->gameObject().destroyRequested()
                                   ? Rect(options->ButtonsRect())
                                   : Json();
    return section;
}
}  // namespace

// The section is known to StateDump only once this has run.
void Register() { engine::StateDump::Register("render", Describe); }

}  // namespace gridhold::RenderStateDump
