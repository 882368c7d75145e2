// The ground under the village: grass over the 44 x 44 grid and well beyond it, broken up by large
// gentle patches of lighter and darker green, a paved border where the grid ends, and the cell
// lines that the scene manager's ShowGrid shows for a few seconds.
#pragma once

namespace engine {
class GameObject;
}

namespace gridhold::GroundDrawing {

// Render queues: the ground draws before every sprite (3000 and up); the cell lines lie over the
// items' ground patches (3000 + order) and under their shadows (3100 + order).
inline constexpr int kGrassQueue = 1000;
inline constexpr int kPatchesQueue = 1001;
inline constexpr int kBorderQueue = 1002;
inline constexpr int kGridQueue = 3050;

// Builds the "Ground" object and returns the "Grid" object (the cell lines), created hidden.
engine::GameObject* Create();

}  // namespace gridhold::GroundDrawing
