// A steady frame allocates nothing: the whole headless game on fixed villages, once every cache has
// filled, runs frames under a counting operator new. It counts, it never times.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "Villages.h"

namespace {

using gridhold::bench::AllocationCount;
using gridhold::bench::HeadlessGame;
using gridhold::bench::Placement;

struct VillageCase {
    const char* name;
    std::vector<Placement> (*items)();
    int frames;
};

void PrintTo(const VillageCase& c, std::ostream* out) { *out << c.name; }

// Buildings and walls only: nothing in them walks, trains or produces on a timer of its own.
std::vector<Placement> Buildings() {
    std::vector<Placement> items;
    for (const Placement& p : gridhold::bench::Showcase())
        if (p.itemId != 2728 && p.itemId != 3635) items.push_back(p);  // no camp troops, no builder
    return items;
}

class SteadyFrame : public ::testing::TestWithParam<VillageCase> {};

TEST_P(SteadyFrame, AllocatesNothing) {
    HeadlessGame game(GetParam().items(), GetParam().name);
    ASSERT_TRUE(game.started()) << game.error();
    // The opening transition, the first layouts, every buffer at its size, and the first coins
    // and drops over the mines and collectors (ready after 60 and 75 s): a note that shows for the
    // first time is made then, and stays until collected.
    game.Step(6000);
    const std::uint64_t before = AllocationCount();
    // Minutes of play: every wanderer pauses and walks on many times, quads settle and move
    // again, and rarer paths (a long route, a chunk seen for the first time, more kinds of quad on
    // screen at once than ever before) come up.
    const int frames = GetParam().frames;
    ASSERT_GE(frames, 5000);
    game.Step(frames);
    EXPECT_EQ(AllocationCount() - before, 0u) << "allocations in " << frames << " steady frames";
}

INSTANTIATE_TEST_SUITE_P(Villages, SteadyFrame,
                         ::testing::Values(VillageCase{"buildings_and_walls", Buildings, 5400},
                                           VillageCase{"wall_grid", gridhold::bench::WallGrid, 5400},
                                           // camp troops and a builder wandering: new routes and
                                           // walk listeners every few seconds, and for as long as
                                           // the benchmark runs it (the frame's tables of materials
                                           // once grew after 20,000 frames)
                                           VillageCase{"heavy_village", gridhold::bench::HeavyVillage, 30000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
