// `gridhold-tool replay FILE`: plays a recorded raid headless as fast as it goes and says whether
// it played as recorded, state hash by state hash.
#pragma once

#include <string>
#include <vector>

#include "Tool.h"

namespace gridhold::tool {

std::string ReplayUsage();
int RunReplay(std::vector<std::string> args, ToolIo& io);

}  // namespace gridhold::tool
