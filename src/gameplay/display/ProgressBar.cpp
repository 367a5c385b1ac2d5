/*
 * Stretches a bar along x to the share of the run's steps reached so far and swaps the step marks.
 * The fill is the steps already earned plus progressPortion, the part of the current one.
 */
#include "gameplay/display/ProgressBar.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/core/GameObject.h"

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
    float base = 0, span = static_cast<float>(starRec[0]);
    // nextStar counts from 1: the current step runs from entry nextStar - 2 to entry nextStar - 1,
    // and the first one starts at 0.
    if (nextStar >= 2) {
        base = static_cast<float>(starRec[nextStar - 2]);
        span = static_cast<float>(starRec[nextStar - 1]) - base;
    }
    float m = static_cast<float>(maxStar);
    // A step of zero tiles (a list shorter than three tiles) counts as already full.
    progressPortion = span > 0 ? (static_cast<float>(currentClickedTiles) - base) / span / m : 1 / m;
    // With steps at 10 and 20, maxStar 6, nextStar 2 and 15 tiles, the portion is 5 / 10 / 6 and
    // the fill 0.25.
    float filled = static_cast<float>(nextStar - 1) / m + progressPortion;
    if (progressBar) progressBar->transform().SetLocalScale({filled, 1, 0});
}

void ProgressBar::ShowStar(int count) {
    Platform::Log::Info("Showing stars");
    if (count >= 0 && count < static_cast<int>(activeStars.size()) && activeStars[count])
        activeStars[count]->SetActive(true);
}

}  // namespace Vantu::Keyfall
