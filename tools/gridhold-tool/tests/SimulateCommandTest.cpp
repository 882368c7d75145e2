// gridhold-tool simulate: raids in worker processes give the same per-raid results whatever the
// number of workers; drop plans with faults are refused naming the entry; a tap off the grid lands
// where the game would put it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Tool.h"
#include "engine/Files.h"

using namespace gridhold;
using namespace gridhold::tool;

namespace {
// What one call of the tool leaves behind. Both streams are kept apart so that a test can check
// that a refusal writes its message to `err` and nothing to `out`.
struct ToolRun {
    int status;
    std::string out, err;
};

// Calls RunTool inside the test process with string streams in place of the console. `args` is
// taken by value, so putting the subcommand in front changes only this copy and callers pass just
// the options.
ToolRun Simulate(std::vector<std::string> args) {
    std::ostringstream out, err;
    ToolIo io{out, err};
    args.insert(args.begin(), "simulate");
    int status = RunTool(std::move(args), io);
    return {status, out.str(), err.str()};
}

// The process id in the name keeps test processes that run side by side from overwriting each
// other's plans. Within one process the names must differ while both files are in use, as "off"
// and "edge" are. The caller removes the file.
std::string PlanFile(const std::string& name, const std::string& text) {
    std::string path = (std::filesystem::temp_directory_path() / ("gridhold-plan-" + std::to_string(::getpid()) + "-" + name + ".json")).string();
    engine::Files::WriteAllText(path, text);
    return path;
}

// Parsing throws if the output is not JSON, so this suits only runs given --json that succeeded.
nlohmann::json Raids(const ToolRun& run) { return nlohmann::json::parse(run.out)["raids"]; }
}  // namespace

TEST(SimulateCommand, OneWorkerAndManyGiveTheSameRaids) {
    const std::vector<std::string> raids = {"--base", "1", "--plan", "line", "--runs", "3", "--seed", "5", "--json"};
    auto withThreads = [&](const char* threads) {
        std::vector<std::string> args = raids;
        args.insert(args.end(), {"--threads", threads});
        return Simulate(args);
    };
    ToolRun one = withThreads("1"), many = withThreads("3");
    ASSERT_EQ(one.status, 0) << one.err;
    ASSERT_EQ(many.status, 0) << many.err;
    // JSON arrays compare element by element in order, so this also requires that the raids are
    // listed in the same order however the workers finish.
    EXPECT_EQ(Raids(one), Raids(many));
    ASSERT_EQ(Raids(one).size(), 3u);
    // Each raid has its own seed, counted up from --seed: 5 + index 2 = 7.
    EXPECT_EQ(Raids(one)[2]["seed"], 7);
    EXPECT_EQ(Raids(one)[0]["result"], "Victory");
}

// Each coordinate is clamped on its own to 0..43: (-3, 50) becomes (0, 43) and (60, -2.5) becomes
// (43, 0). The two taps together cross the low and the high limit on both axes.
TEST(SimulateCommand, ATapOffTheGridDropsTheTroopWhereTheGameClampsIt) {
    const std::string off = PlanFile("off", R"([{"time":0,"kind":"Archer","point":[-3,50]},{"time":1,"kind":"SwordMan","point":[60,-2.5]}])");
    const std::string edge = PlanFile("edge", R"([{"time":0,"kind":"Archer","point":[0,43]},{"time":1,"kind":"SwordMan","point":[43,0]}])");
    ToolRun clamped = Simulate({"--base", "2", "--plan", off, "--runs", "1", "--limit", "40", "--json"});
    ToolRun atEdge = Simulate({"--base", "2", "--plan", edge, "--runs", "1", "--limit", "40", "--json"});
    ASSERT_EQ(clamped.status, 0) << clamped.err;
    EXPECT_EQ(Raids(clamped), Raids(atEdge));
    std::filesystem::remove(off);
    std::filesystem::remove(edge);
}

// `name` becomes both the test's name and part of the plan's file name, so it must be unique and
// made of letters and digits. `error` need only be a part of the message.
struct BadPlan {
    const char* name;
    const char* plan;
    const char* error;
};

