// The grid's debug overlay: hidden until switched on, then one marker per cell coloured by the
// walkability map in which walls may be broken, following the grid as it changes.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "rendering/NodeOverlayScript.h"
#include "unit/scene/MainSceneFixture.h"

namespace gridhold::test {
namespace {

class NodeOverlayTest : public MainSceneFixture {
protected:
    NodeOverlayScript& overlay() const {
        return *world->Find("NodeOverlay")->GetComponent<NodeOverlayScript>();
    }
    // The colour of the marker at a cell (markers follow the grid's x-major order).
    engine::Color MarkerAt(int x, int z) const {
        engine::Transform& root = world->Find("NodeOverlay")->transform();
        auto* sprite = root.GetChild(x * GroundManager::nodeHeight + z)->gameObject().GetComponent<engine::SpriteRenderer>();
        return sprite->color;
    }
};

TEST_F(NodeOverlayTest, ShowsOneMarkerPerCellOnlyWhileSwitchedOn) {
    StartGame();
    EXPECT_EQ(overlay().visibleMarkers(), 0u);

    ground().showNodes = true;
    Frame();
    EXPECT_EQ(overlay().visibleMarkers(), 44u * 44u);

    ground().showNodes = false;
    Frame();
    EXPECT_EQ(overlay().visibleMarkers(), 0u);
}

TEST_F(NodeOverlayTest, MarkersFollowTheWalkabilityOfTheCells) {
    StartGame();
    EmptyWorld();
    Place(8833, 10, 10);  // a 3 x 3 barrack: only its middle cell is blocked
    ground().showNodes = true;
    Frame();
    const engine::Color green{0, 1, 0, 0.5f}, red{1, 0, 0, 0.5f};
    EXPECT_EQ(MarkerAt(11, 11), red);
    EXPECT_EQ(MarkerAt(10, 10), green);
    EXPECT_EQ(MarkerAt(12, 11), green);
    EXPECT_EQ(MarkerAt(0, 0), green);
}

}  // namespace
}  // namespace gridhold::test
