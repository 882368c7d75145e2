// Whole numbers from JSON files: in range they read as nlohmann reads them, out of range they are
// refused by name instead of being cast (a float cast to a narrower integer is undefined).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/JsonNumbers.h"

using engine::CheckedGet;

TEST(JsonNumbers, InRangeReadsAsBeforeAndOutOfRangeIsRefusedByName) {
    struct Case {
        const char* json;
        bool fits;
        int value;
    } cases[] = {
        {"7", true, 7},           {"-7", true, -7},          {"2.9", true, 2},
        {"-2.9", true, -2},       {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},               {"2147483647.5", true, 2147483647},
        {"2147483648", false, 0}, {"-2147483649", false, 0}, {"3e23", false, 0},
        {"-1e300", false, 0},     {"18446744073709551615", false, 0},
    };
    for (const Case& c : cases) {
        const auto value = nlohmann::json::parse(c.json);
        if (c.fits) {
            EXPECT_EQ(CheckedGet<int>(value, "id"), c.value) << c.json;
        } else {
            try {
                CheckedGet<int>(value, "id");
                ADD_FAILURE() << c.json << " was read";
            } catch (const std::out_of_range& e) {
                EXPECT_STREQ(e.what(), "id is out of range") << c.json;
            }
        }
    }
    EXPECT_THROW(CheckedGet<std::size_t>(nlohmann::json::parse("-1"), "page"), std::out_of_range);
    EXPECT_THROW(CheckedGet<int>(nlohmann::json::parse("\"7\""), "id"), nlohmann::json::type_error);
    EXPECT_EQ(CheckedGet<float>(nlohmann::json::parse("1e30"), "scale"), 1e30f);
}
