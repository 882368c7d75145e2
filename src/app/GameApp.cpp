#include "app/GameApp.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include <sys/resource.h>
#include <nlohmann/json.hpp>

#include "catalogue/Items.h"
#include "catalogue/Sprites.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RenderStats.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/StateDump.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "grid/GroundManager.h"
#include "publisher/AdvertSwitch.h"
#include "publisher/PrivacyPolicy.h"
#include "persistence/DataBaseManager.h"
#include "rules/RulesInForce.h"
#include "scene/SceneManager.h"
#include "ui/FPSCounter.h"
#include "ui/UIManager.h"

namespace gridhold {

using namespace engine;

namespace {
constexpr float kHeadlessDelta = 1.0f / 60.0f;
constexpr float kLongestDelta = 0.1f;  // a stall (debugger, window drag) must not teleport walkers

// The pages a village's first picture draws from: the ground, the sprite pages and the interface's
// page (the title card).
const std::vector<std::string> kFirstPicturePages = {"ground/grass.pixels",   "ground/border.pixels",
                                                     "sprites/page1.pixels",  "sprites/page2.pixels",
                                                     "sprites/page3.pixels",  "ui/page0.pixels"};
}  // namespace

GameApp::GameApp(Options options, std::unique_ptr<Platform> platform, std::string assetFolder)
    : _options(std::move(options)), _platform(std::move(platform)), _assetFolder(std::move(assetFolder)) {}

GameApp::~GameApp() {
    _world.reset();
    Input::Reset();
    Time::SetRealtimeSource({});
}

bool GameApp::Init(std::string& error) {
    Random::InitState(_options.seed ? *_options.seed : std::random_device{}());
    Time::Reset();
    // A fixed step makes the run deterministic: the real-time clock (production, training
    // countdowns) follows game time instead of the wall clock.
    if (_options.fixedDt) Time::SetRealtimeSource([] { return Time::timeAsDouble(); });
    Input::Reset();
    Resources::SetAssetFolder(_assetFolder);
    const std::string data = _options.dataDir.empty() ? _platform->PrefPath() : _options.dataDir;
    if (!OutputsOutside(data, error) || !LoadScript(data, error)) return false;
    // While the window and its GL context are made, the main thread mostly waits on the driver and
    // a second core is idle: the first picture's pages and the catalogues are read meanwhile.
    if (!_options.headless) {
        Textures::ReadPagesAhead(kFirstPicturePages);
        Items::ReadAhead();
        Sprites::ReadAhead();
    }
    if (!_platform->Init({"Gridhold", _options.width, _options.height, _options.decodeBlocks})) {
        error = "the platform could not start";
        return false;
    }
    if (!Files::CreateDirectory(data)) {
        error = "cannot create the data folder " + data;
        return false;
    }
    Files::SetPersistentDataPath(data);
    // The village is read from the base file in the data folder, so starting with another one
    // means putting it there before the scene is built.
    if (!_options.village.empty() && !DataBaseManager::ReplaceBaseFile(_options.village, error)) {
        error = "--village: " + error + "; the saved village is unchanged";
        return false;
    }
    SceneManager::raidBaseAtStart.clear();
    SceneManager::raidBaseFileAtStart = _options.enemyBase;
    // A raid steps within a record's range however short the village's step, so that it replays.
    SceneManager::raidFrameSeconds =
        std::clamp(_options.fixedDt.value_or(kHeadlessDelta), RaidRecord::kShortestStep, RaidRecord::kLongestStep);
    _recorder = std::make_unique<RaidRecorder>(Files::persistentDataPath() + "/replays");
    if (!_options.replay.empty() && !LoadReplay(_options.replay, error)) {
        error = "--replay " + _options.replay + ": " + error;
        return false;
    }
    if (!_options.enemyBase.empty()) {
        auto base = Files::ReadAllText(_options.enemyBase);
        if (!base) {
            error = "cannot read the enemy base " + _options.enemyBase;
            return false;
        }
        SceneManager::raidBaseAtStart = std::move(*base);
    }
    Settings::Reload();
    Application::Reset();
    const bool firstStart = !_options.policyAgreed && !PrivacyPolicy::AgreedStartPolicy();
    if (_options.policyAgreed) PrivacyPolicy::SetAgreedStartPolicy(true);
    RulesInForce::ChooseAtStart(_options.rules, _options.policyAgreed, firstStart);
    AdvertSwitch::SetOffForThisRun(_options.noAds);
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

bool GameApp::LoadScript(const std::string& dataFolder, std::string& error) {
    if (_options.script.empty()) return true;
    std::string why;
    auto text = Files::ReadAllText(_options.script, InputScript::kMaxFileBytes, &why);
    if (!text) {
        error = "cannot read the script " + _options.script + " (" + why + ")";
        return false;
    }
    if (!_script.Parse(*text, why)) {
        error = _options.script + " " + why;
        return false;
    }
    // Its pictures and dumps are outputs of the run like --screenshot's and --dump-state's.
    for (const InputScript::Command& c : _script.commands()) {
        if ((c.verb != "screenshot" && c.verb != "dump") || !Files::IsInside(c.text, dataFolder)) continue;
        error = _options.script + " line " + std::to_string(c.line) + ": " + c.verb + " " + c.text +
                " is inside the data folder " + dataFolder + ": the game writes only its own files there";
        _failedStartStatus = kRefusedCommandLine;
        return false;
    }
    _hasScript = true;
    return true;
}

bool GameApp::OutputsOutside(const std::string& dataFolder, std::string& error) {
    const std::pair<const char*, const std::string&> outputs[] = {{"--dump-state", _options.dumpState},
                                                                  {"--screenshot", _options.screenshot}};
    for (const auto& [option, path] : outputs) {
        if (path.empty() || !Files::IsInside(path, dataFolder)) continue;
        error = std::string(option) + " " + path + " is inside the data folder " + dataFolder +
                ": the game writes only its own files there";
        _failedStartStatus = kRefusedCommandLine;
        return false;
    }
    return true;
}

bool GameApp::LoadReplay(const std::string& file, std::string& error) {
    auto text = Files::ReadAllText(file);
    if (!text) {
        error = "cannot read the file";
        return false;
    }
    auto record = ParseRaidRecord(*text, error);
    if (!record) return false;
    error = ResolveRaidBase(record->base);
    if (!error.empty()) return false;
    _replayAtStart = std::make_shared<RaidRecord>(std::move(*record));
    return true;
}

void GameApp::ReplayOnceTheVillageStands() {
    SceneManager* scene = SceneManager::instance.get();
    if (!_replayAtStart || !scene || scene->GetItemInstances().empty()) return;
    scene->ReplayRaid(std::move(_replayAtStart));
    _replayAtStart.reset();
}

float GameApp::NextDelta() {
    const double now = Time::realtimeSinceStartup();
    const float realDelta = std::clamp(static_cast<float>(now - _lastRealTime), 0.0f, kLongestDelta);
    _lastRealTime = now;
    // A raid runs on its fixed step, so that it can be played again frame by frame.
    SceneManager* scene = SceneManager::instance.get();
    if (scene && scene->gameMode == Common::GameMode::ATTACK && !scene->_switchPending) return scene->_raid.fixedDt;
    if (_options.fixedDt) return *_options.fixedDt;
    if (_options.headless) return kHeadlessDelta;
    return realDelta;
}

bool GameApp::StepFrame() {
    Input::BeginFrame();
    if (!_platform->PumpEvents()) return false;
    if (_platform->paused()) return true;
    bool lastFrame = false;
    if (_inputSource) _inputSource();
    if (_hasScript) {
        bool outputAsked = false;
        _script.RunFrame({[&](const std::string& file) {
                              _platform->RequestScreenshot(file);
                              outputAsked = true;
                          },
                          [&](const std::string& file) {
                              _dumpsThisFrame.push_back(file);
                              outputAsked = true;
                          }});
        if (_script.failed()) {
            Log::Error("gridhold: " + _options.script + " " + _script.error());
            _exitStatus = 1;
        }
        // A picture or dump asked for just before the quit is of this frame, so the frame still runs and is drawn.
        if (_script.quitRequested() && !outputAsked) return false;
        lastFrame = _script.quitRequested();
    }
    Time::BeginFrame(NextDelta());
    const bool sceneSwitched = _world->Step();
    if (SceneManager* scene = SceneManager::instance.get()) _recorder->AfterFrame(*scene);
    BuyOnceTheVillageStands();
    ReplayOnceTheVillageStands();
    // A frame that ends by building the next scene would show the old scene's interface over the
    // new one's unstarted objects: it is not drawn, and the screen keeps the last picture until the
    // new scene's first frame (for a returning player, who passes straight on, that is the first
    // picture of the run). A picture asked for on it is taken on the next one drawn; a run's last
    // frame is drawn whatever it did, so that its picture is written.
    if (!sceneSwitched || lastFrame) _platform->Present(*_world);
    WriteDumpsAskedThisFrame();
    ++_frames;
    if (Application::quitRequested()) return false;
    if (_options.startupReport && ReportTheVillageShown() && !_options.frames) return false;
    return !lastFrame && !(_options.frames && _frames >= *_options.frames);
}

namespace {
double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}
}  // namespace

bool GameApp::ReportTheVillageShown() {
    if (_villageShown) return true;
    SceneManager* scene = SceneManager::instance.get();
    if (!scene || scene->GetItemInstances().empty() || RenderStats::last().worldQuads == 0) return false;
    // Drawn under the full cover of the opening transition, the village is not shown yet.
    if (UIManager* ui = UIManager::instance.get(); ui && ui->WorldHiddenByTransition()) return false;
    _villageShown = true;
    const double millis = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _created).count();
    std::printf("startup: village shown on frame %lld after %.1f ms, peak resident memory %.1f MB (%s backend)\n",
                _frames, millis, PeakResidentMegabytes(), _platform->name());
    return true;
}

