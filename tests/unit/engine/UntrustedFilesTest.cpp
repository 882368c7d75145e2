// What the game reads from the player's folder and the command line is untrusted: only regular
// files of bounded size are read, JSON is refused beyond its depth and size limits, a broken
// settings file is kept aside rather than overwritten, and saves leave no temporary file behind
// and follow no symbolic link.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/LimitedJson.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "unit/common/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;
using gridhold::test::TempDir;

namespace {

void WriteRaw(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

std::string ManyKeys(int count) {
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return text + "}";
}

// A path that is not a regular file, made in the test's folder.
struct RefusedRead {
    const char* name;
    std::function<std::string(const TempDir&)> make;
    const char* error;
};

class RefusedReadTest : public ::testing::TestWithParam<RefusedRead> {};

TEST_P(RefusedReadTest, IsRefusedAtOnceWithItsReason) {
    TempDir dir;
    const std::string path = GetParam().make(dir);
    std::string error;
    EXPECT_FALSE(Files::ReadAllText(path, 16, &error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedReadTest,
    ::testing::Values(
        RefusedRead{"Folder", [](const TempDir& d) { return d.path(); }, "it is not a regular file"},
        // Opening a FIFO for reading would wait for a writer forever.
        RefusedRead{"Fifo",
                    [](const TempDir& d) {
                        ::mkfifo((d / "fifo").c_str(), 0600);
                        return d / "fifo";
                    },
                    "it is not a regular file"},
        RefusedRead{"EndlessDevice", [](const TempDir&) { return std::string("/dev/zero"); }, "it is not a regular file"},
        RefusedRead{"OneByteOverTheLimit",
                    [](const TempDir& d) {
                        WriteRaw(d / "big", std::string(17, 'x'));
                        return d / "big";
                    },
                    "it is larger than 16 bytes"},
        RefusedRead{"Missing", [](const TempDir& d) { return d / "missing"; },
                    "it cannot be opened: No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilesLimitTest, AFileOfExactlyTheLimitIsReadWhole) {
    TempDir dir;
    WriteRaw(dir / "f", std::string(16, 'y'));
    EXPECT_EQ(Files::ReadAllText(dir / "f", 16).value_or(""), std::string(16, 'y'));
}

TEST(FilesLimitTest, AFileIsReadWholeAndExactly) {
    TempDir dir;
    std::string text(100'003, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    WriteRaw(dir / "f", text);
    EXPECT_EQ(Files::ReadAllText(dir / "f").value_or(""), text);
}

// A file holding more than its stated size, as /proc's files do (they say 0 bytes), is read on to
// its end, and refused once it passes the limit.
TEST(FilesLimitTest, AFileLargerThanItsStatedSizeIsReadToItsEndWithinTheLimit) {
    const std::optional<std::string> maps = Files::ReadAllText("/proc/self/maps");
    ASSERT_TRUE(maps);
    EXPECT_NE(maps->find("[stack]"), std::string::npos);
    EXPECT_EQ(maps->back(), '\n');
    std::string error;
    EXPECT_FALSE(Files::ReadAllText("/proc/self/maps", 16, &error));
    EXPECT_EQ(error, "it is larger than 16 bytes");
}

TEST(FilesLimitTest, ASaveThatCannotBeRenamedLeavesNoTemporaryFile) {
    TempDir dir;
    fs::create_directories(dir / "state.json");  // --dump-state pointed at a folder
    LogCapture log;
    EXPECT_FALSE(Files::WriteAllText(dir / "state.json", "{}"));
    EXPECT_TRUE(fs::is_directory(dir / "state.json"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "only the folder";
}

// Something put in the data folder before a save: a link or a folder at the name the temporary
// file once had, or a link in place of the file itself. The save goes through, the file is a
// regular file with the new text, and nothing outside the folder is written, truncated or made.
struct PlantedName {
    const char* name;
    std::function<void(const TempDir&)> plant;
};

class PlantedNameTest : public ::testing::TestWithParam<PlantedName> {};

TEST_P(PlantedNameTest, TheSaveReplacesTheNameAndFollowsNothing) {
    TempDir dir;
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "outside");
    WriteRaw(dir / "outside/notes.txt", "the player's own file");
    WriteRaw(dir / "data/db.json", "old village");
    GetParam().plant(dir);
    std::string error;
    ASSERT_TRUE(Files::WriteAllText(dir / "data/db.json", "new village", &error)) << error;
    EXPECT_FALSE(fs::is_symlink(dir / "data/db.json"));
    EXPECT_EQ(Files::ReadAllText(dir / "data/db.json").value_or("<none>"), "new village");
    EXPECT_EQ(Files::ReadAllText(dir / "outside/notes.txt").value_or("<none>"), "the player's own file");
    std::vector<std::string> outside;
    for (const auto& entry : fs::directory_iterator(dir / "outside")) outside.push_back(entry.path().filename());
    EXPECT_EQ(outside, std::vector<std::string>{"notes.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlantedNameTest,
    ::testing::Values(PlantedName{"LinkAtTheOldTemporaryName",
                                  [](const TempDir& d) {
                                      fs::create_symlink(d / "outside/notes.txt", d / "data/db.json.tmp");
                                  }},
                      // A temporary file of a fixed name could be blocked for good by a folder.
                      PlantedName{"FolderAtTheOldTemporaryName",
                                  [](const TempDir& d) { fs::create_directories(d / "data/db.json.tmp/inside"); }},
                      PlantedName{"LinkInPlaceOfTheFile",
                                  [](const TempDir& d) {
                                      fs::remove(d / "data/db.json");
                                      fs::create_symlink(d / "outside/notes.txt", d / "data/db.json");
                                  }},
                      PlantedName{"LinkToNothingInPlaceOfTheFile",
                                  [](const TempDir& d) {
                                      fs::remove(d / "data/db.json");
                                      fs::create_symlink(d / "outside/new.json", d / "data/db.json");
                                  }},
                      PlantedName{"LinkToAFolderInPlaceOfTheFile",
                                  [](const TempDir& d) {
                                      fs::remove(d / "data/db.json");
                                      fs::create_directory_symlink(d / "outside", d / "data/db.json");
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// What a save killed before its rename leaves is removed at the next start; nothing else is, and a
// link of that name goes without what it leads to.
TEST(FilesLimitTest, LeftoverTemporariesAreRemovedAndNothingElse) {
    TempDir dir;
    fs::create_directories(dir / "data");
    WriteRaw(dir / "notes.txt", "the player's own file");
    WriteRaw(dir / "data/db.json", "village");
    WriteRaw(dir / "data/db.json.tmp-0123456789abcdef", "half a village");
    fs::create_symlink(dir / "notes.txt", dir / "data/settings.json.tmp-fedcba9876543210");
    WriteRaw(dir / "data/db.json.tmp-0123", "too short a mark");
    WriteRaw(dir / "data/notes.tmp-0123456789abcdeg", "not hex");
    WriteRaw(dir / "data/db.json.tmp", "an older game's name");
    fs::create_directories(dir / "data/kept.tmp-0123456789abcdef");
    Files::RemoveLeftoverTemporaries(dir / "data");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "data")) names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<std::string>{"db.json", "db.json.tmp-0123", "notes.tmp-0123456789abcdeg", "db.json.tmp",
                                            "kept.tmp-0123456789abcdef"}));
    EXPECT_EQ(Files::ReadAllText(dir / "notes.txt").value_or("<none>"), "the player's own file");
}

// The data folder and whatever is in it, however the path is spelled.
struct InsideCase {
    const char* name;
    const char* path;  // below the test's folder, which holds data/, data2/ and outside/
    bool inside;
};

class InsideTest : public ::testing::TestWithParam<InsideCase> {};

TEST_P(InsideTest, TellsWhetherAPathIsInTheDataFolder) {
    TempDir dir;
    fs::create_directories(dir / "data/StreamingAssets");
    fs::create_directories(dir / "data2");
    fs::create_directories(dir / "outside");
    WriteRaw(dir / "data/StreamingAssets/db.json", "village");
    fs::create_symlink(dir / "data/StreamingAssets/db.json", dir / "outside/village-link");
    fs::create_directory_symlink(dir / "data", dir / "outside/data-link");
    EXPECT_EQ(Files::IsInside(dir / GetParam().path, dir / "data"), GetParam().inside);
    EXPECT_EQ(Files::IsInside(dir / GetParam().path, dir / "outside/data-link/"), GetParam().inside)
        << "the data folder named through a link";
}

INSTANTIATE_TEST_SUITE_P(
    Files, InsideTest,
    ::testing::Values(InsideCase{"TheFolderItself", "data", true}, InsideCase{"WithASeparatorAfter", "data/", true},
                      InsideCase{"AFileInIt", "data/StreamingAssets/db.json", true},
                      InsideCase{"ANewFileDeeperIn", "data/replays/new/state.json", true},
                      InsideCase{"AFolderThatStartsLikeIt", "data2/state.json", false},
                      InsideCase{"ClimbingOut", "data/../outside/state.json", false},
                      InsideCase{"ClimbingBackIn", "outside/../data/state.json", true},
                      InsideCase{"ALinkFromOutsideToAFileIn", "outside/village-link", true},
                      InsideCase{"ThroughALinkToTheFolder", "outside/data-link/settings.json", true},
                      InsideCase{"AFileOutside", "outside/state.json", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilesLimitTest, KeepAsideTakesTheFirstFreeNumber) {
    TempDir dir;
    WriteRaw(dir / "settings.json.unreadable-1", "older");
    WriteRaw(dir / "settings.json", "broken");
    EXPECT_EQ(Files::KeepAside(dir / "settings.json").value_or(""), dir / "settings.json.unreadable-2");
    EXPECT_EQ(Files::ReadAllText(dir / "settings.json.unreadable-2").value_or(""), "broken");
    EXPECT_EQ(Files::ReadAllText(dir / "settings.json.unreadable-1").value_or(""), "older");
    EXPECT_FALSE(Files::KeepAside(dir / "settings.json")) << "nothing left to move";
}

struct JsonCase {
    const char* name;
    std::string text;
    JsonLimits limits;
    const char* error;  // empty when the document is read
};

class LimitedJsonTest : public ::testing::TestWithParam<JsonCase> {};

TEST_P(LimitedJsonTest, ReadsWithinTheLimitsAndRefusesBeyondThem) {
    const JsonCase& c = GetParam();
    std::string error;
    auto json = ParseLimitedJson(c.text, c.limits, error);
    EXPECT_EQ(json.is_discarded(), *c.error != '\0');
    EXPECT_EQ(error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Json, LimitedJsonTest,
    ::testing::Values(JsonCase{"AtTheDepthLimit", Nested(4), {4, 100}, ""},
                      JsonCase{"OneLevelTooDeep", Nested(5), {4, 100}, "it is nested more than 4 levels deep"},
                      JsonCase{"HundredThousandDeep", Nested(100000), {}, "it is nested more than 32 levels deep"},
                      // The object, its three keys and their three values.
                      JsonCase{"AtTheValueLimit", R"({"a":1,"b":2,"c":3})", {4, 7}, ""},
                      JsonCase{"OneValueTooMany", R"({"a":1,"b":2,"c":3})", {4, 6}, "it holds more than 6 values"},
                      JsonCase{"AtTheByteLimit", "[1,2]", {4, 100, 5}, ""},
                      JsonCase{"OneByteTooMany", "[1,2] ", {4, 100, 5}, "it is larger than 5 bytes"},
                      JsonCase{"NotJson", "{\"a\":", {}, "it is not valid JSON"},
                      JsonCase{"TrailingText", "{} {}", {}, "it is not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

// A key twice in one object is named with where its object lies; the document keeps the last.
TEST(LimitedJsonRepeatedKeyTest, NamesTheFirstRepeatedKeyAndItsObject) {
    struct Case {
        const char* text;
        const char* described;  // empty when no key repeats
    } cases[] = {
        {R"({"a":1,"b":{"a":2}})", ""},
        {R"({"x":1,"x":2})", "the key \"x\" appears twice in the document"},
        {R"({"a":{"b":[0,{"c":1,"d":[],"c":2}]},"e":{"e":1,"e":2}})", "the key \"c\" appears twice in /a/b/1"},
        {R"([{"k/~":[{"n":1}, {"n":1,"n":2}]}])", "the key \"n\" appears twice in /0/k~1~0/1"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<RepeatedKey> repeated;
        auto json = ParseLimitedJson(c.text, {}, error, &repeated);
        EXPECT_FALSE(json.is_discarded()) << c.text;
        EXPECT_EQ(repeated ? repeated->Describe() : "", c.described) << c.text;
    }
}

// A settings file the game cannot use: it is kept aside with its bytes, the defaults apply, and
// the next toggle writes a fresh file.
struct BrokenSettings {
    const char* name;
    std::string text;
    const char* reason;
};

class BrokenSettingsTest : public ::testing::TestWithParam<BrokenSettings> {
protected:
    void SetUp() override { Files::SetPersistentDataPath(dir.path()); }
    void TearDown() override { Settings::Reload(); }
    TempDir dir;
};

TEST_P(BrokenSettingsTest, IsKeptAsideAndTheToggleSavesAFreshFile) {
    const BrokenSettings& c = GetParam();
    WriteRaw(dir / "settings.json", c.text);
    LogCapture log;
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("MUSIC_ON", 1), 1);
    Settings::SetInt("MUSIC_ON", 0);
    EXPECT_EQ(Files::ReadAllText(dir / "settings.json.unreadable-1", Files::kMaxReadBytes).value_or("<none>"), c.text);
    EXPECT_EQ(Files::ReadAllText(dir / "settings.json").value_or(""), "{\n  \"MUSIC_ON\": 0\n}\n");
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("settings.json cannot be read (") + c.reason + "); it is kept as " +
                                                  (dir / "settings.json.unreadable-1") +
                                                  " and the game starts with default settings"));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, BrokenSettingsTest,
    ::testing::Values(BrokenSettings{"NotJson", "{\"MUSIC_ON\":", "it is not valid JSON"},
                      BrokenSettings{"NotAnObject", "[1]", "it is not an object"},
                      // Once overflowed the stack when a switch was toggled.
                      BrokenSettings{"NestedHundredThousandDeep", "{\"a\":" + Nested(100000) + "}",
                                     "it is nested more than 8 levels deep"},
                      // Once took minutes to read, one ordered insertion at a time.
                      BrokenSettings{"TwentyThousandKeys", ManyKeys(20000), "it holds more than 10000 values"},
                      BrokenSettings{"LargerThanAMegabyte", "{\"a\":\"" + std::string(1 << 20, 'x') + "\"}",
                                     "it is larger than 1048576 bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFileTest, AReadableFileKeepsEveryKeyThroughAToggle) {
    TempDir dir;
    Files::SetPersistentDataPath(dir.path());
    WriteRaw(dir / "settings.json", R"({"SOUND_ON":0,"name":"Gridhold","MUSIC_ON":1})");
    Settings::Reload();
    Settings::SetInt("MUSIC_ON", 0);
    EXPECT_EQ(Files::ReadAllText(dir / "settings.json").value_or(""),
              "{\n  \"SOUND_ON\": 0,\n  \"name\": \"Gridhold\",\n  \"MUSIC_ON\": 0\n}\n");
    EXPECT_FALSE(fs::exists(dir / "settings.json.unreadable-1"));
    Settings::Reload();
}

// A link in place of the settings file is never followed: what it leads to is neither read nor
// written. The link goes aside as an unreadable file and the next toggle writes a file of its own.
TEST(SettingsFileTest, ALinkInPlaceOfTheFileIsKeptAsideAndNeitherReadNorWritten) {
    TempDir dir;
    fs::create_directories(dir / "data");
    Files::SetPersistentDataPath(dir / "data");
    WriteRaw(dir / "elsewhere.json", R"({"MUSIC_ON":0})");
    fs::create_symlink(dir / "elsewhere.json", dir / "data/settings.json");
    LogCapture log;
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("MUSIC_ON", 1), 1);
    Settings::SetInt("SOUND_ON", 0);
    EXPECT_EQ(Files::ReadAllText(dir / "elsewhere.json").value_or(""), R"({"MUSIC_ON":0})");
    EXPECT_FALSE(fs::is_symlink(dir / "data/settings.json"));
    EXPECT_EQ(Files::ReadAllText(dir / "data/settings.json").value_or(""), "{\n  \"SOUND_ON\": 0\n}\n");
    EXPECT_TRUE(fs::is_symlink(dir / "data/settings.json.unreadable-1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "settings.json cannot be read (it is a symbolic link); it is kept as " +
                                                  (dir / "data/settings.json.unreadable-1") +
                                                  " and the game starts with default settings"));
    Settings::Reload();
}

// A returning player's start sets the switches it finds: a value set to what it already is must
// not rewrite the file (each save syncs the file and its folder), while a real change still does.
TEST(SettingsFileTest, SettingAValueToWhatItIsWritesNothing) {
    TempDir dir;
    Files::SetPersistentDataPath(dir.path());
    WriteRaw(dir / "settings.json", R"({"MUSIC_ON":1,"name":"Gridhold"})");
    std::vector<std::string> written;
    Files::SetWriteObserver([&](const std::string& path) { written.push_back(path); });
    Settings::Reload();
    Settings::SetInt("MUSIC_ON", 1);
    Settings::SetString("name", "Gridhold");
    Settings::DeleteKey("SOUND_ON");
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(Files::ReadAllText(dir / "settings.json").value_or(""), R"({"MUSIC_ON":1,"name":"Gridhold"})");
    Settings::SetString("MUSIC_ON", "1");  // another type is another value
    Settings::SetInt("SOUND_ON", 0);
    Settings::DeleteKey("name");
    EXPECT_EQ(written.size(), 3u);
    Settings::Reload();
    EXPECT_EQ(Settings::GetString("MUSIC_ON"), "1");
    EXPECT_EQ(Settings::GetInt("SOUND_ON", 1), 0);
    EXPECT_FALSE(Settings::HasKey("name"));
    Files::SetWriteObserver(nullptr);
    Settings::Reload();
}

// A save that failed left the file behind what the game holds: setting the same value again
// retries it, so the change reaches the disk once the folder can be written.
TEST(SettingsFileTest, TheSameValueRetriesASaveThatFailed) {
    TempDir dir;
    Files::SetPersistentDataPath(dir.path());
    Settings::Reload();
    EXPECT_EQ(Settings::GetInt("MUSIC_ON", 1), 1);  // read (no file yet) before the folder is in the way
    fs::create_directories(dir / "settings.json");  // the save cannot rename over a folder
    LogCapture log;
    Settings::SetInt("MUSIC_ON", 0);
    fs::remove(dir / "settings.json");
    Settings::SetInt("MUSIC_ON", 0);
    EXPECT_EQ(Files::ReadAllText(dir / "settings.json").value_or(""), "{\n  \"MUSIC_ON\": 0\n}\n");
    Settings::Reload();
}

}  // namespace
