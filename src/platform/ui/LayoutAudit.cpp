/*
 * Walks the object tree depth first and collects a problem for each box that sticks out of the
 * nearest box above it and for each enabled label that overflows. Boxes are compared in world
 * space as last placed, so the layout has to run before the audit.
 */
#include "platform/ui/LayoutAudit.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace Platform {
namespace {
std::string Describe(const Rect& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.1f, %.1f) %.1f x %.1f", r.x, r.y, r.width, r.height);
    return buf;
}

bool Inside(const Rect& inner, const Rect& outer, float tol) {
    // Each edge gets the slack on its own: with tol 0.5 a right edge at 100.4 passes against 100,
    // one at 100.6 does not.
    return inner.x >= outer.x - tol && inner.y >= outer.y - tol &&
           inner.x + inner.width <= outer.x + outer.width + tol &&
           inner.y + inner.height <= outer.y + outer.height + tol;
}

void Walk(const GameObject& o, const std::string& path, const RectTransform* parentRect,
          bool parentIsScrollContent, float tol, std::vector<LayoutProblem>& out) {
    // Returning here drops the whole subtree, not just this object.
    if (!o.activeInHierarchy()) return;
    const RectTransform* rt = o.GetComponent<RectTransform>();
    if (rt && parentRect && !parentIsScrollContent) {
        Rect mine = rt->worldRect(), theirs = parentRect->worldRect();
        if (!Inside(mine, theirs, tol))
            out.push_back({path, "box " + Describe(mine) + " leaves its parent's " + Describe(theirs)});
    }
    if (const Label* label = o.GetComponent<Label>();
        label && label->isActiveAndEnabled() && label->Overflows())
        out.push_back({path, "text \"" + label->text + "\" overflows its box"});
    const ScrollView* scroll = o.GetComponent<ScrollView>();
    for (const auto& child : o.children()) {
        bool isContent = scroll && scroll->content == child.get();
        // An object without a rectangle hands its ancestor's on, so its children are still checked
        // against the nearest box above.
        Walk(*child, path + "/" + child->name(), rt ? rt : parentRect, isContent, tol, out);
    }
}
}  // namespace

std::vector<LayoutProblem> AuditLayout(const GameObject& root, float tolerance) {
    std::vector<LayoutProblem> problems;
    Walk(root, root.name(), nullptr, false, tolerance, problems);
    return problems;
}

}  // namespace Platform
