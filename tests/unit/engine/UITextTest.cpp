// Text labels: the colour markup, UTF-8, measuring with the game font, shrinking to fit, the
// alignment of the drawn glyphs and the shadow and outline copies, and the glyph atlas's texture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Font.h"
#include "engine/Resources.h"
#include "engine/Texture.h"
#include "engine/UIDrawList.h"
#include "unit/ui/UITestSupport.h"

using namespace engine;
using uitest::UIWorld;

namespace {

// Follows text from its markup string to the quads that draw it. The plain functions for markup,
// hex colours and UTF-8 are checked by value, and the atlas test loads a font of its own and reads
// the texture bytes after each flush. The label tests share a fixture that builds a Text in a
// UIWorld and calls Populate on a fresh draw list, so quads can be read without running a frame.
// They rely on the order of quads in the list, where later ones lie over earlier ones.
constexpr Color kWhite{1, 1, 1, 1};
// Hex F8 is 248, so this is the colour that #FFF800FF must parse to.
constexpr Color kYellow{1, 248.0f / 255, 0, 1};
constexpr Color kRed{1, 0, 0, 1};

TEST(RichTextTest, ColourTagsBecomeRunsAndEverythingElseStaysText) {
    struct Case {
        const char* markup;
        std::vector<TextRun> runs;
    } cases[] = {
        {"plain", {{"plain", kWhite}}},
        {"<color=#FFF800FF>Victory</color>", {{"Victory", kYellow}}},
        {"<color=#FF0000>Defeat</color>!", {{"Defeat", kRed}, {"!", kWhite}}},
        {"a<color=#FF0000FF>b<color=#FFF800FF>c</color>d</color>e",
         {{"a", kWhite}, {"b", kRed}, {"c", kYellow}, {"d", kRed}, {"e", kWhite}}},
        {"<b>bold</b>", {{"<b>bold</b>", kWhite}}},
        {"<color=red>x</color>", {{"<color=red>x</color>", kWhite}}},
        {"<color=#FF00>x", {{"<color=#FF00>x", kWhite}}},
        {"<color=#FF0000FF>open", {{"open", kRed}}},
        {"</color>stray", {{"</color>stray", kWhite}}},
        {"<color=#FF0000FF></color>", {}},
        {"1 < 2 > 0", {{"1 < 2 > 0", kWhite}}},
    };
    // White is the colour outside any tag. A closing tag returns to the enclosing colour rather
    // than to white, so "d" in the nested case is red again. A tag left open colours the rest,
    // while a malformed or unmatched tag stays in the text as written.
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.markup, kWhite), c.runs) << c.markup;
}

