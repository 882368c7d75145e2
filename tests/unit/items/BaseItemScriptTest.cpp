// Live items on the real main scene: cells around a footprint and where a hut's builder waits, the
// angle table and facing a point, hits and destruction, tower units and builder huts' builders, and
// connected items leaving the world together.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/Common.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "rendering/ParticlesScript.h"
#include "scene/SceneManager.h"
#include "ui/UIScript.h"
#include "unit/scene/MainSceneFixture.h"
#include "unit/common/ItemIds.h"

using namespace gridhold;
using Common::Direction;
using Common::State;
using engine::Vector3;

namespace {
using namespace gridhold::test::item_ids;

// Drives live items on the loaded main scene and checks what they report and what they change
// around them. The fixture starts a game and clears the world, then a test places items at fixed
// cells and reads results from the item itself, the ground's cell maps, the scene's registry or
// the item's UI and particles. Hits come from a made-up attacker that stands outside the world.
// Two parameterized suites build on the same fixture, for a hut's waiting cells and for facing a
// point, while towers and huts also show how connected items follow, return and leave together.
class BaseItemScriptTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        StartGame();
        // Tests use fixed cells, and one expects the registry to be empty at its end, so nothing
        // from the starting village may remain. The world has to be loaded before it can be
        // cleared.
        EmptyWorld();
    }
    // An attacker whose every hit takes the given health (kept outside the world).
    BaseItemScript& Attacker(float hitPoints) {
        // The attackers of one test share this data, so a second call with other hit points would
        // also change the damage of the attacker made earlier.
        attackerKind.id = 9000;
        attackerKind.configuration.isCharacter = true;
        attackerKind.configuration.hitPoints = hitPoints;
        // Created as a bare game object, not added through the scene, so it takes no cell on the
        // ground and does not show up among the registered items.
        auto* attacker = engine::GameObject::Create("attacker")->AddComponent<BaseItemScript>();
        attacker->itemData = &attackerKind;
        return *attacker;
    }
    // Attackers keep a pointer to this, so it lives in the fixture and not in the helper, where it
    // would be gone by the time the first hit lands.
    ItemsCollection::ItemData attackerKind;
};

// Turns (x, z) pairs into ground points with y = 0. The order is kept, because the callers compare
// whole vectors and a right set of cells in another order fails.
std::vector<Vector3> Cells(std::initializer_list<std::pair<int, int>> cells) {
    std::vector<Vector3> out;
    for (auto [x, z] : cells) out.push_back({static_cast<float>(x), 0, static_cast<float>(z)});
    return out;
}
}  // namespace

// A 3 x 3 mine with its corner at (10, 12) has its centre 1.5 cells further along both axes, at
// (11.5, 13.5). The position stays the corner, not the centre.
TEST_F(BaseItemScriptTest, SetItemDataNamesScalesAndPlacesTheItem) {
    BaseItemScript* mine = Place(kGoldMine, 10, 12);
    EXPECT_EQ(mine->gameObject().name(), "Gold Mine [INSTANCE]");
    EXPECT_EQ(mine->GetSize(), (Vector3{3, 0, 3}));
    EXPECT_EQ(mine->transform().localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(mine->GetPosition(), (Vector3{10, 0, 12}));
    EXPECT_EQ(mine->GetCenterPosition(), (Vector3{11.5f, 0, 13.5f}));
    EXPECT_EQ(mine->healthPoints, mine->itemData->configuration.healthPoints);
    EXPECT_EQ(mine->state, State::IDLE);
    EXPECT_EQ(mine->direction, Direction::BOTTOM);
    EXPECT_TRUE(mine->BoxCollider->enabled());
    BaseItemScript* troop = Place(kSwordMan, 4, 4);
    EXPECT_FALSE(troop->BoxCollider->enabled()) << "characters cannot be tapped";
}

// The outer ring starts on the item's own corner and ends one step past its far sides: the mine at
// (10, 10) gives the border of the square from 10 to 13, 12 cells. The front cells are the ring's
// part at x = 13 or z = 13. At the grid's end the two lists differ: for the hut at (42, 5) the
// outer list keeps x = 44, while the front list drops it and leaves (42, 7) and (43, 7). A 1 x 1
// tree has front cells but no outer ones.
TEST_F(BaseItemScriptTest, OuterAndFrontCellsAroundTheFootprint) {
    struct Case {
        int itemId, x, z;
        std::vector<Vector3> outer, front;
    } cases[] = {
        {kGoldMine, 10, 10,
         Cells({{10, 10}, {10, 11}, {10, 12}, {10, 13}, {11, 10}, {11, 13}, {12, 10}, {12, 13}, {13, 10}, {13, 11},
                {13, 12}, {13, 13}}),
         Cells({{10, 13}, {11, 13}, {12, 13}, {13, 10}, {13, 11}, {13, 12}, {13, 13}})},
        {kTree, 5, 5, {}, Cells({{5, 6}, {6, 5}, {6, 6}})},
        {kBuilderHut, 42, 5, Cells({{42, 5}, {42, 6}, {42, 7}, {43, 5}, {43, 7}, {44, 5}, {44, 6}, {44, 7}}),
         Cells({{42, 7}, {43, 7}})},
        {kBuilderHut, 42, 42, Cells({{42, 42}, {42, 43}, {42, 44}, {43, 42}, {43, 44}, {44, 42}, {44, 43}, {44, 44}}), {}},
        {kTree, 43, 20, {}, Cells({{43, 21}})},
    };
    // The items stay in the world from case to case, so the positions are chosen so that the
    // footprints do not overlap.
    for (const Case& c : cases) {
        BaseItemScript* item = Place(c.itemId, c.x, c.z);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetOuterCells(), c.outer) << c.itemId << " at " << c.x << "," << c.z;
        EXPECT_EQ(item->GetFrontCells(), c.front) << c.itemId << " at " << c.x << "," << c.z;
    }
}

