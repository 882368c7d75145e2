// Clip rectangles of the UI draw list: nested clips intersect, and an area without a clip of its
// own inside a clipped one stays clipped by it.
#include <gtest/gtest.h>

#include "engine/UIDrawList.h"

using namespace engine;

namespace {

UIClip ClipOfLastQuad(UIDrawList& list) {
    list.AddRect(nullptr, 0, 0, 1, 1, {0, 0}, {1, 1}, {});
    return list.quads().back().clip;
}

TEST(UIDrawListTest, NestedClipsIntersectAndPopBackToTheOuterOne) {
    struct Case {
        const char* name;
        UIClip outer, inner, expected;
    } cases[] = {
        {"overlapping", {0, 0, 100, 100}, {50, 20, 100, 30}, {50, 20, 50, 30}},
        {"inside", {0, 0, 100, 100}, {10, 10, 20, 20}, {10, 10, 20, 20}},
        {"disjoint gives an empty clip", {0, 0, 100, 100}, {200, 0, 10, 10}, {200, 0, 0, 10}},
        {"no clip of its own keeps the outer", {0, 0, 100, 100}, {0, 0, -1, -1}, {0, 0, 100, 100}},
        {"no outer clip", {0, 0, -1, -1}, {5, 5, 10, 10}, {5, 5, 10, 10}},
    };
    for (const auto& c : cases) {
        UIDrawList list;
        list.PushClip(c.outer);
        list.PushClip(c.inner);
        EXPECT_EQ(ClipOfLastQuad(list), c.expected) << c.name;
        list.PopClip();
        EXPECT_EQ(ClipOfLastQuad(list), c.outer) << c.name;
        list.PopClip();
        EXPECT_EQ(ClipOfLastQuad(list), UIClip{}) << c.name;
    }
}

}  // namespace
