// The "more apps" button: each time it becomes active it shows one of the publisher's other apps
// at random, and a press opens the store page of the app whose picture it shows.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"

namespace gridhold {

class MoreAppsButton : public engine::Component {
public:
    static inline engine::Handle<MoreAppsButton> Instance;
    static inline int _levelLoadCounter = 0;

    engine::Handle<engine::GameObject> _buttonGO;
    engine::Handle<engine::Image> _image;
    std::vector<const engine::UISprite*> _sprites;
    std::vector<std::string> _urls;
    int _index = 0;

    void OnEnable() override;
    void OnPressMoreApps();
    void SetButtonActive(bool isActive);
    // Shown only while the player is in the village with nothing open over it: no window, no
    // settings panel, no dialog; so it is never drawn over a panel nor takes its taps.
    void LateUpdate() override;
};

// The button on its own canvas at the left edge of the village, with the promoted apps of the
// publisher settings.
MoreAppsButton* BuildMoreAppsButton();

}  // namespace gridhold
