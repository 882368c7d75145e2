// Villages the benchmarks and the allocation test run on, and the whole headless game started on
// one of them: the real frame (updates, interface, render submission on the null backend).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/Files.h"
#include "engine/Platform.h"

namespace gridhold::bench {

struct Placement {
    int itemId, x, z;
};

// Every building, decoration and tree once, and a joined line of walls (as in the e2e test).
inline std::vector<Placement> Showcase() {
    std::vector<Placement> items = {
        {2496, 12, 12}, {2728, 17, 12}, {8833, 22, 12}, {6677, 26, 12}, {6871, 30, 12}, {3265, 12, 17}, {4856, 16, 17},
        {9074, 20, 17}, {2090, 24, 17}, {3336, 28, 17}, {4011, 32, 17}, {1712, 12, 21}, {4764, 16, 21}, {3635, 20, 21},
        {4797, 23, 21}, {3171, 26, 21}, {5007, 29, 21}, {2949, 31, 21}, {1251, 32, 22}, {5341, 33, 21}};
    for (int x = 12; x < 25; ++x) items.push_back({7666, x, 26});
    for (int z = 27; z < 30; ++z) items.push_back({7666, 24, z});
    return items;
}

// Walls on every cell of the grid.
inline std::vector<Placement> WallGrid() {
    std::vector<Placement> walls;
    for (int x = 0; x < 44; ++x)
        for (int z = 0; z < 44; ++z) walls.push_back({7666, x, z});
    return walls;
}

// The same number of trees, for comparing the cost of loading walls with that of items that join nothing.
inline std::vector<Placement> TreeGrid() {
    std::vector<Placement> trees = WallGrid();
    for (Placement& tree : trees) tree.itemId = 2949;
    return trees;
}

// The heaviest village: eleven buildings (an army camp with its troops, a hut with its builder) in
// the middle, and walls and trees on every other cell: 1,803 placements.
inline std::vector<Placement> HeavyVillage() {
    std::vector<Placement> items = {{2496, 16, 16}, {2728, 20, 16}, {3635, 24, 16}, {8833, 16, 20},
                                    {3265, 19, 20}, {4856, 22, 20}, {1712, 25, 20}, {4764, 16, 24},
                                    {9074, 19, 24}, {2090, 22, 24}, {6677, 25, 24}};
    for (int x = 0; x < 44; ++x)
        for (int z = 0; z < 44; ++z)
            if (x < 16 || x >= 28 || z < 16 || z >= 28) items.push_back({(x + z) % 7 == 0 ? 5341 : 7666, x, z});
    return items;
}

inline std::string BaseFile(const std::vector<Placement>& items) {
    std::string text = R"({"sceneData":{"items":[)";
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i ? "," : "") + std::string(R"({"instanceId":)") + std::to_string(100 + i) + R"(,"itemId":)" +
                std::to_string(items[i].itemId) + R"(,"posX":)" + std::to_string(items[i].x) + R"(,"posZ":)" +
                std::to_string(items[i].z) + "}";
    return text + "]}}";
}

// The game as `gridhold --headless --seed 7 --fixed-dt 1/60 --policy-agreed --no-ads` runs it (a
// returning player, so that the village is on screen rather than the privacy question), on its own
// data folder holding the given village.
class HeadlessGame {
public:
    explicit HeadlessGame(const std::vector<Placement>& items, const std::string& name = "bench") {
        _data = std::filesystem::temp_directory_path() / ("gridhold-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_data);
        engine::Files::CreateDirectory((_data / "StreamingAssets").string());
        engine::Files::WriteAllText((_data / "StreamingAssets/db.json").string(), BaseFile(items));
        Options options;
        options.headless = true;
        options.dataDir = _data.string();
        options.seed = 7;
        options.fixedDt = 1.0f / 60.0f;
        options.policyAgreed = true;
        options.noAds = true;
        _app = std::make_unique<GameApp>(options, engine::CreateNullPlatform(), AssetFolder());
        std::string error;
        _started = _app->Init(error);
        _error = error;
    }
    ~HeadlessGame() {
        _app.reset();
        std::filesystem::remove_all(_data);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    bool started() const { return _started; }
    const std::string& error() const { return _error; }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) _app->StepFrame();
    }
    GameApp& app() { return *_app; }
    std::string dataFolder() const { return _data.string(); }

    static std::string AssetFolder() {
        return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../assets").string();
    }

private:
    std::filesystem::path _data;
    std::unique_ptr<GameApp> _app;
    bool _started = false;
    std::string _error;
};

}  // namespace gridhold::bench
