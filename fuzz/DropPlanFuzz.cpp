// A drop plan as gridhold-tool simulate reads it: anything accepted gives taps fit to play, in
// time order, on frames from 0, within one grid width of the grid; anything refused names why.
#include "fuzz/FuzzGame.h"
#include "replay/RaidRecord.h"

using namespace gridhold;
using namespace gridhold::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto taps = ParseDropPlan(Text(data, size), 1.0f / 60.0f, error);
    if (!taps) {
        Require(!error.empty(), "a refused plan names the entry at fault");
        return 0;
    }
    Require(CheckTaps(*taps).empty(), "an accepted plan's taps are fit to play");
    return 0;
}