// A 2 x 2 hut at (10, 10) has five front cells. With 300 draws, an even choice among five
// practically cannot miss one, so the set comparison checks both that all turn up and that nothing
// else does.
TEST_F(BaseItemScriptTest, ARandomFrontCellIsAnyFrontCellAndTheOriginWhenThereIsNone) {
    BaseItemScript* hut = Place(kBuilderHut, 10, 10);
    std::set<std::pair<float, float>> seen;
    for (int draw = 0; draw < 300; ++draw) {
        Vector3 cell = hut->GetRandomFrontCellPosition();
        seen.insert({cell.x, cell.z});
    }
    EXPECT_EQ(seen, (std::set<std::pair<float, float>>{{10, 12}, {11, 12}, {12, 10}, {12, 11}, {12, 12}}));
    // Both far sides of this hut touch the end of the grid, so its front list is empty and the
    // draw falls back to (0, 0, 0). Callers cannot tell that answer from a real cell at the
    // origin.
    BaseItemScript* corner = Place(kBuilderHut, 42, 42);
    EXPECT_EQ(corner->GetRandomFrontCellPosition(), (Vector3{0, 0, 0}));
}

// Where a hut's free builder waits: on the side of the hut that faces the camera (-x, -z and the near
// corner), on cells no other item covers, whatever stands around the hut or wherever the grid ends.
struct WaitingCase {
    const char* name;
    std::pair<int, int> hut;                     // a 2 x 2 builder hut's corner
    std::vector<std::pair<int, int>> walls;      // cells taken by wall segments
    std::vector<std::pair<int, int>> waiting;    // the cells it may wait on, in any order
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const WaitingCase& c, std::ostream* out) { *out << c.name; }

class HutWaitingCells : public BaseItemScriptTest, public ::testing::WithParamInterface<WaitingCase> {};

TEST_P(HutWaitingCells, LieOnTheVisibleSideOnFreeCells) {
    const WaitingCase& c = GetParam();
    // The walls go down before the hut, so their cells are already taken when the hut arrives and
    // gets its builder.
    for (auto [x, z] : c.walls) ASSERT_NE(Place(kWall, x, z), nullptr);
    BaseItemScript* hut = Place(kBuilderHut, c.hut.first, c.hut.second);
    ASSERT_NE(hut, nullptr);
    // Sets make the comparison independent of the order in which the hut lists its cells, and they
    // let repeated draws collapse into one entry.
    std::set<std::pair<int, int>> cells, drawn;
    for (Vector3 cell : hut->GetWaitingCells()) cells.insert({static_cast<int>(cell.x), static_cast<int>(cell.z)});
    const std::set<std::pair<int, int>> expected(c.waiting.begin(), c.waiting.end());
    EXPECT_EQ(cells, expected);
    for (int draw = 0; draw < 200; ++draw) {
        Vector3 cell = hut->GetRandomWaitingCellPosition();
        drawn.insert({static_cast<int>(cell.x), static_cast<int>(cell.z)});
    }
    EXPECT_EQ(drawn, cells) << "every waiting cell is drawn, and nothing else";
}

