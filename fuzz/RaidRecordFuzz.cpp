// A raid record as --replay and gridhold-tool replay read it from the player's folder: anything
// accepted is fit to play (its taps pass the same check the game makes) and writes back to a
// record that reads the same.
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
    Require(CheckTaps(record->taps).empty(), "an accepted record's taps are fit to play");
    const std::string written = ToJson(*record).dump();
    auto again = ParseRaidRecord(written, error);
    Require(again && ToJson(*again).dump() == written, "an accepted record writes back to one that reads the same");
    return 0;
}
