/*
 * Turns the shared enumerations into the names of their enumerators, as string literals the caller
 * need not free.
 */
#include "common/Common.h"

namespace gridhold::Common {

// Every value but ATTACK gives "NORMAL"; there is no "UNKNOWN" here.
const char* ToString(GameMode mode) { return mode == GameMode::ATTACK ? "ATTACK" : "NORMAL"; }

const char* ToString(State state) {
    switch (state) {
        case State::IDLE: return "IDLE";
        case State::WALK: return "WALK";
        case State::ATTACK: return "ATTACK";
        case State::DESTROYED: return "DESTROYED";
    }
    // Reached only by a number cast to State that matches no enumerator.
    return "UNKNOWN";
}

const char* ToString(Direction direction) {
    switch (direction) {
        case Direction::BOTTOM: return "BOTTOM";
        case Direction::BOTTOM_RIGHT: return "BOTTOM_RIGHT";
        case Direction::RIGHT: return "RIGHT";
        case Direction::TOP_RIGHT: return "TOP_RIGHT";
        case Direction::TOP: return "TOP";
        case Direction::TOP_LEFT: return "TOP_LEFT";
        case Direction::LEFT: return "LEFT";
        case Direction::BOTTOM_LEFT: return "BOTTOM_LEFT";
    }
    return "UNKNOWN";
}

}  // namespace gridhold::Common
