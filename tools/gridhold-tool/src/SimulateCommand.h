// `gridhold-tool simulate ...`: the battle simulator. Runs many headless raids of one enemy base
// with one drop plan, a seed apiece, on every core, and sums them up for the base's designer.
// Each raid runs in a worker process of its own, so that no state of one raid reaches another and
// a raid plays the same whatever the number of workers.
#pragma once

#include <string>
#include <vector>

#include "Tool.h"

namespace gridhold::tool {

std::string SimulateUsage();
int RunSimulate(std::vector<std::string> args, ToolIo& io);

}  // namespace gridhold::tool
