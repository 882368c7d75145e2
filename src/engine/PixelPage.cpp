#include "engine/PixelPage.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {
constexpr char kMagic[4] = {'G', 'H', 'P', 'X'};
constexpr std::uint32_t kVersion = 1;
constexpr int kLargestSide = 8192;
constexpr std::size_t kHeaderBytes = 20;  // magic, version, width, height, level count
// A run of transparent pixels shorter than this is copied with its neighbours: a new run costs
// eight bytes of counts.
constexpr std::size_t kShortestSkip = 3;

void PutWord(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool TakeWord(std::string_view bytes, std::size_t& at, std::uint32_t& v) {
    if (bytes.size() - at < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    return true;
}

bool Transparent(const std::uint8_t* pixel) { return (pixel[0] | pixel[1] | pixel[2] | pixel[3]) == 0; }

void EncodeLevel(const PixelPage::Level& level, std::string& out) {
    const std::uint8_t* px = level.rgba.data();
    const std::size_t count = static_cast<std::size_t>(level.width) * level.height;
    std::size_t i = 0;
    while (i < count) {
        std::size_t skip = 0;
        while (i + skip < count && Transparent(px + 4 * (i + skip))) ++skip;
        std::size_t copy = 0, zeros = 0;
        // The copied run ends where a long enough run of transparent pixels begins.
        for (std::size_t j = i + skip; j < count && zeros < kShortestSkip; ++j) {
            zeros = Transparent(px + 4 * j) ? zeros + 1 : 0;
            ++copy;
        }
        if (zeros == kShortestSkip) copy -= zeros;
        PutWord(out, static_cast<std::uint32_t>(skip));
        PutWord(out, static_cast<std::uint32_t>(copy));
        out.append(reinterpret_cast<const char*>(px + 4 * (i + skip)), 4 * copy);
        i += skip + copy;
    }
}
}  // namespace

namespace PixelPages {
void Premultiply(std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
    }
}

int LevelCount(int width, int height) {
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* top = &rgba[static_cast<std::size_t>(std::min(2 * y, height - 1)) * width * 4];
        const std::uint8_t* bottom = &rgba[static_cast<std::size_t>(std::min(2 * y + 1, height - 1)) * width * 4];
        std::uint8_t* row = &out[static_cast<std::size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            const std::size_t left = static_cast<std::size_t>(std::min(2 * x, width - 1)) * 4;
            const std::size_t right = static_cast<std::size_t>(std::min(2 * x + 1, width - 1)) * 4;
            for (int c = 0; c < 4; ++c)
                row[4 * x + c] =
                    static_cast<std::uint8_t>((top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c] + 2) / 4);
        }
    }
    return out;
}
}  // namespace PixelPages

PixelPage PixelPage::WithMipChain(int width, int height, std::vector<std::uint8_t> rgba) {
    PixelPage page;
    page.levels.push_back({width, height, std::move(rgba)});
    while (page.levels.back().width > 1 || page.levels.back().height > 1) {
        const Level& last = page.levels.back();
        Level next{std::max(1, last.width / 2), std::max(1, last.height / 2),
                   PixelPages::HalfSize(last.rgba, last.width, last.height)};
        page.levels.push_back(std::move(next));
    }
    return page;
}

std::string PixelPage::Encode() const {
    std::string out(kMagic, sizeof kMagic);
    PutWord(out, kVersion);
    PutWord(out, static_cast<std::uint32_t>(width()));
    PutWord(out, static_cast<std::uint32_t>(height()));
    PutWord(out, static_cast<std::uint32_t>(levels.size()));
    for (const Level& level : levels) EncodeLevel(level, out);
    return out;
}

bool PixelPage::ReadSize(std::string_view bytes, int& width, int& height) {
    std::size_t at = sizeof kMagic;
    std::uint32_t version = 0, w = 0, h = 0;
    if (bytes.size() < kHeaderBytes || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return false;
    if (!TakeWord(bytes, at, version) || !TakeWord(bytes, at, w) || !TakeWord(bytes, at, h)) return false;
    if (version != kVersion || w < 1 || h < 1 || w > kLargestSide || h > kLargestSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::optional<PixelPage> PixelPage::Decode(std::string_view bytes, std::string& error) {
    int width = 0, height = 0;
    if (!ReadSize(bytes, width, height)) {
        error = "not a pixel page of a known version and size";
        return std::nullopt;
    }
    std::size_t at = kHeaderBytes - 4;
    std::uint32_t levelCount = 0;
    TakeWord(bytes, at, levelCount);
    if (levelCount < 1 || levelCount > static_cast<std::uint32_t>(PixelPages::LevelCount(width, height))) {
        error = "a mip chain of " + std::to_string(levelCount) + " levels";
        return std::nullopt;
    }
    PixelPage page;
    for (std::uint32_t l = 0; l < levelCount; ++l) {
        Level level{std::max(1, width >> l), std::max(1, height >> l), {}};
        const std::size_t count = static_cast<std::size_t>(level.width) * level.height;
        level.rgba.assign(count * 4, 0);  // what the skipped runs leave
        for (std::size_t filled = 0; filled < count;) {
            std::uint32_t skip = 0, copy = 0;
            if (!TakeWord(bytes, at, skip) || !TakeWord(bytes, at, copy)) {
                error = "cut short in level " + std::to_string(l);
                return std::nullopt;
            }
            if (skip > count - filled || copy > count - filled - skip || bytes.size() - at < 4 * std::size_t{copy}) {
                error = "a run beyond level " + std::to_string(l) + " or the end of the file";
                return std::nullopt;
            }
            if (skip == 0 && copy == 0) {
                error = "an empty run in level " + std::to_string(l);
                return std::nullopt;
            }
            filled += skip;
            if (copy) std::memcpy(&level.rgba[4 * filled], bytes.data() + at, 4 * std::size_t{copy});
            at += 4 * std::size_t{copy};
            filled += copy;
        }
        page.levels.push_back(std::move(level));
    }
    return page;
}

}  // namespace engine
