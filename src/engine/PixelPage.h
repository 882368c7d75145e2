// A picture ready for the GPU: premultiplied RGBA with its whole mip chain, as the asset bakers
// write atlas pages ("*.pixels"), so that a start-up only copies bytes instead of inflating a PNG,
// premultiplying it and building mipmaps. Each level is stored as runs of transparent pixels
// (skipped) and of pixels copied as they are, which keeps mostly empty atlas pages small on disk.
// Also the box filter that halves a level, for pictures made at run time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PixelPage {
    struct Level {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;  // premultiplied, row 0 at the top
    };
    std::vector<Level> levels;  // level 0 first, each half the one before, down to 1 × 1

    int width() const { return levels.empty() ? 0 : levels[0].width; }
    int height() const { return levels.empty() ? 0 : levels[0].height; }

    // The file's bytes; pixels are written as they are (premultiplied).
    std::string Encode() const;
    // Reads a file written by Encode; none (with the reason in `error`) for anything else, a file
    // cut short or runs that overflow their level. Pictures are limited to 8192 × 8192.
    static std::optional<PixelPage> Decode(std::string_view bytes, std::string& error);
    // The size in a file's header, without decoding it; false when the bytes are no such file.
    static bool ReadSize(std::string_view bytes, int& width, int& height);
    // Level 0 given (premultiplied), the rest made by halving it until 1 × 1.
    static PixelPage WithMipChain(int width, int height, std::vector<std::uint8_t> rgba);
};

namespace PixelPages {
// Straight alpha to premultiplied, rounded to the nearest value.
void Premultiply(std::vector<std::uint8_t>& rgba);
// The number of levels of a full mip chain for a picture of this size (1 for 1 × 1).
int LevelCount(int width, int height);
// The next smaller level (each side halved, at least 1): every pixel is the mean of the 2 × 2
// block it stands for, so premultiplied edges stay clean.
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height);
}  // namespace PixelPages

}  // namespace engine
