/*
 * Packs a picture and its mip levels into bytes and unpacks them again. Encode writes a header and
 * then each level as runs: a count of empty units to skip, a count of units to copy, and the
 * copied bytes. Decode lets ReadSize check the header, then rebuilds the levels in the same order,
 * testing each run against the room left in the level and the input. WithMipChain makes the levels
 * from raw pixels by repeated halving. Both directions depend on the same word order, level sizes
 * and run layout, so these must change together.
 */
#include "engine/PixelPage.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
constexpr char kMagic[4] = {'G', 'H', 'P', 'X'};
// ReadSize accepts this number alone, so a change of layout needs a new one to keep older pages
// from being misread.
constexpr std::uint32_t kVersion = 2;
constexpr int kLargestSide = 8192;
constexpr std::size_t kHeaderBytes = PixelPage::kHeaderBytes;  // magic, version, format, width, height, level count
// A run of empty units shorter than this is copied with its neighbours: a new run costs eight
// bytes of counts.
constexpr std::size_t kShortestSkip = 3;

// What one run counts: a pixel or a block.
std::size_t UnitBytes(PixelFormat format) { return format == PixelFormat::Bc3 ? 16 : 4; }

// Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void PutWord(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool TakeWord(std::string_view bytes, std::size_t& at, std::uint32_t& v) {
    // Needs at to be no larger than the size, or the unsigned subtraction wraps. On failure
    // neither at nor v changes.
    if (bytes.size() - at < 4) return false;
    v = 0;
    // Going through unsigned char keeps bytes of 0x80 and above from spreading their sign into the
    // higher bits.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
}

// All bytes zero: a transparent premultiplied pixel, or a block that decodes to one everywhere.
bool Empty(const std::uint8_t* unit, std::size_t size) {
    std::uint8_t any = 0;
    for (std::size_t i = 0; i < size; ++i) any |= unit[i];
    return any == 0;
}

// With E for an empty unit, E E A B E C E E E D becomes skip 2, copy 4 (A B E C), then skip 3,
// copy 1 (D). The single E inside is copied because ending the run there would cost more than it
// saves. A wholly empty level is one run with nothing to copy.
void EncodeLevel(const PixelPage::Level& level, std::size_t unit, std::string& out) {
    const std::uint8_t* data = level.bytes.data();
    const std::size_t count = level.bytes.size() / unit;
    std::size_t i = 0;
    while (i < count) {
        std::size_t skip = 0;
        while (i + skip < count && Empty(data + unit * (i + skip), unit)) ++skip;
        std::size_t copy = 0, zeros = 0;
        // The copied run ends where a long enough run of empty units begins.
        for (std::size_t j = i + skip; j < count && zeros < kShortestSkip; ++j) {
            zeros = Empty(data + unit * j, unit) ? zeros + 1 : 0;
            ++copy;
        }
        // The loop counted the empty units that ended it as copied; they are handed back to become
        // the next run's skip. One or two empty units at the level's end stay in the copy.
        if (zeros == kShortestSkip) copy -= zeros;
        PutWord(out, static_cast<std::uint32_t>(skip));
        PutWord(out, static_cast<std::uint32_t>(copy));
        out.append(reinterpret_cast<const char*>(data + unit * (i + skip)), unit * copy);
        i += skip + copy;
    }
}
}  // namespace

namespace PixelPages {
void Premultiply(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        // Adding 127 rounds to the nearest value: 3 at alpha 128 is 384 / 255, about 1.5, and
        // becomes 2. Alpha itself is kept, so a second call would darken the colours again.
        for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
    }
}

