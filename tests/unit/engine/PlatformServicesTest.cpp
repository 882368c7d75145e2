// Random ranges, atomic file writes, settings, the log capture and pointer input from scripts.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Settings.h"
#include "engine/Time.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(RandomTest, IntegerRangeExcludesItsUpperBoundAndReachesItsLowerOne) {
    // A fixed seed makes the draws the same on each run, so the test can't fail by chance now and
    // then.
    Random::InitState(7);
    std::set<int> seen;
    // With ten values and 2000 draws each is expected about 200 times, so a value missing from the
    // set means the range is wrong.
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 10));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its lower bound";
    for (int i = 0; i < 1000; ++i) {
        int id = Random::Range(10000, 99999);
        ASSERT_GE(id, 10000);
        // 99998 and not 99999, because the upper bound of the whole-number range is left out.
        ASSERT_LE(id, 99998);
    }
}

TEST(RandomTest, FloatRangeStaysWithinBothBoundsAndSeedsReplay) {
    Random::InitState(3);
    // Both start on the far side of the range, so the first draw replaces both. Starting at 0
    // would hide a generator that stays on one side.
    float lo = 1, hi = -1;
    for (int i = 0; i < 20000; ++i) {
        // The float arguments choose the overload that may return its upper bound, unlike the
        // whole-number one above.
        float v = Random::Range(-0.3f, 0.3f);
        ASSERT_GE(v, -0.3f);
        ASSERT_LE(v, 0.3f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float u = Random::value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
        // The small allowance is for rounding in the length of a vector that lies right at the
        // sphere's surface.
        ASSERT_LE(Random::insideUnitSphere().Length(), 1.0f + 1e-6f);
    }
    // The last 0.01 at either end is a sixtieth of the range, so about 333 of the 20000 draws
    // should fall there.
    EXPECT_LT(lo, -0.29f);
    EXPECT_GT(hi, 0.29f);

    // Seeding again with the same number has to restart the sequence, whatever was drawn before.
    Random::InitState(99);
    int a = Random::Range(0, 1000000);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

// Gives each test an empty folder on the disk and undoes the switches of Files afterwards. These
// are static and would otherwise carry over into the next test.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("gridhold-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name. For a test with
        // parameters the name contains a slash, so `dir` is then a folder inside another and has
        // to be created with its parents.
        fs::remove_all(dir);
        // Because of this, "a" turns up in the result of Names() in the tests below, next to the
        // files they write.
        ASSERT_TRUE(Files::CreateDirectory((dir / "a/b").string()));
    }
    void TearDown() override {
        // TearDown also runs after a failed ASSERT, which leaves the test body early, so the
        // switches are put back here and not at the end of each test.
        Files::SimulateCrashBeforeRename(false);
        Files::SimulateFullDisk(std::nullopt);
        // An observer may hold references to local variables of the test body, which no longer
        // exist at this point.
        Files::SetWriteObserver(nullptr);
        fs::remove_all(dir);
    }
    // What the test's folder holds: a temporary file left behind shows here.
    std::set<std::string> Names() const {
        std::set<std::string> names;
        // Lists one level only: a file written into "a" doesn't show, just the folder itself.
        for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
        return names;
    }
    fs::path dir;
};

TEST_F(FilesTest, WriteReplacesTheWholeFile) {
    std::string path = (dir / "db.json").string();
    ASSERT_TRUE(Files::WriteAllText(path, "a long first version"));
    // The second text is shorter on purpose. Written over the first without cutting it off, it
    // would read back as "shortg first version".
    ASSERT_TRUE(Files::WriteAllText(path, "short"));
    EXPECT_EQ(Files::ReadAllText(path).value_or(""), "short");
    EXPECT_EQ(Names(), (std::set<std::string>{"a", "db.json"}));
    EXPECT_FALSE(Files::ReadAllText((dir / "missing").string()));
}

TEST_F(FilesTest, AWriteInterruptedBeforeTheRenameLeavesTheOldFileIntact) {
    std::string path = (dir / "db.json").string();
    ASSERT_TRUE(Files::WriteAllText(path, "old village"));
    // Stops the write after the new text is prepared and before the rename that puts it in place
    // of the old file. The caller must be told false, as the new text was not saved.
    Files::SimulateCrashBeforeRename(true);
    EXPECT_FALSE(Files::WriteAllText(path, "new village"));
    EXPECT_EQ(Files::ReadAllText(path).value_or(""), "old village");
}

