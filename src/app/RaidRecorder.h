// Watches the raids of a run after every frame. A raid the player plays is recorded: the state
// hash every 60 frames and at its end (its result, the frame the player left it, or the end of the
// longest raid a record holds), then the record is kept in the data folder's replays/ (the last
// 20). A raid played again is checked instead: each recorded hash against the replay's, and the
// result.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "replay/RaidRecord.h"

namespace gridhold {

class SceneManager;

class RaidRecorder {
public:
    static constexpr int kKeptRecords = 20;

    // Records go to folder (none when empty: a headless replay or simulation writes nothing).
    explicit RaidRecorder(std::string folder) : _folder(std::move(folder)) {}

    void AfterFrame(SceneManager& scene);
    // The run ends: a raid still going is recorded as far as it went.
    void Stop(SceneManager& scene);

    // The raid watched last: over (at its result, when it was left, or at the replay's last frame),
    // the frame of the first hash that did not match a replay's, the hashes compared.
    bool raidOver() const { return _over; }
    std::optional<std::int64_t> mismatchFrame() const { return _mismatch; }
    int hashesCompared() const { return _compared; }
    const RaidRecord& lastRecord() const { return _record; }
    const std::string& lastWritten() const { return _written; }

    // Writes the record as replays/raid-N.json (N one past the highest there) and removes the
    // oldest beyond kKeptRecords; the file's path, or empty (with one error logged) when it could
    // not be written. A replays folder that is a symbolic link is not written into.
    static std::string Keep(const RaidRecord& record, const std::string& folder);

private:
    void Begin(const SceneManager& scene);
    void Note(std::int64_t frame, const std::string& hash);
    // left: the player left the raid (or the run ended) before its end.
    void End(SceneManager& scene, std::int64_t frame, const std::string& result, bool left);

    std::string _folder;
    int _raidsSeen = 0;
    int _resultsSeen = 0;
    bool _watching = false;
    bool _over = false;
    std::optional<std::int64_t> _mismatch;
    int _compared = 0;
    std::size_t _nextCheck = 0;
    RaidRecord _record;
    std::string _written;
};

}  // namespace gridhold
