// `gridhold-tool path ...`: the route a character takes between two cells of a village, on the grid a
// scene load builds from that base file, so base designers can check that every building is reachable.
#pragma once

#include <string>
#include <vector>

#include "Tool.h"

namespace gridhold::tool {

std::string PathUsage();
int RunPath(std::vector<std::string> args, ToolIo& io);

}  // namespace gridhold::tool