// A disk that fills up part-way through the new version: nothing of it may reach the old file.
class FilesFullDiskTest : public FilesTest, public ::testing::WithParamInterface<std::pair<const char*, size_t>> {};

// The parameter's number is how many bytes still fit on the simulated disk. The old file is
// written before the limit is set, and the 4096 bytes that follow exceed each of the limits used.
TEST_P(FilesFullDiskTest, LeavesTheOldFileByteIdenticalRemovesTheTemporaryOneAndLogsTheError) {
    const std::string path = (dir / "db.json").string();
    const std::string old = "{\"old village\": [1, 2, 3]}\n";
    ASSERT_TRUE(Files::WriteAllText(path, old));
    Files::SimulateFullDisk(GetParam().second);
    LogCapture log;
    EXPECT_FALSE(Files::WriteAllText(path, std::string(4096, 'n')));
    EXPECT_EQ(Files::ReadAllText(path).value_or("<none>"), old);
    // The same names as before the failed write, so the partly written temporary file is gone.
    EXPECT_EQ(Names(), (std::set<std::string>{"a", "db.json"}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    // The reason is taken from strerror and not spelled out, since its wording depends on the
    // system's C library.
    EXPECT_EQ(log.lines()[0].text,
              "Cannot write " + path + ": cannot write its temporary file: " + std::strerror(ENOSPC));
    // nullopt lifts the limit, whereas 0 would mean that nothing fits.
    Files::SimulateFullDisk(std::nullopt);
    EXPECT_TRUE(Files::WriteAllText(path, "new")) << "the next save succeeds once there is room";
    EXPECT_EQ(Files::ReadAllText(path).value_or("<none>"), "new");
}

// The limits fail at the first byte, half-way and at the very last byte. 4095 is the edge case:
// one byte short must be treated like a disk with no room at all.
INSTANTIATE_TEST_SUITE_P(Files, FilesFullDiskTest,
                         ::testing::Values(std::pair<const char*, size_t>{"NothingFits", 0},
                                           std::pair<const char*, size_t>{"HalfFits", 2048},
                                           std::pair<const char*, size_t>{"AllButTheLastByteFits", 4095}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST_F(FilesTest, AWriteIntoAMissingFolderFailsWithAnErrorAndCreatesNothing) {
    // "gone" is not created by SetUp, and a write must not create it either: a mistyped path
    // should fail, not grow new folders.
    const std::string path = (dir / "gone/db.json").string();
    LogCapture log;
    EXPECT_FALSE(Files::WriteAllText(path, "village"));
    EXPECT_FALSE(fs::exists(dir / "gone"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "Cannot write " + path + ": cannot open its folder: " + std::strerror(ENOENT)));
}

// The browser's store is only told about files that really hold their new text.
TEST_F(FilesTest, TheWriteObserverHearsOfCompletedWritesOnly) {
    std::vector<std::string> told;
    Files::SetWriteObserver([&](const std::string& path) { told.push_back(path); });
    std::string path = (dir / "db.json").string();
    ASSERT_TRUE(Files::WriteAllText(path, "village"));
    EXPECT_FALSE(Files::WriteAllText((dir / "no-such-folder/db.json").string(), "lost"));
    // Comes last because the simulated crash stays on until TearDown and would make later writes
    // in this test fail too.
    Files::SimulateCrashBeforeRename(true);
    EXPECT_FALSE(Files::WriteAllText(path, "half written"));
    // One entry out of three writes: the failed open and the interrupted write are not passed on.
    EXPECT_EQ(told, std::vector<std::string>{path});
}

TEST_F(FilesTest, SettingsPersistAcrossReloads) {
    Files::SetPersistentDataPath(dir.string());
    // Settings are shared by the whole program, so what was loaded from another folder must be
    // dropped before the first check.
    Settings::Reload();
    EXPECT_FALSE(Settings::HasKey("AGREED_POLICY"));
    // The second argument is the answer for a missing key. Asking must not store it.
    EXPECT_EQ(Settings::GetInt("AGREED_POLICY", 7), 7);
    Settings::SetInt("AGREED_POLICY", 1);
    Settings::SetString("name", "Gridhold");
    // Reads the settings from the folder again. There was no separate call to save, so the two Set
    // calls must have written them already.
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("AGREED_POLICY"), 1);
    EXPECT_EQ(Settings::GetString("name"), "Gridhold");
    EXPECT_EQ(Settings::GetInt("name", -1), -1) << "a string is not an integer";
}

// A simulated raid's data folder: the game's saves read back as on a disk (replacements keeping the
// old file aside, files set aside as unreadable), nothing reaches the disk inside it, paths outside
// it stay on the disk, and naming a folder on the disk again forgets the memory.
TEST_F(FilesTest, ADataFolderInMemoryReadsBackItsSavesAndLeavesTheDiskUntouched) {
    // Placed inside the test's own folder, so that anything wrongly written to the disk would show
    // up in Names() below.
    const fs::path memory = dir / "memory";
    Files::UseDataFolderInMemory(memory.string());
    EXPECT_EQ(Files::persistentDataPath(), memory.string());
    Settings::Reload();
    // Works before any folder is created: the data folder itself is there from the start, while a
    // folder inside it, as the next write shows, is not.
    Settings::SetInt("AGREED_POLICY", 1);
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("AGREED_POLICY"), 1);

    const std::string village = (memory / "StreamingAssets/db.json").string();
    std::string why;
    EXPECT_FALSE(Files::WriteAllText(village, "no folder yet", &why));
    // With an argument for the reason given, the test reads it there. The wording is fixed, as no
    // system call is behind it.
    EXPECT_EQ(why, "cannot open its folder: no such folder");
    EXPECT_TRUE(Files::CreateDirectory((memory / "StreamingAssets").string()));
    EXPECT_TRUE(Files::DirectoryExists((memory / "StreamingAssets").string()));
    EXPECT_FALSE(Files::FileExists(village));
    EXPECT_FALSE(Files::DirectoryExists(village));
    // After the folder is created, the file's name must still be free: not a file, not a folder,
    // nothing at all.
    EXPECT_FALSE(Files::NameTaken(village));
    ASSERT_TRUE(Files::WriteAllText(village, "first village"));
    // Puts the new text under the name and moves the old text to the name given last, so both
    // versions can be read afterwards.
    ASSERT_TRUE(Files::ReplaceKeepingOld(village, "second village", village + ".previous-1"));
    EXPECT_EQ(Files::ReadAllText(village).value_or(""), "second village");
    EXPECT_EQ(Files::ReadHead(village, 6).value_or(""), "second");
    EXPECT_EQ(Files::ReadAllText(village + ".previous-1").value_or(""), "first village");
    // The limit refuses a file that is too large instead of cutting it: "second village" has 14
    // bytes. ReadHead above is the call that returns a part.
    EXPECT_FALSE(Files::ReadAllText(village, 5, &why));
    EXPECT_EQ(why, "it is larger than 5 bytes");
    // Moves the file to a numbered name beside it and returns that name. The original name is free
    // again, as the next line checks.
    EXPECT_EQ(Files::KeepAside(village).value_or(""), village + ".unreadable-1");
    EXPECT_FALSE(Files::NameTaken(village));
    ASSERT_TRUE(Files::WriteAllText(village + ".previous-2", "third village"));
    // The list names the kinds to look among. For "previous" there are now numbers 1 and 2 and the
    // later one is chosen; the "unreadable" file is considered only when its kind is asked for.
    EXPECT_EQ(Files::NewestKeptAside(village, {"previous"}).value_or(""), village + ".previous-2");
    EXPECT_EQ(Files::NewestKeptAside(village, {"unreadable"}).value_or(""), village + ".unreadable-1");
    EXPECT_FALSE(Files::SymbolicLinkTarget(village));

    const std::string outside = (dir / "a/outside.txt").string();
    ASSERT_TRUE(Files::WriteAllText(outside, "on the disk"));
    EXPECT_FALSE(fs::exists(memory)) << "nothing of the folder in memory is on the disk";
    // The file written outside lies within "a", so that folder is the one name to be expected
    // here.
    EXPECT_EQ(Names(), (std::set<std::string>{"a"}));
    EXPECT_TRUE(fs::exists(outside));

    // Naming a folder on the disk ends the use of memory, and the village saved there must not be
    // found any more.
    Files::SetPersistentDataPath(dir.string());
    EXPECT_FALSE(Files::FileExists(village));
    // Needed before asking again, since the settings were last read from the folder in memory.
    Settings::Reload();
    EXPECT_FALSE(Settings::HasKey("AGREED_POLICY"));
}

TEST_F(FilesTest, ResourcesStayInsideTheAssetFolder) {
    ASSERT_TRUE(Files::WriteAllText((dir / "a/Thing.json").string(), "{}"));
    // Lies one step above the folder that becomes the asset folder, where a path with ".." would
    // lead.
    ASSERT_TRUE(Files::WriteAllText((dir / "secret").string(), "x"));
    // The asset folder is shared by the whole program, so it is remembered here and put back at
    // the end. Between the two there are only EXPECT checks: a failing ASSERT would return at once
    // and leave the folder pointing at a deleted one.
    std::string previous = Resources::assetFolder();
    Resources::SetAssetFolder((dir / "a").string());
    // LoadText gets the name without its ending and finds Thing.json.
    EXPECT_EQ(Resources::LoadText("Thing").value_or(""), "{}");
    EXPECT_FALSE(Resources::LoadText("../secret"));
    EXPECT_FALSE(Resources::LoadText("/etc/passwd"));
    Resources::SetAssetFolder(previous);
}

TEST_F(FilesTest, AHeadIsTheStartOfAnAssetOrAllOfAShorterOne) {
    ASSERT_TRUE(Files::WriteAllText((dir / "a/page.pixels").string(), "GHPX and the rest of the page"));
    ASSERT_TRUE(Files::WriteAllText((dir / "secret").string(), "x"));
    std::string previous = Resources::assetFolder();
    Resources::SetAssetFolder((dir / "a").string());
    EXPECT_EQ(Resources::ReadAssetHead("page.pixels", 4).value_or(""), "GHPX");
    // 1000 is more than the 29 bytes of the file: a short file is returned whole and is not an
    // error.
    EXPECT_EQ(Resources::ReadAssetHead("page.pixels", 1000).value_or(""), "GHPX and the rest of the page");
    EXPECT_FALSE(Resources::ReadAssetHead("missing.pixels", 4));
    // The file does exist there, so it is the path that is refused and not a missing file.
    EXPECT_FALSE(Resources::ReadAssetHead("../secret", 4));
    Resources::SetAssetFolder(previous);
}

// Whether an atlas's page sits beside it is asked before the page is read, if ever: asking reads none of it.
TEST_F(FilesTest, AnAssetIsFoundWithoutReadingIt) {
    ASSERT_TRUE(Files::WriteAllText((dir / "a/page.pixels").string(), "GHPX and the rest of the page"));
    std::string previous = Resources::assetFolder();
    Resources::SetAssetFolder((dir / "a").string());
    EXPECT_TRUE(Resources::AssetExists("page.pixels"));
    EXPECT_FALSE(Resources::AssetExists("missing.pixels"));
    // Named like a page, so the ending alone can't decide: the entry must be a file.
    std::filesystem::create_directories(dir / "a/folder.pixels");
    EXPECT_FALSE(Resources::AssetExists("folder.pixels")) << "a folder is no page";
    std::vector<std::size_t> asked;
    // Stands in for the disk and notes the limit of each request, which shows how many bytes
    // AssetExists asks for.
    Resources::SetReader([&](const std::string& path, std::size_t limit) -> std::optional<std::string> {
        asked.push_back(limit);
        if (!path.ends_with("page.pixels")) return std::nullopt;
        // With a limit of 0 this is an empty string, which still counts as found. A missing file
        // is nullopt, so the caller must test the optional and not its length.
        return std::string("GHPX and the rest of the page").substr(0, limit);
    });
    EXPECT_TRUE(Resources::AssetExists("page.pixels"));
    EXPECT_FALSE(Resources::AssetExists("missing.pixels"));
    EXPECT_FALSE(Resources::AssetExists("../page.pixels"));
    // Two entries for three questions: "../page.pixels" ends in a name the reader would accept, so
    // it has to be refused before the reader is called.
    EXPECT_EQ(asked, (std::vector<std::size_t>{0, 0})) << "two files asked after, for none of their bytes";
    // The reader refers to the local `asked` and must be removed before the test ends. The disk is
    // used again from here on.
    Resources::SetReader({});
    Resources::SetAssetFolder(previous);
}

TEST(LogTest, CaptureSeesExactLinesAndLevels) {
    LogCapture capture;
    Log::Info("All builders are busy!");
    Log::Error("The target point is out of the grid!");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "All builders are busy!"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "The target point is out of the grid!"));
    // The text was logged, but as Info: a match needs the level and the text together.
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "All builders are busy!"));
}

