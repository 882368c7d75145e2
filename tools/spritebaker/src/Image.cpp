// RGBA picture storage, compositing, PNG and pixel page input/output.
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include <stb_image.h>
#include <stb_image_write.h>

#include "Bc3Encoder.h"
#include "engine/Bc3.h"
#include "engine/PixelPage.h"

namespace spritebaker {

// Stores pictures as rows of four bytes per pixel with straight alpha, while painters work in
// doubles from 0 to 1; Get and Set convert between the two. Blend composites through them and
// DrawOver repeats it for a whole picture, whereas Paste moves raw bytes. Pixel pages hold
// premultiplied colour, so saving multiplies a copy and loading divides again; PNG files take the
// bytes as they are. Savers report failure as false, loaders as an empty Image. BlurMask is
// separate and works on float masks.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb c, double s) { return {c.r * s, c.g * s, c.b * s}; }

namespace {
uint8_t ToByte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }
}  // namespace

Image::Image(int width, int height) : _width(width), _height(height), _pixels(size_t(width) * height * 4, 0) {}

Rgba Image::Get(int x, int y) const {
    const uint8_t* p = &_pixels[(size_t(y) * _width + x) * 4];
    return {p[0] / 255.0, p[1] / 255.0, p[2] / 255.0, p[3] / 255.0};
}

void Image::Set(int x, int y, Rgba c) {
    // No range check here, unlike Blend and Paste: the caller must keep x and y inside the
    // picture.
    uint8_t* p = &_pixels[(size_t(y) * _width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Image::Blend(int x, int y, Rgba src) {
    if (x < 0 || y < 0 || x >= _width || y >= _height || src.a <= 0) return;
    Rgba dst = Get(x, y);
    double a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return;
    // Dividing by the combined alpha keeps the result straight. Half-opaque over half-opaque gives
    // a = 0.75, with the source weighing 0.5 / 0.75 = 2/3 and the old pixel 1/3.
    auto channel = [&](double s, double d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    Set(x, y, {channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), a});
}

void Image::DrawOver(const Image& source, int x, int y) {
    for (int sy = 0; sy < source._height; ++sy)
        for (int sx = 0; sx < source._width; ++sx) Blend(x + sx, y + sy, source.Get(sx, sy));
}

void Image::Paste(const Image& source, int x, int y) {
    for (int sy = 0; sy < source._height; ++sy) {
        if (y + sy < 0 || y + sy >= _height) continue;
        for (int sx = 0; sx < source._width; ++sx) {
            if (x + sx < 0 || x + sx >= _width) continue;
            const uint8_t* s = &source._pixels[(size_t(sy) * source._width + sx) * 4];
            std::copy(s, s + 4, &_pixels[(size_t(y + sy) * _width + x + sx) * 4]);
        }
    }
}

bool Image::SavePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), _width, _height, 4, _pixels.data(), _width * 4) != 0;
}

bool Image::SavePixelPage(const std::string& path, engine::PixelFormat format) const {
    std::vector<uint8_t> rgba = _pixels;
    // Must come before the mip chain, so that averaging does not pull in the colour of transparent
    // pixels; block encoding comes last because it works on finished levels.
    engine::PixelPages::Premultiply(rgba);
    engine::PixelPage page = engine::PixelPage::WithMipChain(_width, _height, std::move(rgba));
    if (format == engine::PixelFormat::Bc3) page = EncodeBc3Page(page);
    std::string bytes = page.Encode();
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream failed, so this one test covers opening as well as
    // writing.
    return static_cast<bool>(out);
}

Image Image::LoadPixelPage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<engine::PixelPage> page = engine::PixelPage::Decode(bytes, error);
    if (!page) return {};
    Image out(page->width(), page->height());
    std::vector<uint8_t> px = std::move(page->levels[0].bytes);
    if (page->format == engine::PixelFormat::Bc3) {
        // Moves the blocks aside so that px can be resized for the decoded pixels that the loop
        // below expects.
        std::vector<uint8_t> blocks = std::move(px);
        px.resize(static_cast<size_t>(out._width) * out._height * 4);
        engine::Bc3::DecodeLevel(blocks.data(), out._width, out._height, px.data());
    }
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        const unsigned a = px[i + 3];
        // Undoes the premultiplication with rounding: 100 at alpha 128 gives (25500 + 64) / 128 =
        // 199. Block compression can leave a channel above its alpha, hence the cap at 255; alpha
        // 0 would divide by zero.
        for (int c = 0; c < 3; ++c) out._pixels[i + c] = a ? static_cast<uint8_t>(std::min(255u, (px[i + c] * 255 + a / 2) / a)) : 0;
        out._pixels[i + 3] = px[i + 3];
    }
    return out;
}

Image Image::LoadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, which the copy below relies on.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return {};
    Image out(w, h);
    std::copy(data, data + size_t(w) * h * 4, out._pixels.begin());
    stbi_image_free(data);
    return out;
}

void BlurMask(std::vector<float>& mask, int width, int height, int radius, int passes) {
    if (radius <= 0) return;
    std::vector<float> tmp(mask.size());
    float norm = 1.0f / float(2 * radius + 1);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) {
            float sum = 0;
            // Samples outside the mask count as 0 but norm stays the same, so the blur fades
            // towards the borders.
            for (int x = -radius; x <= radius; ++x) sum += (x >= 0 && x < width) ? mask[size_t(y) * width + x] : 0.f;
            for (int x = 0; x < width; ++x) {
                tmp[size_t(y) * width + x] = sum * norm;
                // Slides the window instead of summing it again, so the cost does not grow with
                // the radius. With radius 2, leaving x = 5 adds 8 and drops 3, giving 4..8 for x =
                // 6.
                int add = x + radius + 1, drop = x - radius;
                if (add < width) sum += mask[size_t(y) * width + add];
                if (drop >= 0) sum -= mask[size_t(y) * width + drop];
            }
        }
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int y = -radius; y <= radius; ++y) sum += (y >= 0 && y < height) ? tmp[size_t(y) * width + x] : 0.f;
            for (int y = 0; y < height; ++y) {
                // Columns read tmp and write back to mask, so the next pass blurs this result
                // further.
                mask[size_t(y) * width + x] = sum * norm;
                int add = y + radius + 1, drop = y - radius;
                if (add < height) sum += tmp[size_t(add) * width + x];
                if (drop >= 0) sum -= tmp[size_t(drop) * width + x];
            }
        }
    }
}

}  // namespace spritebaker
