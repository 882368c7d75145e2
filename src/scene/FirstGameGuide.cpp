/*
 * Holds the guide's place as a value that Note moves one step along the enum, Skip or a bad stored
 * number sends to the end, and two static switches turn into text.
 */
#include "scene/FirstGameGuide.h"

namespace gridhold {

bool FirstGameGuide::Note(GuideStep done) {
    if (!active() || done != _step) return false;
    // Enum order is the order of play: from Upgrade (5) the increment gives 6, which is Done, and
    // active() then turns away further calls.
    _step = static_cast<GuideStep>(static_cast<int>(_step) + 1);
    return true;
}

void FirstGameGuide::Restore(int stored) {
    // kSteps itself is let in, since 6 is the stored form of Done; -1 or 7 would match no step and
    // so ends the guide.
    _step = stored >= 0 && stored <= kSteps ? static_cast<GuideStep>(stored) : GuideStep::Done;
}

const char* FirstGameGuide::HintOf(GuideStep step) {
    switch (step) {
        case GuideStep::BuyGoldMine: return "Buy a gold mine in the shop";
        case GuideStep::Collect: return "When its coin shows, tap the gold mine to collect";
        case GuideStep::BuildBarrack: return "Build a barrack and an army camp from the shop";
        case GuideStep::Train: return "Tap the barrack and train a troop";
        case GuideStep::Attack: return "Attack an enemy village";
        case GuideStep::Upgrade: return "Tap a building and upgrade it";
        case GuideStep::Done: break;
    }
    return "";
}

const char* FirstGameGuide::NameOf(GuideStep step) {
    switch (step) {
        case GuideStep::BuyGoldMine: return "BuyGoldMine";
        case GuideStep::Collect: return "Collect";
        case GuideStep::BuildBarrack: return "BuildBarrack";
        case GuideStep::Train: return "Train";
        case GuideStep::Attack: return "Attack";
        case GuideStep::Upgrade: return "Upgrade";
        case GuideStep::Done: break;
    }
    return "Done";
}

}  // namespace gridhold