// Runs a script against the real Input, Screen and Time, all of them shared state, which SetUp
// brings back to the same start for each test.
class ScriptInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        Screen::Set(1280, 720, 1);
    }
    // One frame as the game loop runs it: input reset, script events, then game time advances.
    void Frame() {
        // The order matters. BeginFrame ends the previous frame's press and release first, then
        // the script feeds its events, and time advances last, so the script runs frame n at (n -
        // 1) * 0.5 seconds.
        Input::BeginFrame();
        // Screenshots and dumps are not made here. The callbacks just record the file names, so a
        // test can tell on which frame each was asked for.
        script.RunFrame({[this](const std::string& f) { shots.push_back(f); },
                         [this](const std::string& f) { dumps.push_back(f); }});
        Time::BeginFrame(0.5f);
    }
    InputScript script;
    std::vector<std::string> shots, dumps;
};

TEST_F(ScriptInputTest, PressHoldAndReleaseArriveOnTheirFrames) {
    std::string error;
    // Frame 1 presses, and "frames 2" puts the move on frame 3, at time 1.0. "wait 1" lasts until
    // time 2.0, which is frame 5, and the screenshot follows the release on that same frame.
    ASSERT_TRUE(script.Parse("press 100 200\nframes 2\nmove 150 200 # dragging\nwait 1\nrelease 160 220\nscreenshot a.png\n", error))
        << error;
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The script counts y from the top and mousePosition from the bottom: 720 - 200 = 520.
    EXPECT_EQ(Input::mousePosition(), (Vector3{100, 520, 0})) << "input has its origin at the bottom-left";
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition().x, 100);
    Frame();
    EXPECT_EQ(Input::mousePosition().x, 150);
    Frame();  // the wait of 1 s started at time 1.0: not over at 1.5
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png"}));
    EXPECT_TRUE(script.finished());
}

