// The sprite catalogue (pictures, layers, sheets) replaced by the input: the default village is
// drawn from it and animated for a few seconds.
#include "fuzz/FuzzChecks.h"

using namespace gridhold::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzGame game;
    game.ResetDataDir();
    game.replacedAssets["SpriteCollection.json"] = Text(data, size);
    game.Run(game.RunOptions(24));
    return 0;
}
