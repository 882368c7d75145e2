// Selecting, dragging and dropping items in the village, through the scene manager's handlers of
// the camera's scene events: the cell-by-cell snap, the green or red footprint grid, drops on
// free and blocked spots, the return on deselection, the saved base file and wall joins.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "camera/CameraManager.h"
#include "engine/Audio.h"
#include "engine/SpriteRenderer.h"
#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "persistence/DataBaseManager.h"
#include "rendering/BaseItemRendererScript.h"
#include "rendering/RenderQuadScript.h"
#include "rendering/TextureSheetAnimationScript.h"
#include "scene/SceneManager.h"
#include "sound/SoundManager.h"
#include "ui/UIManager.h"
#include "ui/UIScript.h"
#include "unit/scene/MainSceneFixture.h"
#include "unit/common/ItemIds.h"

using namespace gridhold;
using engine::Vector3;

namespace {
using namespace gridhold::test::item_ids;

// Plays pointer gestures by calling the scene manager's handlers with hand-built events, then
// reads the outcome from the item's position, the ground grid, the overlay and the saved base
// file. A gesture runs in order: tap, a frame, drag start, further drag points, then a drop or a
// tap on the ground. The grab point fixes the offset between pointer and item, so later pointer
// values make sense only relative to it. The tests begin in an emptied world, which leaves the
// items they place as the only obstacles.
CameraEventPtr At(Vector3 point, BaseItemScript* item) { return std::make_shared<CameraEvent>(CameraEvent{point, item}); }

class PlacementTest : public test::MainSceneFixture {
protected:
    void SetUp() override {
        StartGame();
        EmptyWorld();
    }

    // The scene manager's handlers, as the camera raises them.
    void Tap(BaseItemScript* item) { scene().OnItemTap(At({}, item)); }
    void TapGround(Vector3 point = {40, 0, 40}) { scene().OnTapGround(At(point, nullptr)); }
    // Sends one event to both handlers, so the first drag report comes from the grab point itself
    // and moves nothing. A mine at x 10 grabbed at 11.5 keeps an offset of -1.5, and a later
    // pointer at 12.5 puts it at 11.
    void DragStart(BaseItemScript* item, Vector3 point) {
        auto evt = At(point, item);
        scene().OnItemDragStart(evt);
        scene().OnItemDrag(evt);
    }
    void DragTo(BaseItemScript* item, Vector3 point) { scene().OnItemDrag(At(point, item)); }
    // The drop carries no event, so its spot can only be where the last drag report left the item.
    void Drop() { scene().OnItemDragStop(nullptr); }

    // Where the base file says the item stands, if it lists it.
    std::optional<std::pair<int, int>> SavedCell(const BaseItemScript& item) const {
        // Parsed anew on each call, so a save made between two calls is seen.
        auto file = nlohmann::json::parse(BaseFileText());
        for (const auto& record : file["sceneData"]["items"])
            if (record["instanceId"] == item.instanceId) return std::pair{record["posX"].get<int>(), record["posZ"].get<int>()};
        // An empty result keeps an unlisted item distinct from one saved at cell (0, 0).
        return std::nullopt;
    }
    bool InGridAt(const BaseItemScript& item, int x, int z) const {
        return ground().instanceNodes[GroundManager::Index(x, z)] == item.instanceId;
    }
    // Sounds started since the last call, by clip.
    int Played(engine::AudioClip* SoundManager::*clip) {
        // Sources are remembered by pointer once counted, and only those of the clip asked for. A
        // call whose result is dropped therefore resets the count for that one clip.
        SoundManager& sound = *SoundManager::instance;
        int count = 0;
        for (engine::AudioSource* source : sound.sources())
            if (source->clip == sound.*clip && std::find(_counted.begin(), _counted.end(), source) == _counted.end()) {
                _counted.push_back(source);
                ++count;
            }
        return count;
    }
    // Null while the item is not selected. gridShown and gridRed dereference it unchecked, so call
    // them only on a selected item.
    BaseItemSelectionUIScript* overlay(BaseItemScript* item) const { return UIScript::Of(*item)->selectionUIInstance.get(); }
    bool gridShown(BaseItemScript* item) const { return overlay(item)->Grid->gameObject().activeSelf(); }
    bool gridRed(BaseItemScript* item) const { return overlay(item)->Grid->sprite() == overlay(item)->GridRed; }
    bool optionsOpen() const {
        auto names = UIManager::instance->OpenWindowNames();
        return std::count_if(names.begin(), names.end(), [](const std::string& n) {
                   return n.find("ItemOptions") != std::string::npos;
               }) > 0;
    }
    // The frame number adds 1 for a wall neighbour toward +x and 2 for one toward +z, so 3 means
    // both and 0 neither.
    int wallFrame(BaseItemScript* wall) const {
        auto quads = wall->Renderer->GetRenderQuads();
        return static_cast<int>(quads.front()->GetComponent<TextureSheetAnimationScript>()->_currentFrame);
    }

