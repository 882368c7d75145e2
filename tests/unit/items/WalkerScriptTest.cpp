// The walker on the real main scene: steps of speed x frame delta, the two callback lists and their
// clearing rules, walks without a route, the raid's choice between going around walls and through
// them, and the nearest wall on the route.
#include <gtest/gtest.h>

#include <cmath>

#include "common/Common.h"
#include "engine/Log.h"
#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "items/WalkerScript.h"
#include "scene/SceneManager.h"
#include "unit/scene/MainSceneFixture.h"
#include "unit/common/ItemIds.h"

using namespace gridhold;
using Common::State;
using engine::Vector3;

namespace {
using namespace gridhold::test::item_ids;

GroundManager::Path PathOf(std::initializer_list<std::pair<int, int>> cells) {
    GroundManager::Path path;
    for (auto [x, z] : cells) path.nodes.push_back({static_cast<float>(x), 0, static_cast<float>(z)});
    return path;
}

class WalkerScriptTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        StartGame();
        EmptyWorld();
    }
    BaseItemScript* Troop(int x, int z) { return Place(kSwordMan, x, z); }
    void Walls(int x, int fromZ, int toZ) {
        for (int z = fromZ; z <= toZ; ++z) Place(kWall, x, z);
    }
    // Steps frames of dt until the walker stops (at most limit frames); the number of frames taken.
    int WalkToTheEnd(WalkerScript& walker, float dt = 0.05f, int limit = 2000) {
        int frames = 0;
        while (walker.isWalking() && frames < limit) {
            Frame(dt);
            ++frames;
        }
        return frames;
    }
};

struct StepCase {
    float speed, dt;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << "speed " << c.speed << ", dt " << c.dt; }

class WalkerSteps : public WalkerScriptTest, public ::testing::WithParamInterface<StepCase> {};