bool GameApp::Shutdown() {
    if (!_world) return true;
    if (SceneManager* scene = SceneManager::instance.get()) _recorder->Stop(*scene);
    if (!_options.screenshot.empty()) {
        // Draws the final state once more so the picture is the last frame's.
        _platform->RequestScreenshot(_options.screenshot);
        _platform->Present(*_world);
    }
    // A test reads the dump: a run that could not write it has failed.
    std::string why;
    const bool dumped = _options.dumpState.empty() || WriteStateDump(_options.dumpState, why);
    if (!dumped) Log::Error("Cannot write the state dump " + _options.dumpState + " (" + why + ")");
    if (_options.stats) PrintRenderStats();
    if (_options.startupReport) std::printf("peak resident memory %.1f MB\n", PeakResidentMegabytes());
    return dumped;
}

void GameApp::PrintRenderStats() const {
    std::printf("%s\n", RenderStats::last().Line().c_str());
    std::printf("render submission: median %.1f us, average %.1f us per frame over %lld frames (%s backend%s)\n",
                RenderStats::medianSubmitMicros(), RenderStats::averageSubmitMicros(),
                static_cast<long long>(RenderStats::framesRecorded()), _platform->name(),
                _options.unbatched ? ", unbatched" : "");
}

void GameApp::BuyOnceTheVillageStands() {
    SceneManager* scene = SceneManager::instance.get();
    if (!_options.buy || _bought || !scene || scene->GetItemInstances().empty()) return;
    _bought = true;
    const Options::Purchase& buy = *_options.buy;
    if (!scene->BuyItem(buy.itemId, buy.cell)) Log::Error("--buy " + std::to_string(buy.itemId) + ": nothing was bought");
}

