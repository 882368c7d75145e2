/*
 * Turns 16-byte compressed blocks into RGBA pixels on the CPU. DecodeLevel walks a level block by
 * block, has DecodeBlock unpack each non-empty one into a 4 × 4 scratch tile, and copies the part
 * that lies inside the picture. DecodeBlock first builds the block's alpha and colour palettes,
 * then looks up each pixel's two indices in them. Nothing is kept between calls; the caller
 * provides the input and output buffers.
 */
#include "engine/Bc3.h"

#include <algorithm>
#include <cstring>

namespace engine::Bc3 {
namespace {
// 5 or 6 bits to 8 by repeating the top bits, so that 0 and the largest code stay 0 and 255.
int Expand5(int v) { return (v << 3) | (v >> 2); }
int Expand6(int v) { return (v << 2) | (v >> 4); }
}  // namespace

// The order of the ends picks the mode: a0 > a1 gives six blends between them, otherwise (equal
// ends too) four blends plus fixed 0 and 255. Adding about half the divisor rounds to nearest:
// ends 255 and 0 give (6 * 255 + 3) / 7 = 219 for entry 2.
void AlphaPalette(int a0, int a1, int palette[8]) {
    palette[0] = a0;
    palette[1] = a1;
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i) palette[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
    } else {
        for (int i = 1; i <= 4; ++i) palette[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
}

void ColourPalette(std::uint16_t c0, std::uint16_t c1, int palette[4][3]) {
    const int e0[3] = {Expand5(c0 >> 11), Expand6((c0 >> 5) & 63), Expand5(c0 & 31)};
    const int e1[3] = {Expand5(c1 >> 11), Expand6((c1 >> 5) & 63), Expand5(c1 & 31)};
    for (int c = 0; c < 3; ++c) {
        palette[0][c] = e0[c];
        palette[1][c] = e1[c];
        palette[2][c] = (2 * e0[c] + e1[c] + 1) / 3;
        palette[3][c] = (e0[c] + 2 * e1[c] + 1) / 3;
    }
}

void DecodeBlock(const std::uint8_t* block, std::uint8_t rgba[16 * 4]) {
    int alphas[8];
    AlphaPalette(block[0], block[1], alphas);
    std::uint64_t alphaBits = 0;
    // The 48 index bits are little-endian and pixel 5's three bits, 15 to 17, straddle two bytes;
    // joining the bytes first lets one shift reach any index.
    for (int i = 0; i < 6; ++i) alphaBits |= std::uint64_t{block[2 + i]} << (8 * i);
    const auto c0 = static_cast<std::uint16_t>(block[8] | (block[9] << 8));
    const auto c1 = static_cast<std::uint16_t>(block[10] | (block[11] << 8));
    int colours[4][3];
    ColourPalette(c0, c1, colours);
    const std::uint32_t colourBits = std::uint32_t{block[12]} | (std::uint32_t{block[13]} << 8) |
                                     (std::uint32_t{block[14]} << 16) | (std::uint32_t{block[15]} << 24);
    for (int p = 0; p < 16; ++p) {
        const int* colour = colours[(colourBits >> (2 * p)) & 3];
        std::uint8_t* out = rgba + 4 * p;
        out[0] = static_cast<std::uint8_t>(colour[0]);
        out[1] = static_cast<std::uint8_t>(colour[1]);
        out[2] = static_cast<std::uint8_t>(colour[2]);
        out[3] = static_cast<std::uint8_t>(alphas[(alphaBits >> (3 * p)) & 7]);
    }
}

void DecodeLevel(const std::uint8_t* blocks, int width, int height, std::uint8_t* rgba) {
    const int across = (width + 3) / 4, down = (height + 3) / 4;
    std::uint8_t pixels[16 * 4];
    static constexpr std::uint8_t kEmpty[kBlockBytes] = {};
    for (int by = 0; by < down; ++by)
        for (int bx = 0; bx < across; ++bx) {
            const std::uint8_t* block = blocks + (static_cast<std::size_t>(by) * across + bx) * kBlockBytes;
            // Most of a sprite page is empty: all-zero blocks decode to transparent black.
            if (std::memcmp(block, kEmpty, kBlockBytes) == 0)
                std::memset(pixels, 0, sizeof pixels);
            else
                DecodeBlock(block, pixels);
            // The last column or row of blocks may hang over the edge: at width 5 there are two
            // columns, and the second copies a single pixel per row.
            const int rows = std::min(4, height - 4 * by), columns = std::min(4, width - 4 * bx);
            for (int y = 0; y < rows; ++y)
                std::memcpy(rgba + (static_cast<std::size_t>(4 * by + y) * width + 4 * bx) * 4, pixels + 16 * y,
                            static_cast<std::size_t>(columns) * 4);
        }
}

}  // namespace engine::Bc3
