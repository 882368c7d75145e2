// Checks the baked UI atlas the game loads: every picture present and apart from the others,
// borders that slice cleanly, nothing cut off at a picture's edge, and a repeatable bake.
#include "Atlas.h"
#include "Shapes.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/PixelPage.h"

using namespace uiart;

namespace {

// Built once: painting the whole atlas is the expensive part of these tests.
const Atlas& Baked() {
    // Initialised on the first call and shared by the tests that follow, hence the const
    // reference. BakeIsByteIdentical builds a second atlas of its own to compare with this one.
    static const Atlas atlas = BuildAtlas(ReadPictureList(GRIDHOLD_UI_PICTURES));
    return atlas;
}

struct Pixel {
    int r, g, b, a;
};

// The page is stored row by row, four bytes a pixel with no padding: on a page 1024 wide, x 3 and
// y 2 start at byte (2 * 1024 + 3) * 4 = 8204. Callers must keep x and y on the page.
Pixel PixelOf(const Atlas& atlas, int x, int y) {
    const uint8_t* p = &atlas.rgba[static_cast<size_t>(y * atlas.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A pixel of a picture in its own coordinates.
Pixel PixelOf(const Placement& picture, int x, int y) { return PixelOf(Baked(), picture.x + x, picture.y + y); }

// Brightness weighted by channel, then scaled by alpha, so a transparent pixel counts as black
// whatever its colour. White at alpha 128 gives 255 * 128 / 255 = 128. The weights add up to 100,
// which keeps opaque white at 255.
int Grey(Pixel p) { return (p.r * 30 + p.g * 59 + p.b * 11) / 100 * p.a / 255; }

// Throwing fails the calling test with the picture's name instead of dereferencing null. The
// reference points into the shared atlas and stays valid for the whole run.
const Placement& Picture(const std::string& name) {
    const Placement* placement = Baked().Find(name);
    if (!placement) throw std::runtime_error("missing " + name);
    return *placement;
}

} // namespace

TEST(UiAtlas, HoldsEveryPictureTheGameUses) {
    const std::set<std::string> needed{
        "panel", "panel_dark", "button", "button_pressed", "button_disabled", "button_green", "button_red",
        "button_round", "bar_bg", "bar_fill", "icon_gold", "icon_elixir", "icon_diamond", "icon_swordman",
        "icon_archer", "icon_shop", "icon_attack", "icon_home", "icon_next", "icon_replay", "icon_settings", "icon_music",
        "icon_sound", "icon_off", "icon_close", "icon_info", "icon_upgrade", "icon_train", "icon_remove",
        "icon_timer", "icon_hammer", "icon_trophy", "star_full", "star_empty", "selection_arrow", "notice_busy", "cover",
        "ribbon", "tile", "toggle_on", "toggle_off", "white", "grid_cell_ok", "grid_cell_bad", "health_bg",
        "health_fill", "tickbox_off", "tickbox_on", "promo_farm", "promo_blocks", "promo_kart"};
    // Comparing sets ignores packing order and works both ways: an extra picture fails as well as
    // a missing one, so a new picture has to be added to the list above.
    std::set<std::string> baked;
    for (const auto& placement : Baked().placements) baked.insert(placement.layout.name);
    EXPECT_EQ(baked, needed);
    const auto description = DescribeAtlas(Baked());
    EXPECT_EQ(description["pictures"].size(), needed.size());
    EXPECT_EQ(description["pages"][0]["file"], "ui/page0.pixels");
}

TEST(UiAtlas, PicturesStayOnThePageApartFromEachOther) {
    const Atlas& atlas = Baked();
    EXPECT_LE(atlas.width, MAX_PAGE_SIZE);
    EXPECT_LE(atlas.height, MAX_PAGE_SIZE);
    const auto& all = atlas.placements;
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& a = all[i];
        const int g = GutterOf(a.layout);
        EXPECT_GE(a.x, g) << a.layout.name;
        EXPECT_GE(a.y, g) << a.layout.name;
        EXPECT_LE(a.x + a.layout.width + g, atlas.width) << a.layout.name;
        EXPECT_LE(a.y + a.layout.height + g, atlas.height) << a.layout.name;
        for (size_t j = i + 1; j < all.size(); ++j) {
            const auto& b = all[j];
            // The larger of the two gutters applies, so a picture with a wide gutter keeps it
            // beside a neighbour with a narrow one.
            const int gap = std::max(g, GutterOf(b.layout));
            // Being separated along one axis is enough. With a.x 4, width 64 and gap 4, b passes
            // from x 72 on; at 71 it must be clear of a vertically.
            const bool apart = a.x + a.layout.width + gap <= b.x || b.x + b.layout.width + gap <= a.x ||
                               a.y + a.layout.height + gap <= b.y || b.y + b.layout.height + gap <= a.y;
            EXPECT_TRUE(apart) << a.layout.name << " and " << b.layout.name << " are closer than their gutter";
        }
    }
}

TEST(UiAtlas, GuttersAroundPicturesAreTransparent) {
    for (const auto& p : Baked().placements) {
        const int g = GutterOf(p.layout);
        for (int y = p.y - g; y < p.y + p.layout.height + g; ++y)
            for (int x = p.x - g; x < p.x + p.layout.width + g; ++x) {
                const bool inside = x >= p.x && x < p.x + p.layout.width && y >= p.y && y < p.y + p.layout.height;
                // Coordinates here are page coordinates, since the gutter lies outside the
                // picture. The assertion ends the test at the first stray pixel rather than
                // reporting each one.
                if (!inside) ASSERT_EQ(PixelOf(Baked(), x, y).a, 0) << p.layout.name << " gutter at " << x << "," << y;
            }
    }
}

// Shapes and shadows must fit their canvas; only the full-bleed fill and the tiling cover reach the rim.
TEST(UiAtlas, NothingIsCutOffAtAPictureEdge) {
    for (const auto& p : Baked().placements) {
        // Both are filled over their whole canvas by a shape that returns -1 everywhere, so their
        // rims are opaque by design.
        if (p.layout.name == "cover" || p.layout.name == "white") continue;
        int strongest = 0;
        for (int x = 0; x < p.layout.width; ++x)
            strongest = std::max({strongest, PixelOf(p, x, 0).a, PixelOf(p, x, p.layout.height - 1).a});
        for (int y = 0; y < p.layout.height; ++y)
            strongest = std::max({strongest, PixelOf(p, 0, y).a, PixelOf(p, p.layout.width - 1, y).a});
        // An alpha of 8 out of 255, about 3 percent, leaves room for the faint tail of a soft
        // shadow but not for a cut outline.
        EXPECT_LE(strongest, 8) << p.layout.name << " touches the edge of its picture";
    }
}

TEST(NineSlice, BordersLeaveAMiddleAndTheMiddleStretchesCleanly) {
    for (const auto& p : Baked().placements) {
        if (!p.layout.Sliced()) continue;
        const auto [left, top, right, bottom] = p.layout.border;
        EXPECT_LT(left + right, p.layout.width) << p.layout.name;
        EXPECT_LT(top + bottom, p.layout.height) << p.layout.name;
        // Stretching repeats the middle columns, so in each row they must all look alike.
        for (int y = 0; y < p.layout.height; ++y) {
            // Each column is held against the first middle column, not its neighbour, so a slow
            // drift cannot pass as many small steps. Rows are not compared with each other,
            // because the painted bodies carry vertical gradients.
            const Pixel first = PixelOf(p, left, y);
            for (int x = left + 1; x < p.layout.width - right; ++x) {
                const Pixel here = PixelOf(p, x, y);
                ASSERT_LE(std::abs(here.a - first.a) + std::abs(Grey(here) - Grey(first)), 6)
                    << p.layout.name << " varies along its stretched middle at " << x << "," << y;
            }
        }
    }
}

TEST(NineSlice, PictureListRejectsABorderWiderThanThePicture) {
    // Left and right take 32 + 32 = 64 pixels, exactly the width, so no middle column remains. The
    // vertical borders leave 48 rows, which makes the width the only reason to reject it.
    const auto list = nlohmann::json::parse(R"({"pictures": [{"name": "panel", "size": [64, 64], "border": [32, 8, 32, 8]}]})");
    EXPECT_THROW(ParsePictureList(list), std::runtime_error);
}

TEST(UiPictures, TintablePicturesAreNeutralWhite) {
    for (const char* name : {"bar_fill", "health_fill", "white"}) {
        const auto& p = Picture(name);
        int brightest = 0;
        for (int y = 0; y < p.layout.height; ++y)
            for (int x = 0; x < p.layout.width; ++x) {
                const Pixel px = PixelOf(p, x, y);
                // Colour under zero alpha never shows, so it may be anything.
                if (px.a == 0) continue;
                ASSERT_TRUE(px.r == px.g && px.g == px.b) << name << " has a colour cast at " << x << "," << y;
                brightest = std::max(brightest, px.r);
            }
        // Tinting can only darken, so some pixel must be full white for the tint to appear at full
        // strength.
        EXPECT_EQ(brightest, 255) << name;
    }
    const auto& white = Picture("white");
    const Pixel centre = PixelOf(white, white.layout.width / 2, white.layout.height / 2);
    EXPECT_EQ(centre.a, 255);
}

// The placement grid must not rely on colour alone: in grey the blocked cell still looks different.
TEST(UiPictures, BlockedCellDiffersFromFreeCellInGrey) {
    const auto& ok = Picture("grid_cell_ok");
    const auto& bad = Picture("grid_cell_bad");
    ASSERT_EQ(ok.layout.width, bad.layout.width);
    // The translucent fills alone come to about 50 and 32 in grey, too close to count at a
    // threshold of 40. The count must come from stronger marks such as the cross, and has to
    // exceed a twentieth of the picture's area.
    int different = 0;
    for (int y = 0; y < ok.layout.height; ++y)
        for (int x = 0; x < ok.layout.width; ++x)
            if (std::abs(Grey(PixelOf(ok, x, y)) - Grey(PixelOf(bad, x, y))) > 40) ++different;
    EXPECT_GT(different, ok.layout.width * ok.layout.height / 20);
}

TEST(UiPictures, CoverTilesWithoutASeam) {
    const auto& cover = Picture("cover");
    const int w = cover.layout.width, h = cover.layout.height;
    // Mean grey difference between two columns, averaged over the height so that one noisy pixel
    // does not decide the result.
    const auto stepAcross = [&](int x0, int x1) {
        double sum = 0;
        for (int y = 0; y < h; ++y) sum += std::abs(Grey(PixelOf(cover, x0, y)) - Grey(PixelOf(cover, x1, y)));
        return sum / h;
    };
    const auto stepDown = [&](int y0, int y1) {
        double sum = 0;
        for (int x = 0; x < w; ++x) sum += std::abs(Grey(PixelOf(cover, x, y0)) - Grey(PixelOf(cover, x, y1)));
        return sum / w;
    };
    // The picture sets its own limit: the wrap from last to first may be no harsher than the
    // largest step between neighbours inside. One index walks both columns and rows, so the cover
    // must be square, as its painter also assumes by using the width as tile size on both axes.
    double largestInside = 0;
    for (int i = 0; i + 1 < w; ++i) largestInside = std::max({largestInside, stepAcross(i, i + 1), stepDown(i, i + 1)});
    EXPECT_LE(stepAcross(w - 1, 0), largestInside);
    EXPECT_LE(stepDown(h - 1, 0), largestInside);
}

TEST(UiAtlas, BakeIsByteIdentical) {
    // A full second bake from the same list. The pixels and the description are compared
    // separately, so a difference in either one fails.
    const Atlas again = BuildAtlas(ReadPictureList(GRIDHOLD_UI_PICTURES));
    EXPECT_EQ(EncodePng(again.width, again.height, again.rgba), EncodePng(Baked().width, Baked().height, Baked().rgba));
    EXPECT_EQ(DescribeAtlas(again).dump(), DescribeAtlas(Baked()).dump());
}

// The game reads the page as it is: it must hold the atlas premultiplied, level 0 and every
// smaller level down to 1 x 1, each the box-filtered half of the one above.
TEST(UiAtlas, PageIsWrittenPremultipliedWithItsMipChain) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto out = std::filesystem::temp_directory_path() / ("uiart-page-" + std::to_string(::getpid()));
    WriteAtlas(Baked(), out);
    std::ifstream in(out / "ui" / "page0.pixels", std::ios::binary);
    // The extra parentheses around the first argument stop this from being parsed as a function
    // declaration. The whole file is in memory before the folder is removed, and removal comes
    // before the first assertion, so a failure leaves nothing behind.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(out);
    std::string error;
    const auto page = engine::PixelPage::Decode(bytes, error);
    ASSERT_TRUE(page) << error;
    // Premultiply works in place, so it gets a copy and the shared atlas keeps its straight alpha.
    std::vector<uint8_t> premultiplied = Baked().rgba;
    engine::PixelPages::Premultiply(premultiplied);
    ASSERT_EQ(page->width(), Baked().width);
    ASSERT_EQ(page->height(), Baked().height);
    EXPECT_TRUE(page->levels[0].bytes == premultiplied);
    // Checked with an assertion because the next line indexes level 1.
    ASSERT_EQ(static_cast<int>(page->levels.size()), engine::PixelPages::LevelCount(Baked().width, Baked().height));
    EXPECT_TRUE(page->levels[1].bytes == engine::PixelPages::HalfSize(premultiplied, Baked().width, Baked().height));
    EXPECT_EQ(page->levels.back().width * page->levels.back().height, 1);
}

TEST(UiAtlas, UnknownPictureIsReported) {
    // The layout is built by hand, bypassing the picture list, to reach the painter lookup with a
    // name that has no painter.
    EXPECT_THROW(BuildAtlas({PictureLayout{"icon_unknown", 32, 32, {}}}), std::runtime_error);
}

TEST(Shapes, DistancesAreSignedInPixels) {
    const Sdf circle = Circle({10, 10}, 5);
    const Sdf box = RoundRect({0, 0, 20, 10}, 2);
    const Sdf triangle = Polygon({{0, 0}, {10, 0}, {0, 10}});
    const struct {
        const Sdf* shape;
        Vec2 point;
        float distance;
    } cases[] = {
        {&circle, {10, 10}, -5}, {&circle, {18, 10}, 3},   {&circle, {10, 5}, 0},
        {&box, {10, 5}, -5},     {&box, {10, -3}, 3},      {&box, {25, 5}, 5},
        {&triangle, {1, 1}, -1}, {&triangle, {-2, 5}, 2},  {&triangle, {10, 10}, std::sqrt(50.0f)},
    };
    // For example, (10, 10) is nearest to the triangle's slanted side at (5, 5), which gives the
    // square root of 50, and (25, 5) lies 5 past the box's right edge at 20.
    for (const auto& c : cases) EXPECT_NEAR((*c.shape)(c.point), c.distance, 1e-4) << c.point.x << "," << c.point.y;
    EXPECT_NEAR(Grow(circle, 2)({18, 10}), 1, 1e-4);
    // The centre is 2 deep inside the hole, so it counts as 2 outside what remains.
    EXPECT_NEAR(Subtract(circle, Circle({10, 10}, 2))({10, 10}), 2, 1e-4);
    // A quarter turn swings the bar from the x axis onto positive y, leaving the point 1 from
    // either long side. Turned the other way, the bar would end 5 away and the result would be 5.
    EXPECT_NEAR(Rotate(RoundRect({0, -1, 10, 1}, 0), {0, 0}, 90)({0, 5}), -1, 1e-4);
}