TEST_F(ScriptInputTest, FingersBecomeTouchesAndTheFirstDrivesThePrimaryButton) {
    std::string error;
    // Both fingers go down with no wait between them, so they arrive on one frame. The numbers 1
    // and 2 name the fingers, while GetTouch takes a position in the list, so finger 1 is touch 0.
    ASSERT_TRUE(script.Parse("touch down 1 100 100\ntouch down 2 300 100\nframes 1\ntouch move 2 320 100\nframes 1\n"
                             "touch up 1 100 100\nframes 1\nwheel 2\n",
                             error))
        << error;
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // The distance since the previous frame: 320 - 300.
    EXPECT_EQ(Input::GetTouch(1).deltaPosition.x, 20);
    EXPECT_EQ(Input::mousePosition().x, 100) << "only the first finger moves the primary pointer";
    Frame();
    // A lifted finger stays in the list for the frame that reports its end and is gone on the
    // next, which leaves one touch there.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::touchCount(), 1);
    // Two steps of the wheel give 0.2, so one step counts 0.1 on this axis.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
}

TEST_F(ScriptInputTest, ADragMovesOneStepAFrameAndATapAfterItWaitsForTheReleaseFrameToPass) {
    std::string error;
    ASSERT_TRUE(script.Parse("drag 100 100 500 100 4\ntap 700 300\nscreenshot end.png\n", error)) << error;
    std::vector<float> xs;
    std::vector<int> pressedOn, releasedOn;
    for (int frame = 1; frame <= 10; ++frame) {
        Frame();
        xs.push_back(Input::mousePosition().x);
        if (Input::GetMouseButtonDown(0)) pressedOn.push_back(frame);
        if (Input::GetMouseButtonUp(0)) releasedOn.push_back(frame);
    }
    // Frame 5 releases at 500; the tap's command runs on that frame too (no wait between them), and
    // its move and press reach the game on the frames after the release, each on a frame of its own.
    EXPECT_EQ(xs, (std::vector<float>{100, 200, 300, 400, 500, 700, 700, 700, 700, 700}));
    // The drag goes 400 pixels in 4 steps, 100 a frame, and lets go on its last step. For the tap,
    // the pointer moves on frame 6, presses on 7, is held on 8 and lets go on 9.
    EXPECT_EQ(pressedOn, (std::vector<int>{1, 7}));
    EXPECT_EQ(releasedOn, (std::vector<int>{5, 9}));
    EXPECT_EQ(shots, (std::vector<std::string>{"end.png"}));
    EXPECT_TRUE(script.finished());
}

