/*
 * Plays one raid on the game's main scene in simulated time and reports it as a
 * HeadlessRaidOutcome. Build puts the process-wide engine settings in place and then loads the
 * scene. Play steps that world frame by frame, with a RaidRecorder watching, until the raid ends,
 * differs from its record or reaches the frame limit. PlayInChild does the same in a forked copy
 * and brings the outcome back through a pipe as JSON, so the built world can serve further raids.
 */
#include "app/HeadlessRaid.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <nlohmann/json.hpp>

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

// The scene keeps its last result text apart from the count of results shown, so the text is taken
// only once that count is above zero; a raid cut off by the frame limit reports an empty result.
// Seconds are game time: 1800 frames at a step of 0.02 make about 36.
HeadlessRaidOutcome OutcomeOf(const SceneManager& scene, const RaidRecorder& recorder, float fixedDt) {
    HeadlessRaidOutcome outcome;
    outcome.result = scene._resultsShown > 0 ? scene._lastResult : "";
    outcome.frames = scene.raidFrame();
    outcome.seconds = static_cast<double>(outcome.frames) * fixedDt;
    outcome.hashesCompared = recorder.hashesCompared();
    outcome.mismatchFrame = recorder.mismatchFrame();
    outcome.stateHashes = recorder.lastRecord().hashes;
    for (const BaseItemScript* item : scene.GetAllItems()) {
        // Owned items, characters and walls count neither as buildings nor as destroyed ones, so
        // the two totals cover the same set.
        if (item->ownedItem || item->isCharacter() || item->nameKey() == "Wall") continue;
        ++outcome.buildings;
        outcome.buildingsDestroyed += item->isDestroyed;
    }
    outcome.troopsUsed = scene._swordManExpended + scene._archerExpended;
    outcome.troopsLost = scene._diedUnitCount;
    return outcome;
}

// A child's outcome crosses to its parent as one JSON document (doubles keep every bit).
std::string OutcomeText(const HeadlessRaidOutcome& o) {
    // Each hash becomes a two-element array, frame first; OutcomeFromText reads the elements back
    // by position.
    nlohmann::json hashes = nlohmann::json::array();
    for (const RaidStateHash& h : o.stateHashes) hashes.push_back({h.frame, h.hash});
    nlohmann::json doc = {{"result", o.result},
                          {"frames", o.frames},
                          {"seconds", o.seconds},
                          {"troopsUsed", o.troopsUsed},
                          {"troopsLost", o.troopsLost},
                          {"buildings", o.buildings},
                          {"buildingsDestroyed", o.buildingsDestroyed},
                          {"hashesCompared", o.hashesCompared},
                          {"stateHashes", hashes}};
    // The key is left out when nothing differed, and the reader takes its absence as no mismatch.
    if (o.mismatchFrame) doc["mismatchFrame"] = *o.mismatchFrame;
    return doc.dump();
}

// Parsing runs with exceptions off, so empty or cut-off text from a child that died early gives a
// value that is no object and ends in the first error. An object with an "error" key carries the
// reason Play gave in the child. The other keys must match those OutcomeText writes.
std::optional<HeadlessRaidOutcome> OutcomeFromText(const std::string& text, std::string& error) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        error = "the raid's process ended without an outcome";
        return std::nullopt;
    }
    if (doc.contains("error")) {
        error = doc["error"].get<std::string>();
        return std::nullopt;
    }
    HeadlessRaidOutcome o;
    o.result = doc["result"].get<std::string>();
    o.frames = doc["frames"].get<std::int64_t>();
    o.seconds = doc["seconds"].get<double>();
    o.troopsUsed = doc["troopsUsed"].get<int>();
    o.troopsLost = doc["troopsLost"].get<int>();
    o.buildings = doc["buildings"].get<int>();
    o.buildingsDestroyed = doc["buildingsDestroyed"].get<int>();
    o.hashesCompared = doc["hashesCompared"].get<int>();
    if (doc.contains("mismatchFrame")) o.mismatchFrame = doc["mismatchFrame"].get<std::int64_t>();
    for (const nlohmann::json& h : doc["stateHashes"]) o.stateHashes.push_back({h[0].get<std::int64_t>(), h[1].get<std::string>()});
    return o;
}

// A write to a pipe may take fewer bytes than offered, so the loop goes on from where the last one
// stopped. When a write fails the text stays cut short, and the parent then finds no whole JSON
// object in it.
void WriteAll(int fd, const std::string& text) {
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

// The loop ends when read returns 0, which happens once no process holds the pipe's write end
// open. The parent must therefore close its own copy first, or it would wait here forever.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}
}  // namespace

