/*
 * Plays one base and drop plan many times with consecutive seeds and condenses the outcomes into a
 * win rate and spreads. The options are checked in full before any process starts. The parent then
 * forks workers that share out the runs by stride and send back one JSON line per raid through a
 * pipe each. It polls the pipes, files each outcome under its run number and reaps the workers.
 * Only a complete set of outcomes reaches the summary, so one failed raid fails the whole command.
 */
#include "SimulateCommand.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <thread>

#include <nlohmann/json.hpp>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/HeadlessRaid.h"
#include "engine/Files.h"
#include "engine/Resources.h"
#include "persistence/GameData.h"
#include "replay/RaidRecord.h"

namespace gridhold::tool {

namespace {
using nlohmann::json;
// The fixed time step in seconds, used for the drop plan, the record and the frame limit alike.
// They have to agree, or taps and limit would refer to different frames.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kMostRuns = 100000;

// The checked request. It is filled in before the forks, so each worker has its own copy of it and
// needs no further input from the parent.
struct Simulation {
    RaidBase base;
    std::string baseName, planName;
    std::vector<RaidTap> taps;
    int runs = 0;
    std::uint64_t seed = 1;
    int threads = 1;
    double limitSeconds = 300;
    bool json = false;
    std::string assets;
};

// Turns the arguments into a request, or prints one message and returns nothing. Syntax and ranges
// come first, so no base or plan file is read for a command line that is malformed anyway.
std::optional<Simulation> ParseSimulation(std::vector<std::string> args, std::ostream& err) {
    Simulation sim;
    // Each call removes its option from args, so whatever is left at the end is unexpected. An
    // empty fallback marks the options that must be given. hardware_concurrency may return 0 when
    // the count is unknown, hence the minimum of one thread.
    auto base = TakeOption(args, "--base", ""), plan = TakeOption(args, "--plan", ""),
         runs = TakeOption(args, "--runs", ""), seed = TakeOption(args, "--seed", "1"),
         threads = TakeOption(args, "--threads", std::to_string(std::max(1u, std::thread::hardware_concurrency()))),
         limit = TakeOption(args, "--limit", "300"), assets = TakeOption(args, "--assets", DefaultAssetFolder());
    // Only one --json is removed; a second one stays in args and is reported as unexpected.
    if (auto flag = std::find(args.begin(), args.end(), "--json"); flag != args.end()) {
        sim.json = true;
        args.erase(flag);
    }
    if (!base || !plan || !runs || !seed || !threads || !limit || !assets || base->empty() || plan->empty() ||
        runs->empty()) {
        err << "simulate needs --base N|FILE, --plan spread|corner|line|FILE and --runs K\n";
        return std::nullopt;
    }
    if (!args.empty()) {
        err << "simulate: unexpected '" << args.front() << "'\n";
        return std::nullopt;
    }
    auto runCount = ParseInt(*runs), threadCount = ParseInt(*threads), firstSeed = ParseInt(*seed);
    auto limitSeconds = ParseFloat(*limit);
    // Each value is tested for presence before it is read, so text that is no number fails here
    // just like one out of range.
    if (!runCount || *runCount < 1 || *runCount > kMostRuns || !threadCount || *threadCount < 1 || *threadCount > 1024 ||
        !firstSeed || *firstSeed < 0 || !limitSeconds || *limitSeconds <= 0) {
        err << "simulate: --runs 1 to " << kMostRuns << ", --threads 1 to 1024, --seed a whole number from 0, "
            << "--limit a number of seconds\n";
        return std::nullopt;
    }
    // Checked apart from the other ranges so that the message can give the longest limit and the
    // value typed.
    if (*limitSeconds > RaidRecord::kLongestRaidSeconds) {
        err << "simulate: --limit is at most " << RaidRecord::kLongestRaidSeconds << " seconds (the longest raid), not "
            << *limit << "\n";
        return std::nullopt;
    }
    sim.runs = *runCount;
    sim.threads = *threadCount;
    sim.seed = static_cast<std::uint64_t>(*firstSeed);
    sim.limitSeconds = *limitSeconds;
    sim.assets = *assets;
    // Must come before the shipped base is looked up, as that lookup relies on the asset folder.
    engine::Resources::SetAssetFolder(sim.assets);

    sim.baseName = *base;
    // A whole number always means a shipped base, even if a file of that name exists; such a file
    // can be given as ./7, which does not parse as a number.
    if (auto n = ParseInt(*base)) {
        auto text = *n >= 0 && *n < kShippedEnemyBases ? ShippedEnemyBaseText(*n) : std::nullopt;
        if (!text) {
            err << "simulate: --base takes a shipped base 0 to " << kShippedEnemyBases - 1 << " (assets in " << sim.assets << ") or a base file\n";
            return std::nullopt;
        }
        sim.base.shipped = *n;
        // The hash ties the record to the exact text of the base that was read here.
        sim.base.hash = HashText(*text);
    } else {
        auto text = engine::Files::ReadAllText(*base);
        std::string error;
        // When the file cannot be read, error stays empty and the message goes without its part in
        // brackets.
        if (!text || !GameData::FromJson(*text, error)) {
            err << "simulate: " << *base << " is not a base file" << (error.empty() ? "" : " (" + error + ")") << "\n";
            return std::nullopt;
        }
        // The -1 tells a base file from the shipped ones, which are numbered from 0. The whole
        // text travels with the record, so raids need not read the file again.
        sim.base = RaidBase{-1, *base, HashText(*text), *text};
    }

    sim.planName = *plan;
    // Built-in names are tried first, so a file called spread is reached only by a path such as
    // ./spread.
    if (auto builtIn = BuiltInDropPlan(*plan, kStep)) {
        sim.taps = std::move(*builtIn);
    } else {
        auto text = engine::Files::ReadAllText(*plan);
        if (!text) {
            err << "simulate: --plan is spread, corner, line or a plan file; cannot read " << *plan << "\n";
            return std::nullopt;
        }
        std::string error;
        auto taps = ParseDropPlan(*text, kStep, error);
        if (!taps) {
            err << "simulate: " << *plan << ": " << error << "\n";
            return std::nullopt;
        }
        sim.taps = std::move(*taps);
    }
    return sim;
}

// The keys written here are the ones Summary reads, so a renamed key must change in both. An empty
// result becomes "Unfinished", which Summary does not count as a win.
json OutcomeJson(std::uint64_t seed, const HeadlessRaidOutcome& o) {
    return {{"seed", seed},           {"result", o.result.empty() ? "Unfinished" : o.result},
            {"seconds", o.seconds},   {"frames", o.frames},
            {"troopsLost", o.troopsLost}, {"buildingsDestroyed", o.buildingsDestroyed},
            {"buildings", o.buildings}};
}

// The seed depends on the run number alone and not on the worker: with --seed 5, run 3 gets seed 8
// whether there is one worker or twenty.
RaidRecord PlannedRaid(const Simulation& sim, int run) {
    RaidRecord record;
    record.base = sim.base;
    record.seed = sim.seed + static_cast<std::uint64_t>(run);
    record.fixedDt = kStep;
    record.taps = sim.taps;
    return record;
}

// Sends one JSON value as one line. dump() without an indent writes no line break, and escapes
// those inside strings, so the newline added here is a reliable end mark for the reader.
void WriteLine(int fd, const json& line) {
    const std::string text = line.dump() + "\n";
    // A write may take only part of the text, so the loop goes on from the first byte not yet
    // written.
    for (std::size_t written = 0; written < text.size();) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

// A worker process: the scene built once, then raids first, first + step, ... each in a child of its
// own forked from that scene; one line of JSON on fd for each, with its run.
[[noreturn]] void RunWorker(const Simulation& sim, int first, int step, int fd) {
    // Shared by the build and the raids: if the build fails, its message is what the first run
    // reports.
    std::string error;
    auto world = HeadlessRaidWorld::Build(sim.assets, error);
    // With 10 runs and 3 workers, worker 0 plays runs 0, 3, 6 and 9, worker 1 plays 1, 4 and 7,
    // and worker 2 plays 2, 5 and 8. No run is played twice and none is left out.
    for (int run = first; run < sim.runs; run += step) {
        auto record = std::make_shared<RaidRecord>(PlannedRaid(sim, run));
        // The limit in seconds becomes a whole number of steps here, any fraction being dropped.
        auto outcome = world ? world->PlayInChild(record, static_cast<std::int64_t>(sim.limitSeconds / kStep), error)
                             : std::nullopt;
        json line = outcome ? OutcomeJson(record->seed, *outcome) : json{{"error", error}};
        // Lines from different workers arrive in no fixed order, so each carries the run it
        // belongs to.
        line["run"] = run;
        WriteLine(fd, line);
        // The error line is written before leaving, so the parent can print the reason as well as
        // see the exit status. _exit skips the exit handlers and stream flushing that belong to
        // the parent.
        if (!outcome) ::_exit(1);
    }
    ::_exit(0);
}

// The carriage return redraws the bar in place. Whole-number division rounds down: 25 of 100 runs
// fill 10 of the 40 cells, and the bar is full only when the last run is in. Needs runs above 0.
void DrawProgress(std::ostream& err, int done, int runs) {
    constexpr int kWidth = 40;
    const int filled = done * kWidth / runs;
    err << "\r[" << std::string(static_cast<std::size_t>(filled), '#') << std::string(static_cast<std::size_t>(kWidth - filled), '.')
        << "] " << done << "/" << runs << std::flush;
}

// The parent's view of one worker: its process and the read end of its pipe.
struct Worker {
    pid_t pid;
    int fd;
    std::string pending;  // what came after its last whole line
};

// Forks the workers and returns the parent's ends. A forked child never returns from here, since
// RunWorker leaves by _exit.
std::optional<std::vector<Worker>> StartWorkers(const Simulation& sim) {
    // More workers than runs would build a scene and then have nothing to play.
    const int count = std::min(sim.threads, sim.runs);
    std::vector<Worker> workers;
    // Text still buffered in stdio would be copied into each child and could be printed again from
    // there.
    std::fflush(nullptr);
    for (int w = 0; w < count; ++w) {
        int pipe[2];
        if (::pipe(pipe) != 0) return std::nullopt;
        pid_t pid = ::fork();
        if (pid < 0) return std::nullopt;
        if (pid == 0) {
            ::close(pipe[0]);
            // The fork also copied the read ends of the workers started before. A pipe should have
            // its only reader in the parent, so that writing to it fails once the parent is gone.
            for (const Worker& earlier : workers) ::close(earlier.fd);
            RunWorker(sim, w, count, pipe[1]);
        }
        ::close(pipe[1]);
        // The parent's write end is closed before the next fork, so later workers do not inherit
        // it. Otherwise the pipe would stay open after this worker's exit and RunAll would never
        // see its end.
        workers.push_back({pid, pipe[0], {}});
    }
    return workers;
}

// After a raid that failed, the rest are not worth waiting for.
void StopWorkers(const std::vector<Worker>& workers) {
    for (const Worker& worker : workers) ::kill(worker.pid, SIGTERM);
}

// Runs every raid in sim.threads worker processes; the outcomes in run order.
std::optional<std::vector<json>> RunAll(const Simulation& sim, std::ostream& err) {
    // Sized up front so that each outcome can be stored at its run number, whatever order they
    // arrive in.
    std::vector<json> outcomes(static_cast<std::size_t>(sim.runs));
    auto workers = StartWorkers(sim);
    if (!workers) return std::nullopt;
    const bool progress = ::isatty(STDERR_FILENO);
    int done = 0;
    bool failed = false;
    // The pipes still being read. It shrinks as workers finish, while workers keeps its full
    // length for the reaping at the end.
    std::vector<pollfd> open;
    for (const Worker& worker : *workers) open.push_back({worker.fd, POLLIN, 0});
    while (!open.empty()) {
        if (::poll(open.data(), open.size(), -1) < 0) continue;
        // Goes backwards so that erasing entry i moves only entries already visited.
        for (std::size_t i = open.size(); i-- > 0;) {
            // Any event counts, not only POLLIN: a closed pipe may report a hang-up alone, and the
            // read below then finds the end.
            if (!open[i].revents) continue;
            // Looked up by descriptor, because after an erase the positions in open and workers no
            // longer match.
            Worker& worker = *std::find_if(workers->begin(), workers->end(), [&](const Worker& w) { return w.fd == open[i].fd; });
            char buffer[4096];
            const ssize_t n = ::read(worker.fd, buffer, sizeof buffer);
            if (n <= 0) {
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            worker.pending.append(buffer, static_cast<std::size_t>(n));
            // One read can hold several lines or end in the middle of one. Whole lines are taken
            // off the front and the rest waits in pending for the next read.
            for (std::size_t end; (end = worker.pending.find('\n')) != std::string::npos;) {
                // Parsing with exceptions off gives a discarded value for bad text, which is no
                // object and so lands in the failure branch.
                json outcome = json::parse(worker.pending.substr(0, end), nullptr, false);
                worker.pending.erase(0, end + 1);
                if (!outcome.is_object() || !outcome.contains("run") || outcome.contains("error")) {
                    // Runs are counted from 1 in messages. A line that is no object, or has no
                    // run, is reported as raid 0.
                    err << "\nsimulate: raid " << (outcome.is_object() ? outcome.value("run", -1) + 1 : 0) << " failed"
                        << (outcome.is_object() && outcome.contains("error") ? ": " + outcome["error"].get<std::string>() : "")
                        << "\n";
                    // The workers are stopped once only. The loop still reads on until each pipe
                    // ends, so none is left unread before the reaping below.
                    if (!failed) StopWorkers(*workers);
                    failed = true;
                    continue;
                }
                const int run = outcome["run"].get<int>();
                // The run number was needed only for sorting; its place in the list now says the
                // same, and it stays out of the --json output.
                outcome.erase("run");
                outcomes[static_cast<std::size_t>(run)] = std::move(outcome);
                ++done;
                if (progress) DrawProgress(err, done, sim.runs);
            }
        }
    }
    for (const Worker& worker : *workers) {
        ::close(worker.fd);
        // Waiting for each child collects its exit status and leaves no zombie behind.
        int status = 0;
        ::waitpid(worker.pid, &status, 0);
        // A worker ended by a signal has no exit status, so it counts as failed too.
        failed |= !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    if (progress) err << "\n";
    // The second test catches outcomes that never arrived although no worker reported an error. An
    // empty slot would otherwise make Summary throw.
    if (failed || done < sim.runs) return std::nullopt;
    return outcomes;
}

struct Spread {
    double median, low, high;
};
// Takes a copy because it sorts. With an even count the median is the mean of the middle two: 1,
// 3, 5, 9 gives 4, with low 1 and high 9. Needs at least one value, which the minimum of one run
// ensures.
Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

// Expects complete outcomes and at least one of them, as RunAll returns them; the win rate divides
// by their number.
json Summary(const std::vector<json>& outcomes) {
    std::vector<double> seconds, lost, destroyed;
    int wins = 0;
    for (const json& o : outcomes) {
        // The comparison adds 1 for a victory and 0 for anything else, unfinished raids included.
        // Those still count in the win rate's total and in the spreads.
        wins += o["result"] == "Victory";
        seconds.push_back(o["seconds"].get<double>());
        lost.push_back(o["troopsLost"].get<double>());
        destroyed.push_back(o["buildingsDestroyed"].get<double>());
    }
    auto spread = [](const Spread& s) { return json{{"median", s.median}, {"min", s.low}, {"max", s.high}}; };
    return {{"runs", outcomes.size()},
            {"wins", wins},
            {"winRate", static_cast<double>(wins) / static_cast<double>(outcomes.size())},
            {"seconds", spread(SpreadOf(seconds))},
            {"troopsLost", spread(SpreadOf(lost))},
            {"buildingsDestroyed", spread(SpreadOf(destroyed))},
            {"buildings", outcomes.front()["buildings"]}};
}

// Prints from the same summary object that --json puts out, so the two forms cannot disagree on
// the figures.
void PrintSummary(std::ostream& out, const Simulation& sim, const json& s) {
    char line[256];
    auto row = [&](const char* name, const json& v, const char* unit) {
        std::snprintf(line, sizeof line, "%-20s median %.1f%s (from %.1f to %.1f)\n", name, v["median"].get<double>(),
                      unit, v["min"].get<double>(), v["max"].get<double>());
        out << line;
    };
    // The last seed is the first plus runs minus 1: seed 1 and 100 runs give 1 to 100.
    std::snprintf(line, sizeof line, "base %s, plan %s, %d raids (seeds %llu to %llu)\n", sim.baseName.c_str(),
                  sim.planName.c_str(), sim.runs, static_cast<unsigned long long>(sim.seed),
                  static_cast<unsigned long long>(sim.seed + static_cast<std::uint64_t>(sim.runs) - 1));
    out << line;
    std::snprintf(line, sizeof line, "win rate             %.0f %% (%d of %d)\n", 100 * s["winRate"].get<double>(),
                  s["wins"].get<int>(), sim.runs);
    out << line;
    row("raid time", s["seconds"], " s");
    row("troops lost", s["troopsLost"], "");
    row("buildings destroyed", s["buildingsDestroyed"], "");
    out << "buildings            " << s["buildings"].get<int>() << " (walls not counted)\n";
}
}  // namespace

std::string SimulateUsage() {
    return "gridhold-tool simulate --base N|FILE --plan spread|corner|line|FILE --runs K [--seed S] [--threads N]\n"
           "                       [--limit SECONDS] [--json] [--assets DIR]\n"
           "    runs K headless raids of shipped enemy base N (0-9) or the base file FILE with a drop plan\n"
           "    (a JSON list of {\"time\": s, \"kind\": \"SwordMan\"|\"Archer\", \"point\": [x, z]}, or a\n"
           "    built-in one), seeds S, S+1, ... (S = 1), in N worker processes (all cores), each building\n"
           "    the game's scene once and playing each of its raids in a process forked from it,\n"
           "    a raid ending unfinished after SECONDS of game time (300; at most 3600, the longest raid).\n"
           "    Prints the win rate and the median and spread of the raid time, troops lost and buildings\n"
           "    destroyed; --json every raid.\n";
}

// Anything wrong with the request, an unreadable base or plan file included, gives kUsage. kFailed
// is kept for raids that could not be started or finished.
int RunSimulate(std::vector<std::string> args, ToolIo& io) {
    auto sim = ParseSimulation(std::move(args), io.err);
    if (!sim) return kUsage;
    auto outcomes = RunAll(*sim, io.err);
    if (!outcomes) return kFailed;
    json summary = Summary(*outcomes);
    if (sim->json)
        io.out << json{{"base", sim->baseName}, {"plan", sim->planName}, {"raids", *outcomes}, {"summary", summary}}.dump(1)
               << "\n";
    else
        PrintSummary(io.out, *sim, summary);
    return kOk;
}

}  // namespace gridhold::tool
