// `gridhold-tool economy ...`: plays the progression rules' scripted player (EconomyPlayer) on a
// catalogue and prints when it reaches each milestone and what it found to do each minute.
#pragma once

#include <string>
#include <vector>

#include "Tool.h"

namespace gridhold::tool {

std::string EconomyUsage();
int RunEconomy(std::vector<std::string> args, ToolIo& io);

}  // namespace gridhold::tool
