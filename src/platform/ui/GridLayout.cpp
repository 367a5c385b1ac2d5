/*
 * Positions live children in rows and remembers a hash of the settings and children it used.
 * LateUpdate compares that hash each time and lays out again only on a difference or a dirty flag.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>
#include <functional>

#include "platform/core/GameObject.h"

namespace Platform {

int GridLayout::ActiveChildren() const {
    int n = 0;
    for (const auto& c : gameObject().children()) n += c->activeSelf() && !c->isDestroyed();
    return n;
}

// Order counts, so reordering changes the hash; a hidden or destroyed child adds 1 in place of its
// address, so toggling one does too.
size_t GridLayout::Signature() const {
    size_t h = std::hash<float>{}(cellSize.x) ^ (std::hash<float>{}(cellSize.y) << 1) ^
               (std::hash<float>{}(spacing.x) << 2) ^ (std::hash<float>{}(spacing.y) << 3) ^
               (std::hash<float>{}(paddingTop) << 4) ^ (static_cast<size_t>(columns) << 8);
    for (const auto& c : gameObject().children())
        h = h * 31 + (c->activeSelf() && !c->isDestroyed() ? reinterpret_cast<size_t>(c.get()) : 1);
    return h;
}

// With 3 columns, cells 100 wide and spacing 10, a row is 320 wide and its centres fall at x =
// -110, 0 and 110.
Vector2 GridLayout::CellPosition(int index) const {
    int cols = std::max(1, columns);
    int col = index % cols, row = index / cols;
    float rowWidth = cols * cellSize.x + (cols - 1) * spacing.x;
    return {-rowWidth / 2 + cellSize.x / 2 + col * (cellSize.x + spacing.x),
            -paddingTop - cellSize.y / 2 - row * (cellSize.y + spacing.y)};
}

Vector2 GridLayout::preferredSize() const {
    int n = ActiveChildren();
    int cols = std::max(1, columns);
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    int rows = (n + cols - 1) / cols;
    float w = cols * cellSize.x + (cols - 1) * spacing.x;
    float h = rows > 0 ? paddingTop + rows * cellSize.y + (rows - 1) * spacing.y : paddingTop;
    return {w, h};
}

void GridLayout::Layout() {
    int i = 0;
    for (const auto& c : gameObject().children()) {
        if (!c->activeSelf() || c->isDestroyed()) continue;
        // The index advances for live children only, so hidden ones leave no gap.
        Vector2 p = CellPosition(i++);
        c->transform().SetLocalPosition({p.x, p.y, c->transform().localPosition().z});
    }
    signature_ = Signature();
    dirty_ = false;
}

void GridLayout::LateUpdate() {
    if (dirty_ || Signature() != signature_) Layout();
}

}  // namespace Platform
