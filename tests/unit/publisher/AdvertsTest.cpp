// Adverts on a hand-moved clock and the seeded random: the profile split, set-up once per process
// with caching at every start, the three log lines of a request, the 50 % preference between the
// networks, the pacing timer, interstitials held back during raids and windows, the switch that
// turns adverts off, and accounts that never reach the log.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "publisher/InterstitialTimer.h"
#include "publisher/PublisherSettings.h"
#include "unit/publisher/PublisherTestSupport.h"
#include "unit/ui/GameUITestSupport.h"

namespace gridhold::test {
namespace {
using engine::LogCapture;
using engine::LogLevel;

// Matches whole entries, so an argument recorded with a call is part of the text to ask for, as in
// "SetTestAds true".
int Count(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// Adds one for each line whose whole text equals the one given. A longer line that merely begins
// with it does not count, so "ShowInterstial" leaves out "ShowInterstialGameOverSurvival".
int CountLines(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.lines()) n += line.text == text;
    return n;
}

// Starts an InterstitialIntegration as the game scene does, and lets its first frame run.
void StartIntegration(PublisherWorld& world) {
    engine::GameObject::Create("Adverts")->AddComponent<InterstitialIntegration>();
    world.Frame();
}

TEST(Adverts, AboutThreeStartsInTenUseTheSecondProfile) {
    int second = 0;
    for (std::uint64_t seed = 0; seed < 1000; ++seed) {
        PublisherWorld world;
        // The seed has to follow the world, because PublisherState's constructor seeds the random
        // with 11. The other way round, all 1000 passes would draw the same profile.
        engine::Random::InitState(seed);
        StartIntegration(world);
        second += InterstitialIntegration::NAME == "Tamsolt Studios GooglePlay";
        EXPECT_TRUE(InterstitialIntegration::NAME == "Tamsolt Studios GooglePlay" ||
                    InterstitialIntegration::NAME == "Quellbrook Studios GooglePlay");
    }
    // A share of three in ten gives about 300 of 1000, with a standard deviation near 14.5, so the
    // bounds lie more than three deviations away. The seeds are fixed, so the count is the same on
    // every run.
    EXPECT_GT(second, 250);
    EXPECT_LT(second, 350);
}

TEST(Adverts, ASecondStartCachesAgainWithoutSettingTheNetworksUpAgain) {
    PublisherWorld world;
    LogCapture log;
    StartIntegration(world);
    // Copied before the second start, so that a profile drawn anew there would show up as a
    // different name.
    const std::string profile = InterstitialIntegration::NAME;
    StartIntegration(world);
    EXPECT_EQ(InterstitialIntegration::NAME, profile);
    EXPECT_EQ(Count(world.banner().calls(), "Initialise"), 2);  // twice, around the choice of profile
    EXPECT_EQ(Count(world.interstitial().calls(), "Initialise"), 1);
    EXPECT_EQ(Count(world.banner().calls(), "CacheInterstitial"), 2);
    // Two starts, two requests to cache, while the line above the banner's count allows this
    // network a single set-up.
    EXPECT_EQ(Count(world.interstitial().calls(), "CacheInterstitial"), 2);
    EXPECT_EQ(CountLines(log, "ADS inited " + profile), 1);
    EXPECT_TRUE(world.banner().hasAccount());
    EXPECT_TRUE(world.interstitial().hasAccount());
    EXPECT_TRUE(world.banner().ageRestricted());
    EXPECT_TRUE(world.interstitial().dataCollectionRestricted());
}

TEST(Adverts, TheBannerShowsTwoSecondsAfterStart) {
    PublisherWorld world;
    StartIntegration(world);
    // Together with the 0.2 s below, this brackets the two-second mark: 114 frames, then 12 more,
    // on top of the one frame StartIntegration has run.
    world.RunFor(1.9f);
    EXPECT_FALSE(world.banner().bannerShown());
    world.RunFor(0.2f);
    EXPECT_TRUE(world.banner().bannerShown());
    EXPECT_EQ(Count(world.banner().calls(), "SetTestAds true"), 1);
    EXPECT_FALSE(world.interstitial().bannerShown());
}

TEST(Adverts, WithNeitherNetworkReadyARequestLogsThreeLinesAndShowsNothing) {
    PublisherWorld world;
    StartIntegration(world);
    // Captured only from here, so the lines of the start itself stay out of the exact list
    // compared below. The wall clock has not moved since the start asked for adverts, so none has
    // become ready.
    LogCapture log;
    InterstitialIntegration::ShowInterstial();
    std::vector<std::string> lines;
    for (const auto& line : log.lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"ShowInterstialGameOverSurvival", "hasCachedChartboost = False",
                                               "hasCachedApplovin = False"}));
    EXPECT_FALSE(world.banner().interstitialShown());
    EXPECT_FALSE(world.interstitial().interstitialShown());
}

