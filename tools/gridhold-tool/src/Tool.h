// The subcommand table of gridhold-tool and the helpers the subcommands share. A new subcommand is
// one entry in ToolCommands() (Tool.cpp) and a function with the ToolCommand::Run signature.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace gridhold::tool {

inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

struct ToolIo {
    std::ostream& out;
    std::ostream& err;
};

struct ToolCommand {
    using Run = std::function<int(std::vector<std::string> args, ToolIo& io)>;
    std::string name;
    std::string usage;  // one or more lines, each starting with "gridhold-tool <name>"
    Run run;
};

const std::vector<ToolCommand>& ToolCommands();

// Runs one command line (without the program name) and returns the exit status.
int RunTool(std::vector<std::string> args, ToolIo& io);

// Takes "--name VALUE" out of args; fallback when absent, none when the value is missing.
std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name,
                                      const std::string& fallback);
std::optional<int> ParseInt(const std::string& text);
// The baked assets beside the tool's folder, as for the game: build/bin/gridhold-tool reads build/assets.
std::string DefaultAssetFolder();
// A finite number.
std::optional<float> ParseFloat(const std::string& text);

}  // namespace gridhold::tool