void GameApp::WriteDumpsAskedThisFrame() {
    for (const std::string& file : std::exchange(_dumpsThisFrame, {})) {
        std::string why;
        if (WriteStateDump(file, why)) continue;
        Log::Error("Cannot write the state dump " + file + " (" + why + ")");
        _exitStatus = 1;
    }
}

bool GameApp::WriteStateDump(const std::string& file, std::string& error) const {
    nlohmann::ordered_json dump;
    dump["frame"] = Time::frameCount();
    dump["time"] = Time::time();
    dump["platform"] = _platform->name();
    dump["runningSequences"] = _world->runningCoroutines();
    nlohmann::ordered_json sections = StateDump::Collect();
    for (auto& [key, value] : sections.items()) dump[key] = value;
    dump["sceneGraph"] = _world->DumpSceneGraph();
    return Files::WriteAllText(file, dump.dump(1) + "\n", &error);
}

int GameApp::Run() {
    std::string error;
    if (!Init(error)) {
        Log::Error("gridhold: " + error);
        return _failedStartStatus;
    }
    if (_options.frames && *_options.frames == 0) return Shutdown() ? _exitStatus : 1;
    // In a browser the loop outlives this call: what the last frame decides is kept in the app.
    _platform->RunLoop([this] { return StepFrame(); }, [this] {
        if (!Shutdown()) _exitStatus = 1;
    });
    return _exitStatus;
}

}  // namespace gridhold
