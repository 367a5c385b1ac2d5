/*
 * Stacks the rectangles of a group's active children along one axis and hands each its finished
 * box through PlaceAt, bypassing the child's own anchors. Measuring and placing gather the
 * children the same way, so both agree on which ones take part and in what order.
 */
#include "platform/ui/LayoutGroup.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
namespace {
void ActiveRects(const GameObject& o, std::vector<RectTransform*>& out) {
    // Tests the child's own flag, so a list under a hidden ancestor can still be measured.
    for (auto& child : o.children())
        if (child->activeSelf() && !child->isDestroyed())
            if (auto* r = child->GetComponent<RectTransform>()) out.push_back(r);
}
}  // namespace

float LayoutGroup::ContentLength() const {
    std::vector<RectTransform*> items;
    ActiveRects(gameObject(), items);
    bool vertical = axis == Axis::Vertical;
    float total = vertical ? padding.top + padding.bottom : padding.left + padding.right;
    for (size_t i = 0; i < items.size(); ++i)
        total += (vertical ? items[i]->sizeDelta.y : items[i]->sizeDelta.x) + (i ? spacing : 0);
    return total;
}

void LayoutGroup::LayOutChildren(const Rect& box) const {
    std::vector<RectTransform*> items;
    ActiveRects(gameObject(), items);
    // Also keeps size() - 1 from wrapping around and the division below from hitting zero.
    if (items.empty()) return;
    const bool vertical = axis == Axis::Vertical;
    Rect inner{box.x + padding.left, box.y + padding.bottom, box.width - padding.left - padding.right,
               box.height - padding.top - padding.bottom};
    float lineLength = vertical ? inner.height : inner.width;
    float gaps = spacing * static_cast<float>(items.size() - 1);
    float each = (lineLength - gaps) / static_cast<float>(items.size());
    float used = gaps;
    for (auto* r : items) used += expandChildren ? each : (vertical ? r->sizeDelta.y : r->sizeDelta.x);
    // Goes negative when the children are longer than the line; centred, they then stick out
    // equally at both ends.
    float lead = alignment == Alignment::Start ? 0
                 : alignment == Alignment::End ? lineLength - used
                                               : (lineLength - used) / 2;
    if (expandChildren) lead = 0;
    float cursor = lead;
    for (auto* r : items) {
        float along = expandChildren ? each : (vertical ? r->sizeDelta.y : r->sizeDelta.x);
        float acrossSpace = vertical ? inner.width : inner.height;
        float across = stretchAcross ? acrossSpace : (vertical ? r->sizeDelta.x : r->sizeDelta.y);
        float acrossStart = (acrossSpace - across) / 2;
        // y grows upward, so a vertical line fills from the top edge down: in a height of 300, two
        // children of 100 with spacing 20 use 220, lead is 40, and they land 160 and 40 above the
        // inner bottom.
        Rect b = vertical
                     ? Rect{inner.x + acrossStart, inner.y + inner.height - cursor - along, across, along}
                     : Rect{inner.x + cursor, inner.y + acrossStart, along, across};
        r->PlaceAt(b);
        cursor += along + spacing;
    }
}

}  // namespace Platform
