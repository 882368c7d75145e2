#include "app/GameApp.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RenderStats.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/StateDump.h"
#include "engine/Time.h"
#include "grid/GroundManager.h"
#include "publisher/AdvertSwitch.h"
#include "publisher/PrivacyPolicy.h"
#include "scene/SceneManager.h"
#include "ui/FPSCounter.h"

namespace gridhold {

using namespace engine;

namespace {
constexpr float kHeadlessDelta = 1.0f / 60.0f;
constexpr float kLongestDelta = 0.1f;  // a stall (debugger, window drag) must not teleport walkers
}  // namespace

GameApp::GameApp(Options options, std::unique_ptr<Platform> platform, std::string assetFolder)
    : _options(std::move(options)), _platform(std::move(platform)), _assetFolder(std::move(assetFolder)) {}

GameApp::~GameApp() {
    _world.reset();
    Input::Reset();
}

bool GameApp::Init(std::string& error) {
    Random::InitState(_options.seed ? *_options.seed : std::random_device{}());
    Time::Reset();
    Input::Reset();
    Resources::SetAssetFolder(_assetFolder);
    if (!_platform->Init({"Gridhold", _options.width, _options.height})) {
        error = "the platform could not start";
        return false;
    }
    std::string data = _options.dataDir.empty() ? _platform->PrefPath() : _options.dataDir;
    if (!Files::CreateDirectory(data)) {
        error = "cannot create the data folder " + data;
        return false;
    }
    Files::SetPersistentDataPath(data);
    if (!_options.village.empty() && !InstallVillage(_options.village, data, error)) return false;
    Settings::Reload();
    Application::Reset();
    if (_options.policyAgreed) PrivacyPolicy::SetAgreedStartPolicy(true);
    AdvertSwitch::SetOffForThisRun(_options.noAds);
    if (!_options.script.empty()) {
        auto text = Files::ReadAllText(_options.script);
        if (!text) {
            error = "cannot read the script " + _options.script;
            return false;
        }
        std::string parseError;
        if (!_script.Parse(*text, parseError)) {
            error = _options.script + " " + parseError;
            return false;
        }
        _hasScript = true;
    }
    if (_options.unbatched) _platform->renderFrame().batchMode = BatchMode::PerQuad;
    FPSCounter::shownAtStart = _options.fps;
    GroundManager::showNodesAtStart = _options.showNodes;
    _world = std::make_unique<World>();
    RegisterGameScenes(*_world);
    if (!_world->LoadSceneNow(FirstSceneName())) {
        error = "the first scene could not be built";
        return false;
    }
    _lastRealTime = Time::realtimeSinceStartup();
    return true;
}

float GameApp::NextDelta() {
    if (_options.fixedDt) return *_options.fixedDt;
    if (_options.headless) return kHeadlessDelta;
    double now = Time::realtimeSinceStartup();
    float dt = static_cast<float>(now - _lastRealTime);
    _lastRealTime = now;
    return std::clamp(dt, 0.0f, kLongestDelta);
}

bool GameApp::StepFrame() {
    Input::BeginFrame();
    if (!_platform->PumpEvents()) return false;
    if (_platform->paused()) return true;
    if (_hasScript) {
        _script.RunFrame([this](const std::string& file) { _platform->RequestScreenshot(file); });
        if (_script.quitRequested()) return false;
    }
    Time::BeginFrame(NextDelta());
    _world->Step();
    BuyOnceTheVillageStands();
    _platform->Present(*_world);
    ++_frames;
    if (Application::quitRequested()) return false;
    return !(_options.frames && _frames >= *_options.frames);
}

void GameApp::Shutdown() {
    if (!_world) return;
    if (!_options.screenshot.empty()) {
        // Draws the final state once more so the picture is the last frame's.
        _platform->RequestScreenshot(_options.screenshot);
        _platform->Present(*_world);
    }
    if (!_options.dumpState.empty() && !WriteStateDump())
        Log::Error("Cannot write the state dump " + _options.dumpState);
    if (_options.stats) PrintRenderStats();
}

void GameApp::PrintRenderStats() const {
    std::printf("%s\n", RenderStats::last().Line().c_str());
    std::printf("render submission: median %.1f us, average %.1f us per frame over %lld frames (%s backend%s)\n",
                RenderStats::medianSubmitMicros(), RenderStats::averageSubmitMicros(),
                static_cast<long long>(RenderStats::framesRecorded()), _platform->name(),
                _options.unbatched ? ", unbatched" : "");
}

bool GameApp::InstallVillage(const std::string& file, const std::string& dataFolder, std::string& error) {
    // The village is read from the base file in the data folder, so starting with another one
    // means putting it there before the scene is built.
    auto text = Files::ReadAllText(file);
    if (!text) {
        error = "cannot read the village " + file;
        return false;
    }
    std::string folder = dataFolder + "/StreamingAssets";
    if (!Files::CreateDirectory(folder) || !Files::WriteAllText(folder + "/db.json", *text)) {
        error = "cannot install the village into " + folder;
        return false;
    }
    return true;
}

void GameApp::BuyOnceTheVillageStands() {
    SceneManager* scene = SceneManager::instance.get();
    if (!_options.buy || _bought || !scene || scene->GetItemInstances().empty()) return;
    _bought = true;
    const Options::Purchase& buy = *_options.buy;
    BaseItemScript* item = buy.cell ? scene->AddItem(buy.itemId, -1, buy.cell->first, buy.cell->second, false, true)
                                    : scene->AddItem(buy.itemId, false, true);
    if (!item) Log::Error("--buy " + std::to_string(buy.itemId) + ": nothing was bought");
}

bool GameApp::WriteStateDump() const {
    nlohmann::ordered_json dump;
    dump["frame"] = Time::frameCount();
    dump["time"] = Time::time();
    dump["platform"] = _platform->name();
    nlohmann::ordered_json sections = StateDump::Collect();
    for (auto& [key, value] : sections.items()) dump[key] = value;
    dump["sceneGraph"] = _world->DumpSceneGraph();
    return Files::WriteAllText(_options.dumpState, dump.dump(1) + "\n");
}

int GameApp::Run() {
    std::string error;
    if (!Init(error)) {
        Log::Error("gridhold: " + error);
        return 1;
    }
    if (_options.frames && *_options.frames == 0) {
        Shutdown();
        return 0;
    }
    _platform->RunLoop([this] { return StepFrame(); }, [this] { Shutdown(); });
    return 0;
}

}  // namespace gridhold
