#pragma once
// Places the active children of its object in a grid: `columns` per row, left to right then down,
// the first row's top at the object's position, the columns centred on it. Lays out again when the
// children or the settings change (or on SetDirty), not every frame, so tweens on cells hold.
#include <cstddef>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace Platform {

class GridLayout : public Behaviour {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    int columns = 1;
    float paddingTop = 0;

    void Layout();
    void SetDirty() { dirty_ = true; }
    // Width and height of the laid-out cells, padding included.
    Vector2 preferredSize() const;
    // The local position of cell `index`.
    Vector2 CellPosition(int index) const;

protected:
    void Start() override { Layout(); }
    void LateUpdate() override;

private:
    int ActiveChildren() const;
    size_t Signature() const;
    size_t signature_ = 0;
    bool dirty_ = true;
};

}  // namespace Platform
