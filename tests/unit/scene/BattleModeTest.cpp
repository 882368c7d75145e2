// Battle mode on the real main scene: deploying troops (counters, clamp, used-up kinds, taps during
// the switch), and the end of a raid (victory ignoring walls, defeat with the twentieth troop, at most
// one result, nothing after leaving).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/Common.h"
#include "items/BaseItemScript.h"
#include "scene/SceneManager.h"
#include "sound/SoundManager.h"
#include "ui/AttackOverlayWindowScript.h"
#include "ui/ResultWindowScript.h"
#include "ui/UIManager.h"
#include "unit/common/ItemIds.h"
#include "unit/scene/MainSceneFixture.h"

using namespace gridhold;
using engine::Vector3;

namespace {
using namespace gridhold::test::item_ids;

// A gold mine behind two walls, and a cannon far from where the tests drop troops.
const char* kSmallBase =
    R"({"sceneData":{"items":[{"instanceId":1,"itemId":3265,"posX":20,"posZ":20},)"
    R"({"instanceId":2,"itemId":7666,"posX":19,"posZ":20},{"instanceId":3,"itemId":7666,"posX":19,"posZ":21},)"
    R"({"instanceId":4,"itemId":1712,"posX":36,"posZ":36}]}})";

// Every test starts in a running raid on the small base. Troops are dropped through Deploy and
// items brought down through Destroy, both by the scene's own calls, and the results are read from
// the counters, the open windows and the scene's counts.
class BattleModeTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        // The base is handed over in a static field, which has to be filled before the game starts
        // and the raid begins. TearDown empties it again, or the next test in this program would
        // find this base there.
        SceneManager::raidBaseAtStart = kSmallBase;
        StartGame();
        StartRaid();
    }
    void TearDown() override {
        SceneManager::raidBaseAtStart.clear();
        MainSceneFixture::TearDown();
    }
    void StartRaid() {
        scene().EnterAttackMode();
        // The mode alone is not enough: while a switch is pending a tap drops nothing, so the
        // first Deploy of a test would return null.
        ASSERT_TRUE(StepUntil([this] { return scene().gameMode == Common::GameMode::ATTACK && !scene()._switchPending; }));
    }
    BaseItemScript* Deploy(int unit, Vector3 at) {
        // Unit 0 is the sword man and 1 the archer.
        scene().selectedUnit = unit;
        return scene().DeployTroop(at);
    }
    BaseItemScript* Named(const std::string& name) const {
        // Returns the first match in the scene's order, so "Wall" gives one of the two walls, and
        // null when nothing has that name.
        for (BaseItemScript* item : scene().GetAllItems())
            if (item->nameKey() == name) return item;
        return nullptr;
    }
    static std::string Counter(bool archer) {
        // Without an open overlay the text differs from every expected counter, so the check fails
        // with a readable message instead of a crash on null.
        AttackOverlayWindowScript* overlay = AttackOverlayWindowScript::instance.get();
        return overlay ? (archer ? overlay->ArcherCounter : overlay->SwordManCounter)->text : "<no overlay>";
    }
    static int Open(const std::string& window) {
        // Counts the windows of that name rather than asking whether there is one, so a result
        // shown twice would be noticed as 2.
        std::vector<std::string> names = UIManager::instance->OpenWindowNames();
        return static_cast<int>(std::count(names.begin(), names.end(), window));
    }
    void Destroy(BaseItemScript& item) {
        // The cannon serves as the hitter for every target, even for itself. It is looked up again
        // on each call and must still be listed after its own fall, as the victory test destroys
        // the mine after it. The hits all land within one call, with no frame run in between.
        BaseItemScript* hitter = Named("Cannon");
        while (!item.isDestroyed) item.OnReceiveHit(*hitter);
    }
};

TEST_F(BattleModeTest, ATapDropsTheChosenKindAtTheExactPointWithACheer) {
    EXPECT_EQ(Counter(false), "10x");
    EXPECT_EQ(Counter(true), "10x");
    // Taken before the drop, because other sounds may already have their sources; the cheer must
    // add exactly one.
    const std::size_t sounds = SoundManager::instance->sources().size();
    // Fractions on both axes show that the point is not rounded to a cell.
    BaseItemScript* troop = Deploy(0, {12.3f, 0, 30.7f});
    ASSERT_NE(troop, nullptr);
    EXPECT_EQ(troop->nameKey(), "SwordMan");
    EXPECT_TRUE(troop->ownedItem);
    EXPECT_EQ(scene()._unit.get(), troop);
    EXPECT_EQ(troop->GetPosition(), (Vector3{12.3f, 0, 30.7f})) << "the ground point, not its cell";
    EXPECT_EQ(Counter(false), "9x");
    EXPECT_EQ(Counter(true), "10x");
    EXPECT_EQ(SoundManager::instance->sources().size(), sounds + 1);
    EXPECT_EQ(SoundManager::instance->sources().back()->clip, SoundManager::instance->Yeah);
    // No frame has run since the drop, so the target was chosen inside DeployTroop. That is also
    // why the position above is still the exact one.
    EXPECT_EQ(troop->state, Common::State::WALK) << "it set off for the mine at once";
    EXPECT_EQ(Deploy(1, {13, 0, 30})->nameKey(), "Archer");
}

