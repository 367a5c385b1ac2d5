#pragma once
// Checks a laid-out UI tree the way a player would notice its faults: an object whose box leaves its
// parent's box (cut off or spilling over), and a label whose text does not fit its box. The content
// of a scroll view may run past the viewport (that is what scrolling is for); its own children are
// checked against it. Inactive objects are skipped.
//
//   for (const LayoutProblem& p : AuditLayout(root.gameObject())) ADD_FAILURE() << p.path << ": " << p.what;
#include <string>
#include <vector>

namespace Platform {

class GameObject;

struct LayoutProblem {
    std::string path;  // names from the audited root, '/'-separated
    std::string what;
};

// `tolerance`: canvas units a box may pass its parent's edge by (rounding of the layout).
std::vector<LayoutProblem> AuditLayout(const GameObject& root, float tolerance = 0.5f);

}  // namespace Platform
