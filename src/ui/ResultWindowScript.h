// The raid result: "Victory" in yellow or "Defeat" in red, three stars (dark after a defeat),
// the numbers of sword men and archers used, and the button back to the village.
#pragma once

#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/WindowScript.h"

namespace gridhold {

class ResultWindowScript : public WindowScript {
public:
    static inline engine::Handle<ResultWindowScript> instance;

    engine::Handle<engine::Text> ResultText;
    engine::Handle<engine::Image> StarLeft;
    engine::Handle<engine::Image> StarCentre;
    engine::Handle<engine::Image> StarRight;
    engine::Handle<engine::Text> SwordManCounter;
    engine::Handle<engine::Text> ArcherCounter;

    void Awake() override { instance = this; }

    void SetData(bool victory, int swordManExpended, int archerExpended);
    void OnClickReturnHomeButton();
    // Back from the result is the way home, as its button.
    bool OnBackButton() override {
        OnClickReturnHomeButton();
        return true;
    }
};

}  // namespace gridhold
