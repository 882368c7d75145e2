// UI layout: canvas scaling from 1280 x 720 to other windows, anchors, pivots, nesting and scale,
// the layout groups, nine-slice pictures and the atlas description.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/UIDrawList.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UIAtlas.h"
#include "unit/ui/UITestSupport.h"

using namespace engine;
using uitest::UIWorld;

namespace {

void ExpectRect(const UIRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

// A match of 0 takes the width ratio, 1 the height ratio. For 2400 x 1080 these are 1.875 and 1.5,
// and halfway in log space is their geometric mean, the root of 2.8125 = 1.67705; a plain average
// would give 1.6875 and fail. Where both ratios agree, as at 2560 x 1440, the match makes no
// difference.
TEST(CanvasScalerTest, BlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        float w, h, match, expected;
    } cases[] = {
        {1280, 720, 0, 1},         {1280, 720, 1, 1},         {2400, 1080, 1, 1.5f},
        {2400, 1080, 0, 1.875f},   {2400, 1080, 0.5f, 1.67705f}, {800, 600, 1, 0.833333f},
        {800, 600, 0, 0.625f},     {2560, 1440, 0.3f, 2},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaler::ScaleFactorFor({c.w, c.h}, {1280, 720}, c.match), c.expected, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
}

// A box pinned 20 units from the top-right corner, a stretched one with insets, and the same
// tree laid out in three windows (the canvas keeps the reference height).
TEST(RectTransformTest, AnchorsFollowTheWindowAtEverySize) {
    // At 2400 x 1080 the scale is 1.5 and the canvas 1600 units wide. The corner box starts at
    // 1600 - 20 - 200 = 1380 units, which is 2070 pixels, and at 720 - 20 - 80 = 620 units up,
    // which is 930.
    struct Case {
        int w, h;
        UIRect corner, stretched;
    } cases[] = {
        {1280, 720, {1060, 620, 200, 80}, {10, 20, 1240, 660}},
        {2400, 1080, {2070, 930, 300, 120}, {15, 30, 2340, 990}},
        {800, 600, {616.667f, 516.667f, 166.667f, 66.667f}, {8.333f, 16.667f, 766.667f, 550}},
    };
    for (const Case& c : cases) {
        // ExpectRect reports its own lines on failure, so the trace is what tells which window
        // went wrong.
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        UIWorld ui(c.w, c.h);
        auto* corner = ui.Box("Corner", nullptr, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 80});
        auto* stretched = ui.Box("Stretched", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        // The insets are left, bottom, right and top: at the reference size the width is 1280 - 10
        // - 30 = 1240 and the height 720 - 20 - 40 = 660.
        stretched->Stretch(10, 20, 30, 40);
        const UIRect& e = c.corner;
        ExpectRect(corner->ScreenRect(), e.x, e.y, e.width, e.height);
        const UIRect& s = c.stretched;
        ExpectRect(stretched->ScreenRect(), s.x, s.y, s.width, s.height);
    }
}

TEST(RectTransformTest, ChildrenFollowTheirParentsPivotAndScale) {
    UIWorld ui;
    auto* parent = ui.CentredBox("Parent", nullptr, {}, {400, 200});
    parent->transform().SetLocalScale({0.5f, 0.5f, 1});  // a pop animation half way
    auto* child = ui.Box("Child", &parent->gameObject(), {0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50});
    // The parent shrinks about its centred pivot from 400 x 200 to 200 x 100. The child's size and
    // its offset from the parent's top-left corner are halved too: x = 540 + 5, top = 410 - 5, and
    // 25 down from there gives y = 380.
    ExpectRect(parent->ScreenRect(), 540, 310, 200, 100);
    ExpectRect(child->ScreenRect(), 545, 380, 50, 25);

    auto* bar = ui.Box("Bar", &parent->gameObject(), {0, 0}, {1, 0}, {0, 0}, {}, {0, 20});
    // size() is in the parent's own units, so the parent's scale of 0.5 does not show in it.
    EXPECT_FLOAT_EQ(bar->size().x, 400) << "a horizontally stretched child takes the parent's width";
    bar->SetWidth(100);
    EXPECT_FLOAT_EQ(bar->size().x, 100);
    // On a stretched axis sizeDelta is the difference from the span of the anchors: 100 - 400 =
    // -300.
    EXPECT_FLOAT_EQ(bar->sizeDelta.x, -300);
}

TEST(LayoutGroupTest, HorizontalGroupRowsChildrenAtTheirSizes) {
    UIWorld ui;
    auto* row = ui.Box("Row", nullptr, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {500, 100});
    auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->paddingLeft = 5;
    group->childAlignment = TextAnchor::MiddleLeft;
    auto* a = ui.CentredBox("A", &row->gameObject(), {}, {100, 40});
    auto* hidden = ui.CentredBox("Hidden", &row->gameObject(), {}, {300, 40});
    // An inactive child must take no room. If it were counted, B would start at 525 instead of 105
    // + 100 + 10 = 215.
    hidden->gameObject().SetActive(false);
    auto* b = ui.CentredBox("B", &row->gameObject(), {}, {50, 60});
    group->ApplyLayout();
    ExpectRect(a->ScreenRect(), 105, 130, 100, 40);
    ExpectRect(b->ScreenRect(), 215, 120, 50, 60);

    // The block is 100 + 10 + 50 wide, and the left padding is taken off the row's 500 before
    // centring. The new alignment shows once the layout is applied again.
    group->childAlignment = TextAnchor::MiddleCenter;  // 160 wide block centred in 495
    group->ApplyLayout();
    EXPECT_NEAR(a->ScreenRect().x, 100 + 5 + (495 - 160) / 2.0f, 0.01f);
}

TEST(LayoutGroupTest, GridFillsRowsOrAColumnFirstRow) {
    UIWorld ui;
    auto* area = ui.Box("Grid", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {340, 400});
    auto* grid = area->gameObject().AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {20, 10};
    std::vector<RectTransform*> cells;
    // The cells start at 1 x 1, so the width check below proves that the group sets their size and
    // not just their place.
    for (int i = 0; i < 5; ++i) cells.push_back(ui.CentredBox("Cell", &area->gameObject(), {}, {1, 1}));

    struct Case {
        GridLayoutGroup::Constraint constraint;
        int count;
        GridLayoutGroup::Axis axis;
        int column[5], row[5];
    } cases[] = {
        // 340 units hold three 100-unit cells with 20 between them.
        {GridLayoutGroup::Constraint::Flexible, 1, GridLayoutGroup::Axis::Horizontal, {0, 1, 2, 0, 1}, {0, 0, 0, 1, 1}},
        {GridLayoutGroup::Constraint::FixedRowCount, 1, GridLayoutGroup::Axis::Horizontal, {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}},
        {GridLayoutGroup::Constraint::FixedColumnCount, 2, GridLayoutGroup::Axis::Horizontal, {0, 1, 0, 1, 0}, {0, 0, 1, 1, 2}},
        {GridLayoutGroup::Constraint::FixedRowCount, 2, GridLayoutGroup::Axis::Vertical, {0, 0, 1, 1, 2}, {0, 1, 0, 1, 0}},
    };
    // The same five cells go through all the cases, so each pass must fully replace the positions
    // left by the one before. With a fixed count the area's width no longer limits the row: in the
    // second case the fifth cell starts at 480, beyond the 340 units.
    for (const Case& c : cases) {
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->startAxis = c.axis;
        grid->ApplyLayout();
        for (int i = 0; i < 5; ++i) {
            UIRect r = cells[i]->ScreenRect();
            // A column is 100 + 20 = 120 wide and a row 50 + 10 = 60 high. Rows are counted down
            // from the top of the window, hence yMax and the subtraction from 720.
            EXPECT_NEAR(r.x, 120.0f * c.column[i], 0.01f) << "cell " << i;
            EXPECT_NEAR(r.yMax(), 720 - 60.0f * c.row[i], 0.01f) << "cell " << i;
            EXPECT_NEAR(r.width, 100, 0.01f);
        }
    }
}

TEST(ImageTest, NineSliceKeepsCornersAtTheirScaledSize) {
    UIWorld ui(2400, 1080);  // 1.5 pixels per unit
    Texture texture;
    texture.width = texture.height = 64;
    UISprite panel;
    panel.texture = &texture;
    panel.uv0 = {0, 0};
    panel.uv1 = {1, 1};
    panel.size = {64, 64};
    panel.borderLeft = panel.borderRight = panel.borderTop = panel.borderBottom = 16;
    auto* box = ui.Box("Panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 100});
    auto* image = box->gameObject().AddComponent<Image>();
    image->sprite = &panel;

    UIDrawList list;
    image->Populate(list, box->placement(), 1);
    // Three columns by three rows, with a corner at index 0 and the middle at index 4. Corners 0
    // and 3 of a quad lie diagonally opposite, so their difference gives its width and height.
    ASSERT_EQ(list.quads().size(), 9u);
    const UIQuad& corner = list.quads()[0];
    // The border is 16 units at 1.5 pixels each, so 24 pixels, and 16 of 64 texels is a quarter of
    // the picture. The middle gets what two borders leave of the 300 pixels.
    EXPECT_FLOAT_EQ(corner.corners[3].position.x - corner.corners[0].position.x, 24);
    EXPECT_FLOAT_EQ(corner.corners[3].uv.x, 0.25f) << "the corner samples only the picture's border";
    const UIQuad& middle = list.quads()[4];
    EXPECT_FLOAT_EQ(middle.corners[3].position.x - middle.corners[0].position.x, 300 - 48);

    // Borders wider than the box shrink together.
    float edges[4];
    // Two borders of 16 need 32 where there are 20, so both shrink by 20 / 32 to 10 and meet in
    // the middle instead of crossing.
    Image::SliceEdges(0, 20, 16, 16, edges);
    EXPECT_FLOAT_EQ(edges[1], 10);
    EXPECT_FLOAT_EQ(edges[2], 10);

    // Tiled: a 64-pixel picture at 1.5 pixels per unit makes 96-pixel tiles over 300 x 150 pixels,
    // four columns by two rows with the last of each cut.
    panel.uv1 = {0.5f, 0.5f};
    image->type = Image::Type::Tiled;
    // Emptied before the list is used again, so that the count below covers this one call.
    list.Clear();
    image->Populate(list, box->placement(), 1);
    ASSERT_EQ(list.quads().size(), 8u);
    const UIQuad& lastColumn = list.quads()[3];
    // Three whole tiles take 288 of the 300 pixels, which leaves 12 for the last column. It shows
    // 12 / 96 of the picture's width, so the rest is cut off and not squeezed in.
    EXPECT_FLOAT_EQ(lastColumn.corners[3].position.x - lastColumn.corners[0].position.x, 300 - 3 * 96);
    const float half = 0.5f / 64;  // tiles sample half a texel inside their picture, so no seam shows
    EXPECT_FLOAT_EQ(list.quads()[0].corners[0].uv.x, half);
    EXPECT_FLOAT_EQ(list.quads()[0].corners[3].uv.x, 0.5f - half);
    EXPECT_FLOAT_EQ(lastColumn.corners[3].uv.x, half + (0.5f - 2 * half) * 12 / 96) << "a cut tile shows part of it";
    // Tiles are listed row by row, four to a row, so index 4 begins the second row, of which 150 -
    // 96 = 54 pixels fit.
    const UIQuad& topRow = list.quads()[4];
    EXPECT_FLOAT_EQ(topRow.corners[3].position.y - topRow.corners[0].position.y, 150 - 96);
    image->type = Image::Type::Sliced;

    image->sprite = nullptr;  // a missing picture draws the colour alone
    list.Clear();
    image->Populate(list, box->placement(), 0.5f);
    ASSERT_EQ(list.quads().size(), 1u);
    EXPECT_EQ(list.quads()[0].texture, nullptr);
    EXPECT_FLOAT_EQ(list.quads()[0].corners[0].color.a, 0.5f);
}

// A middle drawn shorter than the picture's own shows only the centre of it at the corners'
// scale; squeezed whole into a pixel or two, it is sampled from a coarse mip level and draws a
// hairline cross over the button (the training queue's 52-unit remove buttons at 1280 x 720).
// A middle drawn longer stretches the picture's whole middle.
TEST(ImageTest, NineSliceMiddleIsNeverSqueezed) {
    UIWorld ui(1280, 720);
    Texture texture;
    texture.width = texture.height = 144;
    UISprite button;  // the round button: 48-pixel sides, 46 at the top, 56 at the bottom
    button.texture = &texture;
    button.uv0 = {0, 0};
    button.uv1 = {1, 1};
    button.size = {144, 144};
    button.borderLeft = button.borderRight = 48;
    button.borderTop = 46;
    button.borderBottom = 56;
    struct Case {
        float side;                 // box width and height in units, at 2 atlas pixels a unit
        float middleU0, middleU1;   // texture pixels the middle column shows
        float middleV0, middleV1;   // and the middle row, from the bottom
    } cases[] = {
        {52, 68, 76, 76, 78},     // 4 x 1 units of middle: 8 x 2 pixels from the picture's centre
        {100, 48, 96, 56, 98},    // longer than the picture's middle: all of it, stretched
    };
    for (const Case& c : cases) {
        auto* box = ui.Box("Button", nullptr, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {c.side, c.side});
        auto* image = box->gameObject().AddComponent<Image>();
        image->sprite = &button;
        image->pixelsPerUnit = 2;
        UIDrawList list;
        image->Populate(list, box->placement(), 1);
        ASSERT_EQ(list.quads().size(), 9u) << c.side;
        const UIQuad& middle = list.quads()[4];
        EXPECT_FLOAT_EQ(middle.corners[0].uv.x * 144, c.middleU0) << c.side;
        EXPECT_FLOAT_EQ(middle.corners[3].uv.x * 144, c.middleU1) << c.side;
        EXPECT_FLOAT_EQ(middle.corners[0].uv.y * 144, c.middleV0) << c.side;
        EXPECT_FLOAT_EQ(middle.corners[3].uv.y * 144, c.middleV1) << c.side;
        const UIQuad& corner = list.quads()[8];
        EXPECT_FLOAT_EQ(corner.corners[0].uv.x * 144, 96) << "the corners keep their borders, " << c.side;
        EXPECT_FLOAT_EQ(corner.corners[0].uv.y * 144, 98) << "the corners keep their borders, " << c.side;
    }
}

// At a fractional scale (1081 pixels tall: 1.5014 pixels a unit) tiles of a 256-pixel picture are
// 192.18 pixels wide; the edges between them fall on whole pixels, the box's own edges stay, and
// the cut last column still shows the part of the picture that fits.
TEST(ImageTest, TileEdgesBetweenTilesFallOnWholePixels) {
    UIWorld ui(2402, 1081);
    Texture texture;
    texture.width = texture.height = 512;
    UISprite cover;
    cover.texture = &texture;
    cover.uv0 = {0, 0};
    cover.uv1 = {0.5f, 0.5f};
    cover.size = {256, 256};
    auto* box = ui.Box("Backdrop", nullptr, {0, 0}, {0, 0}, {0, 0}, {10.3f, 0}, {300, 150});
    auto* image = box->gameObject().AddComponent<Image>();
    image->sprite = &cover;
    image->type = Image::Type::Tiled;
    image->pixelsPerUnit = 2;
    UIDrawList list;
    image->Populate(list, box->placement(), 1);
    const UIRect rect = box->ScreenRect();
    const float tile = 256 * rect.height / 150 / 2;
    ASSERT_EQ(list.quads().size(), 6u) << "three columns by two rows";
    for (const UIQuad& q : list.quads()) {
        float x0 = q.corners[0].position.x, x1 = q.corners[3].position.x;
        float y0 = q.corners[0].position.y, y1 = q.corners[3].position.y;
        for (float edge : {x0, x1}) EXPECT_TRUE(edge == rect.x || edge == rect.xMax() || edge == std::round(edge)) << edge;
        for (float edge : {y0, y1}) EXPECT_TRUE(edge == rect.y || edge == rect.yMax() || edge == std::round(edge)) << edge;
    }
    const float half = 0.5f / 512;
    EXPECT_NEAR(list.quads()[2].corners[3].uv.x, half + (0.5f - 2 * half) * (rect.width - 2 * tile) / tile, 1e-5f)
        << "the cut column shows what fits of the picture";
}

TEST(UIAtlasTest, PicturesTurnIntoTextureRectanglesAndMissingOnesAreLoggedOnce) {
    Resources::SetAssetFolder(GRIDHOLD_TEST_ASSET_DIR);
    UIAtlas atlas;
    // The texture is 4 x 4 while the description says 256 x 128. The coordinates below come out
    // right only if they are divided by the described size.
    Texture* page = Textures::Create("ui-test/page.png", 4, 4, std::vector<std::uint8_t>(64, 255).data());
    ASSERT_TRUE(atlas.Parse(R"({"pages":[{"file":"page.png","width":256,"height":128}],
        "pictures":[{"name":"button","page":0,"x":64,"y":32,"width":64,"height":32,"border":[4,6,8,10]}]})",
                            "ui-test/"));
    const UISprite* button = atlas.Find("button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->texture, page);
    EXPECT_FLOAT_EQ(button->uv0.x, 0.25f);
    // The description counts y from the top and texture coordinates from the bottom. The picture
    // spans 32 to 64 of 128 from the top, so it runs from 0.5 to 0.75.
    EXPECT_FLOAT_EQ(button->uv0.y, 1 - 64.0f / 128);
    EXPECT_FLOAT_EQ(button->uv1.x, 0.5f);
    EXPECT_FLOAT_EQ(button->uv1.y, 1 - 32.0f / 128);
    // The four border numbers are read as left, top, right, bottom.
    EXPECT_EQ(button->borderLeft, 4);
    EXPECT_EQ(button->borderTop, 6);
    EXPECT_EQ(button->borderRight, 8);
    EXPECT_EQ(button->borderBottom, 10);

    // The folder given is "ui/", where no such page was created, so the name must also be tried as
    // it stands.
    UIAtlas fromRoot;  // a page named from the asset folder rather than beside the description
    ASSERT_TRUE(fromRoot.Parse(R"({"pages":[{"file":"ui-test/page.png","width":4,"height":4}],
        "pictures":[{"name":"dot","page":0,"x":0,"y":0,"width":1,"height":1}]})",
                               "ui/"));
    ASSERT_NE(fromRoot.Find("dot"), nullptr);
    EXPECT_EQ(fromRoot.Find("dot")->texture, page);

    // Capturing starts here, so the single line counted below can only stem from the two lookups:
    // the second one for the same name must stay quiet.
    LogCapture log;
    EXPECT_EQ(atlas.Find("nothing"), nullptr);
    EXPECT_EQ(atlas.Find("nothing"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(atlas.Parse("{\"pages\": 3}", ""));
    EXPECT_FALSE(atlas.Parse(R"({"pages":[{"file":"page.png"}],"pictures":[{"name":1}]})", "ui-test/")) << "a wrong type is refused, not thrown";
}

}  // namespace

namespace {

// A world nobody sees (a simulated raid) lays out and draws no interface; one that is shown again
// draws it on its next frame.
TEST(UIRootTest, AWorldWithoutAnInterfaceDrawsNone) {
    UIWorld ui;
    auto* box = ui.CentredBox("Panel", nullptr, {0, 0}, {200, 100});
    box->gameObject().AddComponent<Image>()->color = {1, 0, 0, 1};
    ui.world.SetShowsInterface(false);
    ui.Frames(2);
    EXPECT_TRUE(UIDrawList::current().quads().empty());
    ui.world.SetShowsInterface(true);
    ui.Frame();
    EXPECT_EQ(UIDrawList::current().quads().size(), 1u);
}

}  // namespace
