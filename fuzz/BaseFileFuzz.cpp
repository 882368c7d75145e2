// The player's base file, found in the data folder at start: read, kept aside when unreadable,
// built into the village and played for a few seconds; and the same bytes offered with --village,
// which installs only a file that reads as a village. A parsed file writes back to the same
// placements, and an unreadable one is never lost.
#include <fstream>

#include "engine/Files.h"
#include "fuzz/FuzzChecks.h"
#include "persistence/GameData.h"

using namespace gridhold;
using namespace gridhold::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzGame game;
    game.ResetDataDir();
    const std::string text = Text(data, size);
    std::string error;
    auto parsed = GameData::FromJson(text, error);
    if (parsed) {
        auto again = GameData::FromJson(parsed->ToJson(), error);
        Require(again && again->ToJson() == parsed->ToJson(), "a parsed base file writes back to the same placements");
    }
    engine::Files::CreateDirectory(game.DataFile("StreamingAssets"));
    std::ofstream(game.DataFile("StreamingAssets/db.json"), std::ios::binary) << text;
    game.Run(game.RunOptions(24), RequireEveryBuildingOnTheGrid);
    if (!parsed) {
        auto aside = engine::Files::ReadAllText(game.DataFile("StreamingAssets/db.json.unreadable-1"));
        Require(aside && *aside == text, "an unreadable base file is kept aside unchanged");
    }

    game.ResetDataDir();
    const std::string village = game.DataFile("village.json");
    std::ofstream(village, std::ios::binary) << text;
    Options options = game.RunOptions(24);
    options.village = village;
    const int status = game.Run(options, RequireEveryBuildingOnTheGrid);
    if (!parsed) {
        Require(status != 0, "--village refuses a file that does not read as a village");
        Require(!engine::Files::FileExists(game.DataFile("StreamingAssets/db.json")),
                "a refused --village file installs nothing");
    }
    return 0;
}
