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
#include "Villages.h"

namespace {

using gridhold::bench::Placement;

// The game's main scene, headless, started on a base file holding the given items (so the army
// camp brings its troops and the huts their builders, as in the game).
class BenchScene {
public:
    BenchScene(const std::vector<Placement>& items, float orthographicSize) {
        engine::Resources::SetAssetFolder(AssetFolder());
        std::filesystem::remove_all(_data);
        engine::Files::CreateDirectory((_data / "StreamingAssets").string());
        engine::Files::WriteAllText((_data / "StreamingAssets/db.json").string(), gridhold::bench::BaseFile(items));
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

void BM_RenderShowcaseVillage(benchmark::State& state) { RenderSubmission(state, gridhold::bench::Showcase(), 10); }
void BM_RenderWallGrid(benchmark::State& state) { RenderSubmission(state, gridhold::bench::WallGrid(), 30); }

BENCHMARK(BM_RenderShowcaseVillage)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderWallGrid)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
