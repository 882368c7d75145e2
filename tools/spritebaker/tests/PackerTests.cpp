// Atlas packing: pictures never overlap, keep their gap, and stay on their pages.
#include <gtest/gtest.h>

#include "Packer.h"
#include "Random.h"

namespace spritebaker {
namespace {

// Two rectangles on one page are apart when a full gap separates them along at least one axis; the
// other axis may overlap freely. With a gap of 8, a rectangle at x = 8 and 20 wide needs its right
// neighbour at x = 36 or beyond. Different pages need no gap.
bool Apart(const PackRect& a, const PackRect& b, int gap) {
    if (a.page != b.page) return true;
    return a.x + a.width + gap <= b.x || b.x + b.width + gap <= a.x || a.y + a.height + gap <= b.y ||
           b.y + b.height + gap <= a.y;
}

class PackerTest : public ::testing::Test {
protected:
    // The fixed seed gives the same rectangles on each run, so a failure can be repeated. The 1 +
    // keeps a draw near zero from making an empty rectangle.
    std::vector<PackRect> RandomRects(int count, int maxSide, uint32_t seed) {
        Random random(seed);
        std::vector<PackRect> rects(static_cast<size_t>(count));
        for (PackRect& r : rects) {
            r.width = 1 + int(random.Unit() * maxSide);
            r.height = 1 + int(random.Unit() * maxSide);
        }
        return rects;
    }
    // The packer writes page and position through these pointers, so the vector must outlive them
    // and must not grow while they are in use.
    static std::vector<PackRect*> Pointers(std::vector<PackRect>& rects) {
        std::vector<PackRect*> out;
        for (PackRect& r : rects) out.push_back(&r);
        return out;
    }
    // The left and top edges must keep the gap from the page border, while the right and bottom
    // edges only have to stay on the page. Each pair is compared once, which for 300 rectangles is
    // 44,850 checks.
    void ExpectValid(const std::vector<PackRect>& rects, int page, int gap) {
        for (size_t i = 0; i < rects.size(); ++i) {
            const PackRect& r = rects[i];
            ASSERT_GE(r.page, 0);
            EXPECT_GE(r.x, gap);
            EXPECT_GE(r.y, gap);
            EXPECT_LE(r.x + r.width, page);
            EXPECT_LE(r.y + r.height, page);
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_TRUE(Apart(r, rects[j], gap)) << "rects " << i << " and " << j << " touch";
        }
    }
};

TEST_F(PackerTest, ManyRectanglesNeverOverlapAndKeepTheirGap) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::vector<PackRect> rects = RandomRects(300, 120, seed);
        std::vector<PackRect*> group = Pointers(rects);
        Packer packer(512, 512, 8);
        ASSERT_TRUE(packer.PackGroup(group));
        ExpectValid(rects, 512, 8);
        // Sides average about 60 pixels, so 300 rectangles cover roughly 1.1 million pixels, over
        // four times the 262,144 of one page.
        EXPECT_GT(packer.UsedSizes().size(), 1u) << "300 rectangles cannot share one 512 page";
    }
}

TEST_F(PackerTest, TooLargeRectangleIsRefused) {
    std::vector<PackRect> rects(1);
    // 510 alone would fit into 512, but with a gap of 8 it needs at least 518, so this catches a
    // size check that forgets the gap.
    rects[0].width = 510;
    rects[0].height = 10;
    std::vector<PackRect*> group = Pointers(rects);
    Packer packer(512, 512, 8);
    EXPECT_FALSE(packer.PackGroup(group));
}

TEST_F(PackerTest, BreakPageKeepsTheNextGroupOffTheFilledPage) {
    std::vector<PackRect> first = RandomRects(5, 50, 7), second = RandomRects(5, 50, 8);
    std::vector<PackRect*> a = Pointers(first), b = Pointers(second);
    Packer packer(1024, 1024, 4);
    ASSERT_TRUE(packer.PackGroup(a));
    // Five rectangles of at most 50 pixels leave most of a 1024 page free. Without the break the
    // second group would fit on page 0 too, so its page number proves the break worked.
    packer.BreakPage();
    ASSERT_TRUE(packer.PackGroup(b));
    for (const PackRect& r : first) EXPECT_EQ(r.page, 0);
    for (const PackRect& r : second) EXPECT_EQ(r.page, 1);
    ASSERT_EQ(packer.UsedSizes().size(), 2u);
    // The used height has to include the gap below the lowest rectangle, or cutting the page to
    // that height would lose it.
    for (const PackRect& r : second) EXPECT_LE(r.y + r.height + 4, packer.UsedSizes()[1].height);
}

}  // namespace
}  // namespace spritebaker
