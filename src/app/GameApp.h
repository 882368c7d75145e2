// The game's frame loop on a platform backend: input, updates, late updates, end-of-frame
// destruction, drawing; plus what the command line asks for around it (scripts, dumps, screenshots).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/RaidRecorder.h"
#include "engine/InputScript.h"
#include "engine/Platform.h"
#include "engine/World.h"

namespace gridhold {

class GameApp {
public:
    GameApp(Options options, std::unique_ptr<engine::Platform> platform, std::string assetFolder);
    ~GameApp();

    // Runs until the player quits or the frame limit is reached; returns the process exit status.
    int Run();

    // The pieces of Run, for tests that step the game themselves.
    bool Init(std::string& error);
    // One frame; false once the run should end.
    bool StepFrame();
    // Writes what the run was asked to leave behind; false when the state dump could not be written.
    bool Shutdown();

    // Feeds pointer events at the start of each frame, where a script's commands run (soak tests
    // that play the game themselves).
    void SetInputSource(std::function<void()> source) { _inputSource = std::move(source); }

    engine::World& world() { return *_world; }
    engine::Platform& platform() { return *_platform; }
    long long framesRun() const { return _frames; }

private:
    // The exit status of a command line refused as a whole, as for an unknown option.
    static constexpr int kRefusedCommandLine = 2;

    float NextDelta();
    // Whether the files the run leaves behind (--dump-state, --screenshot) are outside the data
    // folder: they could otherwise overwrite the village or the settings.
    bool OutputsOutside(const std::string& dataFolder, std::string& error);
    // Reads and checks the --script file: its screenshots and dumps stay outside the data folder too.
    bool LoadScript(const std::string& dataFolder, std::string& error);
    // Reads a raid record and checks that its enemy base is the recorded one.
    bool LoadReplay(const std::string& file, std::string& error);
    bool WriteStateDump(const std::string& file, std::string& error) const;
    // The dumps the script asked for on this frame, written once it has been updated and drawn.
    void WriteDumpsAskedThisFrame();
    void PrintRenderStats() const;
    // The --buy purchase, made in the first frame in which the village stands.
    void BuyOnceTheVillageStands();
    // --startup-report: true once the first frame that shows the village has been presented.
    bool ReportTheVillageShown();
    // --replay: the recorded raid starts in the first frame in which the village stands.
    void ReplayOnceTheVillageStands();

    Options _options;
    std::unique_ptr<engine::Platform> _platform;
    std::string _assetFolder;
    std::unique_ptr<engine::World> _world;
    engine::InputScript _script;
    bool _hasScript = false;
    std::function<void()> _inputSource;
    bool _bought = false;
    long long _frames = 0;
    int _exitStatus = 0;  // 1 once the script has failed
    int _failedStartStatus = 1;
    std::vector<std::string> _dumpsThisFrame;
    double _lastRealTime = 0;
    std::chrono::steady_clock::time_point _created = std::chrono::steady_clock::now();
    bool _villageShown = false;
    std::shared_ptr<const RaidRecord> _replayAtStart;
    std::unique_ptr<RaidRecorder> _recorder;
};

// Registers every scene of the game with the world ("MainScene" and the scenes before it).
void RegisterGameScenes(engine::World& world);
// The name of the scene the game starts in (the privacy consent).
const char* FirstSceneName();
// The name of the scene that holds the village and the raids.
const char* GameSceneName();

}  // namespace gridhold
