// The publisher's settings of this build, read once from the "Publisher" asset: the two advertising
// profiles, the privacy pages, the store page and the promoted apps. Account values are handed to
// the advertising networks and never written to a log.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace gridhold {

struct AdProfile {
    std::string id;    // QUELLBROOK or TAMSOLT
    std::string name;  // the display name used in log lines
    std::string interstitialNetworkAppId;
    std::string interstitialNetworkAppSignature;
    std::string bannerNetworkSdkKey;
};

struct PromotedApp {
    std::string picture;  // a UI atlas picture
    std::string url;
};

// The pages behind the policy window's links.
enum class PolicyPage { Publisher, StoreServices, InterstitialNetwork, VideoNetwork, BannerNetwork, AnalyticsOptOut, EngineAds };

struct PublisherSettings {
    std::vector<AdProfile> profiles;
    std::vector<std::pair<PolicyPage, std::string>> privacyLinks;
    std::string storePage;
    std::vector<PromotedApp> moreApps;

    const AdProfile* Profile(const std::string& id) const;
    std::string Link(PolicyPage page) const;  // empty when the settings have none

    // Reads the settings document; a malformed document or an account of the wrong form gives
    // nullopt and an error that names the field (never its value).
    static std::optional<PublisherSettings> Parse(const std::string& text, std::string& error);
    // The build's settings, read on first use; empty settings (and one error line) when unreadable.
    static const PublisherSettings& Get();
};

// Opens an address of the settings in the system browser. Only https:// addresses are opened;
// anything else is refused with a log line.
bool OpenPublisherLink(const std::string& url);

}  // namespace gridhold
