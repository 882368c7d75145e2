// A drop plan as gridhold-tool simulate reads it: anything accepted gives taps fit to play, in
// time order, on frames from 0 to the end of the longest raid, within one grid width of the grid;
// anything refused names why. Among the seeds, plans nested beyond the reader's depth limit
// (tools/fuzz.sh adds one as deep as an input may be long).
#include "fuzz/FuzzGame.h"
#include "replay/RaidRecord.h"

using namespace gridhold;
using namespace gridhold::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    constexpr float kStep = 1.0f / 60.0f;
    auto taps = ParseDropPlan(Text(data, size), kStep, error);
    if (!taps) {
        Require(!error.empty(), "a refused plan names the entry at fault");
        return 0;
    }
    Require(CheckTaps(*taps, LongestRaidFrames(kStep)).empty(), "an accepted plan's taps are fit to play");
    return 0;
}
