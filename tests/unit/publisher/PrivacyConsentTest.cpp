// The consent screen played with the pointer: the start panel's timing, the tick box that arms the
// accept button, acceptance kept for later runs, the opt-out forced on at every start and what the
// advert networks are told, and a consent component whose optional pieces are missing.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "publisher/PrivacyPolicy.h"
#include "publisher/StartScene.h"
#include "unit/publisher/PublisherTestSupport.h"

namespace gridhold::test {
namespace {

class PrivacyConsentTest : public ::testing::Test {
protected:
    void Start() {
        game.world.RegisterScene("MainScene", [] { engine::GameObject::Create("VillageMarker"); });
        game.world.RegisterScene(kStartSceneName, BuildStartScene);
        ASSERT_TRUE(game.world.LoadSceneNow(kStartSceneName));
    }
    PrivacyPolicy& policy() { return *PrivacyPolicy::Instance.get(); }
    bool Shown(const char* name) {
        engine::GameObject* o = game.world.Find(name);
        return o && o->activeInHierarchy();
    }
    engine::Button& accept() { return *policy()._acceptStartPolicyButton.get(); }
    float acceptOpacity() { return policy()._acceptStartPolicyButtonCanvasGroup.get()->alpha; }

    PublisherWorld game{false};  // the consent scene has its own event system
};

TEST_F(PrivacyConsentTest, FirstRunShowsTheStartPanelAfterAFifthOfASecond) {
    Start();
    game.RunFor(0.15f);
    EXPECT_FALSE(Shown("StartPolicy"));
    game.RunFor(0.1f);
    EXPECT_TRUE(Shown("StartPolicy"));
    EXPECT_FALSE(accept().interactable());
    EXPECT_FLOAT_EQ(acceptOpacity(), 0.3f);
    EXPECT_TRUE(Shown("StartPolicyArrowA"));
    EXPECT_FALSE(Shown("StartPolicyArrowB"));
    EXPECT_EQ(game.world.sceneName(), kStartSceneName);
}

TEST_F(PrivacyConsentTest, TheTickBoxArmsAcceptWhichStoresTheAgreementAndLoadsTheGame) {
    Start();
    game.RunFor(0.3f);
    game.ClickOn("AcceptStartPolicyButton");  // not ticked yet: nothing happens
    game.RunFor(0.1f);
    EXPECT_EQ(game.world.sceneName(), kStartSceneName);
    EXPECT_FALSE(PrivacyPolicy::AgreedStartPolicy());

    game.ClickOn("StartPolicyToggle");
    EXPECT_TRUE(accept().interactable());
    EXPECT_FLOAT_EQ(acceptOpacity(), 1.0f);
    EXPECT_FALSE(Shown("StartPolicyArrowA"));
    EXPECT_TRUE(Shown("StartPolicyArrowB"));
    game.ClickOn("StartPolicyToggle");
    EXPECT_FALSE(accept().interactable());
    EXPECT_FLOAT_EQ(acceptOpacity(), 0.3f);

    game.ClickOn("StartPolicyToggle");
    game.ClickOn("AcceptStartPolicyButton");
    game.Frame();
    EXPECT_EQ(engine::Settings::GetInt("AGREED_START_POLICY"), 1);
    EXPECT_EQ(game.world.sceneName(), "MainScene");
    EXPECT_NE(game.world.Find("VillageMarker"), nullptr);
}

// A returning player's start builds neither the consent panel nor the backdrop, which it would
// never show (its only frame is not drawn), and still passes on opted out whatever was stored.
TEST_F(PrivacyConsentTest, ALaterRunPassesStraightOnToTheGame) {
    engine::Settings::SetInt("AGREED_START_POLICY", 1);
    engine::Settings::SetInt("OPT_OUT_TOGGLE", 0);
    Start();
    EXPECT_EQ(game.world.Find("StartPolicy"), nullptr);
    EXPECT_EQ(game.world.Find("PolicyWindow"), nullptr);
    EXPECT_EQ(game.world.Find("GameTitle"), nullptr);
    game.Frame();
    EXPECT_EQ(game.world.sceneName(), "MainScene");
    EXPECT_EQ(engine::Settings::GetInt("OPT_OUT_TOGGLE"), 1);
    EXPECT_TRUE(engine::Application::limitUserTracking());
}

TEST_F(PrivacyConsentTest, EveryStartOptsOutAndRestrictsTrackingUntilThePlayerAllowsIt) {
    engine::Settings::SetInt("OPT_OUT_TOGGLE", 0);
    Start();
    game.RunFor(0.3f);
    EXPECT_EQ(engine::Settings::GetInt("OPT_OUT_TOGGLE"), 1);
    EXPECT_TRUE(engine::Application::limitUserTracking());
    EXPECT_FALSE(game.banner().userConsent());
    EXPECT_TRUE(game.banner().ageRestricted());
    EXPECT_TRUE(game.interstitial().dataCollectionRestricted());
    EXPECT_FALSE(game.interstitial().userConsent());

    game.ClickOn("ReadPolicyButton");
    ASSERT_TRUE(policy().IsUIActive());
    EXPECT_TRUE(policy()._optOutToggle.get()->isOn());
    game.ClickOn("OptOutToggle");
    EXPECT_EQ(engine::Settings::GetInt("OPT_OUT_TOGGLE"), 0);
    EXPECT_TRUE(game.banner().userConsent());
    EXPECT_FALSE(game.interstitial().dataCollectionRestricted());

    game.ClickOn("CloseButton");
    EXPECT_FALSE(policy().IsUIActive());
    EXPECT_TRUE(Shown("PolicyBanner"));
}

// The small policy banner that a closed policy window leaves, its close button included, covers
// nothing of the start panel nor either of its hint arrows (the one under the tick box, the one
// under ACCEPT once the box is ticked).
TEST_F(PrivacyConsentTest, ThePolicyBannerCoversNothingOfTheStartPanel) {
    Start();
    game.RunFor(0.3f);
    game.ClickOn("ReadPolicyButton");
    game.ClickOn("CloseButton");
    ASSERT_TRUE(Shown("PolicyBanner"));
    auto rect = [&](const char* name) { return game.world.Find(name)->GetComponent<engine::RectTransform>()->ScreenRect(); };
    engine::GameObject* banner = game.world.Find("PolicyBanner");
    std::vector<engine::UIRect> bannerParts{rect("PolicyBanner")};
    for (engine::Transform* child : banner->transform().children())
        if (auto* part = child->gameObject().GetComponent<engine::RectTransform>()) bannerParts.push_back(part->ScreenRect());
    ASSERT_GE(bannerParts.size(), 3u) << "the banner, its open and close buttons";
    game.ClickOn("StartPolicyToggle");  // the second arrow shows
    for (const char* covered : {"StartPolicy", "StartPolicyArrowA", "StartPolicyArrowB"})
        for (const engine::UIRect& part : bannerParts) EXPECT_FALSE(part.Overlaps(rect(covered))) << covered;
}

TEST_F(PrivacyConsentTest, PolicyWindowLinksAgreeAndQuit) {
    Start();
    game.RunFor(0.3f);
    game.ClickOn("ReadPolicyButton");
    game.ClickOn("PublisherPolicyButton");
    game.ClickOn("BannerNetworkPolicyButton");
    ASSERT_EQ(game.opened.size(), 2u);
    EXPECT_EQ(game.opened[0], PublisherSettings::Get().Link(PolicyPage::Publisher));
    EXPECT_EQ(game.opened[1], PublisherSettings::Get().Link(PolicyPage::BannerNetwork));

    game.ClickOn("QuitButton");
    EXPECT_TRUE(engine::Application::quitRequested());
    game.ClickOn("AgreePolicyButton");
    game.Frame();
    EXPECT_EQ(engine::Settings::GetInt("AGREED_POLICY"), 1);
    EXPECT_EQ(game.world.sceneName(), "MainScene");
}

// A consent component with none of its optional pieces: every operation still does its own part.
TEST_F(PrivacyConsentTest, MissingOptionalPiecesAreSkipped) {
    game.world.RegisterScene("MainScene", [] {});
    engine::GameObject* window = engine::GameObject::Create("PolicyWindow");
    auto* bare = engine::GameObject::Create("Consent")->AddComponent<PrivacyPolicy>();
    bare->_UI = window;
    game.RunFor(0.3f);
    bare->UpdateStartPolicyUI();
    bare->OnToggleTrackingOptOut();  // no switch reads as "not opted out"
    EXPECT_EQ(engine::Settings::GetInt("OPT_OUT_TOGGLE"), 0);
    bare->RefreshToggleTracking();
    EXPECT_FALSE(bare->IsPolicyActive());
    bare->ActivatePolicyGUI();
    EXPECT_TRUE(bare->IsPolicyActive());
    bare->OnClickAcceptStartPolicy();
    game.Frame();
    EXPECT_EQ(engine::Settings::GetInt("AGREED_START_POLICY"), 1);
    EXPECT_EQ(game.world.sceneName(), "MainScene");
}

}  // namespace
}  // namespace gridhold::test