TEST(Adverts, EachNetworkIsPreferredHalfTheTimeAndAReadyOneIsNeverSkipped) {
    PublisherWorld world;
    StartIntegration(world);
    LogCapture log;
    for (int i = 0; i < 400; ++i) {
        AdNetworks::Install(nullptr, nullptr);  // fresh networks, nothing on screen
        // banner() and interstitial() look the installed network up at each call, so these reach
        // the fresh pair. A reference kept from before Install would not.
        world.banner().CacheInterstitial();
        world.interstitial().CacheInterstitial();
        // Takes both adverts just past their loading time, so the choice below is between two
        // ready networks.
        world.wallClock += LocalAdNetwork::kReadyDelay;
        InterstitialIntegration::ShowInterstial();
    }
    const std::string name = InterstitialIntegration::NAME;
    int interstitialNetwork = CountLines(log, "ADS Show " + name + " ChartboostAndroid!");
    int bannerNetwork = CountLines(log, "ADS Show " + name + " Applovin ad!");
    // The two log lines tell which network was used. A sum of 400 means that no request went
    // unanswered and none was answered by both.
    EXPECT_EQ(interstitialNetwork + bannerNetwork, 400);
    // An even choice gives about 200 each with a standard deviation of 10, so 150 is five
    // deviations away.
    EXPECT_GT(interstitialNetwork, 150);
    EXPECT_GT(bannerNetwork, 150);

    // Twenty passes make a lucky result unlikely: a choice that ignored readiness would hit the
    // banner network every time about once in a million.
    for (int i = 0; i < 20; ++i) {
        AdNetworks::Install(nullptr, nullptr);
        world.banner().CacheInterstitial();  // only the banner network has one
        world.wallClock += LocalAdNetwork::kReadyDelay;
        InterstitialIntegration::ShowInterstial();
        EXPECT_TRUE(world.banner().interstitialShown());
    }
}

