// Our BC3 encoder against the pictures a sprite page holds, each block decoded as a GPU would:
// flat colour, soft shadows, hard and soft sprite edges against empty space, two colours and a
// gradient; transparent pixels must never decode to colour (premultiplied, that would glow).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "Bc3Encoder.h"
#include "engine/Bc3.h"

using namespace spritebaker;

namespace {

using Pixels = std::array<std::uint8_t, 64>;

// Premultiplies straight colour (r, g, b) by alpha a, as the baker does.
void Put(Pixels& px, int p, int r, int g, int b, int a) {
    px[4 * p] = static_cast<std::uint8_t>((r * a + 127) / 255);
    px[4 * p + 1] = static_cast<std::uint8_t>((g * a + 127) / 255);
    px[4 * p + 2] = static_cast<std::uint8_t>((b * a + 127) / 255);
    px[4 * p + 3] = static_cast<std::uint8_t>(a);
}

struct EncodeCase {
    const char* name;
    Pixels (*make)();
    int colourTolerance, alphaTolerance;  // the largest difference of any channel
};

class Bc3EncodeTest : public ::testing::TestWithParam<EncodeCase> {
protected:
    Pixels in = GetParam().make();
    std::array<std::uint8_t, 16> block{};
    std::uint8_t out[64]{};
    void SetUp() override {
        EncodeBc3Block(in.data(), block.data());
        engine::Bc3::DecodeBlock(block.data(), out);
    }
};

TEST_P(Bc3EncodeTest, DecodesCloseToThePicture) {
    for (int p = 0; p < 16; ++p) {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(out[4 * p + c] - in[4 * p + c]), GetParam().colourTolerance) << "pixel " << p << " channel " << c;
        EXPECT_LE(std::abs(out[4 * p + 3] - in[4 * p + 3]), GetParam().alphaTolerance) << "pixel " << p;
    }
}

TEST_P(Bc3EncodeTest, EmptyPixelsStayEmptyAndOpaqueOnesOpaque) {
    for (int p = 0; p < 16; ++p) {
        if (in[4 * p + 3] == 0)
            EXPECT_EQ((std::array<int, 4>{out[4 * p], out[4 * p + 1], out[4 * p + 2], out[4 * p + 3]}),
                      (std::array<int, 4>{0, 0, 0, 0}))
                << "pixel " << p;
        if (in[4 * p + 3] == 255) EXPECT_EQ(out[4 * p + 3], 255) << "pixel " << p;
    }
}

TEST_P(Bc3EncodeTest, PutsTheGreaterColourEndFirst) {
    // Then a decoder that reads the one-bit-alpha order of DXT1 sees the same four colours.
    const int c0 = block[8] | (block[9] << 8), c1 = block[10] | (block[11] << 8);
    EXPECT_GE(c0, c1);
    if (c0 == c1) EXPECT_EQ(block[12] | block[13] | block[14] | block[15], 0) << "one colour: every index 0";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Bc3EncodeTest,
    ::testing::Values(
        // A flat wall or roof: the pair of ends whose blend is nearest, not just the nearest 5:6:5 colour.
        EncodeCase{"FlatColour",
                   [] {
                       Pixels px{};
                       for (int p = 0; p < 16; ++p) Put(px, p, 123, 77, 201, 255);
                       return px;
                   },
                   1, 0},
        // A soft shadow: black, its alpha falling gently across the block.
        EncodeCase{"SoftShadow",
                   [] {
                       Pixels px{};
                       for (int p = 0; p < 16; ++p) Put(px, p, 0, 0, 0, 60 + 3 * p);
                       return px;
                   },
                   0, 3},
        // The outline of a building against empty page: half opaque, half transparent.
        EncodeCase{"HardEdge",
                   [] {
                       Pixels px{};
                       for (int p = 0; p < 16; ++p) Put(px, p, 200, 120, 40, p % 4 < 2 ? 255 : 0);
                       return px;
                   },
                   4, 0},
        // An antialiased edge: alpha steps 0, 80, 170, 255 across each row.
        EncodeCase{"SoftEdge",
                   [] {
                       Pixels px{};
                       const int alpha[4] = {0, 80, 170, 255};
                       for (int p = 0; p < 16; ++p) Put(px, p, 200, 120, 40, alpha[p % 4]);
                       return px;
                   },
                   10, 0},
        EncodeCase{"TwoColours",
                   [] {
                       Pixels px{};
                       for (int p = 0; p < 16; ++p) Put(px, p, (p + p / 4) % 2 ? 255 : 0, (p + p / 4) % 2 ? 255 : 0, (p + p / 4) % 2 ? 255 : 0, 255);
                       return px;
                   },
                   0, 0},
        // Red rising while green falls: the ends must follow that axis. Four colours over a ramp of
        // 120 levels leave up to half a step (20) at best.
        EncodeCase{"Gradient",
                   [] {
                       Pixels px{};
                       for (int p = 0; p < 16; ++p) Put(px, p, 40 + 8 * p, 200 - 6 * p, 90, 255);
                       return px;
                   },
                   20, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bc3EncodeLevel, LeavesEmptyBlocksZeroAndRepeatsTheEdgeInPartialOnes) {
    // 6 × 5: a red column at x = 5 and nothing else; the blocks left of it and below stay all zero.
    const int w = 6, h = 5;
    std::vector<std::uint8_t> rgba(w * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* px = &rgba[(y * w + 5) * 4];
        px[0] = 255, px[3] = 255;
    }
    const std::vector<std::uint8_t> blocks = EncodeBc3Level(rgba, w, h);
    ASSERT_EQ(blocks.size(), 2u * 2u * 16u);
    for (int b : {0, 2}) EXPECT_TRUE(std::all_of(blocks.begin() + 16 * b, blocks.begin() + 16 * (b + 1), [](auto v) { return v == 0; })) << "block " << b;
    std::vector<std::uint8_t> back(rgba.size());
    engine::Bc3::DecodeLevel(blocks.data(), w, h, back.data());
    EXPECT_EQ(back, rgba);
}

}  // namespace
