/*
 * Swaps and sizes the picture behind the board. While enabled it listens to two static signals:
 * progress picks a picture through ChangeBg, a reset returns to the first. The tokens kept at
 * subscription are what OnDisable needs to remove both listeners, whose lambdas hold this object.
 */
#include "meta/game/BackgroundController.h"

#include <algorithm>
#include <string>

#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

namespace Vantu::Keyfall {

void BackgroundController::OnEnable() {
    if (!subscribed_) {
        subscribed_ = true;
        progressToken_ = KeyfallGamePlay::OnProgresRecordChanged.Add([this](int steps) { ChangeBg(steps); });
        resetToken_ = InGameUIController::OnResetGameplay.Add([this] { ShowFirst(); });
    }
    FitToView();
}

void BackgroundController::FitToView() {
    if (!cam || !_bgSR) return;
    const float height = cam->orthographicSize * 2;
    // The view's height times the screen's aspect: an orthographic size of 5 on a 1080 x 1920
    // screen gives 10 high and 5.625 wide. The floor of 1 prevents a division by zero.
    const float width = height * static_cast<float>(world().screenWidth()) /
                        static_cast<float>(std::max(1, world().screenHeight()));
    _bgSR->size = {width, height};
    Platform::Log::Info(std::to_string(width) + " <<width height>> " + std::to_string(height));
}

void BackgroundController::OnDisable() {
    if (!subscribed_) return;
    subscribed_ = false;
    KeyfallGamePlay::OnProgresRecordChanged.Remove(progressToken_);
    InGameUIController::OnResetGameplay.Remove(resetToken_);
}

void BackgroundController::ShowFirst() {
    if (_bgSR && !_bgSprites.empty()) _bgSR->sprite = _bgSprites[0];
}

void BackgroundController::ChangeBg(int index) {
    if (!_bgSR || index <= 0 || _bgSprites.empty()) return;
    const int count = static_cast<int>(_bgSprites.size());
    // The bound shrinks with a short list, so the pick stays valid: with 3 pictures, index 3 draws
    // from the first three.
    if (index >= count) index = Platform::Random::Range(0, std::min(5, count));
    _bgSR->sprite = _bgSprites[static_cast<size_t>(index)];
}

}  // namespace Vantu::Keyfall
