// Opens every window of the game as a fresh copy of its template under WindowsContainer, keeps
// the list of windows opened since the last CloseAllWindows, and closes them all on a change of
// game mode. Nothing is pooled: showing a window twice gives two windows.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"
#include "ui/WindowScript.h"

namespace gridhold {

class UIManager : public engine::Component {
public:
    static inline engine::Handle<UIManager> instance;

    engine::Handle<engine::GameObject> Design;
    engine::Template GameOverlayWindow;
    engine::Template AttackOverlayWindow;
    engine::Template ShopWindow;
    engine::Template SceneEnteringWindow;
    engine::Template BuildersBusyWindow;
    engine::Template ResultWindow;
    engine::Template TrainTroopsWindow;
    engine::Template ItemOptionsWindow;
    engine::Template InfoWindow;
    engine::Handle<engine::GameObject> WindowsContainer;
    std::vector<engine::Handle<WindowScript>> _windowInstances;

    void Awake() override;
    void OnDestroy() override;

    // A fresh, active copy of the template under WindowsContainer, at anchored position (0, 0).
    WindowScript* ShowWindow(const engine::Template& tmpl);
    void CloseAllWindows();

    void ShowGameOverlayWindow();
    void ShowAttackOverlayWindow();
    void ShowShopWidow();
    void ShowTrainTroopsWindow();
    void ShowItemOptions();
    void ShowInfoWindow();
    void ShowBuildersBusyWindow();
    void ShowSceneEnteringWindow(std::function<void()> intermediateCallback);
    void ShowResultWindow(bool victory, int swordManExpended, int archerExpended);
    void HideItemOptions();
    // The back button: offered to the open windows from the top down until one takes it.
    void OnBackButton();
    void Update() override;

    // The names of the windows that are open now, in opening order.
    std::vector<std::string> OpenWindowNames() const;
    // A scene transition's cover hides the whole world.
    bool WorldHiddenByTransition() const;

private:
    void OnItemSelectionChanged(bool selected);

    bool _openingShown = false;  // the first transition of the game scene has been shown
};

}  // namespace gridhold
