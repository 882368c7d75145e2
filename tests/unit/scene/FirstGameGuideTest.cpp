// The guided first game's steps: each counts only in its turn, the hint moves on one step at a
// time and stops for good after the last or a skip; a stored step outside the range reads done.
#include <gtest/gtest.h>

#include <string>

#include "scene/FirstGameGuide.h"

namespace gridhold {
namespace {

TEST(FirstGameGuide, StepsCountOnlyInTheirTurnAndTheHintsStopAfterTheLast) {
    FirstGameGuide guide;
    guide.Restore(0);
    const GuideStep order[] = {GuideStep::BuyGoldMine, GuideStep::Collect, GuideStep::BuildBarrack,
                               GuideStep::Train,       GuideStep::Attack,  GuideStep::Upgrade};
    for (GuideStep step : order) {
        ASSERT_EQ(guide.step(), step);
        EXPECT_NE(std::string(FirstGameGuide::HintOf(step)), "");
        // Every other step done now is out of turn and changes nothing.
        for (GuideStep other : order)
            if (other != step) EXPECT_FALSE(guide.Note(other)) << FirstGameGuide::NameOf(other) << " during " << FirstGameGuide::NameOf(step);
        EXPECT_TRUE(guide.Note(step));
        EXPECT_FALSE(guide.Note(step)) << "each step once";
    }
    EXPECT_FALSE(guide.active());
    EXPECT_EQ(guide.stored(), FirstGameGuide::kSteps);
    EXPECT_EQ(std::string(FirstGameGuide::HintOf(guide.step())), "");
}

TEST(FirstGameGuide, ARestoredStepGoesOnThereAndOneOutOfRangeOrSkippedIsDone) {
    FirstGameGuide guide;
    EXPECT_FALSE(guide.active()) << "no hints until a village asks for them";
    guide.Restore(3);
    EXPECT_EQ(guide.step(), GuideStep::Train);
    guide.Skip();
    EXPECT_FALSE(guide.active());
    EXPECT_FALSE(guide.Note(GuideStep::Train));
    for (int stored : {-1, 7, 1000}) {
        guide.Restore(stored);
        EXPECT_EQ(guide.step(), GuideStep::Done) << stored;
    }
}

}  // namespace
}  // namespace gridhold