// Blocks cover 4x4 pixels and partial ones count in full: 10x6 takes 3 * 2 blocks, 96 bytes, and a
// 1x1 level still takes 16.
std::size_t LevelBytes(PixelFormat format, int width, int height) {
    if (format == PixelFormat::Bc3)
        return static_cast<std::size_t>((width + 3) / 4) * static_cast<std::size_t>((height + 3) / 4) * 16;
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

// Counts halvings of the longer side down to 1, the full-size level included: 256x64 has 9 levels.
int LevelCount(int width, int height) {
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::vector<std::uint8_t> out;
    HalfSize(rgba.data(), width, height, out);
    return out;
}

// Averages squares of 2x2 pixels. The output must not be the vector that holds the input, since it
// is resized before the input is read.
void HalfSize(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    out.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // The clamp matters when the height is 1: both rows are then the same one. An odd height
        // above 1 loses its last row, so 5 rows give 2. Columns work alike.
        const std::uint8_t* top = &rgba[static_cast<std::size_t>(std::min(2 * y, height - 1)) * width * 4];
        const std::uint8_t* bottom = &rgba[static_cast<std::size_t>(std::min(2 * y + 1, height - 1)) * width * 4];
        std::uint8_t* row = &out[static_cast<std::size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            const std::size_t left = static_cast<std::size_t>(std::min(2 * x, width - 1)) * 4;
            const std::size_t right = static_cast<std::size_t>(std::min(2 * x + 1, width - 1)) * 4;
            // Adding 2 before dividing by 4 rounds to the nearest value, halves upward: 10, 10,
            // 11, 11 gives 11.
            for (int c = 0; c < 4; ++c)
                row[4 * x + c] =
                    static_cast<std::uint8_t>((top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
        }
    }
}
}  // namespace PixelPages

// Expects four bytes per pixel and width * height pixels. The chain ends at 1x1, the shorter side
// staying at 1 once it gets there.
PixelPage PixelPage::WithMipChain(int width, int height, std::vector<std::uint8_t> rgba) {
    PixelPage page;
    page.levels.push_back({width, height, std::move(rgba)});
    while (page.levels.back().width > 1 || page.levels.back().height > 1) {
        const Level& last = page.levels.back();
        // Built completely before the push, which may move the levels and leave the reference to
        // the last one dangling.
        Level next{std::max(1, last.width / 2), std::max(1, last.height / 2),
                   PixelPages::HalfSize(last.bytes, last.width, last.height)};
        page.levels.push_back(std::move(next));
    }
    return page;
}

std::string PixelPage::Encode() const {
    std::string out(kMagic, sizeof kMagic);
    PutWord(out, kVersion);
    PutWord(out, static_cast<std::uint32_t>(format));
    PutWord(out, static_cast<std::uint32_t>(width()));
    PutWord(out, static_cast<std::uint32_t>(height()));
    PutWord(out, static_cast<std::uint32_t>(levels.size()));
    for (const Level& level : levels) EncodeLevel(level, UnitBytes(format), out);
    return out;
}

// Reads the size without unpacking any level. The three outputs are written only on success.
bool PixelPage::ReadSize(std::string_view bytes, int& width, int& height, PixelFormat& format) {
    std::size_t at = sizeof kMagic;
    std::uint32_t version = 0, f = 0, w = 0, h = 0;
    // The length is tested first so that the comparison never reads past a short input.
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
    if (!TakeWord(bytes, at, version) || !TakeWord(bytes, at, f) || !TakeWord(bytes, at, w) || !TakeWord(bytes, at, h))
        return false;
    if (version != kVersion || f > static_cast<std::uint32_t>(PixelFormat::Bc3)) return false;
    // Checked while still unsigned, so a huge value cannot turn negative in the cast to int, and
    // the level sizes computed later stay within range.
    if (w < 1 || h < 1 || w > kLargestSide || h > kLargestSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    format = static_cast<PixelFormat>(f);
    return true;
}

std::optional<PixelPage> PixelPage::Decode(std::string_view bytes, std::string& error) {
    int width = 0, height = 0;
    PixelPage page;
    if (!ReadSize(bytes, width, height, page.format)) {
        error = "not a pixel page of a known version, format and size";
        return std::nullopt;
    }
    // The level count is the header's last word, and reading it leaves the position at the first
    // run. ReadSize has already made sure that the header is complete.
    std::size_t at = kHeaderBytes - 4;
    std::uint32_t levelCount = 0;
    TakeWord(bytes, at, levelCount);
    const auto fullChain = static_cast<std::uint32_t>(PixelPages::LevelCount(width, height));
    // A GPU cannot make the missing levels of a block page: it must carry them all.
    const std::uint32_t fewest = page.format == PixelFormat::Bc3 ? fullChain : 1;
    if (levelCount < fewest || levelCount > fullChain) {
        error = "a mip chain of " + std::to_string(levelCount) + " levels";
        return std::nullopt;
    }
    const std::size_t unit = UnitBytes(page.format);
    for (std::uint32_t l = 0; l < levelCount; ++l) {
        // Shifting gives the same sides as the encoder's repeated halving: 5 becomes 2, then 1.
        Level level{std::max(1, width >> l), std::max(1, height >> l), {}};
        const std::size_t count = PixelPages::LevelBytes(page.format, level.width, level.height) / unit;
        level.bytes.reserve(count * unit);  // each byte written once: zeros for a skipped run, or the file's
        for (std::size_t filled = 0; filled < count;) {
            std::uint32_t skip = 0, copy = 0;
            if (!TakeWord(bytes, at, skip) || !TakeWord(bytes, at, copy)) {
                error = "cut short in level " + std::to_string(l);
                return std::nullopt;
            }
            // Comparing with what is left, skip first, avoids adding two counts from the input
            // that could wrap around. With 10 units and 6 filled, a skip of 3 allows a copy of at
            // most 1.
            if (skip > count - filled || copy > count - filled - skip || bytes.size() - at < unit * std::size_t{copy}) {
                error = "a run beyond level " + std::to_string(l) + " or the end of the file";
                return std::nullopt;
            }
            // A run has to cover something; EncodeLevel never writes one that does not.
            if (skip == 0 && copy == 0) {
                error = "an empty run in level " + std::to_string(l);
                return std::nullopt;
            }
            // Skipped units are left out of the input, so their zeros are put back here.
            level.bytes.insert(level.bytes.end(), unit * std::size_t{skip}, 0);
            const auto* from = reinterpret_cast<const std::uint8_t*>(bytes.data()) + at;
            level.bytes.insert(level.bytes.end(), from, from + unit * std::size_t{copy});
            at += unit * std::size_t{copy};
            filled += skip + copy;
        }
        page.levels.push_back(std::move(level));
    }
    return page;
}

}  // namespace engine
