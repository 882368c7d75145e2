// The item options and information windows on the real main scene: which buttons pop in and in
// what order and rhythm, how long the window lives after a close, what remove, upgrade and train
// do, and the rows of the information window.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "items/BaseItemScript.h"
#include "persistence/DataBaseManager.h"
#include "scene/SceneManager.h"
#include "ui/InfoWindowScript.h"
#include "ui/ItemOptionsWindowScript.h"
#include "ui/UIManager.h"
#include "unit/scene/MainSceneFixture.h"
#include "unit/common/ItemIds.h"

using namespace gridhold;
using engine::GameObject;

namespace {
using namespace gridhold::test::item_ids;
// One frame of the timed steps. A start can be noticed up to a frame late, hence the tolerance of
// kStep plus a little for rounding in the tests; 0.08 s is eight such frames.
constexpr float kStep = 0.01f;

class ItemOptionsWindowTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        StartGame();
        EmptyWorld();
    }
    // Hands the tap straight to the scene, with no pointer or camera involved, so a test doesn't
    // depend on where the item appears on screen.
    void Select(BaseItemScript* item) { scene().OnItemTap(std::make_shared<CameraEvent>(CameraEvent{{}, item})); }
    // Needs an open options window, as the instance is dereferenced without a check. Tests that
    // outlive the window keep a Handle instead.
    ItemOptionsWindowScript& options() const { return *ItemOptionsWindowScript::instance; }
    bool IsOpen(const std::string& window) const {
        auto names = UIManager::instance->OpenWindowNames();
        return std::find(names.begin(), names.end(), window) != names.end();
    }
    static bool Playing(GameObject* button, const char* clip) {
        return button->GetComponent<engine::UIAnimator>()->currentClip() == clip;
    }
    // Steps the game in small frames and notes when each button first plays the clip.
    std::map<std::string, float> TimesOfClip(const char* clip, float seconds) {
        std::map<std::string, float> first;
        const double start = engine::Time::timeAsDouble();
        ItemOptionsWindowScript* window = &options();
        // The window can be destroyed while the frames run, as it is after a close. The handle
        // then turns empty and note() returns before it touches the buttons through the plain
        // pointer.
        engine::Handle<ItemOptionsWindowScript> alive(window);
        auto note = [&] {
            if (!alive) return;
            for (GameObject* b : {window->InfoButton, window->UpgradeButton, window->TrainButton, window->RemoveButton})
                if (b->activeSelf() && Playing(b, clip) && !first.count(b->name()))
                    first[b->name()] = static_cast<float>(engine::Time::timeAsDouble() - start);
        };
        // Looks once before any frame is stepped, so a button that starts during the call that
        // opened or closed the window is noted at time 0.
        note();
        while (engine::Time::timeAsDouble() - start < seconds) {
            Frame(kStep);
            note();
        }
        return first;
    }
    // The rows come in the order of the panel's children, which the tests compare as it stands.
    // Each child must carry an InfoItemCtrl, and the window must be open.
    std::vector<std::pair<std::string, std::string>> InfoRows() const {
        std::vector<std::pair<std::string, std::string>> rows;
        GameObject* panel = InfoWindowScript::instance->InfoPanel;
        for (int i = 0; i < panel->transform().childCount(); ++i) {
            auto* row = panel->transform().GetChild(i)->gameObject().GetComponent<InfoItemCtrl>();
            rows.emplace_back(row->Property->text, row->Value->text);
        }
        return rows;
    }
};

TEST_F(ItemOptionsWindowTest, ABarrackGetsFourButtonsPoppingInFromRemoveToInfoAtEightHundredthsOfASecond) {
    Select(Place(kBarrack, 10, 10));
    ASSERT_TRUE(ItemOptionsWindowScript::instance);
    auto times = TimesOfClip("show", 0.4f);
    // This has to come before the lookups: operator[] adds a missing name with time 0, and an
    // absent remove button would then pass its check.
    ASSERT_EQ(times.size(), 4u);
    EXPECT_NEAR(times["RemoveButton"], 0, 1e-4f);
    EXPECT_NEAR(times["TrainButton"], 0.08f, kStep + 1e-4f);
    EXPECT_NEAR(times["UpgradeButton"], 0.16f, kStep + 1e-4f);
    EXPECT_NEAR(times["InfoButton"], 0.24f, kStep + 1e-4f);
    EXPECT_TRUE(options().TrainButton->activeSelf());
}

// Without a train button the later ones move up a place instead of leaving a gap: upgrade starts
// at 0.08 s rather than 0.16, and info at 0.16 rather than 0.24.
TEST_F(ItemOptionsWindowTest, ACannonGetsThreeButtonsAndNoTrainButton) {
    Select(Place(kCannon, 10, 10));
    auto times = TimesOfClip("show", 0.4f);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_FALSE(options().TrainButton->activeSelf());
    EXPECT_NEAR(times["RemoveButton"], 0, 1e-4f);
    EXPECT_NEAR(times["UpgradeButton"], 0.08f, kStep + 1e-4f);
    EXPECT_NEAR(times["InfoButton"], 0.16f, kStep + 1e-4f);
}

