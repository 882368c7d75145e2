/*
 * Layout groups work by overwriting the anchors, pivot, position and size of their children's
 * RectTransforms. Each ApplyLayout gathers the children, measures the block they form, aligns it
 * in the inner area and places them one by one. InnerSize reads the group's own resolved size, so
 * whatever sizes the group has to run first.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace engine {
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform().children()) {
        GameObject& c = child->gameObject();
        // A child waiting to be destroyed gives up its slot at once.
        if (!c.activeSelf() || c.destroyRequested()) continue;
        if (auto* rt = c.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

Vector2 LayoutGroup::InnerSize() const {
    const auto* rt = GetComponent<RectTransform>();
    Vector2 size = rt ? rt->size() : Vector2{};
    return {size.x - paddingLeft - paddingRight, size.y - paddingTop - paddingBottom};
}

void LayoutGroup::Place(RectTransform& child, float x, float y, Vector2 size, float left, float top) {
    // With both anchors on the parent's top-left corner nothing stretches, so sizeDelta is the
    // full size. The position is negated because y grows upwards in the parent.
    child.anchorMin = child.anchorMax = {0, 1};
    child.pivot = {0.5f, 0.5f};
    child.sizeDelta = size;
    child.anchoredPosition = {left + x, -(top + y)};
}

void HorizontalLayoutGroup::ApplyLayout() {
    std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    Vector2 inner = InnerSize();
    // Two children 50 and 70 wide with a spacing of 10 total 130; in an inner width of 300 a
    // factor of 0.5 starts the row at 85. A row wider than the inner area gives a negative
    // remainder and overhangs.
    float total = spacing * static_cast<float>(children.size() - 1);
    for (auto* c : children) total += c->sizeDelta.x;
    float x = (inner.x - total) * HorizontalFactor(childAlignment);
    for (auto* c : children) {
        Vector2 size{c->sizeDelta.x, childControlHeight ? inner.y : c->sizeDelta.y};
        float y = (inner.y - size.y) * VerticalFactor(childAlignment);
        Place(*c, x + size.x * 0.5f, y + size.y * 0.5f, size, paddingLeft, paddingTop);
        x += size.x + spacing;
    }
}

void GridLayoutGroup::GridSize(int count, int& columns, int& rows) const {
    int fixed = std::max(1, constraintCount);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            columns = fixed;
            // Rounds up: 7 children in 3 columns need 3 rows.
            rows = (count + fixed - 1) / fixed;
            break;
        case Constraint::FixedRowCount:
            rows = fixed;
            columns = (count + fixed - 1) / fixed;
            break;
        case Constraint::Flexible: {
            // The last column needs no gap after it, so one spacing is added before dividing: with
            // an inner width of 430, cells of 100 and gaps of 10, 440 / 110 gives 4 columns.
            float available = InnerSize().x + spacing.x;
            columns = std::max(1, static_cast<int>(std::floor(available / (cellSize.x + spacing.x))));
            rows = (count + columns - 1) / columns;
            break;
        }
    }
}

void GridLayoutGroup::ApplyLayout() {
    std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    int count = static_cast<int>(children.size());
    int columns = 1, rows = 1;
    GridSize(count, columns, rows);
    // A row-first grid never uses more columns than it has children (and a column-first one rows).
    int usedColumns = startAxis == Axis::Horizontal ? std::min(columns, count) : (count + rows - 1) / rows;
    int usedRows = startAxis == Axis::Vertical ? std::min(rows, count) : (count + columns - 1) / columns;
    Vector2 inner = InnerSize();
    // Only the filled part is aligned: 4 children in 3 fixed columns, placed column by column,
    // make 2 rows and fill just 2 columns.
    float blockWidth = cellSize.x * usedColumns + spacing.x * (usedColumns - 1);
    float blockHeight = cellSize.y * usedRows + spacing.y * (usedRows - 1);
    float startX = (inner.x - blockWidth) * HorizontalFactor(childAlignment);
    float startY = (inner.y - blockHeight) * VerticalFactor(childAlignment);
    for (int i = 0; i < count; ++i) {
        // With 3 columns and 2 rows, child 4 lands in column 1, row 1 when filling by rows, and in
        // column 2, row 0 when filling by columns.
        int column = startAxis == Axis::Horizontal ? i % columns : i / rows;
        int row = startAxis == Axis::Horizontal ? i / columns : i % rows;
        float x = startX + column * (cellSize.x + spacing.x) + cellSize.x * 0.5f;
        float y = startY + row * (cellSize.y + spacing.y) + cellSize.y * 0.5f;
        Place(*children[i], x, y, cellSize, paddingLeft, paddingTop);
    }
}

}  // namespace engine
