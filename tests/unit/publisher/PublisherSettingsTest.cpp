// The publisher settings of the build, settings with accounts of the wrong form (the error names
// the field, never the value), links that are opened only when they are https:// addresses, and
// the more-apps button whose press always opens the page of the app it shows.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "publisher/MoreAppsButton.h"
#include "publisher/PublisherSettings.h"
#include "ui/Widgets.h"
#include "unit/publisher/PublisherTestSupport.h"

namespace gridhold::test {
namespace {

TEST(PublisherSettings, TheBuildCarriesBothProfilesEveryLinkAndThePromotedApps) {
    PublisherWorld world;  // the asset folder
    const PublisherSettings& settings = PublisherSettings::Get();
    // Asserted, since the pointers are dereferenced just below.
    ASSERT_NE(settings.Profile("QUELLBROOK"), nullptr);
    ASSERT_NE(settings.Profile("TAMSOLT"), nullptr);
    EXPECT_EQ(settings.Profile("QUELLBROOK")->name, "Quellbrook Studios GooglePlay");
    EXPECT_EQ(settings.Profile("TAMSOLT")->name, "Tamsolt Studios GooglePlay");
    EXPECT_EQ(settings.privacyLinks.size(), 7u);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // address begins with the prefix.
    for (const auto& [page, url] : settings.privacyLinks) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_EQ(settings.storePage.rfind("https://", 0), 0u);
    // An empty list would let the loop over the pictures pass without looking at one.
    ASSERT_FALSE(settings.moreApps.empty());
    for (const PromotedApp& app : settings.moreApps) EXPECT_NE(Widgets::Picture(app.picture), nullptr) << app.picture;
}

TEST(PublisherSettings, SettingsNestedFarTooDeepAreRefusedByTheirDepth) {
    std::string error;
    // The brackets balance, so depth is the only thing wrong with the text, and the exact message
    // below shows that it was refused for that and not as broken JSON.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(PublisherSettings::Parse(R"({"storePage": "https://example.org", "moreApps": )" + deep + "}", error));
    EXPECT_EQ(error, "the publisher settings cannot be read: it is nested more than 32 levels deep");
}

// One spoilt profile: the JSON field to overwrite, the value to put there and a piece of the
// message that must come back.
struct BadProfile {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    const char* field;
    const char* value;
    const char* error;
};

class PublisherSettingsBadProfile : public ::testing::TestWithParam<BadProfile> {};

TEST_P(PublisherSettingsBadProfile, IsRefusedNamingTheFieldButNotItsValue) {
    nlohmann::json profile = {{"id", "QUELLBROOK"},
                              {"name", "Quellbrook Studios GooglePlay"},
                              {"interstitialNetworkAppId", std::string(24, 'a')},
                              {"interstitialNetworkAppSignature", std::string(40, 'b')},
                              {"bannerNetworkSdkKey", std::string(86, 'K')}};
    // One field is replaced in each case and the others stay as above, so the message must point
    // at that field.
    profile[GetParam().field] = GetParam().value;
    std::string error;
    auto settings = PublisherSettings::Parse(nlohmann::json{{"profiles", {profile}}}.dump(), error);
    EXPECT_FALSE(settings);
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    // Only values longer than three characters are searched for: a very short one could turn up in
    // the message by chance, and find reports an empty one as present in any text.
    if (std::string(GetParam().value).size() > 3) EXPECT_EQ(error.find(GetParam().value), std::string::npos) << error;
}

// Each case breaks one rule. The upper-case signature, for example, has the same 40 characters as
// the one it replaces, so length is not what gets it refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, PublisherSettingsBadProfile,
    ::testing::Values(BadProfile{"ShortAppId", "interstitialNetworkAppId", "abcdef0123", "interstitialNetworkAppId"},
                      BadProfile{"UpperCaseSignature", "interstitialNetworkAppSignature",
                                 "ABCDEF0123456789ABCDEF0123456789ABCDEF01", "interstitialNetworkAppSignature"},
                      BadProfile{"KeyWithSpaces", "bannerNetworkSdkKey",
                                 "key with spaces key with spaces key with spaces key with spaces key with spaces key w",
                                 "bannerNetworkSdkKey"},
                      BadProfile{"NoName", "name", "", "needs an id and a name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PublisherLinks, OnlyHttpsAddressesAreOpened) {
    // Its constructor installs an opener that records addresses and reports success, so no browser
    // starts.
    PublisherState publisher;
    engine::LogCapture log;
    // The last two show that the prefix is compared exactly from the first character: neither a
    // leading space nor upper case is forgiven.
    for (const char* refused : {"http://gridhold.example/privacy", "javascript:alert(1)", "file:///etc/passwd", "",
                                " https://gridhold.example", "HTTPS://gridhold.example"})
        EXPECT_FALSE(OpenPublisherLink(refused)) << refused;
    EXPECT_TRUE(publisher.opened.empty());
    // One line for each of the six refusals, counted before the accepted address is tried.
    EXPECT_EQ(log.lines().size(), 6u);
    EXPECT_TRUE(OpenPublisherLink("https://gridhold.example/privacy"));
    EXPECT_EQ(publisher.opened, std::vector<std::string>{"https://gridhold.example/privacy"});
}

TEST(MoreApps, EachActivationShowsAnAppAndThePressOpensItsPage) {
    PublisherWorld world;
    MoreAppsButton* button = BuildMoreAppsButton();
    world.Frame();
    // The counter is static and the button has been built by now, so only the difference from this
    // value is checked.
    const int activationsBefore = MoreAppsButton::_levelLoadCounter;
    std::set<std::string> shown;
    for (int activation = 0; activation < 20; ++activation) {
        // Switching off and on again is what makes an activation, and with it a new choice of app.
        button->gameObject().SetActive(false);
        button->gameObject().SetActive(true);
        std::string picture = button->_image.get()->sprite->name;
        shown.insert(picture);
        // Each press must open exactly one page, so the pages of earlier passes are cleared.
        world.opened.clear();
        button->OnPressMoreApps();
        ASSERT_EQ(world.opened.size(), 1u);
        // Picture and address have to belong to the same entry; a picture from one app with the
        // page of another leaves this false.
        bool matches = false;
        for (const PromotedApp& app : PublisherSettings::Get().moreApps)
            matches |= app.picture == picture && app.url == world.opened[0];
        EXPECT_TRUE(matches) << picture << " opened " << world.opened[0];
    }
    // Twenty activations must not all show the same picture, which also needs at least two apps
    // with different pictures in the settings.
    EXPECT_GT(shown.size(), 1u);
    EXPECT_EQ(MoreAppsButton::_levelLoadCounter - activationsBefore, 20);
}

}  // namespace
}  // namespace gridhold::test
