// A picture ready for the GPU: premultiplied pixels with their whole mip chain, as the asset bakers
// write atlas pages ("*.pixels"), so that a start-up only copies bytes instead of inflating a PNG,
// premultiplying it and building mipmaps. The header names the pixel format: plain RGBA (4 bytes a
// pixel) or BC3 blocks (16 bytes for each 4 × 4 pixels, a quarter of the memory on a GPU that samples
// them as they are). Each level is stored as runs of empty units (transparent pixels or blocks:
// skipped) and of units copied as they are, which keeps mostly empty atlas pages small on disk.
// Also the box filter that halves a level, for pictures made at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PixelFormat : std::uint32_t {
    Rgba8 = 0,  // premultiplied RGBA, one pixel after another
    Bc3 = 1,    // S3TC DXT5 blocks, left to right and top to bottom (see Bc3.h)
};

struct PixelPage {
    static constexpr std::size_t kHeaderBytes = 24;  // what ReadSize needs of a file

    struct Level {
        int width = 0, height = 0;
        std::vector<std::uint8_t> bytes;  // in the page's format, row 0 at the top
    };
    PixelFormat format = PixelFormat::Rgba8;
    std::vector<Level> levels;  // level 0 first, each half the one before, down to 1 × 1

    int width() const { return levels.empty() ? 0 : levels[0].width; }
    int height() const { return levels.empty() ? 0 : levels[0].height; }

    // The file's bytes; pixels are written as they are (premultiplied).
    std::string Encode() const;
    // Reads a file written by Encode; none (with the reason in `error`) for anything else, a file
    // cut short, runs that overflow their level or a block page without its whole chain. Pictures
    // are limited to 8192 × 8192.
    static std::optional<PixelPage> Decode(std::string_view bytes, std::string& error);
    // The size and format in a file's header, without decoding it; false when the bytes are no such file.
    static bool ReadSize(std::string_view bytes, int& width, int& height, PixelFormat& format);
    // Level 0 given (premultiplied RGBA), the rest made by halving it until 1 × 1.
    static PixelPage WithMipChain(int width, int height, std::vector<std::uint8_t> rgba);
};

namespace PixelPages {
// Straight alpha to premultiplied, rounded to the nearest value.
void Premultiply(std::vector<std::uint8_t>& rgba);
// The number of levels of a full mip chain for a picture of this size (1 for 1 × 1).
int LevelCount(int width, int height);
// The bytes of one level of this size in this format (a partial block at an edge counts whole).
std::size_t LevelBytes(PixelFormat format, int width, int height);
// The next smaller level (each side halved, at least 1): every pixel is the mean of the 2 × 2
// block it stands for, so premultiplied edges stay clean. Written into `out` (resized), whose
// memory a caller can keep from level to level.
void HalfSize(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> HalfSize(const std::vector<std::uint8_t>& rgba, int width, int height);
}  // namespace PixelPages

}  // namespace engine
