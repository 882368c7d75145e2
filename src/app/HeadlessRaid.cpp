#include "app/HeadlessRaid.h"

#include "app/GameApp.h"
#include "app/RaidRecorder.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "items/BaseItemScript.h"
#include "publisher/AdvertSwitch.h"
#include "scene/SceneManager.h"

namespace gridhold {

namespace {
// The default village stands after a few frames of the opening transition.
constexpr int kFramesToTheVillage = 600;

// The simulated raid's data folder lives in memory: the default village and the settings it saves
// are kept by nobody, so nothing reaches the disk.
constexpr const char* kDataFolderInMemory = "gridhold-raid-data";

void CountTheBase(const SceneManager& scene, HeadlessRaidOutcome& outcome) {
    for (const BaseItemScript* item : scene.GetAllItems()) {
        if (item->ownedItem || item->isCharacter() || item->nameKey() == "Wall") continue;
        ++outcome.buildings;
        outcome.buildingsDestroyed += item->isDestroyed;
    }
    outcome.troopsUsed = scene._swordManExpended + scene._archerExpended;
    outcome.troopsLost = scene._diedUnitCount;
}
}  // namespace

std::optional<HeadlessRaidOutcome> PlayRaidHeadless(std::shared_ptr<const RaidRecord> record,
                                                    const std::string& assetFolder, std::int64_t frameLimit,
                                                    std::string& error) {
    engine::Log::SetQuiet(true);
    engine::Resources::SetAssetFolder(assetFolder);
    engine::Files::UseDataFolderInMemory(kDataFolderInMemory);
    // The village before the raid plays the same for every record; the raid has its own seed.
    engine::Random::InitState(record->seed);
    engine::Time::Reset();
    engine::Time::SetRealtimeSource([] { return engine::Time::timeAsDouble(); });
    AdvertSwitch::SetOffForThisRun(true);
    SceneManager::raidBaseAtStart.clear();

    HeadlessRaidOutcome outcome;
    {
        engine::World world;
        world.SetShowsInterface(false);  // nobody sees it: the raid is the same without its layout
        RegisterGameScenes(world);
        if (!world.LoadSceneNow(GameSceneName())) {
            error = "the game scene could not be built (assets in " + assetFolder + ")";
            return std::nullopt;
        }
        RaidRecorder recorder("");
        bool started = false;
        for (std::int64_t frame = 0;; ++frame) {
            SceneManager* scene = SceneManager::instance.get();
            if (!scene || (!started && frame > kFramesToTheVillage)) {
                error = "the village did not stand up";
                return std::nullopt;
            }
            if (!started && !scene->GetItemInstances().empty()) {
                scene->ReplayRaid(record);
                started = true;
            }
            engine::Time::BeginFrame(record->fixedDt);
            world.Step();
            recorder.AfterFrame(*scene);
            const bool raidOn = scene->_raidsStarted > 0;
            if (recorder.raidOver() || recorder.mismatchFrame() || (raidOn && scene->raidFrame() >= frameLimit)) {
                outcome.result = scene->_resultsShown > 0 ? scene->_lastResult : "";
                outcome.frames = scene->raidFrame();
                outcome.seconds = static_cast<double>(outcome.frames) * record->fixedDt;
                outcome.hashesCompared = recorder.hashesCompared();
                outcome.mismatchFrame = recorder.mismatchFrame();
                CountTheBase(*scene, outcome);
                break;
            }
        }
    }
    engine::Time::SetRealtimeSource({});
    return outcome;
}

}  // namespace gridhold