HeadlessRaidWorld::HeadlessRaidWorld(std::unique_ptr<engine::World> world) : _world(std::move(world)) {}

HeadlessRaidWorld::~HeadlessRaidWorld() {
    // The world is torn down while the simulated clock is still installed; the clock source goes
    // afterwards.
    _world.reset();
    engine::Time::SetRealtimeSource({});
}

std::unique_ptr<HeadlessRaidWorld> HeadlessRaidWorld::Build(const std::string& assetFolder, std::string& error) {
    engine::Log::SetQuiet(true);
    engine::Resources::SetAssetFolder(assetFolder);
    engine::Files::UseDataFolderInMemory(kDataFolderInMemory);
    engine::Time::Reset();
    // Real time is answered with game time, so it advances with the frames stepped and not with
    // how fast the machine runs them.
    engine::Time::SetRealtimeSource([] { return engine::Time::timeAsDouble(); });
    AdvertSwitch::SetOffForThisRun(true);
    // This is static, so a base left from earlier in the process would otherwise still be set when
    // the scene loads.
    SceneManager::raidBaseAtStart.clear();

    auto world = std::make_unique<engine::World>();
    world->SetShowsInterface(false);  // nobody sees it: the raid is the same without its layout
    RegisterGameScenes(*world);
    // The constructor is private, which std::make_unique cannot reach. From here on a failed load
    // also runs the destructor, which takes the clock source back.
    std::unique_ptr<HeadlessRaidWorld> built(new HeadlessRaidWorld(std::move(world)));
    if (!built->_world->LoadSceneNow(GameSceneName())) {
        error = "the game scene could not be built (assets in " + assetFolder + ")";
        return nullptr;
    }
    return built;
}

std::optional<HeadlessRaidOutcome> HeadlessRaidWorld::Play(std::shared_ptr<const RaidRecord> record,
                                                           std::int64_t frameLimit, std::string& error) {
    if (_used) {
        error = "this world has played its raid";
        return std::nullopt;
    }
    // Set before the first step, so a raid that fails to start uses the world up as well.
    _used = true;
    // The village before the raid plays from the raid's seed, as on a world built for the raid alone.
    engine::Random::InitState(record->seed);
    // With an empty folder the recorder hashes and compares but writes no file.
    RaidRecorder recorder("");
    bool started = false;
    // This counter covers the opening too and only bounds the wait for the village; frameLimit is
    // held against the scene's own raid frames.
    for (std::int64_t frame = 0;; ++frame) {
        SceneManager* scene = SceneManager::instance.get();
        if (!scene || (!started && frame > kFramesToTheVillage)) {
            error = "the village did not stand up";
            return std::nullopt;
        }
        // The raid is asked for before the clock and the world move, so this same turn's step
        // already runs with it.
        if (!started && !scene->GetItemInstances().empty()) {
            scene->ReplayRaid(record);
            started = true;
        }
        engine::Time::BeginFrame(record->fixedDt);
        _world->Step();
        recorder.AfterFrame(*scene);
        const bool raidOn = scene->_raidsStarted > 0;
        // A first mismatch ends the play at once, with the outcome as it stands on that frame.
        if (recorder.raidOver() || recorder.mismatchFrame() || (raidOn && scene->raidFrame() >= frameLimit))
            return OutcomeOf(*scene, recorder, record->fixedDt);
    }
}

std::optional<HeadlessRaidOutcome> HeadlessRaidWorld::PlayInChild(std::shared_ptr<const RaidRecord> record,
                                                                  std::int64_t frameLimit, std::string& error) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        error = "no pipe for the raid's process";
        return std::nullopt;
    }
    // Pending stdio output would be copied into the child by the fork and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe[0]);
        ::close(pipe[1]);
        error = "the raid's process could not be started";
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipe[0]);
        std::string childError;
        // Play marks only the child's copy of this world as used, so the parent can fork from its
        // own again.
        auto outcome = Play(std::move(record), frameLimit, childError);
        WriteAll(pipe[1], outcome ? OutcomeText(*outcome) : nlohmann::json{{"error", childError}}.dump());
        ::_exit(outcome ? 0 : 1);  // the world is the parent's to tear down
    }
    ::close(pipe[1]);
    // Read to the end before waiting: a child whose text is larger than the pipe's buffer blocks
    // until someone reads, and waiting first would leave both processes stuck.
    const std::string text = ReadAll(pipe[0]);
    ::close(pipe[0]);
    // Waiting collects the ended child so that it does not linger as a zombie. The text, not the
    // exit status, decides what is returned.
    int status = 0;
    ::waitpid(child, &status, 0);
    return OutcomeFromText(text, error);
}

}  // namespace gridhold
