/*
 * Routes a command line to its subcommand and supplies the parsing helpers they share. RunTool
 * takes off a leading --seed, seeds the shared random generator, then finds the command by name in
 * the table and hands it the remaining arguments. Seeding comes before dispatch, so a command that
 * draws random numbers repeats itself under a given seed.
 */
#include "Tool.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>

#include "ItemsCommand.h"
#include "PathCommand.h"
#include "ReplayCommand.h"
#include "SimulateCommand.h"
#include "EconomyCommand.h"
#include "engine/Random.h"

namespace gridhold::tool {

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<ToolCommand>& ToolCommands() {
    static const std::vector<ToolCommand> commands = {
        {"economy", EconomyUsage(), RunEconomy},
        {"items", ItemsUsage(), RunItems},
        {"path", PathUsage(), RunPath},
        {"replay", ReplayUsage(), RunReplay},
        {"simulate", SimulateUsage(), RunSimulate},
    };
    return commands;
}

namespace {
void PrintUsage(std::ostream& out) {
    out << "usage: gridhold-tool [--seed N] <command> ...\n";
    for (const ToolCommand& command : ToolCommands()) out << command.usage;
}
}  // namespace

int RunTool(std::vector<std::string> args, ToolIo& io) {
    // The tool's own seed comes before the command; a command may take a --seed of its own.
    std::vector<std::string> leading(args.begin(), args.begin() + (!args.empty() && args[0] == "--seed" ? std::min<std::size_t>(2, args.size()) : 0));
    args.erase(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(leading.size()));
    // A lone --seed with no value gives nothing here, while no --seed at all gives the empty
    // fallback.
    auto seed = TakeOption(leading, "--seed", "");
    if (!seed) {
        io.err << "--seed needs a number\n";
        return kUsage;
    }
    if (seed->empty()) {
        engine::Random::InitState(std::random_device{}());
    } else if (auto value = ParseInt(*seed); value && *value >= 0) {
        engine::Random::InitState(static_cast<std::uint64_t>(*value));
    } else {
        io.err << "--seed needs a whole number, not '" << *seed << "'\n";
        return kUsage;
    }
    // Asking for help succeeds and prints to out; giving no command is an error and prints the
    // same text to err.
    if (args.empty() || args[0] == "--help" || args[0] == "help") {
        PrintUsage(args.empty() ? io.err : io.out);
        return args.empty() ? kUsage : kOk;
    }
    for (const ToolCommand& command : ToolCommands()) {
        if (command.name != args[0]) continue;
        // The command's own name is dropped, so it sees only its options and operands.
        args.erase(args.begin());
        return command.run(std::move(args), io);
    }
    io.err << "unknown command '" << args[0] << "'\n";
    PrintUsage(io.err);
    return kUsage;
}

std::optional<std::string> TakeOption(std::vector<std::string>& args, const std::string& name,
                                      const std::string& fallback) {
    // Only the first match is taken, and its name and value are removed together. A repeated
    // option therefore stays in args for the caller to refuse.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) return std::nullopt;
        std::string value = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return value;
    }
    return fallback;
}

// The whole text must be the number: "12x", " 12", "+12" and values too large for an int are all
// refused.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

std::string DefaultAssetFolder() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    // Falls back to a folder relative to the current directory when the program's own path cannot
    // be read.
    return error ? std::string("assets") : (self.parent_path() / ".." / "assets").string();
}

std::optional<float> ParseFloat(const std::string& text) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars accepts "inf" and "nan", so finiteness needs a test of its own.
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace gridhold::tool
