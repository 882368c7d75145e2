// The item catalogue replaced by the input: the default village is built from it (or refused item
// by item) and played for a few seconds.
#include "fuzz/FuzzChecks.h"

using namespace gridhold::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzGame game;
    game.ResetDataDir();
    game.replacedAssets["ItemsCollection.json"] = Text(data, size);
    game.Run(game.RunOptions(24), RequireEveryBuildingOnTheGrid);
    return 0;
}