// The window's pointer and the script take turns: the script waits for the clicks a test makes
// with the real pointer, however long they take, and then goes on from the frame that saw them.
TEST_F(ScriptInputTest, UntilReleasedWaitsForClicksFromOutsideTheScript) {
    std::string error;
    // The dump runs at once on the first frame, while the screenshot stays behind the "until" and
    // so marks the moment the wait ends.
    ASSERT_TRUE(script.Parse("dump village.json\nuntil released 2\nscreenshot after.png\n", error)) << error;
    Frame();
    EXPECT_EQ(dumps, (std::vector<std::string>{"village.json"}));
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_TRUE(shots.empty()) << "no click yet";
    std::vector<int> releasedOn;
    // The steps of Frame() are written out because the window's events have to come between
    // BeginFrame and the script. The limit of 6 frames keeps a script that never goes on from
    // hanging the test.
    for (int frame = 1; frame <= 6 && shots.empty(); ++frame) {
        Input::BeginFrame();
        if (frame == 1) {  // the window's two clicks, both reaching the game on one slow frame
            InputFeed::MouseDown(10, 10);
            InputFeed::MouseUp(10, 10);
            InputFeed::MouseDown(20, 10);
            InputFeed::MouseUp(20, 10);
        }
        script.RunFrame({[this](const std::string& f) { shots.push_back(f); }, [](const std::string&) {}});
        Time::BeginFrame(0.5f);
        if (Input::GetMouseButtonUp(0)) releasedOn.push_back(frame);
    }
    // Input spreads the four events over the frames: press on 1, release on 2, press on 3, release
    // on 4. The script counts releases as the game sees them, so both are not counted on frame 1.
    EXPECT_EQ(releasedOn, (std::vector<int>{2, 4})) << "each press and release on a frame of its own";
    EXPECT_EQ(shots, (std::vector<std::string>{"after.png"})) << "taken on the frame of the second release";
    EXPECT_TRUE(script.finished());
}

