/*
 * Runs a scripted player over a catalogue for a number of minutes and prints the result as two
 * Markdown tables. RunEconomy takes its options out of the arguments, checks the minutes, reads
 * the catalogue through the items command's reader and hands both to PlayEconomy. Nothing is
 * written to the output before the run has finished, so an error leaves it empty.
 */
#include "EconomyCommand.h"

#include <iomanip>

#include "ItemsCommand.h"
#include "rules/EconomyPlayer.h"

namespace gridhold::tool {

namespace {
constexpr int kDefaultMinutes = 30;
constexpr int kMostMinutes = 24 * 60;

// Minutes are not folded into hours, and seconds are padded to two digits: 65 gives 1:05 and 3600
// gives 60:00.
std::string Clock(int seconds) {
    const int s = seconds % 60;
    return std::to_string(seconds / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}
}  // namespace

std::string EconomyUsage() {
    return "gridhold-tool economy [--minutes N] [--file CATALOGUE]\n"
           "    plays a new progression village for N minutes (default 30): every second it collects\n"
           "    what is ready, buys the cheapest useful building it can afford and the town centre\n"
           "    allows, or else starts the cheapest upgrade it can; prints when it reaches each milestone,\n"
           "    the purchases and upgrades it started in each minute and its longest wait\n";
}

int RunEconomy(std::vector<std::string> args, ToolIo& io) {
    auto path = TakeOption(args, "--file", kDefaultCataloguePath);
    // The default passes through the same parsing as typed text. Both options are taken out first,
    // so whatever is left in args is unknown and brings up the usage text.
    auto minutesText = TakeOption(args, "--minutes", std::to_string(kDefaultMinutes));
    if (!path || !minutesText || !args.empty()) {
        io.err << EconomyUsage();
        return kUsage;
    }
    const std::optional<int> minutes = ParseInt(*minutesText);
    if (!minutes || *minutes < 1 || *minutes > kMostMinutes) {
        io.err << "--minutes needs a whole number from 1 to " << kMostMinutes << ", not '" << *minutesText << "'\n";
        return kUsage;
    }
    auto catalogue = ReadCatalogueFile(*path, io.err);
    if (!catalogue) return kFailed;
    // The player counts in seconds: the default of 30 minutes becomes 1800, and the most allowed
    // is 86400.
    const EconomyRun run = PlayEconomy(*catalogue, *minutes * 60);
    io.out << "| milestone | reached at (min:s) |\n|---|---|\n";
    // A milestone without a time was not reached during the run.
    for (const EconomyRun::Milestone& m : run.milestones)
        io.out << "| " << m.name << " | " << (m.second ? Clock(*m.second) : std::string("not reached")) << " |\n";
    io.out << "| longest wait between purchases or upgrades | " << Clock(run.longestWait) << " |\n\n";
    io.out << "| minute |";
    // The header and divider take their column count from the actions list, so the collections row
    // lines up only if its list has the same length.
    for (std::size_t m = 0; m < run.actionsPerMinute.size(); ++m) io.out << " " << m + 1 << " |";
    io.out << "\n|---|";
    for (std::size_t m = 0; m < run.actionsPerMinute.size(); ++m) io.out << "---|";
    io.out << "\n";
    io.out << "| purchases, upgrades |";
    for (int count : run.actionsPerMinute) io.out << " " << count << " |";
    io.out << "\n| collections |";
    for (int count : run.collectionsPerMinute) io.out << " " << count << " |";
    io.out << "\n";
    return kOk;
}

}  // namespace gridhold::tool
