// The rating prompt over launches and hours on a hand-moved clock: not before the second launch
// and the first hour, "Later" waits an hour more, "Never" and "Rate" are remembered, "Rate" opens
// the store page; and the review component hands the publisher's schedule over a second after start.
#include <gtest/gtest.h>

#include <limits>

#include "engine/Log.h"

#include "publisher/PublisherSettings.h"
#include "publisher/Review.h"
#include "unit/publisher/PublisherTestSupport.h"

namespace gridhold::test {
namespace {

class RatingPromptTest : public ::testing::Test {
protected:
    RatingPromptTest() { RatingPrompt::SetClock([this] { return minute; }); }

    // A start of the game at that minute: a new process asks once.
    bool LaunchAt(long long at) {
        minute = at;
        RatingPrompt::ResetProcessState();
        RatingPrompt::Ask(Review::PromptSettings());
        game.Frame();
        return RatingPrompt::isShown();
    }
    void Choose(const char* button) {
        game.ClickOn(button);
        game.Frame();
        ASSERT_FALSE(RatingPrompt::isShown());
    }

    PublisherWorld game;
    long long minute = 1'000'000;
};

TEST_F(RatingPromptTest, AsksFromTheSecondLaunchAfterTheFirstHour) {
    EXPECT_FALSE(LaunchAt(1'000'000));
    EXPECT_FALSE(LaunchAt(1'000'030));  // second launch, half an hour in
    EXPECT_EQ(engine::Settings::GetInt(RatingPrompt::kLaunchesKey), 2);
    EXPECT_TRUE(LaunchAt(1'000'061));
    engine::GameObject* title = game.world.Find("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text, "Hello!");
}

TEST_F(RatingPromptTest, LaterWaitsAnotherHour) {
    LaunchAt(1'000'000);
    ASSERT_TRUE(LaunchAt(1'000'070));
    Choose("LaterButton");
    EXPECT_FALSE(LaunchAt(1'000'100));
    EXPECT_TRUE(LaunchAt(1'000'131));
}

TEST_F(RatingPromptTest, NeverIsRemembered) {
    LaunchAt(1'000'000);
    ASSERT_TRUE(LaunchAt(1'000'070));
    Choose("NeverButton");
    EXPECT_FALSE(LaunchAt(1'010'000));
    EXPECT_TRUE(game.opened.empty());
}

TEST_F(RatingPromptTest, RateOpensTheStorePageAndIsRemembered) {
    LaunchAt(1'000'000);
    ASSERT_TRUE(LaunchAt(1'000'070));
    Choose("RateButton");
    EXPECT_EQ(game.opened, std::vector<std::string>{PublisherSettings::Get().storePage});
    EXPECT_FALSE(LaunchAt(1'010'000));
}

// Found by UBSan: a hand-edited count at the top of an int overflowed at the next launch and, wrapped
// round to the most negative count, kept the prompt away for good.
TEST_F(RatingPromptTest, ALaunchCountAtItsTopStaysThereAndStillAsks) {
    engine::Settings::SetInt(RatingPrompt::kLaunchesKey, std::numeric_limits<int>::max());
    engine::Settings::SetInt(RatingPrompt::kFirstLaunchKey, 0);
    engine::LogCapture log;
    EXPECT_TRUE(LaunchAt(1'000'000));
    EXPECT_EQ(engine::Settings::GetInt(RatingPrompt::kLaunchesKey), std::numeric_limits<int>::max());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "RATE_LAUNCHES is at its highest (2147483647); launches are no longer counted"));
}

TEST_F(RatingPromptTest, TheReviewAsksOneSecondAfterItStarts) {
    engine::Settings::SetInt(RatingPrompt::kLaunchesKey, 5);
    engine::Settings::SetInt(RatingPrompt::kFirstLaunchKey, 0);
    engine::GameObject::Create("Review")->AddComponent<Review>();
    game.RunFor(0.9f);
    EXPECT_FALSE(RatingPrompt::isShown());
    game.RunFor(0.2f);
    EXPECT_TRUE(RatingPrompt::isShown());
    EXPECT_EQ(engine::Settings::GetInt(RatingPrompt::kLaunchesKey), 6);
}

}  // namespace
}  // namespace gridhold::test
