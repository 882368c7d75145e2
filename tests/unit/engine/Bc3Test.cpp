// BC3 blocks as a GPU reads them: the two alpha palettes, the colour ends and their thirds (four
// colours whichever end is greater), the order of the index bits, and a level whose edge blocks
// are cut to the picture.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/Bc3.h"

using namespace engine;

namespace {

using Block = std::array<std::uint8_t, 16>;

Block MakeBlock(int a0, int a1, const std::array<int, 16>& alphaIndex, std::uint16_t c0, std::uint16_t c1,
                const std::array<int, 16>& colourIndex) {
    Block b{};
    b[0] = static_cast<std::uint8_t>(a0);
    b[1] = static_cast<std::uint8_t>(a1);
    std::uint64_t alphaBits = 0;
    for (int p = 0; p < 16; ++p) alphaBits |= std::uint64_t(alphaIndex[p]) << (3 * p);
    for (int i = 0; i < 6; ++i) b[2 + i] = static_cast<std::uint8_t>(alphaBits >> (8 * i));
    b[8] = c0 & 0xFF, b[9] = c0 >> 8, b[10] = c1 & 0xFF, b[11] = c1 >> 8;
    std::uint32_t colourBits = 0;
    for (int p = 0; p < 16; ++p) colourBits |= std::uint32_t(colourIndex[p]) << (2 * p);
    for (int i = 0; i < 4; ++i) b[12 + i] = static_cast<std::uint8_t>(colourBits >> (8 * i));
    return b;
}

std::array<int, 16> Indices(int (*of)(int pixel)) {
    std::array<int, 16> out{};
    for (int p = 0; p < 16; ++p) out[p] = of(p);
    return out;
}

struct Pixel {
    int index, r, g, b, a;
};

struct DecodeCase {
    const char* name;
    Block block;
    std::vector<Pixel> expected;
};

class Bc3DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Bc3DecodeTest, GivesThePixelsAGpuSamples) {
    std::uint8_t rgba[16 * 4];
    Bc3::DecodeBlock(GetParam().block.data(), rgba);
    for (const Pixel& p : GetParam().expected) {
        const std::uint8_t* px = rgba + 4 * p.index;
        EXPECT_EQ((std::array<int, 4>{px[0], px[1], px[2], px[3]}), (std::array<int, 4>{p.r, p.g, p.b, p.a}))
            << "pixel " << p.index;
    }
}

const auto kFirst = Indices([](int) { return 0; });
const auto kEighths = Indices([](int p) { return p % 8; });
const auto kQuarters = Indices([](int p) { return p % 4; });
const auto kLastPixelOnly = Indices([](int p) { return p == 15 ? 1 : 0; });

INSTANTIATE_TEST_SUITE_P(
    Blocks, Bc3DecodeTest,
    ::testing::Values(
        DecodeCase{"AllZeroIsTransparentBlack", Block{}, {{0, 0, 0, 0, 0}, {15, 0, 0, 0, 0}}},
        // a0 > a1: the ends and six shades between them, nearest whole value.
        DecodeCase{"EightAlphaShades",
                   MakeBlock(255, 0, kEighths, 0, 0, kFirst),
                   {{0, 0, 0, 0, 255}, {1, 0, 0, 0, 0}, {2, 0, 0, 0, 219}, {3, 0, 0, 0, 182}, {4, 0, 0, 0, 146},
                    {5, 0, 0, 0, 109}, {6, 0, 0, 0, 73}, {7, 0, 0, 0, 36}, {15, 0, 0, 0, 36}}},
        // a0 <= a1: four shades between the ends, then exactly 0 and 255.
        DecodeCase{"SixAlphaShadesAndBothExtremes",
                   MakeBlock(40, 240, kEighths, 0, 0, kFirst),
                   {{0, 0, 0, 0, 40}, {1, 0, 0, 0, 240}, {2, 0, 0, 0, 80}, {3, 0, 0, 0, 120}, {4, 0, 0, 0, 160},
                    {5, 0, 0, 0, 200}, {6, 0, 0, 0, 0}, {7, 0, 0, 0, 255}}},
        // Red and blue ends (5:6:5 widened by repeating the top bits) and their two thirds.
        DecodeCase{"ColourEndsAndThirds",
                   MakeBlock(255, 255, kFirst, 0xF800, 0x001F, kQuarters),
                   {{0, 255, 0, 0, 255}, {1, 0, 0, 255, 255}, {2, 170, 0, 85, 255}, {3, 85, 0, 170, 255}}},
        DecodeCase{"MiddleGreyEndsWidenExactly",
                   MakeBlock(255, 255, kFirst, (16 << 11) | (32 << 5) | 16, 0, kQuarters),
                   {{0, 132, 130, 132, 255}, {1, 0, 0, 0, 255}, {2, 88, 87, 88, 255}}},
        // Unlike the one-bit-alpha blocks of DXT1, a smaller first end still gives four colours.
        DecodeCase{"FourColoursWhenTheFirstEndIsSmaller",
                   MakeBlock(255, 255, kFirst, 0x001F, 0xF800, kQuarters),
                   {{2, 85, 0, 170, 255}, {3, 170, 0, 85, 255}}},
        DecodeCase{"IndexBitsRunFromTheFirstPixelUp",
                   MakeBlock(10, 20, kLastPixelOnly, 0xFFFF, 0, kLastPixelOnly),
                   {{0, 255, 255, 255, 10}, {14, 255, 255, 255, 10}, {15, 0, 0, 0, 20}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bc3DecodeLevel, CutsEdgeBlocksToThePicture) {
    // 5 × 3 pixels: two blocks across, one down; the second block's red column 0 is the picture's column 4.
    const Block white = MakeBlock(255, 255, kFirst, 0xFFFF, 0xFFFF, kFirst);
    const Block red = MakeBlock(255, 255, kFirst, 0xF800, 0xF800, kFirst);
    std::vector<std::uint8_t> blocks(white.begin(), white.end());
    blocks.insert(blocks.end(), red.begin(), red.end());
    std::vector<std::uint8_t> rgba(5 * 3 * 4 + 4, 7);  // one pixel more, which must stay untouched
    Bc3::DecodeLevel(blocks.data(), 5, 3, rgba.data());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const std::uint8_t* px = &rgba[(y * 5 + x) * 4];
            const int green = x < 4 ? 255 : 0;
            EXPECT_EQ((std::array<int, 4>{px[0], px[1], px[2], px[3]}), (std::array<int, 4>{255, green, green, 255}))
                << x << ", " << y;
        }
    EXPECT_EQ(rgba[60], 7) << "nothing written past the picture";
}

}  // namespace
