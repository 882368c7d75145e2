// A truncated or corrupted font is refused before the rasteriser reads it (it trusts every offset
// in the file): each case below breaks the shipped font in one way the check must catch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/Files.h"
#include "engine/Font.h"
#include "engine/Log.h"
#include "engine/TrueTypeCheck.h"

using namespace engine;

namespace {

// Breaks copies of the shipped font, one cut or changed field at a time, and checks that each is
// refused with its own message, both by the checker alone and by the loader, which must also log
// it. The helpers find tables through the font's directory, so a breakage names a table and a
// place in it, not a fixed position in the file. They check no bounds and therefore need the
// intact font. The bytes are read once and handed out by value, so no breakage reaches another
// test; a font that can't be read becomes an empty string.
std::string ShippedFont() {
    static const std::string bytes =
        Files::ReadAllText(std::string(GRIDHOLD_TEST_ASSET_DIR) + "/fonts/GameFont.ttf").value_or("");
    return bytes;
}

// TrueType numbers are big-endian. The casts matter where char is signed: a byte of 0x80 would
// otherwise widen to a negative number and spoil the higher bits.
std::uint32_t U16(const std::string& f, std::size_t at) {
    return static_cast<unsigned char>(f[at]) << 8 | static_cast<unsigned char>(f[at + 1]);
}
std::uint32_t U32(const std::string& f, std::size_t at) { return U16(f, at) << 16 | U16(f, at + 2); }
// Overwrites in place and keeps the file's length, so the offsets of the other tables stay right.
void Put16(std::string& f, std::size_t at, std::uint32_t v) {
    f[at] = static_cast<char>(v >> 8);
    f[at + 1] = static_cast<char>(v);
}
void Put32(std::string& f, std::size_t at, std::uint32_t v) {
    Put16(f, at, v >> 16);
    Put16(f, at + 2, v & 0xFFFF);
}

// The directory record of a table (tag, checksum, offset, length).
std::size_t Record(const std::string& f, const char* tag) {
    // The table count is at byte 4 and the 16-byte records follow a 12-byte header, so the third
    // record starts at 44.
    for (std::uint32_t i = 0; i < U16(f, 4); ++i)
        if (f.compare(12 + 16 * i, 4, tag) == 0) return 12 + 16 * i;
    // ADD_FAILURE marks the test as failed but lets it run on, so a value must still be returned.
    ADD_FAILURE() << "the shipped font has no " << tag;
    return 0;
}
std::size_t Table(const std::string& f, const char* tag) { return U32(f, Record(f, tag) + 8); }

std::size_t EndOfLastTable(const std::string& f) {
    std::size_t end = 0;
    // The directory need not list tables in file order, so the greatest offset plus length counts.
    // In the first record these fields are at 12 + 8 = 20 and 12 + 12 = 24.
    for (std::uint32_t i = 0; i < U16(f, 4); ++i) end = std::max<std::size_t>(end, U32(f, 20 + 16 * i) + U32(f, 24 + 16 * i));
    return end;
}

// The segment (format 4) character map, made the one the rasteriser picks (the last Unicode
// record points at it); its offset in the file.
std::size_t SegmentMapInUse(std::string& f) {
    const std::size_t cmap = Table(f, "cmap");
    std::uint32_t segmentMap = 0;
    std::size_t lastUnicode = 0;
    for (std::uint32_t i = 0; i < U16(f, cmap + 2); ++i) {
        std::size_t r = cmap + 4 + 8 * i;
        std::uint32_t platform = U16(f, r), encoding = U16(f, r + 2);
        // A later match replaces an earlier one, which leaves the last. The offset in a record
        // counts from the start of cmap, not of the file.
        if ((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0) lastUnicode = r;
        if (U16(f, cmap + U32(f, r + 4)) == 4) segmentMap = U32(f, r + 4);
    }
    EXPECT_NE(segmentMap, 0u) << "the shipped font has a segment character map";
    // This changes the caller's font, so the breakage must go into the same string. Without it the
    // damage could sit in a map the rasteriser doesn't pick.
    Put32(f, lastUnicode + 4, segmentMap);
    return cmap + segmentMap;
}

std::size_t GlyphOffset(const std::string& f, std::uint32_t glyph) {
    const bool longOffsets = U16(f, Table(f, "head") + 50) == 1;
    const std::size_t loca = Table(f, "loca");
    // Short entries store half the offset: 0x0123 stands for byte 0x0246 of glyf. Glyph g ends
    // where g + 1 begins, so two equal offsets mean an empty glyph.
    return Table(f, "glyf") + (longOffsets ? U32(f, loca + 4 * glyph) : 2 * U16(f, loca + 2 * glyph));
}

struct Breakage {
    const char* name;
    std::function<void(std::string&)> breakFont;
    const char* error;
};

class BrokenFontTest : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenFontTest, IsRefusedWithTheReasonAndNothingIsRead) {
    std::string font = ShippedFont();
    // Most breakages read table offsets out of the font, so an empty one must stop the test before
    // they run.
    ASSERT_FALSE(font.empty()) << "the build copies the font into the assets";
    GetParam().breakFont(font);
    std::string error;
    EXPECT_FALSE(CheckTrueType(font, error));
    EXPECT_EQ(error, GetParam().error);
    LogCapture log;
    Font loaded;
    EXPECT_FALSE(loaded.LoadFromMemory(font, "fonts/Broken.ttf"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("The font fonts/Broken.ttf is broken (") + GetParam().error + ")"));
}

// Each breakage leaves the parts checked earlier intact, so that the expected message is the one
// reported. The glyf length of 0xFFFFFFF0 tests for overflow: added to an offset of 0x1000 in 32
// bits it wraps to 0xFF0, which looks as if it fitted.
INSTANTIATE_TEST_SUITE_P(
    Fonts, BrokenFontTest,
    ::testing::Values(
        Breakage{"Empty", [](std::string& f) { f.clear(); }, "the file is shorter than a font header"},
        Breakage{"NotTrueType", [](std::string& f) { f.replace(0, 4, "OTTO"); }, "it is not a TrueType font"},
        Breakage{"CutInsideTheTableList", [](std::string& f) { f.resize(100); },
                 "the table list runs past the end of the file"},
        Breakage{"CutInHalf", [](std::string& f) { f.resize(f.size() / 2); }, "a table runs past the end of the file"},
        Breakage{"LastTableOneByteShort", [](std::string& f) { f.resize(EndOfLastTable(f) - 1); },
                 "a table runs past the end of the file"},
        Breakage{"GlyphTableLengthNearTheLimit", [](std::string& f) { Put32(f, Record(f, "glyf") + 12, 0xFFFFFFF0); },
                 "a table runs past the end of the file"},
        Breakage{"NoHorizontalMetrics", [](std::string& f) { Put16(f, Table(f, "hhea") + 34, 0); },
                 "the horizontal metrics count is wrong"},
        Breakage{"GlyphIndexPastTheGlyphs",
                 [](std::string& f) {
                     const std::size_t loca = Table(f, "loca");
                     const bool longOffsets = U16(f, Table(f, "head") + 50) == 1;
                     // Entry 1 is changed, the end of glyph 0 and the start of glyph 1; its place
                     // and width depend on the offset format.
                     if (longOffsets)
                         Put32(f, loca + 4, 0xFFFFFF00);
                     else
                         Put16(f, loca + 2, 0xFFFF);
                 },
                 "the glyph index points outside the glyphs"},
        Breakage{"WrongSearchFieldsInTheCharacterMap", [](std::string& f) { Put16(f, SegmentMapInUse(f) + 8, 0xFFFE); },
                 "the segment character map's search fields are wrong"},
        Breakage{"CharacterMapSegmentPointingOutside",
                 [](std::string& f) {
                     const std::size_t map = SegmentMapInUse(f);
                     // The map stores twice the segment count. Its range offsets follow 16 fixed
                     // bytes and three arrays of two bytes per segment, so with 10 segments they
                     // start at 76.
                     const std::uint32_t segments = U16(f, map + 6) / 2;
                     Put16(f, map + 16 + 6 * segments, 0xFFFE);  // the first segment's range offset
                 },
                 "a segment of the character map points outside it"},
        Breakage{"CompositeGlyphContainingItself",
                 [](std::string& f) {
                     const std::uint32_t glyphs = U16(f, Table(f, "maxp") + 4);
                     for (std::uint32_t g = 0; g < glyphs; ++g) {
                         const std::size_t at = GlyphOffset(f, g);
                         // Emptiness is tested first, because an empty glyph's offset leads to
                         // another glyph's header. A negative contour count marks a composite
                         // glyph, hence the cast: 0xFFFF must read as -1.
                         if (GlyphOffset(f, g + 1) == at || static_cast<std::int16_t>(U16(f, at)) >= 0) continue;
                         // The 10-byte glyph header and the part's two flag bytes come before the
                         // part's glyph number.
                         Put16(f, at + 12, g);  // its first part is itself
                         return;
                     }
                     ADD_FAILURE() << "the shipped font has no composite glyph";
                 },
                 "a composite glyph contains itself"},
        Breakage{"SimpleGlyphWithTooManyPoints",
                 [](std::string& f) {
                     std::size_t at = 0;
                     // Looks for the first glyph after glyph 0 that has an outline of its own,
                     // shown by a positive contour count. Zero can mean "not found yet", since the
                     // file's header is there.
                     for (std::uint32_t g = 1; !at; ++g)
                         if (GlyphOffset(f, g + 1) != GlyphOffset(f, g) && static_cast<std::int16_t>(U16(f, GlyphOffset(f, g))) > 0)
                             at = GlyphOffset(f, g);
                     const std::uint32_t contours = U16(f, at);
                     // The contour ends are two-byte point numbers after the 10-byte header, so
                     // with three contours the last is at 14. The last end plus one is the point
                     // count, here 65521.
                     Put16(f, at + 10 + 2 * (contours - 1), 0xFFF0);  // the last contour ends far beyond its points
                 },
                 "a glyph's flags run past it"},
        Breakage{"KerningPairsPastTheTable", [](std::string& f) { Put16(f, Table(f, "kern") + 10, 0xFFFF); },
                 "the kerning pairs run past their table"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontCheckTest, TheShippedFontPassesAndKeepsItsKerning) {
    std::string error;
    EXPECT_TRUE(CheckTrueType(ShippedFont(), error)) << error;
    Font font;
    ASSERT_TRUE(font.LoadFromMemory(ShippedFont(), "fonts/GameFont.ttf"));
    EXPECT_LT(font.Kerning(U'A', U'V', 100), 0) << "kerning comes from the kern table";
    EXPECT_GT(font.Advance(U'\U0010FFFF', 100), 0) << "a character the font lacks advances like the missing glyph";
    EXPECT_FALSE(font.Glyph(U'W', 32).empty);
}

// The refused load in the middle must not leave the object unusable or its widths changed: the
// same text has to measure the same after the good font is loaded again.
TEST(FontCheckTest, AFontLoadedAgainForgetsWhatTheFirstBytesCached) {
    Font font;
    ASSERT_TRUE(font.LoadFromMemory(ShippedFont(), "fonts/GameFont.ttf"));
    const float width = font.MeasureWidth(U"Gold", 20);
    std::string broken = ShippedFont();
    broken.resize(broken.size() / 2);
    EXPECT_FALSE(font.LoadFromMemory(broken, "fonts/GameFont.ttf"));
    ASSERT_TRUE(font.LoadFromMemory(ShippedFont(), "fonts/GameFont.ttf"));
    EXPECT_FLOAT_EQ(font.MeasureWidth(U"Gold", 20), width);
}

TEST(FontLifetimeDeathTest, AStaticFontLoadedFirstIsDestroyedBeforeTheRegistryOfFonts) {
    // Found by fuzzing: a static font made before any font was loaded outlived the registry it
    // removes itself from at exit. A fresh process, so that no font was loaded before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects, which is the part under test. A crash
    // there would end the child process without exit code 0.
    EXPECT_EXIT(
        {
            static Font font;
            font.LoadFromMemory(ShippedFont(), "fonts/GameFont.ttf");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