TEST(RichTextTest, HexColoursReadEveryChannel) {
    Color c;
    // Each pair of hex digits is one channel over 255: 10, 20, 40 and 80 are 16, 32, 64 and 128.
    ASSERT_TRUE(ParseHexColor("#10204080", c));
    EXPECT_FLOAT_EQ(c.r, 16 / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 32 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 64 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
    // In turn: no leading #, a digit that is not hex, five digits, and ten digits.
    for (const char* bad : {"102040", "#1020G0", "#12345", "#1234567890"}) EXPECT_FALSE(ParseHexColor(bad, c)) << bad;
}

// The atlas texture carries the rows of the shelves filled so far, in steps of 64, every channel the
// coverage; after the atlas fills up and starts again, the rows sent before are sent cleared.
TEST(FontTest, TheAtlasTextureHoldsTheFilledShelvesAndClearsRowsOnceSent) {
    Resources::SetAssetFolder(GRIDHOLD_TEST_ASSET_DIR);
    auto bytes = Resources::ReadAsset("fonts/GameFont.ttf");
    ASSERT_TRUE(bytes) << "the build copies the font into the assets";
    Font font;
    ASSERT_TRUE(font.LoadFromMemory(std::move(*bytes), "atlas test"));
    font.Flush();
    // Held by reference, so the checks further down see what each later Flush writes.
    const Texture& atlas = *font.atlas();
    EXPECT_EQ(atlas.width, 1024);
    EXPECT_EQ(atlas.height, 1024) << "glyph places stay fractions of the whole atlas";
    EXPECT_EQ(atlas.filledRows, 64) << "nothing packed yet: one step";
    // Four bytes a pixel and only the filled rows: 262144 bytes, a sixteenth of the whole atlas.
    EXPECT_EQ(atlas.pixels.size(), 1024u * 64 * 4);

    const Font::GlyphQuad big = font.Glyph(U'W', 150);
    font.Flush();
    // Texture coordinates rise from the bottom while rows count from the top, so the glyph's lower
    // edge is flipped. A uv0.y of 0.875 gives row 128.
    const int bottom = static_cast<int>(std::ceil((1 - big.uv0.y) * 1024));
    ASSERT_GT(bottom, 64);
    // Rounds up to a whole step of 64: 128 rows stay 128, and 129 become 192.
    EXPECT_EQ(atlas.filledRows, (bottom + 63) / 64 * 64);
    ASSERT_EQ(atlas.pixels.size(), 1024u * atlas.filledRows * 4);
    // Counts the pixels with any coverage at all, from fromRow up to but not including toRow. Both
    // must lie within the rows the texture holds now, as the bytes are indexed directly.
    const auto opaque = [&](int fromRow, int toRow) {
        int count = 0;
        for (std::size_t i = 4 * 1024 * static_cast<std::size_t>(fromRow); i < 4 * 1024 * static_cast<std::size_t>(toRow); i += 4) {
            EXPECT_TRUE(atlas.pixels[i] == atlas.pixels[i + 3] && atlas.pixels[i + 1] == atlas.pixels[i + 3]);
            count += atlas.pixels[i + 3] > 0;
        }
        return count;
    };
    EXPECT_GT(opaque(0, bottom), 1000) << "the glyph's coverage";

    // Sent frame after frame as the game does, until the atlas is full and starts again.
    const unsigned generation = font.atlasGeneration();
    int rowsBefore = 0;
    // A different character each turn makes each glyph need a place of its own, so the atlas must
    // fill up in the end and the generation change.
    for (char32_t c = U'A'; font.atlasGeneration() == generation; ++c) {
        // Taken before the glyph is packed, so when the loop ends it holds the row count from just
        // before the restart.
        rowsBefore = static_cast<int>(atlas.pixels.size() / (4 * 1024));
        font.Glyph(c, 256);
        font.Flush();
    }
    ASSERT_GT(rowsBefore, 512);
    ASSERT_EQ(atlas.pixels.size(), 1024u * rowsBefore * 4) << "the rows sent before are sent again";
    // The glyph that caused the restart has size 256, so starting at row 300 leaves its shelf out
    // of the count.
    EXPECT_EQ(opaque(300, rowsBefore), 0) << "cleared below the one shelf of the fresh start";
}

TEST(FontTest, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(DecodeUtf8("Gold"), U"Gold");
    // C3 97 carries the bits 3 and 17 hex: 3 shifted left by six, plus 17, is D7.
    EXPECT_EQ(DecodeUtf8("10\xC3\x97"), U"10\u00D7");
    EXPECT_EQ(DecodeUtf8("\xE2\x9C\x93!"), U"\u2713!");
    EXPECT_EQ(DecodeUtf8("a\xC3"), U"a\uFFFD") << "a sequence cut short";
    // FF cannot occur in UTF-8. It costs one replacement character and decoding resumes at the
    // very next byte.
    EXPECT_EQ(DecodeUtf8("\xFFz"), U"\uFFFDz");
}

class TextTest : public ::testing::Test {
protected:
    UIWorld ui;
    Text* Label(const std::string& text, Vector2 size, float fontSize = 30) {
        auto* rt = ui.CentredBox("Label", nullptr, {}, size);
        auto* label = rt->gameObject().AddComponent<Text>();
        label->text = text;
        label->fontSize = fontSize;
        return label;
    }
    // Reads the placement afresh on each call, so a rectangle changed by a test takes effect at
    // the next draw. The quads are returned as a copy because the list ends with the call.
    std::vector<UIQuad> Draw(Text* label) {
        UIDrawList list;
        label->Populate(list, label->GetComponent<RectTransform>()->placement(), 1);
        return list.quads();
    }
    // Corner 0 is the lowest x and y of a quad and corner 3 the highest. Quads spanning 10 to 20
    // and 18 to 30 give x 10 and width 20. With no quads the width is about -2e9, so check the
    // count first.
    static UIRect Bounds(const std::vector<UIQuad>& quads) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const UIQuad& q : quads) {
            x0 = std::min(x0, q.corners[0].position.x);
            y0 = std::min(y0, q.corners[0].position.y);
            x1 = std::max(x1, q.corners[3].position.x);
            y1 = std::max(y1, q.corners[3].position.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(TextTest, TheGameFontMeasuresLinearlyAndStacksLines) {
    ASSERT_NE(Text::DefaultFont(), nullptr) << "the build copies the font into the assets";
    Text* label = Label("Gold 200", {400, 100});
    Vector2 at30 = label->MeasureAt(30), at60 = label->MeasureAt(60);
    EXPECT_GT(at30.x, 60);
    EXPECT_NEAR(at60.x, 2 * at30.x, 0.01f);
    EXPECT_NEAR(at30.y, 30, 0.01f) << "one line is as tall as the font size";
    label->text = "Gold\n200";
    Font* font = Text::DefaultFont();
    // Only the lines after the first add the line height; the first counts as the font size.
    EXPECT_NEAR(label->MeasureAt(30).y, 30 + font->LineHeight(30), 0.01f);
    EXPECT_LT(label->MeasureAt(30).x, at30.x) << "the widest line sets the width";
    label->text = "<color=#FF0000FF>Gold</color> 200";
    EXPECT_NEAR(label->MeasureAt(30).x, at30.x, 0.01f) << "tags take no room";
}

TEST_F(TextTest, BestFitShrinksOnlyTextThatDoesNotFit) {
    Text* label = Label("RESOURCES", {120, 40}, 30);
    label->bestFit = true;
    float fitted = label->FittedFontSize({120, 40});
    ASSERT_LT(fitted, 30);
    // The width is what limits this label: one line at 30 or less already fits the height of 40.
    EXPECT_NEAR(label->MeasureAt(fitted).x, 120, 0.05f);
    label->text = "OK";
    // The label's own font size is the upper bound, so short text is not enlarged to fill the box.
    EXPECT_FLOAT_EQ(label->FittedFontSize({120, 40}), 30);
    label->text = "A much longer label than the box";
    label->minFontSize = 12;
    EXPECT_FLOAT_EQ(label->FittedFontSize({120, 40}), 12) << "never below the smallest size";
}

TEST_F(TextTest, GlyphsLandInsideTheBoxWhereTheAlignmentPutsThem) {
    struct Case {
        TextAnchor anchor;
        float leftGap, rightGap;  // expected as a share of the free width
    } cases[] = {{TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::UpperRight, 1, 0}};
    for (const Case& c : cases) {
        Text* label = Label("Victory", {400, 80}, 40);
        label->alignment = c.anchor;
        std::vector<UIQuad> quads = Draw(label);
        ASSERT_EQ(quads.size(), 7u) << "one quad per letter";
        UIRect box = label->GetComponent<RectTransform>()->ScreenRect();
        UIRect ink = Bounds(quads);
        EXPECT_TRUE(box.Encloses(ink, 1)) << "ink " << ink.x << "," << ink.y << " " << ink.width << "x" << ink.height;
        // With ink 150 wide in a box of 400, 250 is free: centred text leaves 125 on each side,
        // right-aligned text all 250 on the left.
        float free = box.width - ink.width;
        // The slack of 4 is needed because glyph quads need not start and end exactly at the
        // text's measured edges.
        EXPECT_NEAR(ink.x - box.x, free * c.leftGap, 4) << static_cast<int>(c.anchor);
        EXPECT_NEAR(box.xMax() - ink.xMax(), free * c.rightGap, 4) << static_cast<int>(c.anchor);
        World::Destroy(&label->gameObject());
        ui.Frame();
    }
}

TEST_F(TextTest, MarkupColoursTheGlyphsAndEffectsDrawCopiesFirst) {
    Text* label = Label("<color=#FF0000FF>A</color>B", {200, 60});
    label->color = {0, 0, 1, 1};
    std::vector<UIQuad> quads = Draw(label);
    ASSERT_EQ(quads.size(), 2u);
    // The tag's colour replaces the label's. Multiplying red by the label's blue would give black.
    EXPECT_EQ(quads[0].corners[0].color, kRed);
    EXPECT_EQ(quads[1].corners[0].color, (Color{0, 0, 1, 1}));
    EXPECT_NE(quads[0].texture, nullptr) << "glyphs come from the font's atlas";

    label->effect = Text::Effect::Shadow;
    quads = Draw(label);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].corners[0].color, label->effectColor);
    EXPECT_EQ(quads[2].corners[0].color, kRed);
    // Quads 0 and 1 are the shadows of A and B, and 2 and 3 the letters, so 0 and 2 are the same
    // glyph.
    EXPECT_NEAR(quads[0].corners[0].position.x - quads[2].corners[0].position.x, 2, 1) << "offset by the distance";

    label->effect = Text::Effect::Outline;
    // Two glyphs, each drawn five times.
    EXPECT_EQ(Draw(label).size(), 10u) << "four copies around the text, then the text";
}

// A label is laid out once and drawn from its cached glyphs until something it depends on changes;
// a fade only recolours the same glyphs.
TEST_F(TextTest, LaysOutAgainOnlyWhenTheTextItsSettingsOrItsRectangleChange) {
    Text* label = Label("Gold 200", {300, 60});
    label->effect = Text::Effect::Outline;
    std::vector<UIQuad> first = Draw(label);
    EXPECT_EQ(label->layoutCount(), 1);
    std::vector<UIQuad> again = Draw(label);
    EXPECT_EQ(label->layoutCount(), 1) << "an unchanged label is not laid out again";
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_EQ(again[i].corners[corner].position, first[i].corners[corner].position);
            EXPECT_EQ(again[i].corners[corner].uv, first[i].corners[corner].uv);
        }

    UIDrawList faded;
    label->Populate(faded, label->GetComponent<RectTransform>()->placement(), 0.5f);
    EXPECT_EQ(label->layoutCount(), 1) << "a fade reuses the layout";
    // The last quad belongs to the text itself, as the outline copies come first.
    EXPECT_FLOAT_EQ(faded.quads().back().corners[0].color.a, 0.5f);
    label->effectColor = {1, 0, 0, 1};
    EXPECT_EQ(Draw(label).front().corners[0].color, kRed);
    EXPECT_EQ(label->layoutCount(), 1) << "a new outline colour reuses the layout";

    // The changes build up on one label, so each must differ from the state the earlier ones left,
    // or no new layout would be counted. The label's own colour is among them, unlike the effect
    // colour above.
    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"text", [&] { label->text = "Gold 201"; }},
        {"font size", [&] { label->fontSize = 24; }},
        {"alignment", [&] { label->alignment = TextAnchor::MiddleLeft; }},
        {"effect", [&] { label->effect = Text::Effect::Shadow; }},
        {"colour", [&] { label->color = kYellow; }},
        {"rectangle size", [&] { label->GetComponent<RectTransform>()->sizeDelta = {320, 60}; }},
        {"rectangle position", [&] { label->GetComponent<RectTransform>()->anchoredPosition = {5, 0}; }},
    };
    int expected = 1;
    for (const Change& change : changes) {
        change.apply();
        Draw(label);
        // The count rises by one per change, from 1 to 8 after all seven. The second draw below
        // shows that the new layout is kept as well.
        EXPECT_EQ(label->layoutCount(), ++expected) << change.what;
        Draw(label);
        EXPECT_EQ(label->layoutCount(), expected) << change.what << " once";
    }
}

}  // namespace
