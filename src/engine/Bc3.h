// BC3 (S3TC DXT5) blocks, the compressed form of sprite pages: each 4 × 4 pixels take 16 bytes, an
// alpha half (two 8-bit ends and a 3-bit index a pixel) and a colour half (two RGB 5:6:5 ends and a
// 2-bit index a pixel, always four colours). A GPU with S3TC samples them as they are; elsewhere they
// are decoded to RGBA here. Pixels inside a block run left to right, then top to bottom.
#pragma once

#include <cstdint>

namespace engine::Bc3 {
constexpr int kBlockBytes = 16;

// The 16 RGBA pixels of one block, row by row.
void DecodeBlock(const std::uint8_t* block, std::uint8_t rgba[16 * 4]);
// A whole level: blocks in rows of (width + 3) / 4 into width × height RGBA pixels (row 0 at the
// top); the pixels of partial blocks beyond the picture's edge are dropped.
void DecodeLevel(const std::uint8_t* blocks, int width, int height, std::uint8_t* rgba);

// The palettes both halves choose from, exactly as decoding builds them (the encoder measures
// its choices against these).
void AlphaPalette(int a0, int a1, int palette[8]);
// Ends as 5:6:5 words; each entry expanded to 8 bits a channel.
void ColourPalette(std::uint16_t c0, std::uint16_t c1, int palette[4][3]);
}  // namespace engine::Bc3
