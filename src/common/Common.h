// Gridhold's shared enumerations: the game mode, the state and facing of a live item, and the
// drawing layer of a sprite. Their numeric values are part of the game's data and never change.
#pragma once

namespace gridhold::Common {

enum class GameMode { NORMAL = 0, ATTACK = 1 };

// ATTACK is also the builders' working state.
enum class State { IDLE = 0, WALK = 1, ATTACK = 2, DESTROYED = 3 };

// Characters facing one of the three left-hand directions are drawn mirrored.
enum class Direction { BOTTOM = 0, BOTTOM_RIGHT = 1, RIGHT = 2, TOP_RIGHT = 3, TOP = 4, TOP_LEFT = 5, LEFT = 6, BOTTOM_LEFT = 7 };

enum class RenderingLayer { GROUND = 0, SHADOW = 1, SPRITE = 2 };

const char* ToString(GameMode mode);
const char* ToString(State state);
const char* ToString(Direction direction);

}  // namespace gridhold::Common
