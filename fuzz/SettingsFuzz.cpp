// The settings file in the player's folder: read, a switch toggled (which saves). The player's
// bytes are never lost: a readable file keeps its other keys, an unreadable one is kept aside.
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Settings.h"
#include "fuzz/FuzzGame.h"

using namespace gridhold::fuzz;
namespace Files = engine::Files;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzGame game;
    game.ResetDataDir();
    const std::string text = Text(data, size);
    const std::string path = game.DataFile("settings.json");
    std::ofstream(path, std::ios::binary) << text;
    Files::SetPersistentDataPath(game.dataDir());
    engine::Settings::Reload();
    const int music = engine::Settings::GetInt("MUSIC_ON", 1);
    engine::Settings::SetInt("MUSIC_ON", music == 0 ? 1 : 0);
    engine::Settings::GetString("SOUND_ON");

    auto saved = Files::ReadAllText(path);
    Require(saved.has_value(), "the toggle saved the settings");
    auto written = nlohmann::json::parse(*saved, nullptr, false);
    Require(written.is_object() && written.value("MUSIC_ON", -1) == (music == 0 ? 1 : 0), "the toggle is saved");
    if (auto aside = Files::ReadAllText(path + ".unreadable-1")) {
        Require(*aside == text, "an unreadable settings file is kept aside unchanged");
        return 0;
    }
    auto stored = nlohmann::json::parse(text, nullptr, false);
    Require(stored.is_object(), "only an object is read as settings");
    for (const auto& [key, value] : stored.items()) Require(written.contains(key), "a readable settings file keeps its keys");
    return 0;
}
