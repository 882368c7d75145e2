// The overlays over an item on the real main scene: the health bar's colours and width, the build
// progress overlay's whole seconds and its end, the collect note's icon, and the selection overlay's
// size on screen whatever the footprint and the zoom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "camera/CameraManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/TextMesh.h"
#include "items/BaseItemScript.h"
#include "ui/UIScript.h"
#include "unit/scene/MainSceneFixture.h"
#include "unit/common/ItemIds.h"

using namespace gridhold;
using engine::Color;
using engine::Vector3;

namespace {
using namespace gridhold::test::item_ids;

// Each test starts the main scene, empties it and places its own items. It then asks an item's
// UIScript for an overlay and reads the overlay's parts through the instance pointer that the
// UIScript holds. Sizes that depend on the zoom are compared in pixels, by projecting a part's
// local x axis through the main camera after a frame has run.
class OverlayItemTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        StartGame();
        EmptyWorld();
    }
    engine::Camera& camera() const { return *CameraManager::instance->MainCamera; }
    // The length on screen, in pixels, of a part's local x axis of the given length.
    float ScreenLength(const engine::Transform& part, float length = 1) const {
        // Both ends go through the part's full transform and then the camera, so the scales of its
        // parents and the zoom are included. Taking the distance in x and y makes it right for
        // axes that run slantwise on screen.
        Vector3 a = camera().WorldToScreenPoint(part.TransformPoint({0, 0, 0}));
        Vector3 b = camera().WorldToScreenPoint(part.TransformPoint({length, 0, 0}));
        return std::hypot(b.x - a.x, b.y - a.y);
    }
};

TEST_F(OverlayItemTest, TheHealthBarIsGreenFromFourFifthsYellowFromHalfAndRedBelow) {
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    UIScript::Of(*mine)->ShowEnergyBarUI(true);
    BaseItemEnergyBarUIScript* bar = UIScript::Of(*mine)->energyBarUIInstance.get();
    ASSERT_NE(bar, nullptr);
    // The width and the left end are taken before the first SetProgress call, as the reference for
    // every share below.
    const float full = bar->ProgressFiller->size.x;
    // The filler's position is its centre, so half the width is taken off to find the left end.
    const float leftEnd = bar->ProgressFiller->transform().localPosition().x - full / 2;
    struct Case {
        float share;
        Color color;
    };
    // Each limit is tried exactly on it and just under it: 0.8 is still green and 0.79 yellow, 0.5
    // is still yellow and 0.49 red.
    const Case cases[] = {{1, BaseItemEnergyBarUIScript::kGreen},    {0.8f, BaseItemEnergyBarUIScript::kGreen},
                          {0.79f, BaseItemEnergyBarUIScript::kYellow}, {0.5f, BaseItemEnergyBarUIScript::kYellow},
                          {0.49f, BaseItemEnergyBarUIScript::kRed},    {0, BaseItemEnergyBarUIScript::kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.share));
        bar->SetProgress(c.share);
        EXPECT_EQ(bar->ProgressFiller->color, c.color);
        EXPECT_NEAR(bar->ProgressFiller->size.x, full * c.share, 1e-5f);
        // A narrower filler has to move as well as shrink: at a share of 0.5 its centre must go
        // left by a quarter of the full width for this end to stay put.
        float left = bar->ProgressFiller->transform().localPosition().x - bar->ProgressFiller->size.x / 2;
        EXPECT_NEAR(left, leftEnd, 1e-5f) << "the filler shrinks toward its left end";
    }
    // The channels are 235 / 255 and 4 / 255.
    EXPECT_EQ(BaseItemEnergyBarUIScript::kYellow, (Color{1, 0.92156863f, 0.015686275f, 1}));
    UIScript::Of(*mine)->ShowEnergyBarUI(false);
    // Hiding the bar empties the pointer, so the raw pointer taken above must not be used from
    // here on.
    EXPECT_EQ(UIScript::Of(*mine)->energyBarUIInstance.get(), nullptr);
}

