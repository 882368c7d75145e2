// Only the selected item may wait on a blocked spot after a drop: an item dragged without being
// selected (a press on a mine whose tap collected it) or whose selection ended during the drag
// goes back to where it stood, on the grid, and the base file keeps it there. Found by the monkey
// run: such a mine stayed over a builder hut, off the grid, its old cells free for a purchase.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "camera/CameraManager.h"
#include "unit/scene/MainSceneFixture.h"

namespace gridhold::test {
namespace {

constexpr int kMineId = 3265, kHutId = 3635;
constexpr const char* kVillage =
    R"({"sceneData":{"items":[{"instanceId":1,"itemId":3635,"posX":20,"posZ":20},{"instanceId":2,"itemId":3265,"posX":10,"posZ":10}]}})";

struct DragCase {
    const char* name;
    bool selectFirst;            // the mine is selected with a tap before the drag
    bool deselectDuringTheDrag;  // and its selection ends while the finger is down
};

void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

class DragWithoutSelection : public MainSceneFixture, public ::testing::WithParamInterface<DragCase> {};

CameraEventPtr At(engine::Vector3 point, BaseItemScript* item) {
    return std::make_shared<CameraEvent>(CameraEvent{point, item});
}

TEST_P(DragWithoutSelection, DroppedOnABuildingGoesBackToWhereItStood) {
    StartGame(kVillage);
    BaseItemScript* mine = scene().GetItemInstances().Find(2);
    ASSERT_TRUE(mine && mine->itemData->id == kMineId && scene().GetItemInstances().Find(1)->itemData->id == kHutId);
    const std::string saved = BaseFileText();
    if (GetParam().selectFirst) scene().OnItemTap(At({}, mine));
    scene().OnItemDragStart(At({10.5f, 0, 10.5f}, mine));
    scene().OnItemDrag(At({15.5f, 0, 15.5f}, mine));
    if (GetParam().deselectDuringTheDrag) scene().ClearSelection();
    scene().OnItemDrag(At({20.5f, 0, 20.5f}, mine));  // onto the hut
    scene().OnItemDragStop(nullptr);
    Frame();

    EXPECT_EQ(mine->GetPosition(), (engine::Vector3{10, 0, 10}));
    EXPECT_EQ(ground().instanceNodes[GroundManager::Index(10, 10)], 2) << "the mine is back on the grid";
    EXPECT_EQ(ground().instanceNodes[GroundManager::Index(20, 20)], 1) << "the hut keeps its cells";
    EXPECT_EQ(BaseFileText(), saved);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragWithoutSelection,
                         ::testing::Values(DragCase{"never_selected", false, false},
                                           DragCase{"selection_ended_mid_drag", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The selected item still waits where it was dropped, until a deselection puts it back.
TEST_F(MainSceneFixture, SelectedItemDroppedOnABuildingWaitsThere) {
    StartGame(kVillage);
    BaseItemScript* mine = scene().GetItemInstances().Find(2);
    scene().OnItemTap(At({}, mine));
    scene().OnItemDragStart(At({10.5f, 0, 10.5f}, mine));
    scene().OnItemDrag(At({20.5f, 0, 20.5f}, mine));
    scene().OnItemDragStop(nullptr);
    EXPECT_EQ(mine->GetPosition(), (engine::Vector3{20, 0, 20}));
    scene().ClearSelection();
    EXPECT_EQ(mine->GetPosition(), (engine::Vector3{10, 0, 10}));
    EXPECT_EQ(ground().instanceNodes[GroundManager::Index(10, 10)], 2);
}

}  // namespace
}  // namespace gridhold::test
