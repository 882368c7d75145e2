// What the game reads from the player's folder and the command line is untrusted: only regular
// files of bounded size are read, JSON is refused beyond its depth and size limits, a broken
// settings file is kept aside rather than overwritten, and saves leave no temporary file behind
// and write through a symbolic link.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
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
    EXPECT_FALSE(fs::exists(dir / "state.json.tmp"));
    EXPECT_TRUE(fs::is_directory(dir / "state.json"));
}

TEST(FilesLimitTest, ASaveWritesThroughASymbolicLinkAndKeepsIt) {
    TempDir dir;
    fs::create_directories(dir / "cloud");
    WriteRaw(dir / "cloud/village.json", "old");
    fs::create_symlink(dir / "cloud/village.json", dir / "db.json");
    ASSERT_TRUE(Files::WriteAllText(dir / "db.json", "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "db.json"));
    EXPECT_EQ(Files::ReadAllText(dir / "cloud/village.json").value_or(""), "new");
    EXPECT_FALSE(fs::exists(dir / "cloud/village.json.tmp"));
}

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
                      JsonCase{"NotJson", "{\"a\":", {}, "it is not valid JSON"},
                      JsonCase{"TrailingText", "{} {}", {}, "it is not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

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
