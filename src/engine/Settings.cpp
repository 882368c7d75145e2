#include "engine/Settings.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/LimitedJson.h"
#include "engine/Log.h"

namespace engine::Settings {
namespace {
// The game keeps a handful of switches and names here; anything far larger was not written by it.
constexpr std::size_t kMaxFileBytes = 1u << 20;
constexpr JsonLimits kLimits{8, 10000};

nlohmann::ordered_json g_values;
bool g_loaded = false;
// Set when an unreadable file could not be moved aside: saving would destroy it.
bool g_keepFile = false;
// Set while what is in memory differs from the file because the last save failed.
bool g_unsaved = false;

std::string FilePath() { return Files::persistentDataPath() + "/settings.json"; }

std::optional<nlohmann::ordered_json> ReadFile(const std::string& path, std::string& error) {
    // A link in place of the file is not the game's file: it is never followed, here nor by a save.
    auto text = Files::ReadAllText(path, kMaxFileBytes, &error, Files::Links::Refuse);
    if (!text) return std::nullopt;
    auto parsed = ParseLimitedJson(*text, kLimits, error);
    if (parsed.is_object()) return parsed;
    if (!parsed.is_discarded()) error = "it is not an object";
    return std::nullopt;
}

// The player's file is never overwritten by defaults: it goes aside first, as the base file does.
void KeepUnreadableFileAside(const std::string& path, const std::string& reason) {
    if (auto aside = Files::KeepAside(path)) {
        Log::Error("settings.json cannot be read (" + reason + "); it is kept as " + *aside +
                   " and the game starts with default settings");
        return;
    }
    g_keepFile = true;
    Log::Error("settings.json cannot be read (" + reason +
               ") and cannot be kept aside; default settings are used and not saved");
}

nlohmann::ordered_json& Values() {
    if (g_loaded) return g_values;
    g_loaded = true;
    g_keepFile = false;
    g_values = nlohmann::ordered_json::object();
    Files::RemoveLeftoverTemporaries(Files::persistentDataPath());
    const std::string path = FilePath();
    if (!Files::NameTaken(path)) return g_values;
    std::string error;
    if (auto stored = ReadFile(path, error))
        g_values = std::move(*stored);
    else
        KeepUnreadableFileAside(path, error);
    return g_values;
}

void Save() {
    if (g_keepFile) return;
    Files::CreateDirectory(Files::persistentDataPath());
    std::string why;
    if (Files::WriteAllText(FilePath(), g_values.dump(2) + "\n", &why)) {
        g_unsaved = false;
        return;
    }
    // One line for a run of failures (a read-only folder fails every change alike); kept in memory.
    if (!g_unsaved) Log::Error("Cannot save the settings to " + FilePath() + " (" + why + "); they are kept in memory");
    g_unsaved = true;
}

// A value set to what it already is changes nothing on disk, unless the file is behind.
void Store(const std::string& key, nlohmann::ordered_json value) {
    auto& values = Values();
    auto it = values.find(key);
    if (it != values.end() && *it == value && !g_unsaved) return;
    values[key] = std::move(value);
    Save();
}
}  // namespace

bool HasKey(const std::string& key) { return Values().contains(key); }

int GetInt(const std::string& key, int defaultValue) {
    auto& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

void SetInt(const std::string& key, int value) { Store(key, value); }

std::string GetString(const std::string& key, const std::string& defaultValue) {
    auto& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void SetString(const std::string& key, const std::string& value) { Store(key, value); }

void DeleteKey(const std::string& key) {
    if (Values().erase(key) == 0 && !g_unsaved) return;
    Save();
}

void Reload() {
    g_loaded = false;
    g_unsaved = false;
    g_values = nlohmann::ordered_json::object();
}

}  // namespace engine::Settings
