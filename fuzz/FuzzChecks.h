// Properties every fuzzed run of the game checks once the world stands.
#pragma once

#include "fuzz/FuzzGame.h"
#include "grid/GroundManager.h"
#include "items/BaseItemScript.h"
#include "scene/SceneManager.h"

namespace gridhold::fuzz {

// Every building stands wholly on the grid.
inline void RequireEveryBuildingOnTheGrid() {
    SceneManager* scene = SceneManager::instance.get();
    if (!scene) return;
    for (BaseItemScript* item : scene->GetAllItems()) {
        if (item->isCharacter()) continue;
        engine::Vector3 p = item->GetPosition();
        const int n = item->itemData->gridSize;
        Require(GroundManager::IsFootprintInsideGrid(GroundManager::CellOf(p.x), GroundManager::CellOf(p.z), n, n),
                "a building stands outside the grid");
    }
}

}  // namespace gridhold::fuzz