// Each frame moves the full speed x frame delta toward the point, no more and no less.
TEST_P(WalkerSteps, EachFrameMovesSpeedTimesFrameDelta) {
    const StepCase c = GetParam();
    BaseItemScript* troop = Troop(5, 5);
    WalkerScript& walker = *troop->Walker;
    walker.WalkThePath(PathOf({{25, 5}}));
    walker._speed = c.speed;
    for (int frame = 1; frame <= 10; ++frame) {
        Frame(c.dt);
        EXPECT_NEAR(troop->GetPosition().x, 5 + frame * c.speed * c.dt, 1e-4f) << "frame " << frame;
        EXPECT_EQ(troop->GetPosition().z, 5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Walker, WalkerSteps,
                         ::testing::Values(StepCase{2, 0.1f}, StepCase{1.6f, 0.05f}, StepCase{5, 1.0f / 60},
                                           StepCase{1.8f, 0.2f}));

// Speed 2, frame delta 0.1: the point one cell away is reached in the fifth frame, which ends there;
// the walk toward the next point begins in the sixth.
TEST_F(WalkerScriptTest, APointReachedInAFrameUsesUpTheRestOfThatFrame) {
    BaseItemScript* troop = Troop(10, 10);
    WalkerScript& walker = *troop->Walker;
    int between = 0;
    walker.WalkThePath(PathOf({{11, 10}, {12, 10}}));
    walker._speed = 2;
    walker.OnBetweenWalk.Add([&] { ++between; });
    const float expected[] = {10.2f, 10.4f, 10.6f, 10.8f, 11.0f, 11.2f, 11.4f};
    for (int frame = 0; frame < 7; ++frame) {
        Frame(0.1f);
        EXPECT_NEAR(troop->GetPosition().x, expected[frame], 1e-4f) << "frame " << frame + 1;
        EXPECT_EQ(between, frame >= 4 ? 1 : 0) << "frame " << frame + 1;
        EXPECT_EQ(walker._currentNodeIndex, frame >= 4 ? 1 : 0);
    }
}

TEST_F(WalkerScriptTest, ThreePointsRaiseBetweenTwiceAndFinishOnce) {
    BaseItemScript* troop = Troop(10, 10);
    WalkerScript& walker = *troop->Walker;
    walker.WalkToPosition({13, 0, 10});
    ASSERT_EQ(walker._path.nodes, PathOf({{11, 10}, {12, 10}, {13, 10}}).nodes);
    EXPECT_EQ(troop->state, State::WALK);
    int between = 0, finished = 0;
    State stateAtFinish = State::DESTROYED;
    walker.OnBetweenWalk.Add([&] { ++between; });
    walker.OnFinishWalk.Add([&] {
        ++finished;
        stateAtFinish = troop->state;
    });
    WalkToTheEnd(walker);
    EXPECT_EQ(between, 2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(stateAtFinish, State::IDLE);
    EXPECT_EQ(troop->GetPosition(), (Vector3{13, 0, 10}));
    EXPECT_TRUE(walker.OnBetweenWalk.empty()) << "emptied when the walk ends";
    EXPECT_FALSE(walker.OnFinishWalk.empty()) << "kept until the next walk cancels it";
    walker.WalkToPosition({15, 0, 10});
    EXPECT_TRUE(walker.OnFinishWalk.empty());
}

// A finish listener that starts a new walk and listens to its points loses that subscription, because
// the point list is emptied after the finish listeners ran.
TEST_F(WalkerScriptTest, PointListenersAddedByAFinishListenerAreDropped) {
    BaseItemScript* troop = Troop(10, 10);
    WalkerScript& walker = *troop->Walker;
    int secondWalkPoints = 0;
    bool firstWalkEnded = false;
    walker.WalkToPosition({12, 0, 10});
    walker.OnFinishWalk.Add([&] {
        firstWalkEnded = true;
        walker.WalkToPosition({10, 0, 14});
        walker.OnBetweenWalk.Add([&] { ++secondWalkPoints; });
    });
    for (int frame = 0; frame < 200 && !firstWalkEnded; ++frame) Frame(0.05f);
    ASSERT_TRUE(firstWalkEnded);
    ASSERT_TRUE(walker.isWalking()) << "the second walk runs";
    EXPECT_TRUE(walker.OnBetweenWalk.empty());
    WalkToTheEnd(walker);
    EXPECT_EQ(troop->GetPosition(), (Vector3{10, 0, 14}));
    EXPECT_EQ(secondWalkPoints, 0);
}

// Targets without a route end the walk inside WalkToPosition, before anyone listens to it.
TEST_F(WalkerScriptTest, WalksWithoutARouteEndAtOnceTellingNobody) {
    Place(kGoldMine, 20, 20);  // its middle cell (21, 21) is closed where walls may be walked through
    BaseItemScript* troop = Troop(10, 10);
    WalkerScript& walker = *troop->Walker;
    for (Vector3 target : {Vector3{10, 0, 10}, Vector3{10.6f, 0, 10.3f}, Vector3{21, 0, 21}, Vector3{44, 0, 3}}) {
        troop->SetState(State::WALK);
        int told = 0;
        walker.OnFinishWalk.Add([&] { ++told; });
        walker.WalkToPosition(target);
        walker.OnFinishWalk.Add([&] { ++told; });
        EXPECT_FALSE(walker.isWalking());
        EXPECT_EQ(troop->state, State::IDLE);
        Frame();
        EXPECT_EQ(told, 0);
        EXPECT_EQ(troop->GetPosition(), (Vector3{10, 0, 10}));
    }
}

TEST_F(WalkerScriptTest, CancelStopsBetweenPointsAndKeepsTheState) {
    BaseItemScript* troop = Troop(10, 10);
    WalkerScript& walker = *troop->Walker;
    walker.WalkToPosition({15, 0, 10});
    walker.OnFinishWalk.Add([] {});
    walker.OnBetweenWalk.Add([] {});
    for (int i = 0; i < 15; ++i) Frame(0.05f);
    const Vector3 stoppedAt = troop->GetPosition();
    walker.CancelWalk();
    EXPECT_EQ(troop->state, State::WALK);
    EXPECT_TRUE(walker.OnFinishWalk.empty());
    EXPECT_TRUE(walker.OnBetweenWalk.empty());
    EXPECT_EQ(walker._path.nodes.size(), 5u) << "the latest route is kept";
    for (int i = 0; i < 10; ++i) Frame(0.05f);
    EXPECT_EQ(troop->GetPosition(), stoppedAt);
    EXPECT_NE(std::fmod(stoppedAt.x, 1.0f), 0.0f) << "between two points";
}

// The walker faces every next point as it moves on: the same facing as looking straight at it.
TEST_F(WalkerScriptTest, TheWalkerFacesEachNextPoint) {
    BaseItemScript* troop = Troop(10, 10);
    BaseItemScript* looker = Troop(0, 0);
    WalkerScript& walker = *troop->Walker;
    walker.WalkThePath(PathOf({{11, 10}, {11, 11}, {10, 12}}));
    int checked = 0;
    while (walker.isWalking() && checked < 400) {
        looker->SetPosition(troop->GetPosition());
        looker->LookAt(walker._targetPosition);
        ASSERT_EQ(troop->direction, looker->direction) << "toward " << walker._targetPosition.x << ","
                                                       << walker._targetPosition.z;
        Frame(0.05f);
        ++checked;
    }
    EXPECT_FALSE(walker.isWalking());
}

// In a raid the walker compares the route around the walls (b) with the route through them (a).
// The wall layouts below make b exactly 3, 4 or 5 cells longer than a, or as long as a.
struct RaidCase {
    const char* name;
    Vector3 start, end;
    std::vector<std::pair<int, int>> walls;
    float detour;
    bool goesAround;
};
void PrintTo(const RaidCase& c, std::ostream* os) { *os << c.name; }

std::vector<std::pair<int, int>> Hooked(int x, int fromZ, int toZ) {
    std::vector<std::pair<int, int>> cells;
    for (int z = fromZ; z <= toZ; ++z) cells.push_back({x, z});
    for (int dx = 1; dx <= 3; ++dx) cells.push_back({x + dx, toZ});
    return cells;
}

class WalkerRaidChoice : public WalkerScriptTest, public ::testing::WithParamInterface<RaidCase> {};

TEST_P(WalkerRaidChoice, GoesAroundWallsOnlyForAtMostFourCellsMore) {
    const RaidCase& c = GetParam();
    for (auto [x, z] : c.walls) Place(kWall, x, z);
    BaseItemScript* troop = Troop(static_cast<int>(c.start.x), static_cast<int>(c.start.z));
    GroundManager::Path through = ground().GetPath(c.start, c.end, false);
    GroundManager::Path around = ground().GetPath(c.start, c.end, true);
    ASSERT_NE(through.nodes, around.nodes);
    ASSERT_EQ(around.GetDistanceAlongPath() - through.GetDistanceAlongPath(), c.detour) << "the layout";

    scene().gameMode = Common::GameMode::ATTACK;
    troop->Walker->WalkToPosition(c.end);
    EXPECT_EQ(troop->Walker->_path.nodes, c.goesAround ? around.nodes : through.nodes);

    scene().gameMode = Common::GameMode::NORMAL;
    troop->Walker->WalkToPosition(c.end);
    EXPECT_EQ(troop->Walker->_path.nodes, through.nodes) << "the village always walks through walls";
}

INSTANTIATE_TEST_SUITE_P(
    Walker, WalkerRaidChoice,
    ::testing::Values(RaidCase{"three_longer", {10, 0, 8}, {16, 0, 10}, Hooked(12, 5, 11), 3, true},
                      RaidCase{"four_longer", {10, 0, 8}, {16, 0, 11}, Hooked(12, 5, 12), 4, true},
                      RaidCase{"five_longer", {10, 0, 8}, {16, 0, 10}, Hooked(12, 5, 12), 5, false},
                      RaidCase{"equal", {10, 0, 8}, {16, 0, 4}, {{12, 4}, {12, 5}, {12, 6}}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkerScriptTest, NoRouteAroundTheWallsMeansThroughThem) {
    for (int z = 0; z < 44; ++z) Place(kWall, 15, z);
    BaseItemScript* troop = Troop(10, 10);
    scene().gameMode = Common::GameMode::ATTACK;
    troop->Walker->WalkToPosition({20, 0, 10});
    EXPECT_EQ(troop->Walker->_path.nodes, ground().GetPath({10, 0, 10}, {20, 0, 10}, false).nodes);
    EXPECT_TRUE(troop->Walker->isWalking());
}

TEST_F(WalkerScriptTest, ATargetOffTheGridLogsOncePerSearch) {
    BaseItemScript* troop = Troop(10, 10);
    for (auto [mode, lines] : {std::pair{Common::GameMode::NORMAL, 1u}, std::pair{Common::GameMode::ATTACK, 2u}}) {
        scene().gameMode = mode;
        engine::LogCapture log;
        troop->Walker->WalkToPosition({50, 0, 10});
        std::size_t errors = 0;
        for (const auto& line : log.lines())
            if (line.text == "The target point is out of the grid!") ++errors;
        EXPECT_EQ(errors, lines);
    }
}

// The nearest wall counts from the route's first point, not from where the walker is now.
TEST_F(WalkerScriptTest, TheNearestWallOnThePathCountsFromItsStart) {
    BaseItemScript* troop = Troop(10, 10);
    WalkerScript& walker = *troop->Walker;
    EXPECT_EQ(walker.GetNearestWallOnPath(), nullptr) << "no route yet";
    BaseItemScript* first = Place(kWall, 12, 10);
    BaseItemScript* second = Place(kWall, 15, 10);
    walker.WalkToPosition({18, 0, 10});
    EXPECT_EQ(walker.GetNearestWallOnPath(), first);
    while (troop->GetPosition().x < 14 && walker.isWalking()) Frame(0.05f);
    EXPECT_EQ(walker.GetNearestWallOnPath(), first) << "already passed, still the nearest";
    first->isDestroyed = true;
    EXPECT_EQ(walker.GetNearestWallOnPath(), second) << "destroyed walls do not count";
    second->isDestroyed = true;
    EXPECT_EQ(walker.GetNearestWallOnPath(), nullptr);
    Place(kGoldMine, 20, 20);
    walker.WalkToPosition({22, 0, 20});
    EXPECT_EQ(walker.GetNearestWallOnPath(), nullptr) << "other items on the route are no walls";
}

}  // namespace
