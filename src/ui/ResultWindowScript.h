// The raid result: "Victory" in yellow or "Defeat" in red, three stars (one for half the buildings,
// one for the town centre, one for all; a star not earned is dark), the loot and trophies the raid
// brings home (when the rules give any), the share of buildings destroyed and the raid's time, the
// numbers of sword men and archers used,
// the button back to the village and the Replay button.
#pragma once

#include <memory>
#include <string>

#include "engine/Object.h"
#include "replay/RaidRecord.h"
#include "rules/Rules.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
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
    engine::Handle<engine::Text> DestroyedText;
    engine::Handle<engine::Text> TimeText;
    engine::Handle<engine::Text> StakesText;
    // The panel grows by a row for the stakes, and the troops used move down under them.
    engine::Handle<engine::RectTransform> Panel;
    engine::Handle<engine::RectTransform> TroopsRow;
    static constexpr float kPanelHeight = 530;
    static constexpr float kTroopsRowTop = -262;
    static constexpr float kStakesRowHeight = 56;
    engine::Handle<engine::GameObject> ReplayButton;  // shown when the raid just played can be watched again

    void Awake() override { instance = this; }

    // Also shows the progress of the raid just ended, read from the scene manager.
    void SetData(bool victory, int swordManExpended, int archerExpended);
    // "+120 gold   +80 elixir   +30 trophies", leaving out what is nothing; empty for nothing at all.
    static std::string StakesLine(const Amounts& loot, int trophies);
    // The stakes' row, shown only with a line to show.
    void ShowStakes(const std::string& line);
    void OnClickReturnHomeButton();
    // Plays the raid just ended again (a replay's result replays the same raid once more).
    void OnClickReplayButton();
    // Back from the result is the way home, as its button.
    // The raid the Replay button plays: the replay being watched, or the player's last raid.
    std::shared_ptr<const RaidRecord> RaidToWatch() const;
    // The record of a raid is complete at the end of the frame that showed its result.
    void RefreshReplayButton();
    bool OnBackButton() override {
        OnClickReturnHomeButton();
        return true;
    }
};

}  // namespace gridhold
