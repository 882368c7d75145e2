// The app icons as a launcher shows them: the building inside the part every mask keeps, icons that
// bring their own corners clear in the corners, full-bleed ones opaque; and .ico files that hold
// each picture, at its size, where their directory says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <vector>

#include <stb_image.h>

#include "AppIcon.h"

namespace {
using spritebaker::Image;
using webicons::IconShape;

// The backdrop is grass, lit or in the building's shadow: green above red and blue. Walls, roofs,
// windows, doors and outlines are not.
bool IsBuilding(spritebaker::Rgba c) { return c.a > 0.5 && (c.r > c.g || c.b > c.g); }

struct ShapeCase {
    const char* name;
    IconShape shape;
};
// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class AppIconShapes : public testing::TestWithParam<ShapeCase> {};

// Scans the finished icon for building pixels, holding each to the content circle while growing
// their bounding box, then judges size and centring from that box.
TEST_P(AppIconShapes, TheBuildingFillsTheSafePartAndTheEdgesSuitTheLauncher) {
    spritebaker::ModelLibrary models(GRIDHOLD_ART_DIR);
    const IconShape& shape = GetParam().shape;
    Image icon = webicons::PaintAppIcon(models, "TownCenter", shape);
    ASSERT_EQ(icon.Width(), shape.size);
    ASSERT_EQ(icon.Height(), shape.size);

    // The extra 1 is a pixel of slack: at size 192 and diameter 0.84 the radius is 80.64 + 1 =
    // 81.64.
    const double half = shape.size / 2.0, safeRadius = shape.contentDiameter * shape.size / 2 + 1;
    // The box starts inside out, so right is still -1 if no building pixel turns up.
    int left = shape.size, right = -1, top = shape.size, bottom = -1;
    for (int y = 0; y < shape.size; ++y)
        for (int x = 0; x < shape.size; ++x) {
            if (!IsBuilding(icon.Get(x, y))) continue;
            EXPECT_LE(std::hypot(x + 0.5 - half, y + 0.5 - half), safeRadius) << "building at " << x << "," << y;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    // Big and in the middle: seen at a glance among other apps' icons.
    ASSERT_GE(right, 0) << "no building on the icon";
    EXPECT_GE(right - left + 1, 0.5 * shape.size);
    // Pixel indices average half a pixel below the centre coordinate: columns 0 to 15 of a
    // 16-pixel icon give 7.5 against 8, within the tolerance of 0.8.
    EXPECT_NEAR((left + right) / 2.0, half, 0.05 * shape.size);
    EXPECT_NEAR((top + bottom) / 2.0, half, 0.05 * shape.size);

    // Exact comparison works because coverage is clamped and drawing the building keeps the
    // backdrop's alpha. Even at 16 pixels the corner comes to 3.52 - 4.27 + 0.5, below zero, so it
    // clamps to 0.
    const double corner = icon.Get(0, 0).a, centre = icon.Get(shape.size / 2, shape.size / 2).a;
    EXPECT_EQ(centre, 1.0);
    EXPECT_EQ(corner, shape.fullBleed ? 1.0 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Icons, AppIconShapes,
                         testing::Values(ShapeCase{"any192", {192, false, 0.84}}, ShapeCase{"any512", {512}},
                                         ShapeCase{"maskable512", {512, true, 0.8}},
                                         ShapeCase{"apple180", {180, true, 0.9}},
                                         ShapeCase{"favicon16", {16, false, 1.0}}),
                         [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// Reads through at(), so a truncated file throws and fails the test instead of reading past the
// end.
uint32_t LittleEndian(const std::vector<uint8_t>& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value |= uint32_t(bytes.at(at + i)) << (8 * i);
    return value;
}

Image Filled(int size, spritebaker::Rgba colour) {
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.Set(x, y, colour);
    return image;
}

// The sizes differ so that a mixed-up entry shows, 256 exercises the size byte that wraps to 0,
// and the half-transparent picture checks that alpha survives.
TEST(FaviconFile, HoldsEachPictureAsAPngWhereItsDirectorySays) {
    const std::vector<Image> pictures = {Filled(16, {1, 0, 0, 1}), Filled(48, {0, 1, 0, 0.5}), Filled(256, {0, 0, 1, 1})};
    std::vector<uint8_t> ico = webicons::EncodeIco(pictures);
    ASSERT_GE(ico.size(), 6u + 16 * pictures.size());
    EXPECT_EQ(LittleEndian(ico, 0, 2), 0u);
    EXPECT_EQ(LittleEndian(ico, 2, 2), 1u);  // an icon, not a cursor
    ASSERT_EQ(LittleEndian(ico, 4, 2), pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        // Entries of 16 bytes follow the 6-byte header, so the third starts at byte 38.
        const size_t entry = 6 + 16 * i;
        const int size = pictures[i].Width();
        EXPECT_EQ(LittleEndian(ico, entry, 1), uint32_t(size % 256)) << "0 stands for 256";
        EXPECT_EQ(LittleEndian(ico, entry + 6, 2), 32u);
        const uint32_t length = LittleEndian(ico, entry + 8, 4), offset = LittleEndian(ico, entry + 12, 4);
        // Must hold before the pointers into the file below are used.
        ASSERT_LE(size_t(offset) + length, ico.size());
        EXPECT_EQ(std::memcmp(&ico[offset], "\x89PNG", 4), 0);
        int width = 0, height = 0, channels = 0;
        // The final 4 asks for RGBA whatever the file holds; the returned buffer belongs to the
        // caller until stbi_image_free.
        unsigned char* pixels = stbi_load_from_memory(&ico[offset], int(length), &width, &height, &channels, 4);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(width, size);
        EXPECT_EQ(height, size);
        spritebaker::Rgba want = pictures[i].Get(0, 0);
        // Rounds as the encoder does: an alpha of 0.5 gives 127.5, stored as 128.
        EXPECT_EQ(pixels[1], uint8_t(std::lround(want.g * 255)));
        EXPECT_EQ(pixels[3], uint8_t(std::lround(want.a * 255)));
        stbi_image_free(pixels);
    }
}

// Unrefused, a width of 300 would be recorded as 300 % 256 = 44.
TEST(FaviconFile, RefusesAPictureWiderThanTheFormatHolds) {
    EXPECT_THROW(webicons::EncodeIco({Filled(300, {1, 1, 1, 1})}), std::runtime_error);
}

}  // namespace
