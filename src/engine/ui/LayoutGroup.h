// Layouts that place the active children of an object: HorizontalLayoutGroup puts them in a row
// at their own sizes; GridLayoutGroup puts them in cells of one size, row by row or column by
// column. Children are placed from the group's top-left corner, inside its padding, and the
// whole block is aligned by childAlignment.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

class LayoutGroup : public Component {
public:
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void ApplyLayout() = 0;
    // Active children that have a rectangle, in order.
    std::vector<RectTransform*> LayoutChildren() const;

protected:
    Vector2 InnerSize() const;
    // Places a child's centre at (x, y) measured from the inner top-left corner, y downwards.
    static void Place(RectTransform& child, float x, float y, Vector2 size, float left, float top);
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlHeight = false;  // children take the inner height

    void ApplyLayout() override;
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    enum class Axis { Horizontal, Vertical };

    Vector2 cellSize{100, 100};
    Vector2 spacing;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 1;
    Axis startAxis = Axis::Horizontal;

    void ApplyLayout() override;
    // Columns and rows for a number of children.
    void GridSize(int count, int& columns, int& rows) const;
};

}  // namespace engine
