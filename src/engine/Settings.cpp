#include "engine/Settings.h"

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine::Settings {
namespace {
nlohmann::ordered_json g_values;
bool g_loaded = false;

std::string FilePath() { return Files::persistentDataPath() + "/settings.json"; }

nlohmann::ordered_json& Values() {
    if (g_loaded) return g_values;
    g_loaded = true;
    g_values = nlohmann::ordered_json::object();
    if (auto text = Files::ReadAllText(FilePath())) {
        auto parsed = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (parsed.is_object())
            g_values = std::move(parsed);
        else
            Log::Error("settings.json is unreadable; starting with default settings");
    }
    return g_values;
}

void Save() {
    Files::CreateDirectory(Files::persistentDataPath());
    Files::WriteAllText(FilePath(), g_values.dump(2) + "\n");
}
}  // namespace

bool HasKey(const std::string& key) { return Values().contains(key); }

int GetInt(const std::string& key, int defaultValue) {
    auto& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

void SetInt(const std::string& key, int value) {
    Values()[key] = value;
    Save();
}

std::string GetString(const std::string& key, const std::string& defaultValue) {
    auto& v = Values();
    auto it = v.find(key);
    return it != v.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void SetString(const std::string& key, const std::string& value) {
    Values()[key] = value;
    Save();
}

void DeleteKey(const std::string& key) {
    Values().erase(key);
    Save();
}

void Reload() {
    g_loaded = false;
    g_values = nlohmann::ordered_json::object();
}

}  // namespace engine::Settings
