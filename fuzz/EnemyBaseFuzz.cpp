// An enemy base as a raid reads it from the assets: every one of the ten replaced by the input,
// loaded into the world once the village stands, and watched for a few seconds.
#include "fuzz/FuzzChecks.h"
#include "persistence/DataBaseManager.h"

using namespace gridhold;
using namespace gridhold::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzGame game;
    game.ResetDataDir();
    for (int n = 0; n < DataBaseManager::kEnemySceneCount; ++n)
        game.replacedAssets["EnemyScenes/dbEnemy" + std::to_string(n) + ".json"] = Text(data, size);
    game.Run(game.RunOptions(24), [] {
        SceneManager::instance->LoadEnemyScene();
        RequireEveryBuildingOnTheGrid();
    });
    return 0;
}
