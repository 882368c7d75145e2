/*
 * Follows the raids of a scene by comparing its counters after each frame with the values last
 * seen. A new raid count leads to Begin, a frame due for a hash to Note, and a result, a departure
 * or a last frame to End. Note both collects hashes and, during a replay, checks them against the
 * recorded ones. End finishes the record and either judges the replay or passes a played raid on
 * to Keep, which numbers, writes and prunes the files. AfterFrame has to run on every frame,
 * because hashes fall due on exact frame numbers.
 */
#include "app/RaidRecorder.h"

#include <algorithm>
#include <filesystem>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"
#include "scene/SceneManager.h"
#include "ui/ResultWindowScript.h"

namespace gridhold {

namespace {
namespace fs = std::filesystem;

// The number in raid-N.json, or -1 for any other name.
long long RecordNumber(const fs::path& file) {
    const std::string name = file.filename().string();
    // Ten characters are "raid-" and ".json" together, so a name must be longer to hold a digit:
    // "raid-12.json" has 12 characters, which leaves the two digits "12".
    if (name.size() <= 10 || name.rfind("raid-", 0) != 0 || !name.ends_with(".json")) return -1;
    const std::string digits = name.substr(5, name.size() - 10);
    // The limit of 12 digits keeps std::stoll within the range of long long, so it cannot throw.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) || digits.size() > 12)
        return -1;
    return std::stoll(digits);
}
}  // namespace

void RaidRecorder::AfterFrame(SceneManager& scene) {
    if (scene._raidsStarted != _raidsSeen) Begin(scene);
    if (!_watching) return;
    const std::int64_t frame = scene.raidFrame();
    // The result is tested first, so a raid whose result appears on the frame in which the scene
    // also leaves it still ends with that result. The branches exclude one another, and as End
    // takes a hash itself, a raid ending on a hash frame gets one hash there and not two.
    if (scene._resultsShown != _resultsSeen) {
        End(scene, frame, scene._lastResult, false);
    } else if (scene._switchPending || scene.gameMode != Common::GameMode::ATTACK) {
        End(scene, frame, "", true);  // the player left: home or next
    } else if (scene._replay && scene._replay->frames > 0 && frame >= scene._replay->frames) {
        // The recorded result is passed on, so here the final hash decides whether the replay
        // agreed.
        End(scene, frame, scene._replay->result, false);
    } else if (frame >= LongestRaidFrames(_record.fixedDt)) {
        End(scene, frame, "", true);  // kept as far as a record goes, as if the player had left there
    } else if (frame % RaidRecord::kHashEveryFrames == 0) {
        Note(frame, scene.WorldStateHash());
    }
}

void RaidRecorder::Stop(SceneManager& scene) {
    if (_watching) End(scene, scene.raidFrame(), "", true);
}

void RaidRecorder::Begin(const SceneManager& scene) {
    // Taking over both counts keeps a result shown for an earlier raid from ending this one.
    _raidsSeen = scene._raidsStarted;
    _resultsSeen = scene._resultsShown;
    _watching = true;
    _over = false;
    _mismatch.reset();
    _compared = 0;
    _nextCheck = 0;
    // Starts from the scene's own description of the raid; any hashes that came with it are
    // dropped, so the list holds just those noted while watching.
    _record = scene._raid;
    _record.hashes.clear();
}

void RaidRecorder::Note(std::int64_t frame, const std::string& hash) {
    _record.hashes.push_back({frame, hash});
    const std::shared_ptr<const RaidRecord> replay = SceneManager::instance ? SceneManager::instance->_replay : nullptr;
    if (!replay) return;
    // Recorded hashes must be in ascending frame order, because _nextCheck only moves forward.
    // With hashes recorded for frames 60 and 120, noting frame 100 moves on to 120 and compares
    // nothing.
    const std::vector<RaidStateHash>& recorded = replay->hashes;
    while (_nextCheck < recorded.size() && recorded[_nextCheck].frame < frame) ++_nextCheck;
    if (_nextCheck >= recorded.size() || recorded[_nextCheck].frame != frame) return;
    ++_compared;
    // Only the first difference is kept and logged; later hashes are still counted as compared.
    if (recorded[_nextCheck].hash != hash && !_mismatch) {
        _mismatch = frame;
        engine::Log::Error("Replay: the world differs from the recording on frame " + std::to_string(frame));
    }
}

void RaidRecorder::End(SceneManager& scene, std::int64_t frame, const std::string& result, bool left) {
    _watching = false;
    _over = true;
    // Must come before the result check below, so that a differing state on the last frame is
    // reported as the mismatch.
    Note(frame, scene.WorldStateHash());
    // Copied at the end, since the copy made in Begin holds none of the taps added during the
    // raid.
    _record.taps = scene._raid.taps;
    _record.result = result;
    _record.frames = frame;
    if (scene._replay) {
        // A plan (no recorded length) has no result to match, and a replay left early none yet.
        const RaidRecord& recorded = *scene._replay;
        if (!left && recorded.frames > 0 && (result != recorded.result || frame != recorded.frames) && !_mismatch) {
            _mismatch = frame;
            engine::Log::Error("Replay: the raid ended in \"" + result + "\" on frame " + std::to_string(frame) +
                               ", recorded \"" + recorded.result + "\" on frame " + std::to_string(recorded.frames));
        }
        return;
    }
    // A copy of its own, so the next Begin can overwrite _record without changing what the scene
    // holds. It is set before the button is refreshed.
    auto kept = std::make_shared<RaidRecord>(_record);
    scene.lastRaidRecord = kept;
    if (ResultWindowScript* window = ResultWindowScript::instance.get()) window->RefreshReplayButton();
    if (!_folder.empty()) _written = Keep(*kept, _folder);
}

std::string RaidRecorder::Keep(const RaidRecord& record, const std::string& folder) {
    // A replays folder that is a link leads out of the data folder: nothing is written through it.
    if (engine::Files::SymbolicLinkTarget(folder)) {
        engine::Log::Error("Cannot keep the raid record: " + folder + " is a symbolic link");
        return {};
    }
    if (!engine::Files::CreateDirectory(folder)) {
        engine::Log::Error("Cannot keep the raid record: cannot create " + folder);
        return {};
    }
    engine::Files::RemoveLeftoverTemporaries(folder);
    std::vector<std::pair<long long, fs::path>> records;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (long long n = RecordNumber(entry.path()); n >= 0) records.emplace_back(n, entry.path());
    // Pairs sort by number first, so raid-9 comes before raid-10, which sorting by name would
    // reverse.
    std::sort(records.begin(), records.end());
    const long long next = records.empty() ? 1 : records.back().first + 1;
    const std::string path = (fs::path(folder) / ("raid-" + std::to_string(next) + ".json")).string();
    std::string why;
    if (!engine::Files::WriteAllText(path, ToJson(record).dump() + "\n", &why)) {
        engine::Log::Error("Cannot keep the raid record " + path + " (" + why + ")");
        return {};
    }
    records.emplace_back(next, path);
    // The new record is last in the order and so is not removed. With 21 entries, i = 0 passes as
    // 20 < 21 and the oldest goes, then i = 1 stops the loop. Adding to i avoids an unsigned
    // subtraction that would wrap below 20 entries. A failed write returns earlier, so it costs no
    // old record.
    for (std::size_t i = 0; i + kKeptRecords < records.size(); ++i) fs::remove(records[i].second, error);
    return path;
}

}  // namespace gridhold
