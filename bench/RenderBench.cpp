// Render submission: building one frame (collecting every quad, ordering, batching and writing the
// vertex array) for the showcase village and for a grid full of walls, with quads batched by page
// and with one draw call per quad. The counters show the draw calls and quads of each frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "app/GameApp.h"
#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/UIDrawList.h"
#include "engine/World.h"

namespace {

struct Placement {
    int itemId, x, z;
};

// Every building, decoration and tree once, and a joined line of walls (as in the e2e test).
std::vector<Placement> Showcase() {
    std::vector<Placement> items = {
        {2496, 12, 12}, {2728, 17, 12}, {8833, 22, 12}, {6677, 26, 12}, {6871, 30, 12}, {3265, 12, 17}, {4856, 16, 17},
        {9074, 20, 17}, {2090, 24, 17}, {3336, 28, 17}, {4011, 32, 17}, {1712, 12, 21}, {4764, 16, 21}, {3635, 20, 21},
        {4797, 23, 21}, {3171, 26, 21}, {5007, 29, 21}, {2949, 31, 21}, {1251, 32, 22}, {5341, 33, 21}};
    for (int x = 12; x < 25; ++x) items.push_back({7666, x, 26});
    for (int z = 27; z < 30; ++z) items.push_back({7666, 24, z});
    return items;
}

std::vector<Placement> WallGrid() {
    std::vector<Placement> walls;
    for (int x = 0; x < 44; ++x)
        for (int z = 0; z < 44; ++z) walls.push_back({7666, x, z});
    return walls;
}

// The game's main scene, headless, started on a base file holding the given items (so the army
// camp brings its troops and the huts their builders, as in the game).
class BenchScene {
public:
    BenchScene(const std::vector<Placement>& items, float orthographicSize) {
        engine::Resources::SetAssetFolder(AssetFolder());
        std::filesystem::remove_all(_data);
        engine::Files::CreateDirectory((_data / "StreamingAssets").string());
        engine::Files::WriteAllText((_data / "StreamingAssets/db.json").string(), BaseFile(items));
        engine::Files::SetPersistentDataPath(_data.string());
        engine::Random::InitState(7);
        engine::Time::Reset();
        engine::Screen::Set(1280, 720, 1);
        _world = std::make_unique<engine::World>();
        gridhold::RegisterGameScenes(*_world);
        _world->LoadSceneNow("MainScene");
        Step(90);  // the opening transition builds the village
        engine::Camera::main()->orthographicSize = orthographicSize;
        engine::UIDrawList::current().Clear();
    }
    ~BenchScene() {
        _world.reset();
        std::filesystem::remove_all(_data);
    }

    void Build(engine::RenderFrame& frame) {
        frame.Build(*_world, engine::Camera::main(), engine::UIDrawList::current(), 1280, 720);
    }

private:
    static std::string BaseFile(const std::vector<Placement>& items) {
        std::string text = R"({"sceneData":{"items":[)";
        for (std::size_t i = 0; i < items.size(); ++i)
            text += (i ? "," : "") + std::string(R"({"instanceId":)") + std::to_string(100 + i) + R"(,"itemId":)" +
                    std::to_string(items[i].itemId) + R"(,"posX":)" + std::to_string(items[i].x) + R"(,"posZ":)" +
                    std::to_string(items[i].z) + "}";
        return text + "]}}";
    }
    static std::string AssetFolder() {
        return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "../assets").string();
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Time::BeginFrame(1.0f / 60.0f);
            _world->Step();
        }
    }

    std::filesystem::path _data = std::filesystem::temp_directory_path() / "gridhold-render-bench";
    std::unique_ptr<engine::World> _world;
};

void RenderSubmission(benchmark::State& state, const std::vector<Placement>& items, float orthographicSize) {
    BenchScene scene(items, orthographicSize);
    engine::RenderFrame frame;
    frame.batchMode = state.range(0) ? engine::BatchMode::SharedPage : engine::BatchMode::PerQuad;
    for (auto _ : state) {
        scene.Build(frame);
        benchmark::DoNotOptimize(frame.vertices().data());
    }
    const engine::RenderStats& stats = frame.stats();
    state.counters["drawCalls"] = stats.worldDrawCalls;
    state.counters["quads"] = stats.worldQuads;
    state.counters["pageRuns"] = stats.pageRuns;
    state.SetLabel(state.range(0) ? "batched" : "one call per quad");
}

void BM_RenderShowcaseVillage(benchmark::State& state) { RenderSubmission(state, Showcase(), 10); }
void BM_RenderWallGrid(benchmark::State& state) { RenderSubmission(state, WallGrid(), 30); }

BENCHMARK(BM_RenderShowcaseVillage)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderWallGrid)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
