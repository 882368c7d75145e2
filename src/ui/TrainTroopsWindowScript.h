// The troop training window. For now it shows the player's gold, elixir and diamonds and a close
// control; the training queue comes with troop training. The instance is the open window,
// cleared when it goes, so resource changes can refresh its panel.
#pragma once

#include "engine/Object.h"
#include "ui/ProgressPanelScript.h"
#include "ui/WindowScript.h"

namespace gridhold {

class TrainTroopsWindowScript : public WindowScript {
public:
    static inline engine::Handle<TrainTroopsWindowScript> instance;

    engine::Handle<ProgressPanelScript> GoldInfo;
    engine::Handle<ProgressPanelScript> ElixirInfo;
    engine::Handle<ProgressPanelScript> DiamondInfo;

    void Awake() override { instance = this; }
    void OnEnable() override;
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }

    // Shows the three stored amounts anew, as plain numbers.
    void UpdateResourcePanel();

private:
    bool _shown = false;
};

}  // namespace gridhold
