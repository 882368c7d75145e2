// Our BC3 (S3TC DXT5) encoder for sprite pages: premultiplied RGBA in, 16-byte blocks out, in whole
// integers so that every compiler bakes the same bytes. The colour ends follow the block's main axis
// of colour and are then fitted by least squares; a block of one colour takes the pair of ends whose
// blend comes nearest to it; the alpha half tries both of the format's palettes and keeps the closer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/PixelPage.h"

namespace spritebaker {

// One block from its 16 premultiplied RGBA pixels (row by row).
void EncodeBc3Block(const std::uint8_t rgba[16 * 4], std::uint8_t block[16]);
// A level of width × height pixels, blocks left to right and top to bottom; the pixels a partial
// block lacks at the right and bottom edges repeat the last column and row.
std::vector<std::uint8_t> EncodeBc3Level(const std::vector<std::uint8_t>& rgba, int width, int height);
// Every level of a premultiplied RGBA page as blocks.
engine::PixelPage EncodeBc3Page(const engine::PixelPage& rgbaPage);

}  // namespace spritebaker