// Each real event the game is told of lets the script go on at the frame that saw it, never before.
TEST_F(ScriptInputTest, UntilPointerAndUntilBackWaitForTheWindowsEvents) {
    struct Case {
        const char* until;
        std::function<void()> window;
    } cases[] = {
        {"until pointer 300 200", [] { InputFeed::MouseMove(300.4f, 199.6f); }},
        {"until back 2", [] { InputFeed::Back(); }},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so SetUp is called by hand to reset time, input and screen,
        // and the script and the recorded screenshots are cleared as well.
        SetUp();
        script = InputScript{};
        shots.clear();
        std::string error;
        ASSERT_TRUE(script.Parse(std::string(c.until) + "\nscreenshot done.png\n", error)) << error;
        // Puts the pointer away from 300, 200 first, so the frames before the loop show that the
        // wait really holds.
        InputFeed::MouseMove(10, 10);
        Frame();
        Frame();
        EXPECT_TRUE(shots.empty()) << c.until;
        int frames = 0;
        // Gives up after 4 frames, so an event that is not noticed fails the test instead of
        // looping for ever.
        while (shots.empty() && frames < 4) {
            Input::BeginFrame();
            // Sent on each round, so the second Back arrives on the second frame. The pointer at
            // 300.4, 199.6 is near enough to 300, 200 to count on the first.
            c.window();
            script.RunFrame({[this](const std::string& f) { shots.push_back(f); }, [](const std::string&) {}});
            Time::BeginFrame(0.5f);
            ++frames;
        }
        EXPECT_EQ(frames, std::string(c.until).starts_with("until back") ? 2 : 1) << c.until;
    }
}