    std::vector<engine::AudioSource*> _counted;
};

TEST_F(PlacementTest, ADraggedItemSnapsDownToWholeCellsAndSoundsOncePerCell) {
    BaseItemScript* hut = Place(kBuilderHut, 10, 10);
    Tap(hut);
    Frame();
    // Grabbed 0.6 inside its corner, so each target below is the pointer minus 0.6. The offset is
    // compared with a tolerance because 10 - 10.6f is not exactly -0.6f.
    DragStart(hut, {10.6f, 0, 10.6f});
    EXPECT_NEAR(Vector3::Distance(hut->_deltaDistance, {-0.6f, 0, -0.6f}), 0, 1e-5f);
    EXPECT_EQ(hut->GetPosition(), (Vector3{10, 0, 10})) << "the first report changes no cell";
    // Discards the sounds made so far, so that the first case counts from zero.
    Played(&SoundManager::Tap1);
    struct Case {
        Vector3 pointer;
        Vector3 cell;
        bool red;
        int sounds;
    };
    // The rows run in order on one hut: the second is silent only because the first left it in
    // that cell. Rounding toward zero would turn -0.3 into cell 0 and fail the third row. The last
    // two rows pin the edge: at x 42 the hut covers 42 and 43, the last column.
    const Case cases[] = {
        {{12.5f, 0, 11.2f}, {11, 0, 10}, false, 1},   // target (11.9, 10.6)
        {{12.55f, 0, 11.3f}, {11, 0, 10}, false, 0},  // the same cell: nothing happens
        {{0.3f, 0, 5.0f}, {-1, 0, 4}, true, 1},        // target x -0.3 rounds down to -1, off the grid
        {{-2.0f, 0, -0.1f}, {-3, 0, -1}, true, 1},     // negative cells keep rounding down
        {{43.9f, 0, 20.6f}, {43, 0, 20}, true, 1},     // a 2 x 2 footprint at x 43 reaches past the edge
        {{42.9f, 0, 20.6f}, {42, 0, 20}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pointer.x) + ", " + std::to_string(c.pointer.z));
        DragTo(hut, c.pointer);
        EXPECT_EQ(hut->GetPosition(), c.cell);
        EXPECT_EQ(gridRed(hut), c.red);
        EXPECT_EQ(Played(&SoundManager::Tap1), c.sounds);
    }
    // The last case stands on a free spot, but without a drop the hut enters no cells.
    EXPECT_TRUE(InGridAt(*hut, 10, 10) == false) << "a dragged item is out of the grid";
}

