// The guided first game of a new progression village: six steps the player is led through, each
// done once and in order (buy a gold mine, collect, build a barrack and a camp for its troops,
// train, attack, upgrade); a
// step done out of turn does not count, and once the last is done (or the player skips them) the
// hints are over for good.
#pragma once

namespace gridhold {

enum class GuideStep { BuyGoldMine, Collect, BuildBarrack, Train, Attack, Upgrade, Done };

class FirstGameGuide {
public:
    static constexpr int kSteps = static_cast<int>(GuideStep::Done);

    GuideStep step() const { return _step; }
    bool active() const { return _step != GuideStep::Done; }
    // Moves on when done is the step the guide waits for; true then.
    bool Note(GuideStep done);
    void Skip() { _step = GuideStep::Done; }
    // The step as the progress record stores it (0 to kSteps, kSteps for done), and back; a number
    // outside that range reads done.
    int stored() const { return static_cast<int>(_step); }
    void Restore(int stored);

    // The one line the hint shows for a step; empty when done.
    static const char* HintOf(GuideStep step);
    static const char* NameOf(GuideStep step);

private:
    GuideStep _step = GuideStep::Done;
};

}  // namespace gridhold