TEST_F(ItemOptionsWindowTest, AfterACloseTheButtonsPopOutInOrderAndTheWindowLivesEightHundredthsPerButton) {
    // The lifetime is 0.08 s for each button shown: 4 * 0.08 = 0.32 for the barrack and 3 * 0.08 =
    // 0.24 for the cannon. The order is the reverse of the one in which the buttons pop in.
    struct Case {
        int itemId;
        float lifetime;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {kBarrack, 0.32f, {"InfoButton", "UpgradeButton", "TrainButton", "RemoveButton"}},
        {kCannon, 0.24f, {"InfoButton", "UpgradeButton", "RemoveButton"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        EmptyWorld();
        Select(Place(c.itemId, 10, 10));
        // Lets the buttons finish starting, the last one at 0.24 s, so that the close begins from
        // a fully shown window.
        Advance(0.5f);
        engine::Handle<ItemOptionsWindowScript> window(&options());
        UIManager::instance->HideItemOptions();
        // Stops 0.02 s short of the lifetime, at 0.30 s for the barrack, where the window must
        // still exist. The 0.04 s stepped further down goes past the end, to about 0.34 s.
        auto times = TimesOfClip("hide", c.lifetime - 0.02f);
        ASSERT_TRUE(window) << "still there just before its time";
        // The map is ordered by button name, so the pairs are turned round to put the time first
        // and then sorted.
        std::vector<std::pair<float, std::string>> seen;
        for (auto& [name, t] : times) seen.emplace_back(t, name);
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> order;
        for (auto& s : seen) order.push_back(s.second);
        EXPECT_EQ(order, c.order);
        Advance(0.04f);
        EXPECT_FALSE(window) << "gone " << c.lifetime << " s after the close";
    }
}

TEST_F(ItemOptionsWindowTest, RemoveTakesTheSelectedItemOutOfTheSceneAndTheSavedBase) {
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    BaseItemScript* other = Place(kGoldMine, 20, 10);
    // Writes both mines to the file first, so that the missing record at the end is the work of
    // the removal and not of a mine that was never saved.
    database().SaveScene();
    // Copied now because the item may no longer exist once it has been removed, when the id is
    // still needed for the scene and the file.
    const int id = mine->instanceId;
    Select(mine);
    Advance(0.3f);
    options().OnClickUpgradeButton();
    EXPECT_TRUE(scene().GetItemInstances().Contains(id)) << "upgrade changes nothing";

    options().OnClickRemoveButton();
    // Longer than the 0.32 s that even four buttons take to pop out, so the window has closed by
    // the checks.
    Advance(0.4f);
    EXPECT_FALSE(scene().GetItemInstances().Contains(id));
    EXPECT_FALSE(IsOpen("ItemOptionsWindow")) << "the options popped out and closed";
    // The test doesn't save again after the removal, so a record missing here shows that removing
    // an item also updates the file. The second mine shows that the rest of the base is kept.
    auto saved = nlohmann::json::parse(BaseFileText())["sceneData"]["items"];
    bool mineSaved = false, otherSaved = false;
    for (const auto& record : saved) {
        mineSaved = mineSaved || record["instanceId"] == id;
        otherSaved = otherSaved || record["instanceId"] == other->instanceId;
    }
    EXPECT_FALSE(mineSaved);
    EXPECT_TRUE(otherSaved);
}

TEST_F(ItemOptionsWindowTest, InfoAndTrainOpenTheirWindowsAndTheOptionsStay) {
    // A barrack is used because it has the train button, which a cannon lacks.
    Select(Place(kBarrack, 10, 10));
    Advance(0.3f);
    options().OnClickTrainButton();
    EXPECT_TRUE(IsOpen("TrainTroopsWindow"));
    options().OnClickInfoButton();
    EXPECT_TRUE(IsOpen("InfoWindow"));
    EXPECT_TRUE(IsOpen("ItemOptionsWindow"));
    ASSERT_TRUE(InfoWindowScript::instance);
    EXPECT_EQ(InfoWindowScript::instance->Title->text, "Barrack");
    EXPECT_NE(InfoWindowScript::instance->ThumbImage->texture, nullptr) << "the kind's thumbnail";
    InfoWindowScript::instance->Close();
    // The instance is checked one frame after the close, once the window is really gone.
    Frame();
    EXPECT_FALSE(InfoWindowScript::instance) << "cleared when the window goes";
}

TEST_F(ItemOptionsWindowTest, TheInformationRowsFollowTheKind) {
    using Rows = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        int itemId;
        std::vector<std::string> properties;
    };
    const Case cases[] = {
        {kGoldMine, {"Grid Size", "Build Time", "Health Points", "Production Rate", "Product"}},
        {kSwordMan, {"Build Time", "Speed", "Attack Range", "Health Points", "Hit Points"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemId);
        BaseItemScript* item = Place(c.itemId, 30, 30);
        scene().selectedItem = item;  // troops are not tapped; the window shows whatever is selected
        UIManager::instance->ShowInfoWindow();
        Rows rows = InfoRows();
        std::vector<std::string> properties;
        for (auto& r : rows) properties.push_back(r.first);
        EXPECT_EQ(properties, c.properties);
        const auto& k = item->itemData->configuration;
        if (c.itemId == kGoldMine) {
            EXPECT_EQ(rows[0].second, "3x3");
            EXPECT_EQ(rows[1].second, InfoWindowScript::Decimal(k.buildTime) + "s");
            EXPECT_EQ(rows.back().second, k.product);
        }
        InfoWindowScript::instance->Close();
        // Lets the closed window go before the next kind opens its own, so that the instance read
        // in the next round is the new window.
        Frame();
    }
}

// The values rule out simple formatting: six significant digits would turn 1234567 into
// 1.23457e+06, and 2.5e-3f is not exactly 0.0025 in binary, so printing too many digits would show
// the error.
TEST(InfoWindowDecimalTest, NumbersShowInGeneralDecimalFormWithoutTrailingZeros) {
    struct Case {
        float value;
        const char* text;
    };
    for (const Case& c : {Case{30, "30"}, Case{0.5f, "0.5"}, Case{1.25f, "1.25"}, Case{1234567, "1234567"},
                          Case{2.5e-3f, "0.0025"}}) {
        EXPECT_EQ(InfoWindowScript::Decimal(c.value), c.text);
    }
}

}  // namespace