TEST_F(PlacementTest, SelectingShowsTheOverlayAndOptionsAndATapOnAnotherItemMovesTheSelection) {
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    BaseItemScript* tree = Place(kTree, 20, 20);
    Tap(mine);
    Frame();
    EXPECT_EQ(scene().selectedItem.get(), mine);
    ASSERT_NE(overlay(mine), nullptr);
    EXPECT_FALSE(gridShown(mine)) << "the grid shows only while dragging";
    EXPECT_TRUE(optionsOpen());
    EXPECT_EQ(Played(&SoundManager::TapOnItem), 1);

    Tap(mine);  // tapping it again deselects and selects it anew: still one overlay
    Frame();
    EXPECT_NE(overlay(mine), nullptr);
    // The pointer alone would not reveal a first overlay still attached beside the second, so the
    // children are counted.
    EXPECT_EQ(mine->UIRoot->transform().childCount(), 1);

    Tap(tree);
    Frame();
    EXPECT_EQ(scene().selectedItem.get(), tree);
    EXPECT_EQ(overlay(mine), nullptr);
    EXPECT_NE(overlay(tree), nullptr);

    TapGround();
    Frame();
    EXPECT_EQ(scene().selectedItem.get(), nullptr);
    EXPECT_EQ(overlay(tree), nullptr);
    // The overlay is gone after one frame, while the options window needs time for its closing
    // animation.
    Advance(0.5f);
    EXPECT_FALSE(optionsOpen()) << "the options pop out and close";
}

TEST_F(PlacementTest, ADropOnAFreeSpotEntersTheGridAndSavesTheNewCell) {
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    Tap(mine);
    Frame();
    // Drops the selection's own sound from the count, leaving just the drop's for the check below.
    Played(&SoundManager::TapOnItem);
    DragStart(mine, {11.5f, 0, 11.5f});
    EXPECT_TRUE(gridShown(mine));
    EXPECT_FALSE(mine->Renderer->_groundPatch->gameObject().activeSelf()) << "the ground patch hides while dragging";
    DragTo(mine, {12.5f, 0, 11.5f});  // one cell along x: its own old cells count as free
    EXPECT_FALSE(gridRed(mine));
    Drop();
    EXPECT_EQ(mine->GetPosition(), (Vector3{11, 0, 10}));
    // The far corner of the three by three footprint, which now covers x 11 to 13 and z 10 to 12.
    // Together with the emptied (10, 10) it shows that the whole footprint moved.
    EXPECT_TRUE(InGridAt(*mine, 13, 12));
    EXPECT_FALSE(InGridAt(*mine, 10, 10));
    EXPECT_FALSE(gridShown(mine));
    EXPECT_TRUE(mine->Renderer->_groundPatch->gameObject().activeSelf());
    EXPECT_EQ(SavedCell(*mine), (std::pair{11, 10}));
    EXPECT_EQ(Played(&SoundManager::TapOnItem), 1);
    EXPECT_EQ(scene().selectedItem.get(), mine) << "the selection stays after a drop";

    // Dropped back on its own starting cell: entered again and the unchanged cell saved.
    DragStart(mine, {12.5f, 0, 11.5f});
    Drop();
    // Picking the mine up cleared these cells, so a drop that skipped an unchanged position would
    // leave them empty.
    EXPECT_TRUE(InGridAt(*mine, 11, 10));
    EXPECT_EQ(SavedCell(*mine), (std::pair{11, 10}));
}