TEST_F(OverlayItemTest, TheBuildProgressShowsWholeSecondsLeftAndGoesAtTheBuildTime) {
    BaseItemScript* centre = Place(kTownCenter, 10, 10);  // builds for 60 s
    // The steps below are laid out for exactly 60 s, so another build time stops the test here.
    ASSERT_EQ(centre->itemData->configuration.buildTime, 60);
    UIScript::Of(*centre)->ShowProgressUI(true);
    BaseItemProgressUIScript* progress = UIScript::Of(*centre)->progressUIInstance.get();
    ASSERT_NE(progress, nullptr);
    const float full = progress->ProgressFiller->size.x;
    // The filler is still empty after this frame, so its 0.05 s does not count as build time. The
    // advances below then add up to the full time: 0.5 + 29.5 + 29.9 + 0.1 = 60.
    Frame(0.05f);
    EXPECT_EQ(progress->TimerLabel->text, "60");
    EXPECT_EQ(progress->TimerLabelShadow->text, "60");
    EXPECT_NEAR(progress->ProgressFiller->size.x, 0, 1e-6f);
    Advance(0.5f);
    // The label rounds down: 59.5 s left reads "59", and in the same way the last 0.1 s reads "0".
    EXPECT_EQ(progress->TimerLabel->text, "59");
    Advance(29.5f);
    EXPECT_NEAR(progress->ProgressFiller->size.x, full * 0.5f, full * 0.01f);
    Advance(29.9f);
    // This has to stop the test on failure, because the next line reads through the raw pointer to
    // the overlay.
    ASSERT_TRUE(UIScript::Of(*centre)->progressUIInstance) << "still there just before 60 s";
    EXPECT_EQ(progress->TimerLabel->text, "0");
    Advance(0.1f);
    EXPECT_FALSE(UIScript::Of(*centre)->progressUIInstance) << "gone on the first frame at 60 s";

    BaseItemScript* wall = Place(kWall, 20, 20);  // builds in no time
    UIScript::Of(*wall)->ShowProgressUI(true);
    ASSERT_TRUE(UIScript::Of(*wall)->progressUIInstance);
    Frame();
    EXPECT_FALSE(UIScript::Of(*wall)->progressUIInstance) << "a build time of 0 ends on the first frame";
}

TEST_F(OverlayItemTest, TheCollectNoteShowsTheIconOfItsProductAndKeepsIt) {
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    struct Case {
        const char* type;
        bool gold, elixir;
    };
    // A product other than gold and elixir turns both of these icons off.
    for (const Case& c : {Case{"gold", true, false}, Case{"elixir", false, true}, Case{"diamond", false, false}}) {
        SCOPED_TRACE(c.type);
        UIScript::Of(*mine)->ShowCollectNotificationUI(true, c.type);
        BaseItemCollectNotificationUIScript* note = UIScript::Of(*mine)->collectNotificationUIInstance.get();
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->GoldIcon->activeSelf(), c.gold);
        EXPECT_EQ(note->ElixirIcon->activeSelf(), c.elixir);
        // Asking again with another product while the note is up changes nothing. The elixir and
        // diamond rows show it, since a note that took the new type would switch its icon to gold.
        UIScript::Of(*mine)->ShowCollectNotificationUI(true, "gold");
        EXPECT_EQ(UIScript::Of(*mine)->collectNotificationUIInstance.get(), note) << "shown already: the same note";
        EXPECT_EQ(note->ElixirIcon->activeSelf(), c.elixir) << "and it keeps its icon";
        // The note has to go before the next row, or that row's type would be ignored in the same
        // way.
        UIScript::Of(*mine)->ShowCollectNotificationUI(false, "");
        Frame();
    }
}

TEST_F(OverlayItemTest, TheSelectionOverlayNamesTheItemAndKeepsItsScreenSizeWhateverTheFootprintAndZoom) {
    BaseItemScript* tree = Place(kTree, 5, 5);
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    UIScript::Of(*tree)->ShowSelectionUI(true);
    UIScript::Of(*mine)->ShowSelectionUI(true);
    Frame();
    BaseItemSelectionUIScript* small = UIScript::Of(*tree)->selectionUIInstance.get();
    BaseItemSelectionUIScript* big = UIScript::Of(*mine)->selectionUIInstance.get();
    EXPECT_EQ(big->NameLabel->text, "Gold Mine");
    EXPECT_EQ(big->NameLabelShadow->text, "Gold Mine");
    EXPECT_EQ(big->LevelLabel->text, "Level 1");
    EXPECT_EQ(big->LevelLabelShadow->text, "Level 1");
    // The grid is inactive here, yet its scale and size are set, so it can still be measured
    // below.
    EXPECT_FALSE(big->Grid->gameObject().activeSelf());

    // On the 3 x 3 mine the parts have a third of the scale they have on the 1 x 1 tree.
    for (auto part : {&BaseItemSelectionUIScript::ArrowRight, &BaseItemSelectionUIScript::ArrowBottom,
                      &BaseItemSelectionUIScript::ItemInfoContainer}) {
        // The loop runs over pointers to members, so the same named part is read from both
        // overlays.
        Vector3 a = (small->*part)->localScale(), b = (big->*part)->localScale();
        // A third of the local scale with the same length on screen means that the mine's parts
        // sit under a parent scaled three times as large as the tree's.
        EXPECT_NEAR(b.x * 3, a.x, 1e-5f);
        EXPECT_NEAR(ScreenLength(*(big->*part)), ScreenLength(*(small->*part)), 0.01f);
    }
    // The scale of 1/3 undoes the footprint's enlargement and the size of 3 brings it back as
    // tiles: each tile is as large as the tree's single one, and three of them span the mine.
    EXPECT_NEAR(big->Grid->transform().localScale().x, 1.0f / 3, 1e-6f);
    EXPECT_EQ(big->Grid->size, (engine::Vector2{3, 3})) << "one tile per cell";
    EXPECT_NEAR(ScreenLength(big->Grid->transform(), big->Grid->size.x), 3 * ScreenLength(small->Grid->transform()),
                0.01f)
        << "the grid covers the footprint";

    const float arrowOnScreen = ScreenLength(*big->ArrowTop);
    const float gridOnScreen = ScreenLength(big->Grid->transform());
    // The camera starts at 10, so this is 1.5 times as far out and things fixed to the ground
    // shrink by 1.5. For a footprint of 3 it is also the last size at which the arrows keep their
    // length.
    camera().orthographicSize = 15;
    Frame();
    EXPECT_NEAR(ScreenLength(*big->ArrowTop), arrowOnScreen, 0.01f) << "zooming out keeps the arrows' size";
    EXPECT_NEAR(ScreenLength(big->Grid->transform()), gridOnScreen / 1.5f, 0.01f) << "but the grid stays on the ground";
}

