// The debug overlay of the ground grid: a small marker on every cell, green where troops may walk
// when walls can be broken and red where they may not. It follows GroundManager::showNodes and
// redraws its markers from the grid every frame while it shows.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace gridhold {

class NodeOverlayScript : public engine::Component {
public:
    // Markers draw over the grid's cell lines and under the items' shadows.
    static constexpr int kMarkerQueue = 3060;

    void LateUpdate() override;
    std::size_t visibleMarkers() const;

private:
    void CreateMarkers(std::size_t count);

    std::vector<engine::Handle<engine::SpriteRenderer>> _markers;
};

}  // namespace gridhold
