// Declared textures: an atlas page is known by path and size at once, and its pixels are read
// (premultiplied) only when a drawing backend asks for them.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Texture.h"
#include "unit/common/TempAssetFolder.h"

using namespace engine;

namespace {

// Checks that a texture can be declared with a size before its file is read, and that the pixels
// arrive on request. Each test declares a path, then asks for the pixels through EnsurePixels or
// Load and looks at the same Texture object again.
class DeclaredTextureTest : public ::testing::Test {
protected:
    // A 2 x 1 picture: an opaque red pixel and a half-transparent white one.
    void WritePage(const std::string& relative) {
        const std::uint8_t rgba[] = {255, 0, 0, 255, 255, 255, 255, 128};
        // The last argument is the row length in bytes: 2 pixels * 4 channels = 8. A failed
        // assertion here leaves only this helper, and the calling test carries on.
        ASSERT_TRUE(stbi_write_png((assets / relative).c_str(), 2, 1, 4, rgba, 8));
    }

    gridhold::test::TempAssetFolder assets;
};

TEST_F(DeclaredTextureTest, PixelsAreReadOnlyWhenAskedFor) {
    WritePage("pages/declared.png");
    Texture* page = Textures::Declare("pages/declared.png", 2, 1);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->deferred);
    EXPECT_TRUE(page->pixels.empty());
    EXPECT_EQ(page->width, 2);
    EXPECT_EQ(Textures::Declare("pages/declared.png", 99, 99), page) << "once per path";
    std::uint64_t version = page->version;

    EXPECT_TRUE(Textures::EnsurePixels(*page));
    EXPECT_FALSE(page->deferred);
    ASSERT_EQ(page->pixels.size(), 8u);
    EXPECT_EQ(page->pixels[0], 255);
    // Byte 4 is the red of the second pixel: 255 * 128 / 255 = 128.
    EXPECT_EQ(page->pixels[4], 128) << "premultiplied: white at half alpha";
    EXPECT_EQ(page->pixels[7], 128);
    EXPECT_GT(page->version, version) << "the backend uploads the new pixels";
    EXPECT_TRUE(Textures::EnsurePixels(*page)) << "nothing left to do";
}

TEST_F(DeclaredTextureTest, LoadingADeclaredPathReadsItAndAMissingFileIsReportedOnce) {
    WritePage("pages/loaded.png");
    Texture* declared = Textures::Declare("pages/loaded.png", 2, 1);
    // Loading must fill the object already declared, since others may hold its pointer.
    EXPECT_EQ(Textures::Load("pages/loaded.png"), declared);
    EXPECT_FALSE(declared->deferred);
    EXPECT_EQ(declared->pixels.size(), 8u);

    Texture* missing = Textures::Declare("pages/missing.png", 4, 4);
    // The capture starts before the first attempt, the one expected to log.
    LogCapture log;
    EXPECT_FALSE(Textures::EnsurePixels(*missing));
    EXPECT_FALSE(Textures::EnsurePixels(*missing));
    int reports = 0;
    // The comparison adds 1 for each matching line, so a second report would make the count 2.
    for (const LogLine& line : log.lines()) reports += line.text == "Missing texture pages/missing.png";
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(missing->width, 4) << "its size stays what was declared";
}

}  // namespace