TEST_F(ScriptInputTest, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"press 1\n", "line 1: bad arguments for 'press'"},
        {"tap 1 2\njump 3\n", "line 2: unknown command 'jump'"},
        {"wait -1\n", "line 1: bad arguments for 'wait'"},
        {"touch sideways 1 2 3\n", "line 1: bad arguments for 'touch'"},
        {"press 1 2 3\n", "line 1: bad arguments for 'press'"},
        // Both coordinates of a point are finite decimals (x once took nan, -inf and 0x10).
        {"press nan 5\n", "line 1: bad arguments for 'press'"},
        {"press -inf 5\n", "line 1: bad arguments for 'press'"},
        {"press 0x10 5\n", "line 1: bad arguments for 'press'"},
        {"press 5 nan\n", "line 1: bad arguments for 'press'"},
        {"tap cell 3 inf\n", "line 1: bad arguments for 'tap'"},
        {"move world 1 nan 2\n", "line 1: bad arguments for 'move'"},
        {"wheel nan\n", "line 1: bad arguments for 'wheel'"},
        {"wait inf\n", "line 1: bad arguments for 'wait'"},
        {"frames 1e3\n", "line 1: bad arguments for 'frames'"},
        // Once allocated until it ran out of memory.
        {"drag 1 1 2 2 2000000000\n", "line 1: a drag takes at most 36000 steps, not 2000000000"},
        {"drag 1 1 2 2 99999999999\n", "line 1: bad arguments for 'drag'"},
        {"until released -1\n", "line 1: bad arguments for 'until'"},
        {"until dawn\n", "line 1: bad arguments for 'until'"},
        {"until ui\n", "line 1: bad arguments for 'until'"},
        {"until pointer 3\n", "line 1: bad arguments for 'until'"},
        {"until back x\n", "line 1: bad arguments for 'until'"},
        {"dump\n", "line 1: bad arguments for 'dump'"},
    };
    for (const auto& c : cases) {
        // A new script for each case, so nothing parsed for one can affect the next.
        InputScript s;
        std::string error;
        EXPECT_FALSE(s.Parse(c.text, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(OptionsTest, ParsesValuesAndRejectsBadOnes) {
    std::string error;
    // The values that may be left out are read with * below: they are optionals, and reading one
    // that was not given would be undefined.
    auto o = gridhold::ParseOptions({"--headless", "--seed", "42", "--frames", "120", "--fixed-dt", "0.02",
                                     "--data-dir", "/tmp/x", "--dump-state", "s.json"},
                                    error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(*o->seed, 42u);
    EXPECT_EQ(*o->frames, 120);
    EXPECT_FLOAT_EQ(*o->fixedDt, 0.02f);
    EXPECT_EQ(o->dataDir, "/tmp/x");

    // A number has to fill its whole argument, so a trailing "s" and a leading blank are both
    // refused. 0 is outside the range for --fixed-dt, and 1e999 is too large for a floating-point
    // number. In the last case each option is valid alone and only the two together are refused.
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames", "ten"}, "--frames needs a whole number of frames, not 'ten'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--fixed-dt", "0"}, "--fixed-dt needs seconds between 0 and 1, not '0'"},
        {{"--fixed-dt", "0.5s"}, "--fixed-dt needs seconds between 0 and 1, not '0.5s'"},
        {{"--fixed-dt", " 0.5"}, "--fixed-dt needs seconds between 0 and 1, not ' 0.5'"},
        {{"--fixed-dt", "1e999"}, "--fixed-dt needs seconds between 0 and 1, not '1e999'"},
        {{"--fixed-dt", "nan"}, "--fixed-dt needs seconds between 0 and 1, not 'nan'"},
        {{"--seed", "-3"}, "--seed needs a whole number, not '-3'"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window: a headless run draws nothing"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(gridhold::ParseOptions(c.args, error));
        // The same string is used for all cases, so each failing call must replace the message of
        // the one before and not add to it.
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
