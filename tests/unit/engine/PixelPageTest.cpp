// Pixel pages, the atlas format the baker writes and the game uploads as it is: a page and its
// mip chain read back byte for byte, broken files refused with a reason, the box filter that
// halves a level, a declared page read with its baked mips and not premultiplied twice, and pages
// read ahead on a thread of their own, handed over once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/PixelPage.h"
#include "engine/ReadAhead.h"
#include "engine/Resources.h"
#include "engine/Texture.h"
#include "unit/common/TempAssetFolder.h"

using namespace engine;

namespace {

// A 5 × 3 page: transparent margins and short gaps between coloured pixels, as on an atlas page.
PixelPage SamplePage() {
    // Sized for 15 pixels of four bytes, 60 in all, and zero throughout, so a pixel that set()
    // does not touch is fully transparent.
    std::vector<std::uint8_t> rgba(5 * 3 * 4, 0);
    // Pixels lie row by row from the top, so (4, 2) is pixel 2 * 5 + 4 = 14, the last one, and
    // starts at byte 56.
    auto set = [&](int x, int y, std::uint8_t r, std::uint8_t a) {
        std::uint8_t* p = &rgba[(y * 5 + x) * 4];
        p[0] = r, p[1] = 10, p[2] = 20, p[3] = a;
    };
    set(1, 0, 200, 255);
    set(3, 0, 90, 128);  // one transparent pixel between: copied with its neighbours
    set(0, 2, 255, 255);
    set(4, 2, 1, 1);
    // The chain is computed here, so tests can compare decoded levels with the levels of this same
    // page.
    return PixelPage::WithMipChain(5, 3, std::move(rgba));
}

TEST(PixelPageTest, APageAndItsMipChainReadBackAsWritten) {
    PixelPage page = SamplePage();
    // Each side is halved and rounded down but stays at least 1: 5 × 3 gives 2 × 1, and that gives
    // 1 × 1, where the chain ends.
    ASSERT_EQ(page.levels.size(), 3u) << "5 × 3, 2 × 1, 1 × 1";
    EXPECT_EQ(page.levels[1].width, 2);
    EXPECT_EQ(page.levels[1].height, 1);
    std::string error;
    std::optional<PixelPage> back = PixelPage::Decode(page.Encode(), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->levels.size(), page.levels.size());
    for (std::size_t l = 0; l < page.levels.size(); ++l) {
        EXPECT_EQ(back->levels[l].width, page.levels[l].width) << "level " << l;
        EXPECT_EQ(back->levels[l].bytes, page.levels[l].bytes) << "level " << l;
    }
    int w = 0, h = 0;
    // Starts as the other format on purpose: the check for Rgba8 below can then pass only if
    // ReadSize really wrote it.
    PixelFormat format = PixelFormat::Bc3;
    EXPECT_TRUE(PixelPage::ReadSize(page.Encode(), w, h, format));
    EXPECT_EQ(format, PixelFormat::Rgba8);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
}

TEST(PixelPageTest, TransparentStretchesTakeNoRoomInTheFile) {
    std::vector<std::uint8_t> empty(256 * 256 * 4, 0);
    // The page is built by hand with one level, where a full chain from 256 × 256 would have nine.
    // Decode accepts that for Rgba8, while a block page with a short chain is refused below.
    const std::string bytes = PixelPage{PixelFormat::Rgba8, {{256, 256, empty}}}.Encode();
    EXPECT_LT(bytes.size(), 64u) << "one run of counts, no pixels";
    std::string error;
    std::optional<PixelPage> back = PixelPage::Decode(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->levels[0].bytes, empty);
}

// One way to damage a valid file. `make` is a plain function pointer, so the lambdas given for it
// can't capture anything and get the good bytes as their argument.
struct BrokenFile {
    const char* name;
    std::string (*make)(const std::string& good);
    const char* reason;  // a part of the message
};

// Overwrites four bytes in place, lowest byte first, as the format stores its numbers: 1u << 20
// becomes 00 00 10 00. The string must already reach at + 4, since it isn't made longer.
void PutWord(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

class PixelPageRefusalTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(PixelPageRefusalTest, IsRefusedWithAReason) {
    const std::string bytes = GetParam().make(SamplePage().Encode());
    std::string error;
    EXPECT_FALSE(PixelPage::Decode(bytes, error));
    // Looks for the reason anywhere in the message, so the wording around it may change without
    // breaking these cases.
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// The cases rely on the byte layout of Encode: version at 4, format at 8, width at 12, height at
// 16, number of levels at 20, and the first run from 24 on. A run is a count of pixels to skip, a
// count to copy, then the copied pixels. The sample has 15 pixels, so a skip of 16 is one too
// many. A copy count of 0xFFFFFFFF added to the skip of 1 would wrap to 0 in 32 bits, so a bounds
// check has to survive that sum.
INSTANTIATE_TEST_SUITE_P(
    Files, PixelPageRefusalTest,
    ::testing::Values(
        BrokenFile{"Empty", [](const std::string&) { return std::string(); }, "not a pixel page"},
        BrokenFile{"APng", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n____________", 20); },
                   "not a pixel page"},
        BrokenFile{"LaterVersion", [](const std::string& g) { std::string s = g; PutWord(s, 4, 3); return s; },
                   "not a pixel page"},
        BrokenFile{"UnknownFormat", [](const std::string& g) { std::string s = g; PutWord(s, 8, 2); return s; },
                   "not a pixel page"},
        // 5 × 3 blocks: two 16-byte blocks of level 0 and one of each smaller level make sense, but
        // without levels 1 and 2 a GPU would sample nothing there.
        BrokenFile{"BlockPageWithoutItsWholeChain",
                   [](const std::string& g) {
                       // Only the format and the number of levels change. The runs behind the
                       // header stay as they were, because the refusal expected here is about the
                       // chain and not about them.
                       std::string s = g;
                       PutWord(s, 8, 1);
                       PutWord(s, 20, 1);
                       return s;
                   },
                   "mip chain of 1"},
        BrokenFile{"ZeroWidth", [](const std::string& g) { std::string s = g; PutWord(s, 12, 0); return s; },
                   "not a pixel page"},
        BrokenFile{"HugeHeight", [](const std::string& g) { std::string s = g; PutWord(s, 16, 1u << 20); return s; },
                   "not a pixel page"},
        BrokenFile{"NoLevels", [](const std::string& g) { std::string s = g; PutWord(s, 20, 0); return s; },
                   "mip chain of 0"},
        BrokenFile{"MoreLevelsThanTheSizeHas",
                   [](const std::string& g) { std::string s = g; PutWord(s, 20, 4); return s; }, "mip chain of 4"},
        BrokenFile{"CutShort", [](const std::string& g) { return g.substr(0, g.size() - 6); }, "cut short"},
        BrokenFile{"HeaderOnly", [](const std::string& g) { return g.substr(0, 24); }, "cut short"},
        BrokenFile{"SkipBeyondTheLevel",
                   [](const std::string& g) { std::string s = g; PutWord(s, 24, 16); return s; }, "a run beyond"},
        BrokenFile{"CopyBeyondTheFile",
                   [](const std::string& g) { std::string s = g; PutWord(s, 28, 0xFFFFFFFFu); return s; },
                   "a run beyond"},
        BrokenFile{"EmptyRun",
                   [](const std::string& g) {
                       // Keeps the 24 bytes of the header and adds one run that skips 0 and copies
                       // 0 pixels. Such a run brings the decoder no further through the level, so
                       // it is an error of its own.
                       std::string s = g.substr(0, 24);
                       s.append(8, '\0');
                       return s;
                   },
                   "an empty run"}),
    [](const auto& info) { return std::string(info.param.name); });

// A level and the level expected from it, both as RGBA bytes row by row, four for each pixel.
struct Halving {
    const char* name;
    int width, height;
    std::vector<std::uint8_t> rgba;
    int halfWidth, halfHeight;
    std::vector<std::uint8_t> half;
};

class HalfSizeTest : public ::testing::TestWithParam<Halving> {};

TEST_P(HalfSizeTest, AveragesEachBlock) {
    const Halving& c = GetParam();
    EXPECT_EQ(PixelPages::HalfSize(c.rgba, c.width, c.height), c.half);
    // Ties the chain's length to the filter: one halving uses up exactly one level. For 3 × 2 the
    // half is 1 × 1, so the counts are 2 and 1.
    EXPECT_EQ(PixelPages::LevelCount(c.width, c.height), PixelPages::LevelCount(c.halfWidth, c.halfHeight) + 1);
}

// Averages are rounded to the nearest whole number, halves upwards: 255 / 4 = 63.75 gives 64, and
// 101 / 2 = 50.5 gives 51. A side of 1 can't be halved, so there two pixels are averaged instead
// of four. In the 3 × 2 case the 255s of the third column leave no trace in (10 + 30 + 10 + 30) /
// 4 = 20.
INSTANTIATE_TEST_SUITE_P(
    Sizes, HalfSizeTest,
    ::testing::Values(
        // Premultiplied: an opaque pixel beside three transparent ones gives a quarter of it, colour and alpha alike.
        Halving{"TwoByTwo", 2, 2, {200, 100, 40, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1, 1, {50, 25, 10, 64}},
        Halving{"OddWidthDropsTheLastColumn", 3, 2,
                {10, 10, 10, 10, 30, 30, 30, 30, 255, 255, 255, 255, 10, 10, 10, 10, 30, 30, 30, 30, 255, 255, 255, 255},
                1, 2 / 2, {20, 20, 20, 20}},
        Halving{"OneColumnHalvesOnlyItsHeight", 1, 2, {0, 0, 0, 0, 101, 101, 101, 101}, 1, 1, {51, 51, 51, 51}},
        Halving{"OneRowHalvesOnlyItsWidth", 2, 1, {100, 0, 0, 100, 0, 0, 0, 0}, 1, 1, {50, 0, 0, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

class DeclaredPixelPageTest : public ::testing::Test {
protected:
    void Write(const std::string& relative, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the test reads it. Binary mode keeps bytes that look like line ends unchanged.
        std::ofstream(assets / relative, std::ios::binary) << bytes;
    }

    gridhold::test::TempAssetFolder assets;
};

TEST_F(DeclaredPixelPageTest, IsReadAsItIsWithItsMipsAndFreedWithThem) {
    const PixelPage page = SamplePage();
    Write("pages/atlas.pixels", page.Encode());
    // Declared as 8 × 8 although the file is 5 × 3, so that EnsureSize has something to correct.
    Texture* texture = Textures::Declare("pages/atlas.pixels", 8, 8);
    Textures::EnsureSize(*texture);
    EXPECT_EQ(texture->width, 5) << "the file's own size, from its header";
    EXPECT_EQ(texture->height, 3);
    ASSERT_TRUE(Textures::EnsurePixels(*texture));
    // Multiplying again would show at pixel (3, 0): its red of 90 with alpha 128 would drop to
    // about 45.
    EXPECT_EQ(texture->pixels, page.levels[0].bytes) << "premultiplied already: taken as it is";
    // Level 0 goes into `pixels` and the two smaller levels into `mips`, so mips[0] is levels[1].
    ASSERT_EQ(texture->mips.size(), 2u);
    EXPECT_EQ(texture->mips[0], page.levels[1].bytes);
    Textures::ReleasePixels(*texture);
    EXPECT_TRUE(texture->pixels.empty());
    EXPECT_TRUE(texture->mips.empty());
    EXPECT_TRUE(texture->deferred) << "it can be read again";
}

TEST_F(DeclaredPixelPageTest, ABrokenPageIsReportedWithItsReason) {
    // 34 bytes hold the header, the first run's two counts and two bytes of its pixels. That run
    // copies three pixels, 12 bytes, and so reaches beyond the file.
    Write("pages/broken.pixels", SamplePage().Encode().substr(0, 34));
    Texture* texture = Textures::Declare("pages/broken.pixels", 5, 3);
    LogCapture log;
    EXPECT_FALSE(Textures::EnsurePixels(*texture));
    ASSERT_FALSE(log.lines().empty());
    // rfind with position 0 can only match at the start, so this tests the beginning of the line
    // and leaves its end open.
    EXPECT_EQ(log.lines()[0].text.rfind("Unreadable texture pages/broken.pixels: a run beyond level 0", 0), 0u) << log.lines()[0].text;
    EXPECT_EQ(texture->width, 5);
}

TEST_F(DeclaredPixelPageTest, APageReadAheadIsHandedOverOnceThenReadFromItsFile) {
    const PixelPage first = SamplePage();
    Write("pages/ahead.pixels", first.Encode());
    // Has to come before EnsurePixels, which takes the page from here if it was read ahead.
    Textures::ReadPagesAhead({"pages/ahead.pixels"});
    Texture* texture = Textures::Declare("pages/ahead.pixels", 5, 3);
    ASSERT_TRUE(Textures::EnsurePixels(*texture));
    EXPECT_EQ(texture->pixels, first.levels[0].bytes);
    EXPECT_EQ(texture->mips.size(), 2u);
    Textures::ReleasePixels(*texture);
    // Read again (an array made anew), the page is the file as it is now, not the one read ahead.
    const PixelPage second = PixelPage::WithMipChain(2, 2, std::vector<std::uint8_t>(2 * 2 * 4, 77));
    // The new page is 2 × 2, 16 bytes against the 60 of the first, so the two can't be mistaken
    // for each other.
    Write("pages/ahead.pixels", second.Encode());
    ASSERT_TRUE(Textures::EnsurePixels(*texture));
    EXPECT_EQ(texture->pixels, second.levels[0].bytes);
    // Pages read ahead belong to Textures and not to the fixture, so the test ends by asking for
    // none instead of leaving its own list in place.
    Textures::ReadPagesAhead({});
}

TEST_F(DeclaredPixelPageTest, APageThatCannotBeReadAheadIsReportedByItsOwnRead) {
    Write("pages/cut.pixels", SamplePage().Encode().substr(0, 34));
    Textures::ReadPagesAhead({"pages/cut.pixels", "pages/absent.pixels"});
    Texture* cut = Textures::Declare("pages/cut.pixels", 5, 3);
    Texture* absent = Textures::Declare("pages/absent.pixels", 5, 3);
    LogCapture log;
    EXPECT_FALSE(Textures::EnsurePixels(*cut));
    EXPECT_FALSE(Textures::EnsurePixels(*absent));
    // One line for each EnsurePixels, in the order of the calls. Reading ahead and then reading
    // again must not report a page twice here.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text.rfind("Unreadable texture pages/cut.pixels: a run beyond level 0", 0), 0u) << log.lines()[0].text;
    EXPECT_EQ(log.lines()[1].text, "Missing texture pages/absent.pixels");
    Textures::ReadPagesAhead({});
}

TEST(ReadAheadTest, MakesEachValueInOrderAndHandsItOverOnce) {
    std::vector<std::string> made;  // written by the thread, read once the last value is taken
    // `made` is declared before `ahead` and so outlives it, which the lambda needs because it
    // writes to `made` through a reference from the other thread.
    ReadAhead<int> ahead({"one", "none", "three"}, [&](const std::string& key) -> std::optional<int> {
        made.push_back(key);
        if (key == "none") return std::nullopt;
        return static_cast<int>(key.size());
    });
    EXPECT_EQ(ahead.Take("unknown"), std::nullopt);
    // Take has to wait until the thread has made this value. As "three" is the last key, the
    // thread adds nothing to `made` after it, and the test can read that vector below without a
    // lock.
    EXPECT_EQ(ahead.Take("three"), 5);
    EXPECT_EQ(ahead.Take("three"), std::nullopt) << "handed over once";
    EXPECT_EQ(ahead.Take("none"), std::nullopt) << "not made: the caller reads it itself";
    EXPECT_EQ(ahead.Take("one"), 3) << "an earlier key is still there after a later one was taken";
    // One entry for each key, in the order given: neither the order of the Take calls nor a second
    // Take makes a value again.
    EXPECT_EQ(made, (std::vector<std::string>{"one", "none", "three"}));
}

}  // namespace
