// The fresh id draw of the registry: a free id of the range from the game's random stream, the
// same id as a single draw whenever that one is free (recorded raids replay on it), and an end to
// the search in a crowded or full range.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

#include "engine/Random.h"
#include "scene/InstanceRegistry.h"

using namespace gridhold;

namespace {
struct FreeIdCase {
    const char* name;
    int first, last;
    // Made when the case runs, not when the tests are listed: a full range is 90,000 ids, and every
    // test process lists every case at its start.
    std::function<std::set<int>()> taken;
    std::set<int> answers;  // empty: none
};
class FreeIdDraw : public ::testing::TestWithParam<FreeIdCase> {};

std::set<int> Range(int first, int last) {
    std::set<int> ids;
    for (int id = first; id <= last; ++id) ids.insert(id);
    return ids;
}
}  // namespace

TEST_P(FreeIdDraw, GivesAFreeIdOfTheRangeOrNone) {
    const FreeIdCase& c = GetParam();
    InstanceRegistry registry;
    for (int id : c.taken()) registry.Reserve(id);
    std::set<int> drawn;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        if (std::optional<int> id = registry.DrawFreeId(c.first, c.last)) drawn.insert(*id);
    }
    EXPECT_EQ(drawn, c.answers);
}

INSTANTIATE_TEST_SUITE_P(
    InstanceRegistry, FreeIdDraw,
    ::testing::Values(FreeIdCase{"an_empty_range_of_three", 5, 7, [] { return std::set<int>{}; }, {5, 6, 7}},
                      FreeIdCase{"one_left_among_many", 10000, 99998,
                                 [] {
                                     std::set<int> ids = Range(10000, 99998);
                                     ids.erase(54321);
                                     return ids;
                                 },
                                 {54321}},
                      FreeIdCase{"every_id_taken", 10000, 99998, [] { return Range(10000, 99998); }, {}},
                      FreeIdCase{"taken_outside_the_range_counts_for_nothing", 5, 6,
                                 [] { return std::set<int>{4, 7}; }, {5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InstanceRegistryTest, AFreeFirstDrawIsTheIdOfOneDraw) {
    InstanceRegistry registry;
    for (std::uint64_t seed : {3u, 17u, 99u}) {
        engine::Random::InitState(seed);
        const int single = engine::Random::Range(10000, 99999);
        engine::Random::InitState(seed);
        EXPECT_EQ(registry.DrawFreeId(10000, 99998), single);
    }
}