// Zoomed out, an item's arrows and labels keep their size on screen until they would cover the
// item (up to the orthographic size 10 for one or two cells, 15 for three, 20 for four); further
// out they shrink with the world.
struct ZoomCase {
    // It becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    int itemId;
    // In cells along x; the test checks it against the placed item before using it.
    float footprint;
    float size;  // the camera's orthographic size
};
// Lets GoogleTest print the case's name instead of its raw bytes. It is found through the type of
// its argument, so it must stay in the namespace of ZoomCase.
void PrintTo(const ZoomCase& c, std::ostream* os) { *os << c.name; }

// Takes the scene setup from OverlayItemTest but is a suite of its own, so the tests above do not
// run once per zoom case.
class OverlayZoomTest : public OverlayItemTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(OverlayZoomTest, ArrowsAndLabelsStopGrowingWhereTheyWouldCoverTheirItem) {
    const ZoomCase& c = GetParam();
    BaseItemScript* item = Place(c.itemId, 10, 10);
    ASSERT_EQ(item->GetSize().x, c.footprint);
    UIScript::Of(*item)->ShowSelectionUI(true);
    Frame();
    BaseItemSelectionUIScript* ui = UIScript::Of(*item)->selectionUIInstance.get();
    // Both lengths are measured at the starting size of 10, where no footprint has begun to shrink
    // its overlay yet.
    const float arrowAtStart = ScreenLength(*ui->ArrowTop);
    // The label is measured over the width of its text, so this is the length of the whole name on
    // screen.
    const float labelAtStart = ScreenLength(ui->NameLabel->transform(), ui->NameLabel->Width());
    camera().orthographicSize = c.size;
    Frame();
    // Gives 10 for footprints of 1 and 2, 15 for 3 and 20 for 4.
    const float keptUntil = 10 * std::max(1.0f, c.footprint / 2);
    // The share that is left of the starting length. The mine at 28 keeps 15 / 28, about 0.54; at
    // 5 the quotient is 3 and the cap holds it at 1, so zooming in does not enlarge the overlay.
    const float share = std::min(1.0f, keptUntil / c.size);
    EXPECT_NEAR(ScreenLength(*ui->ArrowTop), arrowAtStart * share, 0.01f);
    const float label = ScreenLength(ui->NameLabel->transform(), ui->NameLabel->Width());
    EXPECT_NEAR(label, labelAtStart * share, 0.05f);
    // The one-cell tree is left out: its overlay is only held to the share above, not to the
    // item's width.
    if (c.footprint >= 2) {
        // The building's width on screen: the diagonal of its footprint.
        const float pixelsPerUnit = 720 / (2 * c.size);
        // For the town centre at 28 this is 4 * 1.414 * 12.86, about 73 pixels, so an arrow may
        // take up to 36 and the name up to 87.
        const float building = c.footprint * std::sqrt(2.0f) * pixelsPerUnit;
        EXPECT_LE(ScreenLength(*ui->ArrowTop), building / 2) << "an arrow is shorter than half the building";
        // The longest name ("Town Center") runs a little past its building.
        EXPECT_LE(label, building * 1.2f) << "the name is hardly wider than the building";
    }
}

// The cases lie on both sides of the limits and on them: 10 is exactly the hut's and 15 the
// mine's, 5 is well inside, and 28 is past the limit of every footprint.
INSTANTIATE_TEST_SUITE_P(Zooms, OverlayZoomTest,
                         ::testing::Values(ZoomCase{"TreeClose", kTree, 1, 5}, ZoomCase{"TreeWidest", kTree, 1, 28},
                                           ZoomCase{"HutStart", kBuilderHut, 2, 10},
                                           ZoomCase{"HutWidest", kBuilderHut, 2, 28},
                                           ZoomCase{"MineClose", kGoldMine, 3, 5},
                                           ZoomCase{"MineHalfOut", kGoldMine, 3, 15},
                                           ZoomCase{"MineWidest", kGoldMine, 3, 28},
                                           ZoomCase{"TownCentreWidest", kTownCenter, 4, 28}),
                         [](const ::testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

}  // namespace
