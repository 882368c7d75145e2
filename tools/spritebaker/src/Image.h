// RGBA pictures with straight alpha: what the baker draws into, packs into pages and writes as PNG
// or, for the atlas pages the game uploads at start, as pixel pages (premultiplied, mip chain baked).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/PixelPage.h"

namespace spritebaker {

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..1, sRGB
};

Rgb Mix(Rgb a, Rgb b, double t);
Rgb Scale(Rgb c, double s);

// A colour with straight alpha, channels 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

class Image {
public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width == 0 || _height == 0; }

    Rgba Get(int x, int y) const;  // x, y must lie inside the picture
    void Set(int x, int y, Rgba colour);
    // Draws colour over the pixel (source-over, straight alpha).
    void Blend(int x, int y, Rgba colour);
    // Draws another picture over this one with its top-left corner at (x, y).
    void DrawOver(const Image& source, int x, int y);
    // Copies another picture's pixels unchanged into this one at (x, y).
    void Paste(const Image& source, int x, int y);

    bool SavePng(const std::string& path) const;
    static Image LoadPng(const std::string& path);
    // Premultiplied, with the whole mip chain, in the game's pixel page format: RGBA or BC3 blocks.
    bool SavePixelPage(const std::string& path, engine::PixelFormat format) const;
    // Level 0 of a pixel page (blocks decoded), back to straight alpha; empty when the file is no pixel page.
    static Image LoadPixelPage(const std::string& path);

private:
    int _width = 0, _height = 0;
    std::vector<uint8_t> _pixels;
};

// Separable box blur of a single-channel mask, repeated for a soft, near-Gaussian falloff.
void BlurMask(std::vector<float>& mask, int width, int height, int radius, int passes);

}  // namespace spritebaker
