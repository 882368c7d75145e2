// Paints Gridhold's app icons and packs them as PNG and ICO files.
#include "AppIcon.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <stb_image_write.h>

#include "GroundPainter.h"
#include "Rasteriser.h"

namespace webicons {
namespace {
using spritebaker::Image;
using spritebaker::Rgb;
using spritebaker::Rgba;

constexpr Rgb kGrassLight{0.50, 0.74, 0.31};
constexpr Rgb kGrassDark{0.22, 0.42, 0.14};
constexpr double kCornerRadius = 0.22;    // of the size, for icons that bring their own corners
constexpr double kGamePixelsPerUnit = 80;  // the atlas scale whose outline width the icon keeps in proportion
constexpr int kSupersample = 4;

// Coverage 0..1 of a pixel by a rounded square filling the picture (one pixel of soft edge).
double RoundedSquareCoverage(int x, int y, int size) {
    double radius = kCornerRadius * size, half = size / 2.0;
    double dx = std::max(std::abs(x + 0.5 - half) - (half - radius), 0.0);
    double dy = std::max(std::abs(y + 0.5 - half) - (half - radius), 0.0);
    return std::clamp(radius - std::hypot(dx, dy) + 0.5, 0.0, 1.0);
}

// Sunlit grass, lighter in the middle where the building stands.
Image PaintBackdrop(const IconShape& shape) {
    Image backdrop(shape.size, shape.size);
    double half = shape.size / 2.0;
    for (int y = 0; y < shape.size; ++y)
        for (int x = 0; x < shape.size; ++x) {
            double fromCentre = std::hypot(x + 0.5 - half, y + 0.5 - half) / (half * std::sqrt(2.0));
            Rgb c = spritebaker::Mix(kGrassLight, kGrassDark, std::pow(fromCentre, 1.4));
            double a = shape.fullBleed ? 1.0 : RoundedSquareCoverage(x, y, shape.size);
            backdrop.Set(x, y, {c.r, c.g, c.b, a});
        }
    return backdrop;
}

// The screen window that puts the building's box in the middle, its diagonal across the content circle.
spritebaker::Frame FrameFor(const spritebaker::Bounds& body, const IconShape& shape) {
    double diagonal = std::hypot(body.maxX - body.minX, body.maxY - body.minY);
    spritebaker::Frame frame;
    frame.pixelsPerUnit = shape.contentDiameter * shape.size / diagonal;
    frame.width = frame.height = shape.size;
    double halfSpan = shape.size / 2.0 / frame.pixelsPerUnit;
    frame.left = (body.minX + body.maxX) / 2 - halfSpan;
    frame.top = (body.minY + body.maxY) / 2 + halfSpan;
    return frame;
}

// Source-over, keeping the backdrop's own alpha (the shape of the icon) where the building is drawn.
void DrawInside(Image& target, const Image& picture) {
    for (int y = 0; y < target.Height(); ++y)
        for (int x = 0; x < target.Width(); ++x) {
            Rgba under = target.Get(x, y), over = picture.Get(x, y);
            if (over.a <= 0 || under.a <= 0) continue;
            auto mix = [&](double u, double o) { return u + (o - u) * over.a; };
            target.Set(x, y, {mix(under.r, over.r), mix(under.g, over.g), mix(under.b, over.b), under.a});
        }
}

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}
}  // namespace

Image PaintAppIcon(spritebaker::ModelLibrary& models, const std::string& model, const IconShape& shape) {
    const spritebaker::Model& building = models.Get(model);
    spritebaker::Mesh mesh = building.Build(spritebaker::Pose{});
    spritebaker::Frame frame = FrameFor(spritebaker::ScreenBounds(mesh), shape);

    spritebaker::Canvas canvas(frame, kSupersample);
    canvas.DrawMesh(mesh);
    spritebaker::OutlineStyle outline;
    outline.colour = building.OutlineColour();
    // As thick, for the building's size, as on the ground in the game; never thinner than a hairline.
    outline.widthPixels = std::max(0.8, outline.widthPixels * frame.pixelsPerUnit / kGamePixelsPerUnit);

    Image icon = PaintBackdrop(shape);
    DrawInside(icon, spritebaker::PaintCastShadow(mesh, frame, kSupersample));
    DrawInside(icon, canvas.Resolve(outline));
    return icon;
}

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> rgba;
    rgba.reserve(size_t(image.Width()) * image.Height() * 4);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            Rgba c = image.Get(x, y);
            for (double channel : {c.r, c.g, c.b, c.a}) rgba.push_back(uint8_t(std::lround(channel * 255)));
        }
    std::vector<uint8_t> bytes;
    auto append = [](void* to, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(to);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &bytes, image.Width(), image.Height(), 4, rgba.data(), image.Width() * 4))
        throw std::runtime_error("could not encode a PNG");
    return bytes;
}

std::vector<uint8_t> EncodeIco(const std::vector<Image>& pictures) {
    std::vector<std::vector<uint8_t>> pngs;
    for (const Image& picture : pictures) pngs.push_back(EncodePng(picture));
    std::vector<uint8_t> out;
    PutLittleEndian(out, 0, 2);  // reserved
    PutLittleEndian(out, 1, 2);  // an icon (not a cursor)
    PutLittleEndian(out, uint32_t(pngs.size()), 2);
    uint32_t offset = uint32_t(6 + 16 * pngs.size());
    for (size_t i = 0; i < pngs.size(); ++i) {
        if (pictures[i].Width() > 256) throw std::runtime_error("an .ico picture is at most 256 pixels wide");
        PutLittleEndian(out, uint32_t(pictures[i].Width() % 256), 1);  // 0 stands for 256
        PutLittleEndian(out, uint32_t(pictures[i].Height() % 256), 1);
        PutLittleEndian(out, 0, 2);   // no palette, reserved
        PutLittleEndian(out, 1, 2);   // colour planes
        PutLittleEndian(out, 32, 2);  // bits per pixel
        PutLittleEndian(out, uint32_t(pngs[i].size()), 4);
        PutLittleEndian(out, offset, 4);
        offset += uint32_t(pngs[i].size());
    }
    for (const auto& png : pngs) out.insert(out.end(), png.begin(), png.end());
    return out;
}

}  // namespace webicons
