#include "SimulateCommand.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <thread>

#include <nlohmann/json.hpp>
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
constexpr float kStep = 1.0f / 60.0f;
constexpr int kMostRuns = 100000;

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

std::optional<Simulation> ParseSimulation(std::vector<std::string> args, std::ostream& err) {
    Simulation sim;
    auto base = TakeOption(args, "--base", ""), plan = TakeOption(args, "--plan", ""),
         runs = TakeOption(args, "--runs", ""), seed = TakeOption(args, "--seed", "1"),
         threads = TakeOption(args, "--threads", std::to_string(std::max(1u, std::thread::hardware_concurrency()))),
         limit = TakeOption(args, "--limit", "300"), assets = TakeOption(args, "--assets", DefaultAssetFolder());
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
    if (!runCount || *runCount < 1 || *runCount > kMostRuns || !threadCount || *threadCount < 1 || *threadCount > 1024 ||
        !firstSeed || *firstSeed < 0 || !limitSeconds || *limitSeconds <= 0) {
        err << "simulate: --runs 1 to " << kMostRuns << ", --threads 1 to 1024, --seed a whole number from 0, "
            << "--limit a number of seconds\n";
        return std::nullopt;
    }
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
    engine::Resources::SetAssetFolder(sim.assets);

    sim.baseName = *base;
    if (auto n = ParseInt(*base)) {
        auto text = *n >= 0 && *n < kShippedEnemyBases ? ShippedEnemyBaseText(*n) : std::nullopt;
        if (!text) {
            err << "simulate: --base takes a shipped base 0 to " << kShippedEnemyBases - 1 << " (assets in " << sim.assets << ") or a base file\n";
            return std::nullopt;
        }
        sim.base.shipped = *n;
        sim.base.hash = HashText(*text);
    } else {
        auto text = engine::Files::ReadAllText(*base);
        std::string error;
        if (!text || !GameData::FromJson(*text, error)) {
            err << "simulate: " << *base << " is not a base file" << (error.empty() ? "" : " (" + error + ")") << "\n";
            return std::nullopt;
        }
        sim.base = RaidBase{-1, *base, HashText(*text), *text};
    }

    sim.planName = *plan;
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

json OutcomeJson(std::uint64_t seed, const HeadlessRaidOutcome& o) {
    return {{"seed", seed},           {"result", o.result.empty() ? "Unfinished" : o.result},
            {"seconds", o.seconds},   {"frames", o.frames},
            {"troopsLost", o.troopsLost}, {"buildingsDestroyed", o.buildingsDestroyed},
            {"buildings", o.buildings}};
}

// One raid, in the worker process: its outcome as one line of JSON on fd.
[[noreturn]] void RunWorker(const Simulation& sim, int run, int fd) {
    auto record = std::make_shared<RaidRecord>();
    record->base = sim.base;
    record->seed = sim.seed + static_cast<std::uint64_t>(run);
    record->fixedDt = kStep;
    record->taps = sim.taps;
    std::string error;
    auto outcome = PlayRaidHeadless(record, sim.assets, static_cast<std::int64_t>(sim.limitSeconds / kStep), error);
    std::string line = (outcome ? OutcomeJson(record->seed, *outcome) : json{{"error", error}}).dump() + "\n";
    for (std::size_t written = 0; written < line.size();) {
        ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    ::_exit(outcome ? 0 : 1);
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

void DrawProgress(std::ostream& err, int done, int runs) {
    constexpr int kWidth = 40;
    const int filled = done * kWidth / runs;
    err << "\r[" << std::string(static_cast<std::size_t>(filled), '#') << std::string(static_cast<std::size_t>(kWidth - filled), '.')
        << "] " << done << "/" << runs << std::flush;
}

// Runs every raid in worker processes, at most sim.threads at a time; the outcomes in run order.
std::optional<std::vector<json>> RunAll(const Simulation& sim, std::ostream& err) {
    std::vector<json> outcomes(static_cast<std::size_t>(sim.runs));
    struct Worker {
        int run;
        int fd;
    };
    std::map<pid_t, Worker> running;
    const bool progress = ::isatty(STDERR_FILENO);
    int next = 0, done = 0;
    bool failed = false;
    std::fflush(nullptr);
    while (done < sim.runs) {
        while (!failed && next < sim.runs && static_cast<int>(running.size()) < sim.threads) {
            int pipe[2];
            if (::pipe(pipe) != 0) return std::nullopt;
            pid_t pid = ::fork();
            if (pid < 0) return std::nullopt;
            if (pid == 0) {
                ::close(pipe[0]);
                RunWorker(sim, next, pipe[1]);
            }
            ::close(pipe[1]);
            running[pid] = {next++, pipe[0]};
        }
        if (running.empty()) break;
        int status = 0;
        pid_t pid = ::waitpid(-1, &status, 0);
        auto worker = running.find(pid);
        if (worker == running.end()) continue;
        json outcome = json::parse(ReadAll(worker->second.fd), nullptr, false);
        ::close(worker->second.fd);
        if (outcome.is_discarded() || outcome.contains("error")) {
            err << "\nsimulate: raid " << worker->second.run + 1 << " failed"
                << (outcome.is_object() && outcome.contains("error") ? ": " + outcome["error"].get<std::string>() : "") << "\n";
            failed = true;
        }
        outcomes[static_cast<std::size_t>(worker->second.run)] = outcome;
        running.erase(worker);
        ++done;
        if (progress) DrawProgress(err, done, sim.runs);
    }
    if (progress) err << "\n";
    if (failed) return std::nullopt;
    return outcomes;
}

struct Spread {
    double median, low, high;
};
Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

json Summary(const std::vector<json>& outcomes) {
    std::vector<double> seconds, lost, destroyed;
    int wins = 0;
    for (const json& o : outcomes) {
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

void PrintSummary(std::ostream& out, const Simulation& sim, const json& s) {
    char line[256];
    auto row = [&](const char* name, const json& v, const char* unit) {
        std::snprintf(line, sizeof line, "%-20s median %.1f%s (from %.1f to %.1f)\n", name, v["median"].get<double>(),
                      unit, v["min"].get<double>(), v["max"].get<double>());
        out << line;
    };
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
           "    built-in one), seeds S, S+1, ... (S = 1), each in a worker process, N at a time (all cores),\n"
           "    a raid ending unfinished after SECONDS of game time (300; at most 3600, the longest raid).\n"
           "    Prints the win rate and the median and spread of the raid time, troops lost and buildings\n"
           "    destroyed; --json every raid.\n";
}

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
