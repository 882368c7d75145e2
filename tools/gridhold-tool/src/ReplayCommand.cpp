/*
 * Loads one raid record, plays it without graphics and compares the run with what was recorded.
 * Control runs straight down: read the text, parse it, resolve the base it was fought on, build
 * the world, then play for the recorded number of frames. One error string is shared by these
 * steps, and the first that fails prints it and ends with kFailed. The asset folder has to be set
 * before the base is resolved and the world is built.
 */
#include "ReplayCommand.h"

#include "app/HeadlessRaid.h"
#include "engine/Files.h"
#include "engine/Resources.h"
#include "replay/RaidRecord.h"

namespace gridhold::tool {

std::string ReplayUsage() {
    return "gridhold-tool replay FILE [--assets DIR]\n"
           "    plays the raid recorded in FILE (from the data folder's replays/) headless and prints its\n"
           "    result, its frames and whether every recorded state hash matched. Exit status 1 at the first\n"
           "    hash that differs (with its frame), for a record that cannot be read, or for an enemy base\n"
           "    that changed since the recording.\n";
}

int RunReplay(std::vector<std::string> args, ToolIo& io) {
    // Taking --assets out first leaves only the file name, so the size check also catches stray
    // arguments.
    auto assets = TakeOption(args, "--assets", DefaultAssetFolder());
    if (!assets || args.size() != 1) {
        io.err << "replay needs one raid record: " << ReplayUsage();
        return kUsage;
    }
    const std::string& file = args[0];
    auto text = engine::Files::ReadAllText(file);
    if (!text) {
        io.err << "replay: cannot read " << file << "\n";
        return kFailed;
    }
    std::string error;
    auto record = ParseRaidRecord(*text, error);
    if (!record) {
        io.err << "replay: " << file << ": " << error << "\n";
        return kFailed;
    }
    engine::Resources::SetAssetFolder(*assets);
    if (error = ResolveRaidBase(record->base); !error.empty()) {
        io.err << "replay: " << file << ": " << error << "\n";
        return kFailed;
    }
    // Copied out beforehand because the Play call below moves the record away, and the order in
    // which arguments are evaluated is not fixed.
    const std::int64_t frames = record->frames;
    auto world = HeadlessRaidWorld::Build(*assets, error);
    // Without a world nothing is played, and error still holds the reason from Build.
    auto outcome = world ? world->Play(std::make_shared<RaidRecord>(std::move(*record)), frames, error) : std::nullopt;
    if (!outcome) {
        io.err << "replay: " << error << "\n";
        return kFailed;
    }
    if (outcome->mismatchFrame) {
        io.out << "mismatch: the state hash differs on frame " << *outcome->mismatchFrame << "\n";
        return kFailed;
    }
    io.out << "result: " << (outcome->result.empty() ? "none (left before the end)" : outcome->result) << "\n"
           << "frames: " << outcome->frames << " (" << outcome->seconds << " s of game time)\n"
           << "state hashes: all " << outcome->hashesCompared << " matched\n";
    return kOk;
}

}  // namespace gridhold::tool