TEST_F(PlacementTest, ADropOnABlockedSpotWaitsInRedAndDeselectionPutsItBackAndSavesThere) {
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    BaseItemScript* other = Place(kGoldMine, 20, 10);
    const std::string before = BaseFileText();
    Tap(mine);
    Frame();
    DragStart(mine, {11.5f, 0, 11.5f});
    // The target is 20.5 - 1.5 = 19, so the mine would cover x 19 to 21 and overlap the other one,
    // which starts at 20.
    DragTo(mine, {20.5f, 0, 11.5f});
    EXPECT_TRUE(gridRed(mine));
    Drop();
    EXPECT_EQ(mine->GetPosition(), (Vector3{19, 0, 10})) << "it stays where it was released";
    EXPECT_FALSE(InGridAt(*mine, 10, 10));
    EXPECT_TRUE(InGridAt(*other, 20, 10));
    EXPECT_EQ(BaseFileText(), before) << "nothing is written for a blocked drop";

    // Picked up again from the blocked spot: the old spot is kept.
    DragStart(mine, {19.5f, 0, 10.5f});
    // The new grab has an offset of -0.5, so the mine goes to 21, still over the other. Its return
    // spot must remain (10, 10) and not become 19, where this second drag began.
    DragTo(mine, {21.5f, 0, 10.5f});
    Drop();
    EXPECT_EQ(mine->GetPosition(), (Vector3{21, 0, 10}));

    // Whatever the base file says meanwhile, deselection saves the spot the mine goes back to.
    database().GetScene().AddOrUpdateItem(mine->instanceId, kGoldMine, 0, 0);
    // No frame follows, so the return and the save must both happen within the handler.
    TapGround();
    EXPECT_EQ(mine->GetPosition(), (Vector3{10, 0, 10}));
    EXPECT_TRUE(InGridAt(*mine, 10, 10));
    EXPECT_TRUE(InGridAt(*other, 20, 10)) << "the other item keeps its cells";
    // The planted cell (0, 0) would show here if deselection put the mine back without saving it.
    EXPECT_EQ(SavedCell(*mine), (std::pair{10, 10}));
}

TEST_F(PlacementTest, DuringARaidTapsAndDragsMeanNothing) {
    BaseItemScript* mine = Place(kGoldMine, 10, 10);
    // Set directly rather than by entering a raid, so the village and the mine stay as placed.
    scene().gameMode = Common::GameMode::ATTACK;
    Tap(mine);
    DragStart(mine, {11.5f, 0, 11.5f});
    DragTo(mine, {15.5f, 0, 11.5f});
    Drop();
    EXPECT_EQ(scene().selectedItem.get(), nullptr);
    EXPECT_EQ(UIScript::Of(*mine)->selectionUIInstance.get(), nullptr);
    EXPECT_EQ(mine->GetPosition(), (Vector3{10, 0, 10}));
    // A drag start that lifted the mine before looking at the mode would leave this cell empty.
    EXPECT_TRUE(InGridAt(*mine, 10, 10));
}

TEST_F(PlacementTest, WallsRejoinWhenOneIsLiftedAndWhenItIsDropped) {
    BaseItemScript* corner = Place(kWall, 5, 5);
    BaseItemScript* east = Place(kWall, 6, 5);
    BaseItemScript* north = Place(kWall, 5, 6);
    Place(kTree, 5, 4);  // a non-wall neighbour joins nothing
    scene().UpdateWalls();
    ASSERT_EQ(wallFrame(corner), 3) << "joined toward +x and +z";
    // A join shows only on the wall whose neighbour lies toward +x or +z. These two have the
    // corner on their other side, so they stay at 0.
    EXPECT_EQ(wallFrame(east), 0);
    EXPECT_EQ(wallFrame(north), 0);

    Tap(east);
    Frame();
    DragStart(east, {6.5f, 0, 5.5f});
    // Checked before the wall changes cell: lifting alone must refresh the neighbours.
    EXPECT_EQ(wallFrame(corner), 2) << "the lifted wall is no neighbour";
    DragTo(east, {9.5f, 0, 5.5f});
    Drop();
    EXPECT_EQ(wallFrame(corner), 2);
    DragStart(east, {9.5f, 0, 5.5f});
    DragTo(east, {6.5f, 0, 5.5f});
    Drop();
    EXPECT_EQ(wallFrame(corner), 3) << "dropped back, the join returns";

    Tap(north);
    Frame();
    DragStart(north, {5.5f, 0, 6.5f});
    // With an offset of -0.5 this is cell (43, 43), the last one, where both neighbour lookups
    // would leave the grid.
    DragTo(north, {43.5f, 0, 43.5f});
    Drop();
    // The east wall is back in place, so the corner keeps its +x join and loses only the one
    // toward +z.
    EXPECT_EQ(wallFrame(corner), 1);
    EXPECT_EQ(wallFrame(north), 0) << "at (43, 43) nothing lies beyond the grid";
}

}  // namespace