struct ClampCase {
    std::string name;
    Vector3 tapped, dropped;
};
// Found by GoogleTest through the argument's namespace; it prints the case's name in failures
// instead of the bytes of the struct.
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a Test, so only the parameter interface is added. TestWithParam would
// bring in a second Test base.
class DropClamp : public BattleModeTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(DropClamp, ToTheGridKeepingHeight) {
    BaseItemScript* troop = Deploy(1, GetParam().tapped);
    ASSERT_NE(troop, nullptr);
    // x and z are held within 0 to 43, so (-3, 50) becomes (0, 43), while the height 0.2 passes
    // through unchanged. No frame may run before this check, as the troop would have left the
    // point.
    EXPECT_EQ(troop->GetPosition(), GetParam().dropped) << "before its first step";
}

INSTANTIATE_TEST_SUITE_P(
    Raid, DropClamp,
    ::testing::Values(ClampCase{"BelowAndBeyond", {-3, 0, 50}, {0, 0, 43}}, ClampCase{"BeyondAndBelow", {50, 0.2f, -1}, {43, 0.2f, 0}},
                      ClampCase{"InsideStaysExact", {4.25f, 0, 39.75f}, {4.25f, 0, 39.75f}},
                      ClampCase{"OnTheFarEdge", {43, 0, 43}, {43, 0, 43}}),
    [](const auto& info) { return info.param.name; });

TEST_F(BattleModeTest, TenOfEachKindPerRaidAndAFreshArmyNextTime) {
    // ASSERT, because the counts below mean something only when all ten archers were really
    // dropped.
    for (int i = 0; i < 10; ++i) ASSERT_NE(Deploy(1, {5, 0, 5.0f + i}), nullptr);
    EXPECT_EQ(Counter(true), "0x");
    const std::size_t items = scene().GetAllItems().size();
    const std::size_t sounds = SoundManager::instance->sources().size();
    EXPECT_EQ(Deploy(1, {6, 0, 6}), nullptr);
    EXPECT_EQ(scene().GetAllItems().size(), items) << "no troop";
    EXPECT_EQ(SoundManager::instance->sources().size(), sounds) << "no sound";
    // The refused eleventh tap is not counted either: the count stays at 10, so the counter cannot
    // fall below zero.
    EXPECT_EQ(scene()._archerExpended, 10);
    EXPECT_NE(Deploy(0, {6, 0, 6}), nullptr) << "sword men are still there";

    // The next button only starts the switch. The counters are read after it is over, when the new
    // raid has its full army.
    AttackOverlayWindowScript::instance->OnClickNextButton();
    ASSERT_TRUE(StepUntil([this] { return !scene()._switchPending; }));
    EXPECT_EQ(Counter(true), "10x");
    EXPECT_EQ(Counter(false), "10x");
    // Ten more drops show that the army itself is fresh, not just the text of the counters.
    for (int i = 0; i < 10; ++i) EXPECT_NE(Deploy(1, {5, 0, 5.0f + i}), nullptr);
}

// Between the next button and its switch point the old raid runs on under the cover; a tap then
// drops nothing, neither into the old raid nor into the new one.
TEST_F(BattleModeTest, ATapDuringTheSwitchDropsNothing) {
    AttackOverlayWindowScript::instance->OnClickNextButton();
    EXPECT_EQ(Deploy(0, {5, 0, 5}), nullptr);
    // The refused tap also costs no troop, so the new raid begins with all ten sword men.
    EXPECT_EQ(scene()._swordManExpended, 0);
    ASSERT_TRUE(StepUntil([this] { return !scene()._switchPending; }));
    EXPECT_EQ(Counter(false), "10x");
    EXPECT_NE(Deploy(0, {5, 0, 5}), nullptr);
}

