// Persistent settings by key (integers and strings), kept in settings.json in the data folder and
// written (atomically) on every change.
#pragma once

#include <string>

namespace engine::Settings {
bool HasKey(const std::string& key);
int GetInt(const std::string& key, int defaultValue = 0);
void SetInt(const std::string& key, int value);
std::string GetString(const std::string& key, const std::string& defaultValue = "");
void SetString(const std::string& key, const std::string& value);
void DeleteKey(const std::string& key);
// Forgets what is in memory so the next access reads the file again (after the data folder moved).
void Reload();
}  // namespace engine::Settings