TEST(Adverts, AShownInterstitialClosesOnlyAfterTwoSeconds) {
    PublisherWorld world;
    // No integration is started here; the network is filled by hand and the static call shows its
    // advert directly.
    world.interstitial().CacheInterstitial();
    world.wallClock += LocalAdNetwork::kReadyDelay;
    InterstitialIntegration::ShowInterstitialNetworkAd();
    ASSERT_TRUE(world.interstitial().interstitialShown());
    EXPECT_FALSE(world.interstitial().HasInterstitial());  // shown once; the next must be cached
    // RunFor steps game frames and leaves wallClock alone, so the close button's delay passes
    // without the wall clock moving.
    world.RunFor(1.5f);
    // The button is found while still inactive, and the same pointer is checked again once 2.1 s
    // have gone by.
    engine::GameObject* close = world.world.Find("CloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->activeInHierarchy());
    world.RunFor(0.6f);
    ASSERT_TRUE(close->activeInHierarchy());
    world.ClickOn("CloseButton");
    world.Frame();
    EXPECT_FALSE(world.interstitial().interstitialShown());
}

TEST(Adverts, TheTimerAsksEveryFiftyToNinetyNineSeconds) {
    PublisherWorld world;
    engine::GameObject::Create("Timer")->AddComponent<InterstitialTimer>();
    world.Frame();
    for (int round = 0; round < 5; ++round) {
        // Each round reads what is left of the wait drawn last. The steps below add up to 0.1 s
        // more than the wait, so from the second round on, about that much of the new wait is
        // already used: a draw of 50 reads as roughly 49.9, which is why the lower bound is not
        // 50.
        float wait = InterstitialTimer::_timer;
        EXPECT_GE(wait, 49.9f);
        EXPECT_LE(wait, 99.0f);
        // A new capture for each round, so the counts of 0 and 1 concern this round's request
        // alone.
        LogCapture log;
        world.RunFor(wait - 0.1f);
        EXPECT_EQ(CountLines(log, "ShowInterstial"), 0);
        world.RunFor(0.2f);
        EXPECT_EQ(CountLines(log, "ShowInterstial"), 1);
    }
}

// The interstitial that comes due in a raid or over a window waits for the village to be free and quiet.
TEST(Adverts, AnInterstitialWaitsWhileAWindowIsOpenOrARaidRuns) {
    uitest::GameUIWorld game;
    // The game world here is GameUIWorld, so the publisher's state is made fresh beside it instead
    // of through PublisherWorld.
    PublisherState publisher;
    auto* timer = engine::GameObject::Create("Timer")->AddComponent<InterstitialTimer>();
    publisher.interstitial().CacheInterstitial();
    publisher.wallClock += LocalAdNetwork::kReadyDelay;
    game.ui->ShowShopWidow();
    game.Frame();
    // Cuts the drawn wait short, so that it runs out within the next 0.2 s, while the shop window
    // is already open.
    InterstitialTimer::_timer = 0.05f;
    game.RunFor(0.2f);
    EXPECT_TRUE(timer->interstitialDue());
    EXPECT_FALSE(publisher.interstitial().interstitialShown());

    game.ui->CloseAllWindows();
    // The raid begins before another frame runs, so there is no frame between the two hindrances
    // in which the advert could slip through.
    game.scene->gameMode = Common::GameMode::ATTACK;
    game.RunFor(0.2f);
    EXPECT_FALSE(publisher.interstitial().interstitialShown());

    // Back from the raid, the player gets the quiet time before the advert.
    game.scene->gameMode = Common::GameMode::NORMAL;
    // Stops 0.2 s short of the quiet time; the 0.4 s below end 0.2 s past it. The request must
    // still be due here, since waiting holds it back without dropping it.
    game.RunFor(static_cast<float>(InterstitialTimer::kQuietTime) - 0.2f);
    EXPECT_TRUE(timer->interstitialDue());
    EXPECT_FALSE(publisher.interstitial().interstitialShown());
    game.RunFor(0.4f);
    EXPECT_FALSE(timer->interstitialDue());
    EXPECT_TRUE(publisher.interstitial().interstitialShown());
}

TEST(Adverts, TheSwitchTurnsBannerAndInterstitialsOff) {
    PublisherWorld world;
    // Set after the world is built, whose constructor clears this switch, and before the start, so
    // that the start already meets it.
    AdvertSwitch::SetOffForThisRun(true);
    StartIntegration(world);
    // With an advert cached and ready, only the switch can be what keeps it from showing.
    world.interstitial().CacheInterstitial();
    world.wallClock += LocalAdNetwork::kReadyDelay;
    // Well past the two seconds after which a banner would otherwise show.
    world.RunFor(3);
    InterstitialIntegration::ShowInterstial();
    EXPECT_FALSE(world.banner().bannerShown());
    EXPECT_FALSE(world.interstitial().interstitialShown());

    // Lifting the switch for this run leaves the stored setting as the one thing that can stop the
    // second request.
    AdvertSwitch::SetOffForThisRun(false);
    engine::Settings::SetInt(AdvertSwitch::kSettingKey, 1);  // the player's own switch
    InterstitialIntegration::ShowInterstial();
    EXPECT_FALSE(world.interstitial().interstitialShown());
}

TEST(Adverts, NoAccountValueEverReachesTheLog) {
    // Made outside the loop, so it gathers the lines of all six worlds.
    LogCapture log;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {  // both profiles come up among these
        PublisherWorld world;
        engine::Random::InitState(seed);
        StartIntegration(world);
        world.banner().CacheInterstitial();
        world.wallClock += LocalAdNetwork::kReadyDelay;
        world.RunFor(2.5f);
        InterstitialIntegration::ShowInterstial();
    }
    // Without a single captured line the search below would pass having checked nothing.
    ASSERT_FALSE(log.lines().empty());
    // Takes the account values of each profile, whichever one a given start picked.
    for (const AdProfile& profile : PublisherSettings::Get().profiles)
        for (const auto& line : log.lines())
            for (const std::string& secret :
                 {profile.interstitialNetworkAppId, profile.interstitialNetworkAppSignature, profile.bannerNetworkSdkKey})
                EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
}

}  // namespace
}  // namespace gridhold::test
