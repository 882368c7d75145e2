// Raid records kept in the data folder's replays/: a name planted there is neither followed nor in
// the way, a replays folder that is a link is not written into, and a record that cannot be
// written is said once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/RaidRecorder.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "unit/common/TempDir.h"

using namespace gridhold;
using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {
// Runs RaidRecorder::Keep against a data folder prepared with something in its way, and against a
// full disk. Each parameter plants its obstacle in a fresh temporary folder, and the shared test
// body then checks the returned path, the file written, the log and a folder outside that must
// stay untouched. The obstacles differ only in what they plant and whether the record can still be
// kept.
struct PlantedInReplays {
    const char* name;
    std::function<void(const test::TempDir&)> plant;
    bool kept;  // the record is written as replays/raid-1.json
};

class KeptRaidRecordTest : public ::testing::TestWithParam<PlantedInReplays> {};
}  // namespace

TEST_P(KeptRaidRecordTest, NothingPlantedInTheReplaysFolderIsFollowed) {
    const PlantedInReplays& c = GetParam();
    test::TempDir dir;
    // The outside folder and its file must exist before the planting, because two of the cases
    // link to them.
    fs::create_directories(dir / "outside");
    std::ofstream(dir / "outside/notes.txt") << "the player's own file";
    c.plant(dir);
    // Capturing starts after the planting, so the line count at the end covers what Keep logs.
    LogCapture log;
    const std::string kept = RaidRecorder::Keep(RaidRecord{}, dir / "data/replays");
    EXPECT_EQ(kept, c.kept ? dir / "data/replays/raid-1.json" : "");
    if (c.kept) {
        // is_symlink looks at the name itself without following it, so a record reached through a
        // link would be caught.
        EXPECT_FALSE(fs::is_symlink(kept));
        EXPECT_EQ(engine::Files::ReadAllText(kept).value_or("").substr(0, 1), "{");
    }
    EXPECT_EQ(engine::Files::ReadAllText(dir / "outside/notes.txt").value_or("<none>"), "the player's own file");
    std::vector<std::string> outside;
    for (const auto& entry : fs::directory_iterator(dir / "outside")) outside.push_back(entry.path().filename());
    // A record written through the linked replays folder would show up here as a second name.
    EXPECT_EQ(outside, std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(log.lines().size(), c.kept ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    RaidRecorder, KeptRaidRecordTest,
    ::testing::Values(PlantedInReplays{"LinkAtTheOldTemporaryName",
                                       [](const test::TempDir& d) {
                                           fs::create_directories(d / "data/replays");
                                           fs::create_symlink(d / "outside/notes.txt", d / "data/replays/raid-1.json.tmp");
                                       },
                                       true},
                      PlantedInReplays{"FolderAtTheOldTemporaryName",
                                       [](const test::TempDir& d) {
                                           fs::create_directories(d / "data/replays/raid-1.json.tmp");
                                       },
                                       true},
                      PlantedInReplays{"ReplaysFolderIsALink",
                                       [](const test::TempDir& d) {
                                           // Only the parent is created, since the link itself has
                                           // to take the name replays.
                                           fs::create_directories(d / "data");
                                           fs::create_directory_symlink(d / "outside", d / "data/replays");
                                       },
                                       false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeptRaidRecordFailureTest, ARecordThatCannotBeWrittenIsSaidOnceWithTheReason) {
    test::TempDir dir;
    engine::Files::SimulateFullDisk(0);
    LogCapture log;
    EXPECT_EQ(RaidRecorder::Keep(RaidRecord{}, dir / "replays"), "");
    // The simulated full disk is static state, so it is switched off before the first ASSERT,
    // which could leave the test early and let later tests inherit it.
    engine::Files::SimulateFullDisk(std::nullopt);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.lines()[0].text, "Cannot keep the raid record " + (dir / "replays/raid-1.json") +
                                       " (cannot write its temporary file: No space left on device)");
}
