// A small seeded generator so that every bake draws the same "random" rocks, tufts and rubble.
#pragma once

#include <cstdint>

namespace spritebaker {

class Random {
public:
    explicit Random(uint32_t seed) : _state(seed * 2654435761u + 0x9e3779b9u) {}

    uint32_t Next() {
        // xorshift32: tiny, and identical on every platform.
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }
    double Range(double low, double high) { return low + (high - low) * Unit(); }

private:
    uint32_t _state;
};

}  // namespace spritebaker
