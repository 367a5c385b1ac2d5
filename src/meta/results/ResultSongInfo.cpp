/*
 * Draws one row of marks at a time and hides the other kind's row, skipping widgets that are not
 * set.
 */
#include "meta/results/ResultSongInfo.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

void ResultSongInfo::SetTitle(const std::string& title) {
    if (lbTitle) lbTitle->SetText(title);
}

void ResultSongInfo::Show(int count, bool crownsRow) {
    shown_ = std::clamp(count, 0, MARKS);
    crownsShown_ = crownsRow;
    for (int i = 0; i < MARKS; ++i) {
        if (stars[i]) stars[i]->SetActive(!crownsRow);
        if (crowns[i]) crowns[i]->SetActive(crownsRow);
        // The lit looks of the hidden row stay untouched; a count of 2 lights indexes 0 and 1.
        auto* lit = crownsRow ? crownsOn[i] : starsOn[i];
        if (lit) lit->SetActive(i < shown_);
    }
}

}  // namespace Vantu::Keyfall
