// Surface patterns: joints darker than the blocks between them, on the faces each pattern is for.
#include <gtest/gtest.h>

#include "SurfacePattern.h"

namespace spritebaker {
namespace {

const Vec3 kFacingMinusX{-1, 0, 0};
const Vec3 kFacingUp{0, 1, 0};

TEST(SurfacePattern, JointsAreDarkerThanTheMiddleOfABlock) {
    struct Case {
        Pattern pattern;
        Vec3 normal;
        Vec3 joint, middle;  // a point on a joint line and one in the middle of a block
    };
    const Case cases[] = {
        // Brick courses are 0.17 high: y = 0.17 is a bed joint, y = 0.085 a brick's middle row.
        {Pattern::BRICKS, kFacingMinusX, {0, 0.17, 0.1}, {0, 0.085 + 0.17 * 2, 0.1}},
        {Pattern::PLANKS, kFacingMinusX, {0, 0.39, 0}, {0, 0.39 + 0.065, 0}},
        {Pattern::TILES, kFacingUp, {0.36, 0, 0.18}, {0.18, 0, 0.18}},
    };
    for (const Case& c : cases) {
        double joint = PatternShade(c.pattern, c.joint, c.normal);
        double middle = PatternShade(c.pattern, c.middle, c.normal);
        EXPECT_LT(joint, middle - 0.1) << int(c.pattern);
        EXPECT_GT(joint, 0.6);   // lines stay gentle
        EXPECT_LE(middle, 1.05);
    }
}

TEST(SurfacePattern, EachPatternLeavesTheFacesItIsNotForPlain) {
    EXPECT_DOUBLE_EQ(PatternShade(Pattern::BRICKS, {0.1, 0.17, 0.2}, kFacingUp), 1.0);     // wall tops
    EXPECT_DOUBLE_EQ(PatternShade(Pattern::TILES, {0.36, 0.2, 0.1}, kFacingMinusX), 1.0);  // floor sides
    EXPECT_DOUBLE_EQ(PatternShade(Pattern::NONE, {0.36, 0.17, 0.36}, kFacingMinusX), 1.0);
}

TEST(SurfacePattern, NamesParseAndUnknownOnesAreRefused) {
    EXPECT_EQ(ParsePattern(""), Pattern::NONE);
    EXPECT_EQ(ParsePattern("bricks"), Pattern::BRICKS);
    EXPECT_EQ(ParsePattern("shingles"), Pattern::SHINGLES);
    EXPECT_THROW(ParsePattern("marble"), std::runtime_error);
}

}  // namespace
}  // namespace spritebaker
