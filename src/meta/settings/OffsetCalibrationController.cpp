/*
 * Runs the calibration rounds: OnRestart clears the taps and fixes the start time, Update clicks
 * and lights the dot, OnTapPad passes on the time of each tap, and ShowStatus offers the result
 * once enough taps have counted. Clicks and taps are timed from the same start on the unscaled
 * clock, so their distance is not changed by the game's time scale. OnSave stores the result and
 * closes the popup.
 */
#include "meta/settings/OffsetCalibrationController.h"

#include <cmath>

#include "content/audio/AudioManager.h"
#include "core/localization/LocalizedText.h"
#include "meta/settings/AudioOffset.h"
#include "meta/settings/NewSettingSceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Palette.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

void OffsetCalibrationController::OnEnable() {
    // The first enable leaves the round to Start; later ones begin afresh here, so taps from an
    // earlier opening are not mixed in.
    if (started_) OnRestart();
}

void OffsetCalibrationController::Start() {
    // The first round starts once the popup's references are in place.
    started_ = true;
    OnRestart();
}

double OffsetCalibrationController::elapsed() const {
    return world().time().unscaledTime - startedAt_;
}

void OffsetCalibrationController::OnRestart() {
    calibration_.Reset();
    startedAt_ = world().time().unscaledTime;
    // Differs from beat 0, so the first click sounds on the next Update.
    lastBeat_ = -1;
    if (saveButton) saveButton->SetActive(false);
    if (lbResult) lbResult->SetText("");
    ShowStatus();
}

void OffsetCalibrationController::Update() {
    if (calibration_.done()) return;
    const double t = elapsed();
    const int beat = int(std::floor(t / calibration_.beatSeconds()));
    // Comparing beat numbers gives at most one click per beat; beats skipped during a long frame
    // are not made up.
    if (beat != lastBeat_) {
        lastBeat_ = beat;
        if (auto* audio = Utils::AudioManager::InstanceOrNull(); audio && !audio->MuteSFX)
            audio->PlaySfx(CLICK_SOUND);
    }
    if (beatDot) {
        // The dot lights on the beat and fades over a third of it.
        const double phase = t / calibration_.beatSeconds() - beat;
        // At phase 0.1 the glow is 0.7; from a third of the beat on it is 0 and the alpha rests at
        // 0.25.
        const float glow = float(std::max(0.0, 1 - phase * 3));
        beatDot->color = Platform::Palette::BLUE.WithAlpha(0.25f + 0.75f * glow);
    }
}

void OffsetCalibrationController::OnTapPad() {
    if (calibration_.done()) return;
    calibration_.Tap(elapsed());
    ShowStatus();
}

void OffsetCalibrationController::ShowStatus() {
    if (lbStatus)
        lbStatus->SetText(
            Utils::LocalizedText::Format(tapFormat, {std::to_string(calibration_.tapCount()),
                                                     std::to_string(OffsetCalibration::TAPS_NEEDED)})
                .value_or(tapFormat));
    if (!calibration_.done()) return;
    // Clamped as Set does, so the text matches what saving would store.
    const int proposed = AudioOffset::Clamp(calibration_.ProposedOffsetMs().value_or(0));
    if (lbResult)
        lbResult->SetText(
            Utils::LocalizedText::Format(resultFormat, {NewSettingSceneController::OffsetText(proposed)})
                .value_or(resultFormat));
    if (saveButton) saveButton->SetActive(true);
}

void OffsetCalibrationController::OnSave() {
    auto proposed = calibration_.ProposedOffsetMs();
    // A round still short of taps stores nothing and leaves the popup open.
    if (!calibration_.done() || !proposed) return;
    const int stored = AudioOffset::Set(*proposed);
    if (onSaved) onSaved(stored);
    OnClose();
}

void OffsetCalibrationController::OnClose() {
    if (close) close();
}

}  // namespace Vantu::Keyfall
