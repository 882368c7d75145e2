/*
 * Reads the publisher's accounts, links and promoted apps from the "Publisher" text asset. Get
 * loads it once and hands the text to Parse, which checks the profiles strictly but treats other
 * absent or mistyped entries as empty. Whatever goes wrong, Get still returns a settings object,
 * so callers deal with missing entries instead of a failed load. OpenPublisherLink separately
 * checks an address before it reaches the system.
 */
#include "publisher/PublisherSettings.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/LimitedJson.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace gridhold {
namespace {
using nlohmann::json;

// Ties each page to its key under "privacyLinks". A page without a row here never gets a link from
// the file, and the rows' order becomes the order of privacyLinks.
constexpr std::pair<PolicyPage, const char*> kPageKeys[] = {
    {PolicyPage::Publisher, "publisher"},
    {PolicyPage::StoreServices, "storeServices"},
    {PolicyPage::InterstitialNetwork, "interstitialNetwork"},
    {PolicyPage::VideoNetwork, "videoNetwork"},
    {PolicyPage::BannerNetwork, "bannerNetwork"},
    {PolicyPage::AnalyticsOptOut, "analyticsOptOut"},
    {PolicyPage::EngineAds, "engineAds"},
};

// The cast matters: std::isdigit is undefined for the negative values a plain char may hold.
bool IsLowerHex(char c) { return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f'); }
bool IsKeyChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

bool HasForm(const std::string& value, std::size_t length, bool (*allowed)(char)) {
    return value.size() == length && std::all_of(value.begin(), value.end(), allowed);
}

// A value of another type reads like a missing one, as an empty string, so callers need only one
// check.
std::string Text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool ReadProfile(const json& entry, AdProfile& profile, std::string& error) {
    // Success is judged by error being empty at the end, so a message left from before would
    // reject a good profile.
    error.clear();
    if (!entry.is_object()) {
        error = "a profile is not an object";
        return false;
    }
    profile = {Text(entry, "id"), Text(entry, "name"), Text(entry, "interstitialNetworkAppId"),
               Text(entry, "interstitialNetworkAppSignature"), Text(entry, "bannerNetworkSdkKey")};
    // Messages name the profile by its id and the field by its key, never quoting the account
    // value. The first failing check decides: with a 23-digit app id, the signature and SDK key
    // are not looked at.
    const std::string where = "profile " + (profile.id.empty() ? std::string("without an id") : profile.id);
    if (profile.id.empty() || profile.name.empty()) error = where + " needs an id and a name";
    else if (!HasForm(profile.interstitialNetworkAppId, 24, IsLowerHex))
        error = where + ": interstitialNetworkAppId must be 24 lower-case hexadecimal digits";
    else if (!HasForm(profile.interstitialNetworkAppSignature, 40, IsLowerHex))
        error = where + ": interstitialNetworkAppSignature must be 40 lower-case hexadecimal digits";
    else if (!HasForm(profile.bannerNetworkSdkKey, 86, IsKeyChar))
        error = where + ": bannerNetworkSdkKey must be 86 letters, digits, '-' or '_'";
    return error.empty();
}
}  // namespace

// The first match wins if an id appears twice. The pointer leads into this object's own list, so
// it is valid only while the settings live and that list is unchanged.
const AdProfile* PublisherSettings::Profile(const std::string& id) const {
    for (const AdProfile& profile : profiles)
        if (profile.id == id) return &profile;
    return nullptr;
}

std::string PublisherSettings::Link(PolicyPage page) const {
    for (const auto& [key, url] : privacyLinks)
        if (key == page) return url;
    return {};
}

std::optional<PublisherSettings> PublisherSettings::Parse(const std::string& text, std::string& error) {
    const json doc = engine::ParseLimitedJson<json>(text, {}, error);
    if (doc.is_discarded()) {
        error = "the publisher settings cannot be read: " + error;
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "the publisher settings are not a JSON object";
        return std::nullopt;
    }
    PublisherSettings settings;
    if (auto profiles = doc.find("profiles"); profiles != doc.end() && profiles->is_array()) {
        // One bad profile rejects the whole document, including the profiles already read. The
        // entry is filled in place, and a half-read one is discarded along with the settings.
        for (const json& entry : *profiles)
            if (!ReadProfile(entry, settings.profiles.emplace_back(), error)) return std::nullopt;
    }
    if (auto links = doc.find("privacyLinks"); links != doc.end() && links->is_object()) {
        for (const auto& [page, key] : kPageKeys) {
            std::string url = Text(*links, key);
            // Pages without an address are left out, and Link() answers an empty string for them.
            if (!url.empty()) settings.privacyLinks.emplace_back(page, url);
        }
    }
    settings.storePage = Text(doc, "storePage");
    if (auto apps = doc.find("moreApps"); apps != doc.end() && apps->is_array()) {
        // Entries that are not objects are skipped, but an object lacking its picture or url is
        // kept with that text empty.
        for (const json& app : *apps)
            if (app.is_object()) settings.moreApps.push_back({Text(app, "picture"), Text(app, "url")});
    }
    return settings;
}

const PublisherSettings& PublisherSettings::Get() {
    // Runs on the first call only: the asset is not read again, and a failure is logged once and
    // leaves empty settings for the rest of the run.
    static const PublisherSettings settings = [] {
        auto text = engine::Resources::LoadText("Publisher");
        std::string error;
        std::optional<PublisherSettings> parsed = text ? Parse(*text, error) : std::nullopt;
        if (parsed) return *parsed;
        engine::Log::Error("Publisher settings: " + (text ? error : std::string("the asset is missing")));
        return PublisherSettings{};
    }();
    return settings;
}

bool OpenPublisherLink(const std::string& url) {
    if (url.rfind("https://", 0) != 0) {
        engine::Log::Error("Refused to open '" + url + "': only https:// addresses are opened");
        return false;
    }
    return engine::Application::OpenURL(url);
}

}  // namespace gridhold
