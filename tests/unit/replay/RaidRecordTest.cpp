// Raid records and drop plans as files: a record reads back as written; anything else is refused
// with the reason, the faulty tap named; plans become taps on the frames of their times. A record
// or plan nested far too deep, longer than the longest raid or on an absurd step is refused before
// anything plays it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "replay/RaidRecord.h"

using namespace gridhold;

namespace {
RaidRecord ARecord() {
    RaidRecord record;
    record.gameVersion = GameVersion();
    record.base = {3, "", "00112233aabbccdd", ""};
    record.seed = 4242;
    record.fixedDt = 1.0f / 60.0f;
    record.clock = RaidClock{12.345678901234, 741, 0.0166f};
    record.taps = {{5, 0, 40.25f, 20.5f}, {5, 1, -3, 50}, {90, 1, 43, 0}};
    record.hashes = {{0, "0123456789abcdef"}, {60, "fedcba9876543210"}};
    record.result = "Defeat";
    record.frames = 60;
    return record;
}
}  // namespace

TEST(RaidRecord, ReadsBackAsWritten) {
    const RaidRecord record = ARecord();
    std::string error;
    auto back = ParseRaidRecord(ToJson(record).dump(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(ToJson(*back), ToJson(record));
    EXPECT_EQ(back->clock->time, record.clock->time);  // to the last bit: a replay starts on this clock
    EXPECT_EQ(back->fixedDt, record.fixedDt);
}

struct BadRecord {
    const char* name;
    const char* key;  // the field replaced (a JSON pointer), or empty for the text below as the whole file
    const char* value;
    const char* error;
};

class RaidRecordRefused : public ::testing::TestWithParam<BadRecord> {};

TEST_P(RaidRecordRefused, WithTheReason) {
    nlohmann::json doc = ToJson(ARecord());
    std::string text = GetParam().value;
    if (*GetParam().key) {
        doc[nlohmann::json::json_pointer(GetParam().key)] = nlohmann::json::parse(GetParam().value);
        text = doc.dump();
    }
    std::string error;
    EXPECT_FALSE(ParseRaidRecord(text, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Records, RaidRecordRefused,
    ::testing::Values(
        BadRecord{"CutShort", "", R"({"formatVersion":1,"seed")", "not a raid record"},
        BadRecord{"LaterVersion", "/formatVersion", "2", "unknown format version 2"},
        BadRecord{"NoVersion", "/formatVersion", "null", "unknown format version null"},
        BadRecord{"NegativeSeed", "/seed", "-4", "needs \"enemyBase\""},
        BadRecord{"BaseOffTheList", "/enemyBase/id", "30", "the enemy base id 30 is not one of 0 to 29"},
        BadRecord{"NoStep", "/fixedDt", "0", "\"fixedDt\" must lie in"},
        // Found by hand: a step this small never lets the raid's clock move, and the replay never ends.
        BadRecord{"StepTooSmall", "/fixedDt", "1e-30", "\"fixedDt\" must lie in [0.001, 1] seconds, not 1e-30"},
        BadRecord{"StepTooLong", "/fixedDt", "1.5", "\"fixedDt\" must lie in [0.001, 1] seconds, not 1.5"},
        // Found by hand: a replay that would play for 500 years.
        BadRecord{"EndlessRaid", "/frames", "1000000000000000",
                  "\"frames\" is 1000000000000000, more than the longest raid (216000 frames of 0.0166667 s, 3600 s)"},
        BadRecord{"NegativeFrames", "/frames", "-1", "\"frames\" must not be negative"},
        BadRecord{"TapAfterTheLongestRaid", "/taps/2/frame", "216001", "tap 3: its frame 216001 comes after the longest raid"},
        BadRecord{"TapsOutOfOrder", "/taps/2/frame", "4", "tap 3: it comes before tap 2"},
        BadRecord{"NegativeFrame", "/taps/0/frame", "-1", "tap 1: its time is negative"},
        BadRecord{"TapFarOutside", "/taps/1/point", "[-3, 95]", "tap 2: the point (-3.000000, 95.000000) lies far outside"},
        BadRecord{"TapWithoutKind", "/taps/0/kind", "\"Giant\"", "tap 1 needs"},
        BadRecord{"HashWithoutFrame", "/hashes/1", R"({"hash":"00"})", "a state hash needs"},
        // Found by fuzzing: a field read as text held a list and the game stopped on the exception.
        BadRecord{"ResultAList", "/result", R"([{"frame":0}])", "\"result\" must be a text, not array"},
        BadRecord{"VersionANumber", "/gameVersion", "13", "\"gameVersion\" must be a text, not number"}),
    [](const ::testing::TestParamInfo<BadRecord>& info) { return std::string(info.param.name); });

TEST(RaidRecord, TheLongestRaidIsReadAndOneFrameMoreIsNot) {
    RaidRecord record = ARecord();
    record.fixedDt = 0.5f;
    record.frames = 7200;  // an hour
    std::string error;
    EXPECT_TRUE(ParseRaidRecord(ToJson(record).dump(), error)) << error;
    record.frames = 7201;
    EXPECT_FALSE(ParseRaidRecord(ToJson(record).dump(), error));
    EXPECT_NE(error.find("more than the longest raid (7200 frames of 0.5 s, 3600 s)"), std::string::npos) << error;
}

// A value nested 100,000 deep at one place of a record or plan (400 KB): refused by its depth
// before any part of it is copied or walked.
struct DeepInput {
    const char* name;
    bool plan;            // a drop plan, else a raid record
    const char* where;    // the JSON pointer replaced by the deep value, or empty for the whole text
};

class DeepInputRefused : public ::testing::TestWithParam<DeepInput> {};

TEST_P(DeepInputRefused, ByItsDepth) {
    constexpr int kDepth = 100000;
    const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
    nlohmann::json doc = GetParam().plan ? nlohmann::json::parse(R"([{"time":0,"kind":"Archer","point":[1,2]}])")
                                         : nlohmann::json(ToJson(ARecord()));
    std::string text = deep;
    if (*GetParam().where) {
        doc[nlohmann::json::json_pointer(GetParam().where)] = "DEEP";
        text = doc.dump();
        text.replace(text.find("\"DEEP\""), 6, deep);
    }
    std::string error;
    const bool read = GetParam().plan ? ParseDropPlan(text, 1.0f / 60.0f, error).has_value() : ParseRaidRecord(text, error).has_value();
    EXPECT_FALSE(read);
    EXPECT_NE(error.find("it is nested more than 32 levels deep"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DeepInputRefused,
    ::testing::Values(DeepInput{"RecordWhole", false, ""}, DeepInput{"RecordTaps", false, "/taps"},
                      DeepInput{"RecordTapPoint", false, "/taps/0/point"}, DeepInput{"RecordEnemyBase", false, "/enemyBase"},
                      DeepInput{"RecordHashes", false, "/hashes"}, DeepInput{"RecordClock", false, "/clock"},
                      DeepInput{"RecordResult", false, "/result"}, DeepInput{"RecordUnknownKey", false, "/notes"},
                      DeepInput{"PlanWhole", true, ""}, DeepInput{"PlanKind", true, "/0/kind"},
                      DeepInput{"PlanPoint", true, "/0/point"}, DeepInput{"PlanTime", true, "/0/time"}),
    [](const ::testing::TestParamInfo<DeepInput>& info) { return std::string(info.param.name); });

TEST(DropPlan, TimesBecomeFramesOfTheStep) {
    std::string error;
    auto taps = ParseDropPlan(R"([{"time":0,"kind":"SwordMan","point":[1,2]},{"time":1.5,"kind":"Archer","point":[-3,50]}])",
                              0.05f, error);
    ASSERT_TRUE(taps) << error;
    ASSERT_EQ(taps->size(), 2u);
    EXPECT_EQ((*taps)[1].frame, 30);
    EXPECT_EQ((*taps)[1].kind, 1);
    EXPECT_EQ((*taps)[1].x, -3);  // clamped where the troop is dropped, as a tap of the player's
}

TEST(DropPlan, BuiltInPlansUseTheWholeArmyOnTheGrid) {
    for (const char* name : {"spread", "corner", "line"}) {
        auto taps = BuiltInDropPlan(name, 1.0f / 60.0f);
        ASSERT_TRUE(taps) << name;
        EXPECT_EQ(taps->size(), 20u) << name;
        EXPECT_EQ(CheckTaps(*taps, LongestRaidFrames(1.0f / 60.0f)), "") << name;
        int archers = 0;
        for (const RaidTap& tap : *taps) {
            archers += tap.kind;
            EXPECT_TRUE(tap.x >= 0 && tap.x < 44 && tap.z >= 0 && tap.z < 44) << name;
        }
        EXPECT_EQ(archers, 10) << name;
    }
    EXPECT_FALSE(BuiltInDropPlan("zigzag", 1.0f / 60.0f));
}

struct BadPlanTime {
    const char* name;
    const char* time;
    const char* error;
};

class DropPlanTimeRefused : public ::testing::TestWithParam<BadPlanTime> {};

TEST_P(DropPlanTimeRefused, WithWhatIsWrongWithIt) {
    std::string error;
    const std::string plan = std::string(R"([{"time":)") + GetParam().time + R"(,"kind":"SwordMan","point":[1,2]}])";
    EXPECT_FALSE(ParseDropPlan(plan, 1.0f / 60.0f, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Plans, DropPlanTimeRefused,
    ::testing::Values(BadPlanTime{"Negative", "-0.001", "tap 1: its time is negative"},
                      // Found by hand: 1e18 s overflowed the frame count and was called negative.
                      BadPlanTime{"FarTooLarge", "1e18", "tap 1: its time (1e+18 s) is too large: a raid lasts at most 3600 s"},
                      BadPlanTime{"JustAfterTheLongestRaid", "3600.5", "tap 1: its time (3600.5 s) is too large"}),
    [](const ::testing::TestParamInfo<BadPlanTime>& info) { return std::string(info.param.name); });
