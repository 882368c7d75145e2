#include "Bc3Encoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/Bc3.h"

namespace spritebaker {
namespace {

using Pixels = std::uint8_t[16 * 4];

// ---- alpha half ----

// The palette index nearest each pixel's alpha, and the summed squared error.
long FitAlpha(const Pixels px, int a0, int a1, std::uint64_t& bits) {
    int palette[8];
    engine::Bc3::AlphaPalette(a0, a1, palette);
    long error = 0;
    bits = 0;
    for (int p = 0; p < 16; ++p) {
        const int a = px[4 * p + 3];
        int best = 0, bestError = std::numeric_limits<int>::max();
        for (int i = 0; i < 8; ++i) {
            const int d = (palette[i] - a) * (palette[i] - a);
            if (d < bestError) best = i, bestError = d;
        }
        error += bestError;
        bits |= std::uint64_t(best) << (3 * p);
    }
    return error;
}

// Eight shades between the extremes, or six between the extremes other than 0 and 255, which the
// second palette has exactly (an edge of an opaque sprite against empty space).
void EncodeAlpha(const Pixels px, std::uint8_t out[8]) {
    int lo = 255, hi = 0, innerLo = 255, innerHi = 0;
    for (int p = 0; p < 16; ++p) {
        const int a = px[4 * p + 3];
        lo = std::min(lo, a), hi = std::max(hi, a);
        if (a != 0 && a != 255) innerLo = std::min(innerLo, a), innerHi = std::max(innerHi, a);
    }
    int a0 = lo, a1 = lo;  // one value: index 0 of the six-shade palette everywhere
    std::uint64_t bits = 0;
    if (hi > lo) {
        a0 = hi, a1 = lo;
        long error = FitAlpha(px, a0, a1, bits);
        if (innerLo > innerHi) innerLo = innerHi = lo;  // only 0 and 255: both are in the palette
        std::uint64_t sixBits = 0;
        if (error > 0 && FitAlpha(px, innerLo, innerHi, sixBits) < error) a0 = innerLo, a1 = innerHi, bits = sixBits;
    }
    out[0] = static_cast<std::uint8_t>(a0);
    out[1] = static_cast<std::uint8_t>(a1);
    for (int i = 0; i < 6; ++i) out[2 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

// ---- colour half ----

struct Ends {
    std::uint16_t c0 = 0, c1 = 0;
};

int Quantise(int v, int bits) {
    const int top = (1 << bits) - 1;
    return (std::clamp(v, 0, 255) * top + 127) / 255;
}

std::uint16_t Pack(const int rgb[3]) {
    return static_cast<std::uint16_t>((Quantise(rgb[0], 5) << 11) | (Quantise(rgb[1], 6) << 5) | Quantise(rgb[2], 5));
}

// The palette index nearest each pixel (squared RGB distance) and the summed error.
long FitColour(const Pixels px, Ends ends, std::uint32_t& bits) {
    int palette[4][3];
    engine::Bc3::ColourPalette(ends.c0, ends.c1, palette);
    long error = 0;
    bits = 0;
    for (int p = 0; p < 16; ++p) {
        int best = 0, bestError = std::numeric_limits<int>::max();
        for (int i = 0; i < 4; ++i) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d += (palette[i][c] - px[4 * p + c]) * (palette[i][c] - px[4 * p + c]);
            if (d < bestError) best = i, bestError = d;
        }
        error += bestError;
        bits |= std::uint32_t(best) << (2 * p);
    }
    return error;
}

// For one channel's 8-bit value, the pair of 5- or 6-bit ends whose two-thirds blend
// ((2 e0 + e1) / 3 after expansion) comes nearest: a flat area decodes closer than its nearest
// 5:6:5 colour, which would shift by up to 4 levels.
struct SingleColourTable {
    std::array<std::array<std::uint8_t, 2>, 256> ends{};
    explicit SingleColourTable(int bits) {
        const int top = (1 << bits) - 1;
        auto expand = [bits](int v) { return bits == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4); };
        for (int v = 0; v < 256; ++v) {
            int bestError = std::numeric_limits<int>::max();
            for (int e0 = 0; e0 <= top; ++e0)
                for (int e1 = 0; e1 <= top; ++e1) {
                    const int blend = (2 * expand(e0) + expand(e1) + 1) / 3;
                    const int error = (blend - v) * (blend - v);
                    if (error < bestError) bestError = error, ends[v] = {std::uint8_t(e0), std::uint8_t(e1)};
                }
        }
    }
};

const SingleColourTable& Table5() {
    static const SingleColourTable table(5);
    return table;
}
const SingleColourTable& Table6() {
    static const SingleColourTable table(6);
    return table;
}

Ends SingleColourEnds(const std::uint8_t* rgb) {
    const auto& r = Table5().ends[rgb[0]];
    const auto& g = Table6().ends[rgb[1]];
    const auto& b = Table5().ends[rgb[2]];
    return {static_cast<std::uint16_t>((r[0] << 11) | (g[0] << 5) | b[0]),
            static_cast<std::uint16_t>((r[1] << 11) | (g[1] << 5) | b[1])};
}

// The ends of the colours' spread along their main axis, found by power iteration on the
// covariance of the 16 colours (integers, rescaled each step so nothing overflows).
Ends AxisEnds(const Pixels px) {
    long sum[3] = {};
    for (int p = 0; p < 16; ++p)
        for (int c = 0; c < 3; ++c) sum[c] += px[4 * p + c];
    long d[16][3];
    long cov[3][3] = {};
    for (int p = 0; p < 16; ++p)
        for (int c = 0; c < 3; ++c) d[p][c] = 16 * px[4 * p + c] - sum[c];
    for (int p = 0; p < 16; ++p)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) cov[i][j] += d[p][i] * d[p][j] / 16;
    int start = 0;
    for (int i = 1; i < 3; ++i)
        if (cov[i][i] > cov[start][start]) start = i;
    long axis[3] = {cov[start][0], cov[start][1], cov[start][2]};
    for (int step = 0; step < 8; ++step) {
        long next[3];
        for (int i = 0; i < 3; ++i) next[i] = cov[i][0] * axis[0] + cov[i][1] * axis[1] + cov[i][2] * axis[2];
        const long largest = std::max({std::labs(next[0]), std::labs(next[1]), std::labs(next[2])});
        if (largest == 0) break;
        for (int i = 0; i < 3; ++i) axis[i] = next[i] * 4096 / largest;
    }
    int lo = 0, hi = 0;
    long loT = std::numeric_limits<long>::max(), hiT = std::numeric_limits<long>::min();
    for (int p = 0; p < 16; ++p) {
        const long t = d[p][0] * axis[0] + d[p][1] * axis[1] + d[p][2] * axis[2];
        if (t < loT) loT = t, lo = p;
        if (t > hiT) hiT = t, hi = p;
    }
    const int a[3] = {px[4 * hi], px[4 * hi + 1], px[4 * hi + 2]};
    const int b[3] = {px[4 * lo], px[4 * lo + 1], px[4 * lo + 2]};
    return {Pack(a), Pack(b)};
}

// Given each pixel's index, the ends that minimise the squared error (the normal equations of the
// blend weights 1, 0, 2/3 and 1/3, in thirds); false when every pixel took one end's weight.
bool LeastSquaresEnds(const Pixels px, std::uint32_t bits, Ends& ends) {
    static constexpr long kWeight0[4] = {3, 0, 2, 1};  // thirds of end 0 in each palette entry
    long aa = 0, ab = 0, bb = 0, ax[3] = {}, bx[3] = {};
    for (int p = 0; p < 16; ++p) {
        const long w0 = kWeight0[(bits >> (2 * p)) & 3], w1 = 3 - w0;
        aa += w0 * w0, ab += w0 * w1, bb += w1 * w1;
        for (int c = 0; c < 3; ++c) ax[c] += w0 * px[4 * p + c], bx[c] += w1 * px[4 * p + c];
    }
    const long det = aa * bb - ab * ab;
    if (det == 0) return false;
    int e0[3], e1[3];
    auto divide = [](long n, long q) { return static_cast<int>(n >= 0 ? (n + q / 2) / q : -((-n + q / 2) / q)); };
    for (int c = 0; c < 3; ++c) {
        // Positive determinant: aa·bb > ab² whenever two different weights occur.
        e0[c] = divide(3 * (ax[c] * bb - ab * bx[c]), det);
        e1[c] = divide(3 * (aa * bx[c] - ab * ax[c]), det);
    }
    ends = {Pack(e0), Pack(e1)};
    return true;
}

// Four-colour order needs c0 > c1; swapping the ends swaps indices 0 ↔ 1 and 2 ↔ 3.
void WriteColour(Ends ends, std::uint32_t bits, std::uint8_t out[8]) {
    if (ends.c0 < ends.c1) {
        std::swap(ends.c0, ends.c1);
        bits ^= 0x55555555u;
    } else if (ends.c0 == ends.c1) {
        bits = 0;  // every entry is the same colour
    }
    out[0] = static_cast<std::uint8_t>(ends.c0), out[1] = static_cast<std::uint8_t>(ends.c0 >> 8);
    out[2] = static_cast<std::uint8_t>(ends.c1), out[3] = static_cast<std::uint8_t>(ends.c1 >> 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

void EncodeColour(const Pixels px, std::uint8_t out[8]) {
    bool flat = true;
    for (int p = 1; p < 16 && flat; ++p) flat = std::memcmp(px + 4 * p, px, 3) == 0;
    if (flat) {
        // Every pixel takes entry 2, two thirds of c0 (entry 3 of the swapped ends, the same colour).
        WriteColour(SingleColourEnds(px), 0xAAAAAAAAu, out);
        return;
    }
    Ends best = AxisEnds(px);
    std::uint32_t bestBits = 0;
    long bestError = FitColour(px, best, bestBits);
    Ends ends = best;
    std::uint32_t bits = bestBits;
    for (int round = 0; round < 3 && bestError > 0; ++round) {
        if (!LeastSquaresEnds(px, bits, ends)) break;
        const long error = FitColour(px, ends, bits);
        if (error >= bestError) break;
        best = ends, bestBits = bits, bestError = error;
    }
    WriteColour(best, bestBits, out);
}

}  // namespace

void EncodeBc3Block(const std::uint8_t rgba[16 * 4], std::uint8_t block[16]) {
    EncodeAlpha(rgba, block);
    EncodeColour(rgba, block + 8);
}

std::vector<std::uint8_t> EncodeBc3Level(const std::vector<std::uint8_t>& rgba, int width, int height) {
    const int across = (width + 3) / 4, down = (height + 3) / 4;
    std::vector<std::uint8_t> blocks(engine::PixelPages::LevelBytes(engine::PixelFormat::Bc3, width, height), 0);
    Pixels px;
    for (int by = 0; by < down; ++by)
        for (int bx = 0; bx < across; ++bx) {
            bool empty = true;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    const int sx = std::min(4 * bx + x, width - 1), sy = std::min(4 * by + y, height - 1);
                    std::memcpy(px + 4 * (4 * y + x), &rgba[(static_cast<std::size_t>(sy) * width + sx) * 4], 4);
                }
            for (std::uint8_t v : px) empty = empty && v == 0;
            // Left all zero: decodes to transparent black, and the page file skips it.
            if (!empty) EncodeBc3Block(px, &blocks[(static_cast<std::size_t>(by) * across + bx) * 16]);
        }
    return blocks;
}

engine::PixelPage EncodeBc3Page(const engine::PixelPage& rgbaPage) {
    engine::PixelPage page;
    page.format = engine::PixelFormat::Bc3;
    for (const engine::PixelPage::Level& level : rgbaPage.levels)
        page.levels.push_back({level.width, level.height, EncodeBc3Level(level.bytes, level.width, level.height)});
    return page;
}

}  // namespace spritebaker