// The mine is the only building; the walls and the troops do not count, and a wall that falls
// after the victory shows nothing more.
TEST_F(BattleModeTest, VictoryWhenEveryBuildingButTheWallsHasFallenShownOnce) {
    Deploy(0, {5, 0, 5});
    Deploy(1, {6, 0, 5});
    Destroy(*Named("Cannon"));
    // One of the two buildings is down and the mine still stands, so the raid goes on. The mine's
    // fall then ends it with both walls standing and both troops alive.
    EXPECT_EQ(Open("ResultWindow"), 0);
    Destroy(*Named("Gold Mine"));
    EXPECT_EQ(Open("ResultWindow"), 1);
    EXPECT_EQ(Open("AttackOverlayWindow"), 0) << "closed before the result opened";
    EXPECT_EQ(ResultWindowScript::instance->ResultText->text, "<color=#FFF800FF>Victory</color>");
    // The result counts the troops that were dropped, not the fallen: nobody has died here, and
    // each kind shows 1.
    EXPECT_EQ(ResultWindowScript::instance->SwordManCounter->text, "1");
    EXPECT_EQ(ResultWindowScript::instance->ArcherCounter->text, "1");
    Destroy(*Named("Wall"));
    // A frame is run so that a second result that was only put off until the next update would
    // show up too.
    Frame();
    EXPECT_EQ(Open("ResultWindow"), 1);
    EXPECT_EQ(scene()._resultsShown, 1);
}

TEST_F(BattleModeTest, DefeatWithTheTwentiethTroopAndNothingAfter) {
    std::vector<BaseItemScript*> troops;
    // Sword men are dropped first, so indices 0 to 9 are theirs and 10 to 19 the archers'.
    for (int unit : {0, 1})
        for (int i = 0; i < 10; ++i) troops.push_back(Deploy(unit, {3.0f + i, 0, 3.0f + unit}));
    // Stops one short, to show that the defeat comes with the twentieth fall and not before.
    for (int i = 0; i < 19; ++i) Destroy(*troops[i]);
    EXPECT_EQ(Open("ResultWindow"), 0) << "19 of 20 fallen";
    Destroy(*troops[19]);
    EXPECT_EQ(Open("ResultWindow"), 1);
    EXPECT_EQ(ResultWindowScript::instance->ResultText->text, "<color=#FF0000FF>Defeat</color>");
    EXPECT_EQ(ResultWindowScript::instance->SwordManCounter->text, "10");
    EXPECT_EQ(ResultWindowScript::instance->ArcherCounter->text, "10");
    EXPECT_EQ(ResultWindowScript::instance->StarCentre->color.r, 0) << "dark stars";
    Destroy(*Named("Gold Mine"));
    Destroy(*Named("Cannon"));
    // The scene's own count is checked here, because a second result could be counted without a
    // second window being open.
    EXPECT_EQ(scene()._resultsShown, 1) << "a victory after the defeat is not shown";
}

TEST_F(BattleModeTest, LosingFewerThanTwentyNeverEndsTheRaid) {
    // Everyone dropped so far has fallen, but fifteen troops are still in hand. The raid ends on
    // the number of fallen troops, not on an empty field.
    for (int i = 0; i < 5; ++i) Destroy(*Deploy(0, {3.0f + i, 0, 3}));
    Advance(2);
    EXPECT_EQ(scene()._diedUnitCount, 5);
    EXPECT_EQ(Open("ResultWindow"), 0);
    EXPECT_EQ(Open("AttackOverlayWindow"), 1);
}

// Home in the middle of a fight: the troops under the cannon and the cannon itself go with the
// world; nothing of them reaches the village, and no result is ever shown for that raid.
TEST_F(BattleModeTest, GoingHomeMidFightLeavesNothingRunning) {
    // Odd and even turns mix the two kinds, in a row from x = 33 to 35.7 at z = 32, close to the
    // cannon at (36, 36).
    for (int i = 0; i < 10; ++i) Deploy(i % 2, {33.0f + i * 0.3f, 0, 32});
    Advance(4);
    // If nothing had hit the cannon by now, the checks after going home would prove nothing, so
    // the test stops here.
    ASSERT_LT(Named("Cannon")->healthPoints, 900) << "a fight is on";
    AttackOverlayWindowScript::instance->OnClickHomeGoButton();
    ASSERT_TRUE(StepUntil([this] { return scene().gameMode == Common::GameMode::NORMAL && !scene()._switchPending; }));
    // Read after the switch has finished. A shot or a troop left over from the raid would raise
    // the count while the village runs on.
    const int died = scene()._diedUnitCount;
    Advance(5);
    EXPECT_EQ(scene()._diedUnitCount, died);
    EXPECT_EQ(scene()._resultsShown, 0);
    for (BaseItemScript* item : scene().GetAllItems()) {
        EXPECT_TRUE(item->ownedItem) << item->nameKey() << " of the raid is still in the world";
        EXPECT_FALSE(item->isDestroyed) << item->nameKey();
    }
}

}  // namespace
