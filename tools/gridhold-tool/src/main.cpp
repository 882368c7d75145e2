// gridhold-tool: edits Gridhold's data from the command line (see `gridhold-tool --help`).
#include <iostream>

#include "Tool.h"

int main(int argc, char** argv) {
    gridhold::tool::ToolIo io{std::cout, std::cerr};
    return gridhold::tool::RunTool(std::vector<std::string>(argv + 1, argv + argc), io);
}