// The cases walk through three choices in turn. First come the free cells at x - 1 or z - 1: the
// hut at (10, 10) has five, and at (0, 10) the column x = -1 is off the grid, leaving (0, 9) and
// (1, 9). If none is left, the free cells behind the hut are used, as at (0, 0). If those are
// taken too, the last case returns the five near cells although walls stand on them, so a hut
// there still has somewhere to put its builder.
INSTANTIATE_TEST_SUITE_P(
    Items, HutWaitingCells,
    ::testing::Values(
        WaitingCase{"open_ground", {10, 10}, {}, {{9, 10}, {9, 11}, {9, 9}, {10, 9}, {11, 9}}},
        WaitingCase{"against_the_low_x_edge", {0, 10}, {}, {{0, 9}, {1, 9}}},
        WaitingCase{"against_the_low_z_edge", {10, 0}, {}, {{9, 0}, {9, 1}}},
        WaitingCase{"far_corner", {42, 42}, {}, {{41, 42}, {41, 43}, {41, 41}, {42, 41}, {43, 41}}},
        WaitingCase{"a_wall_along_the_low_x_side", {10, 10}, {{9, 9}, {9, 10}, {9, 11}}, {{10, 9}, {11, 9}}},
        WaitingCase{"one_free_cell_left", {10, 10}, {{9, 9}, {9, 10}, {10, 9}, {11, 9}}, {{9, 11}}},
        // Nothing to see from the front: it waits behind the hut rather than inside a wall.
        WaitingCase{"near_corner_of_the_grid", {0, 0}, {}, {{0, 2}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}},
        WaitingCase{"walled_in_in_front", {10, 10}, {{9, 9}, {9, 10}, {9, 11}, {10, 9}, {11, 9}},
                    {{10, 12}, {11, 12}, {12, 10}, {12, 11}, {12, 12}}},
        WaitingCase{"walled_in_all_round", {10, 10},
                    {{9, 9}, {9, 10}, {9, 11}, {10, 9}, {11, 9}, {10, 12}, {11, 12}, {12, 10}, {12, 11}, {12, 12}},
                    {{9, 10}, {9, 11}, {9, 9}, {10, 9}, {11, 9}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Angles are compared as plain numbers, not around the circle. So 359 stays RIGHT although it is
// one degree short of a full turn, 720 also ends at RIGHT, and -30 gives BOTTOM_RIGHT where 330
// would give RIGHT. At a border such as 25.5 the earlier entry wins, and 26 already gives the next
// one.
TEST_F(BaseItemScriptTest, AnglesPickTheNearestTableEntryWithoutWrappingAndTiesKeepTheEarlierOne) {
    struct Case {
        float angle;
        Direction direction;
    } cases[] = {
        {0, Direction::BOTTOM_RIGHT},   {2, Direction::BOTTOM_RIGHT},    {25.5f, Direction::BOTTOM_RIGHT},
        {26, Direction::BOTTOM},        {51, Direction::BOTTOM},         {80.5f, Direction::BOTTOM},
        {81, Direction::BOTTOM_LEFT},   {131.5f, Direction::BOTTOM_LEFT}, {140, Direction::LEFT},
        {171.5f, Direction::LEFT},      {180, Direction::TOP_LEFT},      {205, Direction::TOP_LEFT},
        {206, Direction::TOP},          {255, Direction::TOP},           {256, Direction::TOP_RIGHT},
        {323.5f, Direction::TOP_RIGHT}, {324, Direction::RIGHT},         {358, Direction::RIGHT},
        {359, Direction::RIGHT},        {-30, Direction::BOTTOM_RIGHT},  {720, Direction::RIGHT},
    };
    BaseItemScript* troop = Place(kSwordMan, 20, 20);
    for (const Case& c : cases) {
        troop->SetAngle(c.angle);
        EXPECT_EQ(troop->direction, c.direction) << c.angle;
    }
}

TEST_F(BaseItemScriptTest, LookAtMeasuresTheScreenAngleFromOneStepTowardMinusZ) {
    BaseItemScript* troop = Place(kSwordMan, 20, 20);
    // Moved to x = 20.5 so that the centre of the mine placed below, 19 + 1.5, lies exactly
    // straight along z from the troop.
    troop->SetPosition({20.5f, 0, 20.5f});
    troop->LookAt(Vector3{20.5f, 0, 30});  // the opposite of one step toward -z: angle 180
    EXPECT_EQ(troop->direction, Direction::TOP_LEFT);
    // The troop faces TOP_LEFT at this point, so the check shows that a zero-length look turns it
    // to the zero angle and does not keep the old direction.
    troop->LookAt(Vector3{20.5f, 0, 20.5f});  // its own position: angle 0
    EXPECT_EQ(troop->direction, Direction::BOTTOM_RIGHT);
    BaseItemScript* mine = Place(kGoldMine, 19, 30);  // centre (20.5, 0, 31.5)
    // Turned away first, so that TOP_LEFT can only come from the look at the mine. Given an item,
    // LookAt aims at its centre (20.5, 31.5), not at its corner (19, 30).
    troop->SetDirection(Direction::LEFT);
    troop->LookAt(*mine);
    EXPECT_EQ(troop->direction, Direction::TOP_LEFT);
}

// Facing a point is part of the raid's state: it follows from world positions alone, through the
// fixed view, so it is the same in every window, at every zoom and wherever the camera stands. Straight
// toward -z is the table's zero angle at any distance; a hair to either side of it falls either side
// of the table's seam, as the view shows it.
struct FacingCase {
    const char* name;
    Vector3 from, to;
    Direction facing;
};
void PrintTo(const FacingCase& c, std::ostream* out) { *out << c.name; }

class FacingAPoint : public BaseItemScriptTest, public ::testing::WithParamInterface<FacingCase> {
protected:
    // The screen size is global and outlives the fixture, so the last view's 1920 x 1080 would
    // carry over into later tests unless it is set back.
    void TearDown() override {
        engine::Screen::Set(1280, 720, 1);
        BaseItemScriptTest::TearDown();
    }
};

TEST_P(FacingAPoint, IsTheSameInEveryWindowAtEveryZoomAndPlace) {
    const FacingCase& c = GetParam();
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Copied once before the loop, so that each view's pan is measured from the same place and
    // pans do not add up.
    const Vector3 startingPlace = camera->transform().position();
    const struct View {
        const char* name;
        int width, height;
        float zoom;
        Vector3 pan;
    } views[] = {
        {"the starting window", 1280, 720, 10, {}}, {"a wide window", 2400, 1080, 10, {}},
        {"a 4:3 window", 800, 600, 10, {}},         {"one wheel notch in", 1280, 720, 9.8f, {}},
        {"zoomed out and panned", 1920, 1080, 14, {6, 0, -4}},
    };
    BaseItemScript* looker = Place(kSwordMan, 20, 20);
    for (const View& view : views) {
        engine::Screen::Set(view.width, view.height, 1);
        camera->orthographicSize = view.zoom;
        camera->transform().SetPosition(startingPlace + view.pan);
        looker->SetPosition(c.from);
        looker->LookAt(c.to);
        EXPECT_EQ(looker->direction, c.facing) << view.name;
    }
}

// The seam lies straight toward -z. A target 0.001 toward -x of it gives an angle just above 0,
// BOTTOM_RIGHT, while 0.001 toward +x gives one just below 360, which the table does not wrap, so
// RIGHT. Height matters as well: toward +z on level ground is TOP_LEFT, but from 1.2 up, the
// height of a tower's unit, the same heading becomes LEFT. Toward -x the drop is too small to
// leave BOTTOM_LEFT.
INSTANTIATE_TEST_SUITE_P(
    Items, FacingAPoint,
    ::testing::Values(
        // The cells where troops of the kept raid step toward -z on their way in.
        FacingCase{"one_step_toward_minus_z", {13, 0, 30}, {13, 0, 29}, Direction::BOTTOM_RIGHT},
        FacingCase{"one_step_toward_minus_z_next_column", {14, 0, 30}, {14, 0, 29}, Direction::BOTTOM_RIGHT},
        FacingCase{"a_building_centre_straight_toward_minus_z", {20.5f, 0, 26}, {20.5f, 0, 20.5f},
                   Direction::BOTTOM_RIGHT},
        FacingCase{"a_hair_toward_plus_x_of_minus_z", {20, 0, 20}, {20.001f, 0, 19}, Direction::RIGHT},
        FacingCase{"a_hair_toward_minus_x_of_minus_z", {20, 0, 20}, {19.999f, 0, 19}, Direction::BOTTOM_RIGHT},
        FacingCase{"toward_plus_z", {20, 0, 20}, {20, 0, 21}, Direction::TOP_LEFT},
        FacingCase{"toward_plus_x", {20, 0, 20}, {21, 0, 20}, Direction::TOP_RIGHT},
        FacingCase{"toward_minus_x", {20, 0, 20}, {19, 0, 20}, Direction::BOTTOM_LEFT},
        FacingCase{"diagonal_minus_x_minus_z", {20, 0, 20}, {19, 0, 19}, Direction::BOTTOM},
        FacingCase{"diagonal_plus_x_plus_z", {20, 0, 20}, {21, 0, 21}, Direction::TOP},
        FacingCase{"diagonal_plus_x_minus_z", {20, 0, 20}, {21, 0, 19}, Direction::RIGHT},
        FacingCase{"diagonal_minus_x_plus_z", {20, 0, 20}, {19, 0, 21}, Direction::LEFT},
        FacingCase{"its_own_position", {20, 0, 20}, {20, 0, 20}, Direction::BOTTOM_RIGHT},
        // A tower's unit looks down from its height: the drop turns it on the screen.
        FacingCase{"down_from_a_tower_toward_plus_z", {20.5f, 1.2f, 20.5f}, {20.5f, 0, 24.5f}, Direction::LEFT},
        FacingCase{"down_from_a_tower_toward_minus_x", {20.5f, 1.2f, 20.5f}, {17.5f, 0, 20.5f},
                   Direction::BOTTOM_LEFT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BaseItemScriptTest, TwoHalfHitsDestroyOnceFreeTheCellsAndLaterHitsChangeNothing) {
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    const float health = mine->itemData->configuration.healthPoints;
    // Halving a float and subtracting the half twice leaves exactly zero, so the second hit lands
    // on the boundary itself and the health can be compared without a tolerance.
    BaseItemScript& enemy = Attacker(health / 2);
    int destroyedCount = 0;
    BaseItemScript* destroyedItem = nullptr;
    mine->OnItemDestroy.Add([&](BaseItemScript* item) {
        ++destroyedCount;
        destroyedItem = item;
    });

    mine->OnReceiveHit(enemy);
    EXPECT_FLOAT_EQ(mine->healthPoints, health / 2);
    EXPECT_TRUE(UIScript::Of(*mine)->energyBarShown());
    EXPECT_FLOAT_EQ(UIScript::Of(*mine)->energyBarProgress(), 0.5f);
    EXPECT_FALSE(mine->isDestroyed);
    EXPECT_EQ(destroyedCount, 0);

    mine->OnReceiveHit(enemy);
    EXPECT_EQ(mine->healthPoints, 0);
    EXPECT_TRUE(mine->isDestroyed);
    EXPECT_EQ(mine->state, State::DESTROYED);
    EXPECT_FALSE(UIScript::Of(*mine)->energyBarShown());
    EXPECT_EQ(destroyedCount, 1);
    EXPECT_EQ(destroyedItem, mine);
    EXPECT_EQ(mine->Particles->destructionRequests(), 1);
    // The middle cell is the one to look at: a 3 x 3 building closes only its inner cell (11, 11)
    // on the map where walls may be walked through, so a border cell would be open before and
    // after.
    EXPECT_EQ(ground().instanceNodes[GroundManager::Index(11, 11)], -1);
    EXPECT_TRUE(ground().pathNodesWithoutWall[GroundManager::Index(11, 11)]);
    EXPECT_EQ(scene().GetItemInstances().Find(mine->instanceId), mine) << "rubble stays registered";

    // Rubble can still be hit, since it stays registered. A third hit must not raise the event
    // again, ask for the effect again or push the health below zero.
    mine->OnReceiveHit(enemy);
    EXPECT_EQ(destroyedCount, 1);
    EXPECT_EQ(mine->healthPoints, 0);
    EXPECT_EQ(mine->Particles->destructionRequests(), 1);
}

TEST_F(BaseItemScriptTest, AnOverkillHitEndsAtZeroAndWallsAndCharactersFallWithoutTheEffect) {
    struct Case {
        int itemId;
        int effects;
    } cases[] = {{kWall, 0}, {kSwordMan, 0}, {kTree, 1}, {kBuilderHut, 1}};
    BaseItemScript& enemy = Attacker(1e6f);
    // Steps of 4 put the items at x = 2, 6, 10 and 14, far enough apart that none of the
    // footprints touch.
    int x = 2;
    for (const Case& c : cases) {
        BaseItemScript* item = Place(c.itemId, x, 2);
        x += 4;
        item->OnReceiveHit(enemy);
        EXPECT_TRUE(item->isDestroyed) << c.itemId;
        EXPECT_EQ(item->healthPoints, 0) << c.itemId;
        EXPECT_EQ(item->Particles->destructionRequests(), c.effects) << c.itemId;
    }
}

TEST_F(BaseItemScriptTest, ATowerCarriesItsUnitOnTopThroughEveryStateAndDirectionChange) {
    for (bool owned : {true, false}) {
        // The two towers stand ten cells apart in z, because the first one is still there when the
        // second is placed. Unlike huts, enemy towers get their unit as well.
        BaseItemScript* tower = Place(kTower, 10, owned ? 10 : 20, owned);
        ASSERT_EQ(tower->connectedItems.size(), 1u);
        BaseItemScript* unit = tower->FirstConnectedItem();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->itemData->id, BaseItemScript::kTowerUnitItemId);
        EXPECT_TRUE(unit->isCharacter());
        EXPECT_EQ(unit->ownedItem, owned);
        EXPECT_EQ(unit->GetPosition(), (tower->GetCenterPosition() + Vector3{0, 1.2f, 0}));
        EXPECT_EQ(scene().GetItemInstances().Find(unit->instanceId), unit);

        tower->SetState(State::ATTACK);
        tower->SetDirection(Direction::TOP_LEFT);
        EXPECT_EQ(unit->state, State::ATTACK);
        EXPECT_EQ(unit->direction, Direction::TOP_LEFT);
        // 300 lies inside the range that gives TOP_RIGHT, so a direction set by angle reaches the
        // unit just as one set by name does.
        tower->SetAngle(300);
        EXPECT_EQ(unit->direction, Direction::TOP_RIGHT);
    }
}

TEST_F(BaseItemScriptTest, SettingTheSameStateLeavesConnectedItemsAloneWhileTheSameDirectionDoesNot) {
    BaseItemScript* tower = Place(kTower, 10, 10);
    BaseItemScript* unit = tower->FirstConnectedItem();
    const Vector3 onTop = unit->GetPosition();
    // The displaced unit serves as a probe: whenever the tower refreshes its connected items, the
    // unit jumps back on top. Setting the same state returns early and leaves it at the origin,
    // while setting the same direction still does the refresh.
    unit->SetPosition({0, 0, 0});
    tower->SetState(State::IDLE);
    EXPECT_EQ(unit->GetPosition(), (Vector3{0, 0, 0}));
    tower->SetDirection(tower->direction);
    EXPECT_EQ(unit->GetPosition(), onTop);
}

TEST_F(BaseItemScriptTest, ATowerWhoseUnitHasGoneGetsANewOne) {
    BaseItemScript* tower = Place(kTower, 10, 10);
    BaseItemScript* unit = tower->FirstConnectedItem();
    scene().RemoveItem(unit);
    // Lets the removal finish before the tower looks for its unit again. The tower itself stays,
    // so removing a unit does not take its tower along, unlike a builder and its hut.
    Frame();
    tower->SetDirection(Direction::LEFT);
    BaseItemScript* replacement = tower->FirstConnectedItem();
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(replacement->itemData->id, BaseItemScript::kTowerUnitItemId);
    // The new unit takes the place of the old one. A leftover entry for the removed unit would
    // make the count 2.
    EXPECT_EQ(tower->connectedItems.size(), 1u);
}

TEST_F(BaseItemScriptTest, AVillageHutGetsABuilderOnAWaitingCellButAnEnemyOrSelectedHutDoesNot) {
    BaseItemScript* hut = Place(kBuilderHut, 10, 10);
    BaseItemScript* builder = hut->FirstConnectedItem();
    ASSERT_NE(builder, nullptr);
    EXPECT_EQ(builder->itemData->id, BaseItemScript::kBuilderItemId);
    EXPECT_EQ(builder->FirstConnectedItem(), hut) << "a builder knows its hut";
    const auto waiting = hut->GetWaitingCells();
    EXPECT_NE(std::find(waiting.begin(), waiting.end(), builder->GetPosition()), waiting.end());

    // This cuts only the hut's link; the first builder itself is not removed from the world.
    hut->connectedItems.clear();  // as if its builder had gone
    scene().selectedItem = hut;
    hut->SetDirection(Direction::LEFT);
    EXPECT_EQ(hut->FirstConnectedItem(), nullptr) << "a selected hut is left as it is";
    scene().selectedItem = nullptr;
    // The hut already faces LEFT, yet this call brings the builder, because setting an unchanged
    // direction still refreshes connected items. Clearing the selection alone does not do it.
    hut->SetDirection(Direction::LEFT);
    EXPECT_NE(hut->FirstConnectedItem(), nullptr);

    // The mode is switched before the hut is placed, since huts get their builder during
    // placement.
    scene().gameMode = Common::GameMode::ATTACK;
    BaseItemScript* enemyHut = Place(kBuilderHut, 20, 20, false);
    EXPECT_TRUE(enemyHut->connectedItems.empty()) << "enemy bases get no builders";
}

TEST_F(BaseItemScriptTest, LeavingTheWorldTakesTheConnectedItemsAlong) {
    BaseItemScript* tower = Place(kTower, 10, 10);
    // Ids are noted before the removal because the pointers may no longer be used once the items
    // have gone; the registry can still be asked by id.
    const int unitId = tower->FirstConnectedItem()->instanceId;
    BaseItemScript* hut = Place(kBuilderHut, 20, 20);
    BaseItemScript* builder = hut->FirstConnectedItem();
    const int hutId = hut->instanceId;

    // The two removals go in opposite directions: the tower takes the unit it carries, and the
    // builder takes the hut it belongs to. All four items must be gone at the end.
    scene().RemoveItem(tower);
    scene().RemoveItem(builder);  // a builder takes its hut
    Frame();
    EXPECT_EQ(scene().GetItemInstances().Find(unitId), nullptr);
    EXPECT_EQ(scene().GetItemInstances().Find(hutId), nullptr);
    EXPECT_TRUE(scene().GetItemInstances().empty());
}

// The result is a sum: 1 for a wall at x + 1 and 2 for a wall at z + 1, so 3 means both. The
// neighbour's own result stays 0, so a joint between two walls is reported by one of them, the one
// with the lower coordinate.
TEST_F(BaseItemScriptTest, WallsJoinTowardTheirPlusXAndPlusZNeighboursOnly) {
    BaseItemScript* a = Place(kWall, 5, 5);
    EXPECT_EQ(a->UpdateWall(), 0);
    BaseItemScript* east = Place(kWall, 6, 5);
    EXPECT_EQ(a->UpdateWall(), 1);
    EXPECT_EQ(east->UpdateWall(), 0);
    BaseItemScript* north = Place(kWall, 5, 6);
    EXPECT_EQ(a->UpdateWall(), 3);
    EXPECT_EQ(north->UpdateWall(), 0);
    // Takes the wall's cell off the ground while the item itself lives on. The result falls from 3
    // to 2, so neighbours are read from the ground's cells and not from the list of items.
    ground().UpdateBaseItemNodes(*east, GroundManager::Action::REMOVE);  // lifted by a drag
    EXPECT_EQ(a->UpdateWall(), 2);
    Place(kTree, 4, 5);  // not a wall, and on the -x side anyway
    // In the last cell of the grid both neighbours, at x = 44 and z = 44, lie outside, and they
    // count as no wall.
    EXPECT_EQ(Place(kWall, 43, 43)->UpdateWall(), 0);
    BaseItemScript* nextToMine = Place(kWall, 20, 20);
    // The mine covers x 21 to 23 and z 19 to 21, so it fills (21, 20), right beside the wall on
    // its +x side. An occupied cell is not enough; the neighbour has to be a wall.
    Place(kGoldMine, 21, 19);
    EXPECT_EQ(nextToMine->UpdateWall(), 0);
}
