// Raids, headless on the game's main scene: the frame cost (world step plus the CPU half of the
// render submission) of the heaviest fight, twenty troops walking and fighting on the largest
// shipped enemy base under the fire of every defence, next to the same frames with no troops on
// it; and a whole raid from the drop to its result, as the simulator plays it, with the game time
// it covers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "HeadlessRaids.h"
#include "app/HeadlessRaid.h"
#include "engine/Camera.h"
#include "engine/Files.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/UIDrawList.h"
#include "engine/World.h"
#include "items/BaseItemScript.h"
#include "replay/RaidRecord.h"
#include "scene/SceneManager.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kTroops = 20;
// Frames of fighting after the drop before the measured window, and the window itself.
constexpr int kWarmUpFrames = 180;
constexpr int kWindowFrames = 600;

using gridhold::bench::AssetFolder;

// The shipped enemy base with the most items.
std::string LargestEnemyBase() {
    std::string largest;
    std::size_t most = 0;
    for (int n = 0; n < 10; ++n) {
        std::string text = engine::Resources::LoadText("EnemyScenes/dbEnemy" + std::to_string(n)).value_or("");
        std::size_t items = 0;
        for (std::size_t at = text.find("instanceId"); at != std::string::npos; at = text.find("instanceId", at + 1)) ++items;
        if (items > most) most = items, largest = text;
    }
    return largest;
}

// The main scene with its village, then a raid on one base; troops are dropped by the battle mode.
class RaidScene {
public:
    explicit RaidScene(const std::string& base) {
        engine::Resources::SetAssetFolder(AssetFolder());
        std::filesystem::remove_all(_data);
        engine::Files::CreateDirectory(_data.string());
        engine::Files::SetPersistentDataPath(_data.string());
        engine::Random::InitState(7);
        engine::Time::Reset();
        engine::Screen::Set(1280, 720, 1);
        gridhold::SceneManager::raidBaseAtStart = base;
        _world = std::make_unique<engine::World>();
        gridhold::RegisterGameScenes(*_world);
        _world->LoadSceneNow("MainScene");
        Step(90);
        engine::UIDrawList::current().Clear();
    }
    ~RaidScene() {
        _world.reset();
        gridhold::SceneManager::raidBaseAtStart.clear();
        std::filesystem::remove_all(_data);
    }

    gridhold::SceneManager& scene() const { return *gridhold::SceneManager::instance; }

    // A fresh raid on the base (the next button), with the army dropped around it or none.
    void StartRaid(bool withTroops) {
        scene().EnterAttackMode();
        while (scene()._switchPending) Step(1);
        if (!withTroops) return;
        // A ring round the grid centre, sword men and archers in turn, so that every side is attacked.
        for (int i = 0; i < kTroops; ++i) {
            float angle = 6.2831853f * static_cast<float>(i) / kTroops;
            scene().selectedUnit = i % 2;
            scene().DeployTroop({22 + 17 * std::cos(angle), 0, 22 + 17 * std::sin(angle)});
        }
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Time::BeginFrame(kFrame);
            _world->Step();
        }
    }
    void Render(engine::RenderFrame& frame) {
        frame.Build(*_world, engine::Camera::main(), engine::UIDrawList::current(), 1280, 720);
    }
    std::size_t characters() const {
        std::size_t n = 0;
        for (gridhold::BaseItemScript* item : scene().GetAllItems()) n += item->isCharacter() && !item->isDestroyed;
        return n;
    }

private:
    std::filesystem::path _data = std::filesystem::temp_directory_path() / "gridhold-raid-bench";
    std::unique_ptr<engine::World> _world;
};

// One frame of the fight: the world step and the render submission. Arg 1: the army is there; 0: the
// same base and defences with no troops. Every window of kWindowFrames frames starts a fresh raid.
void BM_RaidFrame(benchmark::State& state) {
    engine::Resources::SetAssetFolder(AssetFolder());
    RaidScene raid(LargestEnemyBase());
    const bool withTroops = state.range(0) != 0;
    engine::RenderFrame frame;
    int inWindow = kWindowFrames;
    double standing = 0;
    std::int64_t windows = 0;
    for (auto _ : state) {
        if (inWindow == kWindowFrames) {
            state.PauseTiming();
            raid.StartRaid(withTroops);
            raid.Step(kWarmUpFrames);
            standing += static_cast<double>(raid.characters());
            ++windows;
            inWindow = 0;
            state.ResumeTiming();
        }
        raid.Step(1);
        raid.Render(frame);
        benchmark::DoNotOptimize(frame.vertices().data());
        ++inWindow;
    }
    state.counters["charactersAtWindowStart"] = standing / static_cast<double>(windows);
    state.SetLabel(withTroops ? "20 troops fighting" : "no troops");
}
BENCHMARK(BM_RaidFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A whole raid, headless at 60 frames a game second, as the battle simulator plays it: from the
// scene built once, the village and enemy base 1 (each raid in a process forked from that scene),
// then all twenty troops dropped at one spot east of the base on the first frame, to its result.
// gameSecondsPerSecond says how many times faster than real time it runs.
void BM_HeadlessRaidToResult(benchmark::State& state) {
    auto record = std::make_shared<gridhold::RaidRecord>();
    record->base.shipped = 1;
    record->fixedDt = kFrame;
    for (int i = 0; i < kTroops; ++i)
        record->taps.push_back({0, i < kTroops / 2 ? 0 : 1, 41.5f + 0.4f * static_cast<float>(i % 5),
                                20 + 0.4f * static_cast<float>(i / 5)});
    gridhold::bench::PlayRaidsInChildren(state, record);
}
BENCHMARK(BM_HeadlessRaidToResult)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
