/*
 * Turns the count of touched tiles into the bar's horizontal scale and swaps step marks from
 * inactive to active. The thresholds come from the caller at each update, so the class keeps no
 * run state that the fill depends on. LayOut only places things and may run at any time,
 * independently of Reset.
 */
#include "gameplay/display/ProgressBar.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace Vantu::Keyfall {

void ProgressBar::Reset() {
    for (size_t i = 0; i < inactiveStars.size(); ++i) {
        if (inactiveStars[i]) inactiveStars[i]->SetActive(true);
        if (i < activeStars.size() && activeStars[i]) activeStars[i]->SetActive(false);
    }
    if (progressBar) progressBar->transform().SetLocalScale({0, 1, 0});
    prevProgression = 0;
}

void ProgressBar::updateProgressBar(int currentClickedTiles, int, int nextStar, int maxStar,
                                    const int* starRec) {
    if (!starRec || nextStar < 1 || maxStar <= 0) return;
    // The first step counts from zero, later ones from the threshold before. With thresholds 10
    // and 20, six steps, `nextStar` 2 and 15 tiles, the portion is 5 / 10 / 6 = 0.083 and the bar
    // is filled to 1/6 + 0.083 = 0.25.
    float base = 0, span = static_cast<float>(starRec[0]);
    if (nextStar >= 2) {
        base = static_cast<float>(starRec[nextStar - 2]);
        span = static_cast<float>(starRec[nextStar - 1]) - base;
    }
    float m = static_cast<float>(maxStar);
    // A step of zero tiles (a list shorter than three tiles) counts as already full.
    progressPortion = span > 0 ? (static_cast<float>(currentClickedTiles) - base) / span / m : 1 / m;
    float filled = static_cast<float>(nextStar - 1) / m + progressPortion;
    if (progressBar) progressBar->transform().SetLocalScale({filled, 1, 0});
}

void ProgressBar::ShowStar(int count) {
    Platform::Log::Info("Showing stars");
    // `count` is a zero-based index here: the first step passes 0. An index outside the list is
    // ignored.
    if (count >= 0 && count < static_cast<int>(activeStars.size()) && activeStars[count])
        activeStars[count]->SetActive(true);
}

void ProgressBar::LayOut(float viewWidth) {
    if (progressBar) {
        auto& t = progressBar->transform();
        const auto at = t.localPosition();
        t.SetLocalPosition({-viewWidth / 2, at.y, at.z});
        if (auto* look = progressBar->GetComponent<Platform::SpriteRenderer>()) look->size.x = viewWidth;
    }
    const size_t marks = std::max(inactiveStars.size(), activeStars.size());
    for (size_t i = 0; i < marks; ++i) {
        // At a width of 1108 with six marks, the first lands at -554 + 1064 / 6 - 22 = -398.7 and
        // the last at 488.
        const float x = -viewWidth / 2 +
                        (viewWidth - MARK_SIZE) * static_cast<float>(i + 1) / static_cast<float>(marks) -
                        MARK_SIZE / 2;
        for (auto* list : {&inactiveStars, &activeStars})
            if (i < list->size() && (*list)[i]) {
                auto& t = (*list)[i]->transform();
                const auto at = t.localPosition();
                t.SetLocalPosition({x, at.y, at.z});
            }
    }
}

}  // namespace Vantu::Keyfall
