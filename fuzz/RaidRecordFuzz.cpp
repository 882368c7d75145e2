// A raid record as --replay and gridhold-tool replay read it from the player's folder: anything
// accepted is fit to play (its taps pass the same check the game makes, its step and length are
// a raid's) and writes back to a record that reads the same. Among the seeds, records nested
// beyond the reader's depth limit (tools/fuzz.sh adds one as deep as an input may be long).
#include <nlohmann/json.hpp>

#include "fuzz/FuzzGame.h"
#include "replay/RaidRecord.h"

using namespace gridhold;
using namespace gridhold::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto record = ParseRaidRecord(Text(data, size), error);
    if (!record) {
        Require(!error.empty(), "a refused record says why");
        return 0;
    }
    const std::int64_t longest = LongestRaidFrames(record->fixedDt);
    Require(record->fixedDt >= RaidRecord::kShortestStep && record->fixedDt <= RaidRecord::kLongestStep &&
                record->frames >= 0 && record->frames <= longest,
            "an accepted record steps like a raid and ends within the longest raid");
    Require(CheckTaps(record->taps, longest).empty(), "an accepted record's taps are fit to play");
    const std::string written = ToJson(*record).dump();
    auto again = ParseRaidRecord(written, error);
    Require(again && ToJson(*again).dump() == written, "an accepted record writes back to one that reads the same");
    return 0;
}
