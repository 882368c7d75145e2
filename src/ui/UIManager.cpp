/*
 * Opens windows from templates, keeps handles to them in opening order, and answers questions
 * about the open ones. The Show methods go through ShowWindow, which instantiates the template and
 * appends the new window to _windowInstances. The back button, CloseAllWindows, the name list and
 * the state dump work from that list. Since a window can go away on its own, readers of the list
 * check that a handle still resolves, and mostly also that its object is not already due for
 * destruction. Item selection events open and close the options window.
 */
#include "ui/UIManager.h"

#include <nlohmann/json.hpp>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/StateDump.h"
#include "engine/ui/RectTransform.h"
#include "items/BaseItemScript.h"
#include "sound/SoundManager.h"
#include "ui/AttackOverlayWindowScript.h"
#include "ui/GameOverlayWindowScript.h"
#include "ui/ItemOptionsWindowScript.h"
#include "ui/ResultWindowScript.h"
#include "ui/SceneEnteringWindowScript.h"
#include "ui/WindowStateDump.h"

namespace gridhold {

namespace {
// A panel that is not there is left out of the object, and without the village overlay the object
// is empty, so a reader has to allow for missing keys.
nlohmann::json PanelValues() {
    nlohmann::json panels = nlohmann::json::object();
    GameOverlayWindowScript* overlay = GameOverlayWindowScript::instance.get();
    if (!overlay) return panels;
    for (auto [key, panel] : {std::pair{"gold", overlay->GoldInfo.get()}, std::pair{"elixir", overlay->ElixirInfo.get()},
                              std::pair{"diamond", overlay->DiamondInfo.get()}})
        if (panel) panels[key] = {{"value", panel->value()}, {"label", panel->label()}};
    return panels;
}

// The shown panels and buttons of the village's overlay or the raid's, as screen boxes
// [x0, y0, x1, y1] (pixels, bottom-left origin, as the render section's item boxes).
nlohmann::json OverlayPanelRects() {
    // The village's overlay is asked first and the raid's only when there is none. A panel at x
    // 10, y 20 that is 30 wide and 40 high is listed as [10, 20, 40, 60].
    nlohmann::json rects = nlohmann::json::array();
    WindowScript* overlay = GameOverlayWindowScript::instance.get();
    if (!overlay) overlay = AttackOverlayWindowScript::instance.get();
    if (!overlay) return rects;
    for (const engine::UIRect& r : overlay->PanelRects()) rects.push_back({r.x, r.y, r.xMax(), r.yMax()});
    return rects;
}

nlohmann::json DescribeInterface(const UIManager& ui) {
    SoundManager* sound = SoundManager::instance.get();
    nlohmann::json contents = nlohmann::json::array();
    for (const auto& window : ui._windowInstances)
        if (WindowScript* w = window.get(); w && !w->gameObject().destroyRequested()) contents.push_back(DescribeWindow(*w));
    // Without a sound manager the music counts as not playing and there are 0 sources; the two
    // on/off settings are static and can be read regardless.
    return {{"windows", ui.OpenWindowNames()},
            {"openWindows", std::move(contents)},
            {"resourcePanels", PanelValues()},
            {"overlayPanels", OverlayPanelRects()},
            {"musicPlaying", sound && sound->musicPlaying()},
            {"soundSources", sound ? sound->sources().size() : 0},
            {"musicOn", SoundManager::musicOn()},
            {"soundOn", SoundManager::soundOn()}};
}
}  // namespace

void UIManager::Awake() {
    instance = this;
    BaseItemScript::selectionChanged.Add(this, &UIManager::OnItemSelectionChanged);
    if (Design) Design->SetActive(false);
    _windowInstances.clear();
    // The callback holds a handle instead of a bare pointer, so a dump taken when the manager no
    // longer exists yields an empty object.
    engine::StateDump::Register("ui", [self = engine::Handle<UIManager>(this)]() -> nlohmann::json {
        return self ? DescribeInterface(*self) : nlohmann::json::object();
    });
}

void UIManager::OnDestroy() {
    BaseItemScript::selectionChanged.Remove(this, &UIManager::OnItemSelectionChanged);
    engine::StateDump::Unregister("ui");
}

void UIManager::OnItemSelectionChanged(bool selected) { selected ? ShowItemOptions() : HideItemOptions(); }

// Returns null if the template cannot be built, the copy fails or it carries no WindowScript;
// callers that use the result must check it. Without a container the window is placed under the
// manager's own transform.
WindowScript* UIManager::ShowWindow(const engine::Template& tmpl) {
    if (!tmpl.build) {
        engine::Log::Error("No template for the window " + tmpl.name);
        return nullptr;
    }
    engine::GameObject* container = WindowsContainer.get();
    engine::GameObject* copy =
        engine::World::current().Instantiate(tmpl, container ? &container->transform() : &transform(), true);
    if (!copy) return nullptr;
    if (auto* rt = copy->GetComponent<engine::RectTransform>()) rt->anchoredPosition = {0, 0};
    WindowScript* window = copy->GetComponent<WindowScript>();
    if (!window) {
        engine::Log::Error("Window template " + tmpl.name + " has no window component");
        return nullptr;
    }
    // Appending keeps the newest window last, which OnBackButton relies on when it walks the list
    // backwards.
    _windowInstances.emplace_back(window);
    return window;
}

void UIManager::CloseAllWindows() {
    // Works on a copy, so the loop stays valid if closing a window changes the list.
    std::vector<engine::Handle<WindowScript>> windows = _windowInstances;
    for (auto& window : windows)
        if (WindowScript* w = window.get()) w->Close();  // windows that closed on their own are skipped
    _windowInstances = {};
}

void UIManager::ShowGameOverlayWindow() { ShowWindow(GameOverlayWindow); }
void UIManager::ShowAttackOverlayWindow() { ShowWindow(AttackOverlayWindow); }

void UIManager::ShowShopWidow() {
    ShowWindow(ShopWindow);
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound(sound->Tap2, false);
}

void UIManager::ShowTrainTroopsWindow() { ShowWindow(TrainTroopsWindow); }
void UIManager::ShowItemOptions() { ShowWindow(ItemOptionsWindow); }
void UIManager::ShowInfoWindow() { ShowWindow(InfoWindow); }
void UIManager::ShowBuildersBusyWindow() { ShowWindow(BuildersBusyWindow); }

// The callback runs exactly once per call at most: the transition window takes it over, or it is
// called at once when that window could not be opened. An empty callback just shows the
// transition.
void UIManager::ShowSceneEnteringWindow(std::function<void()> intermediateCallback) {
    auto* window = dynamic_cast<SceneEnteringWindowScript*>(ShowWindow(SceneEnteringWindow));
    // The game scene opens on the title card: nothing has been shown yet that could fade out.
    if (window && !_openingShown) window->OpenCovered();
    // Set even if the window failed to open, so only the first call can start covered.
    _openingShown = true;
    if (!intermediateCallback) return;
    if (window)
        window->OnIntermediate.Add(std::move(intermediateCallback));
    else
        intermediateCallback();  // no transition to wait for: the game still changes scene
}

void UIManager::ShowResultWindow(bool victory, int swordManExpended, int archerExpended) {
    // The figures are handed over through the static instance rather than the returned pointer, so
    // the result window must have registered itself by the time ShowWindow returns.
    ShowWindow(ResultWindow);
    if (ResultWindowScript* result = ResultWindowScript::instance.get())
        result->SetData(victory, swordManExpended, archerExpended);
}

void UIManager::HideItemOptions() {
    if (ItemOptionsWindowScript* options = ItemOptionsWindowScript::instance.get()) options->Close();
}

void UIManager::Update() {
    if (engine::Input::GetBackButtonDown()) OnBackButton();
}

void UIManager::OnBackButton() {
    // A copy: a window may open or close windows while it answers.
    std::vector<engine::Handle<WindowScript>> windows = _windowInstances;
    // The newest window is asked first, and the first one to return true uses up the press. With
    // windows A, B and C opened in that order, C declining and B accepting means A is never asked.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (WindowScript* w = it->get(); w && !w->gameObject().destroyRequested() && w->OnBackButton()) return;
}

std::vector<std::string> UIManager::OpenWindowNames() const {
    std::vector<std::string> names;
    for (const auto& window : _windowInstances)
        if (WindowScript* w = window.get(); w && !w->gameObject().destroyRequested())
            names.push_back(w->gameObject().name());
    return names;
}

// A transition already due for destruction no longer counts, even though its handle still
// resolves.
bool UIManager::WorldHiddenByTransition() const {
    for (const auto& window : _windowInstances) {
        auto* transition = dynamic_cast<const SceneEnteringWindowScript*>(window.get());
        if (transition && !transition->gameObject().destroyRequested() && transition->hidesTheWorld()) return true;
    }
    return false;
}

}  // namespace gridhold