class SimulateBadPlan : public ::testing::TestWithParam<BadPlan> {};

// The checks are EXPECT, not ASSERT, so the plan file is still removed when one of them fails.
TEST_P(SimulateBadPlan, IsRefusedNamingTheEntry) {
    const std::string file = PlanFile(GetParam().name, GetParam().plan);
    ToolRun run = Simulate({"--base", "0", "--plan", file, "--runs", "1"});
    EXPECT_EQ(run.status, kUsage);
    EXPECT_NE(run.err.find(GetParam().error), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
    std::filesystem::remove(file);
}

// Messages count taps from 1. FarOutside puts a good tap first, so the number 2 shows that the
// faulty entry is named and not merely the first; its -200 is refused, while the -3 of the
// clamping test is accepted.
INSTANTIATE_TEST_SUITE_P(
    Plans, SimulateBadPlan,
    ::testing::Values(
        BadPlan{"OutOfOrder", R"([{"time":2,"kind":"Archer","point":[1,1]},{"time":1,"kind":"Archer","point":[1,1]}])",
                "tap 2: it comes before tap 1"},
        BadPlan{"NegativeTime", R"([{"time":-0.001,"kind":"Archer","point":[1,1]}])", "tap 1: its time is negative"},
        BadPlan{"FarOutside", R"([{"time":0,"kind":"Archer","point":[1,1]},{"time":0,"kind":"Archer","point":[-200,4]}])",
                "tap 2: the point (-200.000000, 4.000000) lies far outside the grid"},
        BadPlan{"UnknownKind", R"([{"time":0,"kind":"Dragon","point":[1,1]}])", "tap 1 needs"},
        BadPlan{"TimeTooLarge", R"([{"time":1e18,"kind":"Archer","point":[1,1]}])", "tap 1: its time (1e+18 s) is too large"},
        BadPlan{"NotAList", R"({"time":0})", "a drop plan is a JSON list of taps"}),
    [](const ::testing::TestParamInfo<BadPlan>& info) { return std::string(info.param.name); });

struct BadOption {
    const char* name;
    std::vector<std::string> options;
    const char* error;
};

class SimulateBadOption : public ::testing::TestWithParam<BadOption> {};

// The case's options are appended to a complete command line, so the expected message must come
// from them and not from a missing argument.
TEST_P(SimulateBadOption, IsAUsageErrorSayingWhy) {
    std::vector<std::string> args = {"--base", "0", "--plan", "line", "--runs", "1"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    ToolRun run = Simulate(args);
    EXPECT_EQ(run.status, kUsage);
    EXPECT_NE(run.err.find(GetParam().error), std::string::npos) << run.err;
}

// 3601 is the first whole second above the limit of 3600, and 0 gets a different message from the
// values that are too large.
INSTANTIATE_TEST_SUITE_P(
    Options, SimulateBadOption,
    ::testing::Values(
        // Found by UBSan: the seconds were turned into a frame count beyond a 64-bit integer.
        BadOption{"LimitFarBeyondTheLongestRaid", {"--limit", "1e30"}, "--limit is at most 3600 seconds (the longest raid), not 1e30"},
        BadOption{"LimitJustBeyondTheLongestRaid", {"--limit", "3601"}, "--limit is at most 3600 seconds"},
        BadOption{"NoLimit", {"--limit", "0"}, "--limit a number of seconds"}),
    [](const ::testing::TestParamInfo<BadOption>& info) { return std::string(info.param.name); });

// Each line spoils one argument: the base, the plan's name, then the number of runs. Only the
// status is checked, not the wording.
TEST(SimulateCommand, AnUnknownBaseOrPlanIsAUsageError) {
    EXPECT_EQ(Simulate({"--base", "30", "--plan", "line", "--runs", "1"}).status, kUsage);
    EXPECT_EQ(Simulate({"--base", "1", "--plan", "zigzag", "--runs", "1"}).status, kUsage);
    EXPECT_EQ(Simulate({"--base", "1", "--plan", "line", "--runs", "0"}).status, kUsage);
}
