/*
 * Keeps an on/off switch in step with a stored preference: Awake reads it, a touch flips and saves
 * it, and Show draws the result.
 */
#include "meta/home/UiHapticControll.h"

#include "platform/core/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Palette.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

void UiHapticControll::Awake() {
    // Only a stored 1 counts as on.
    on_ = Platform::PlayerPrefs::GetInt(HAPTIC_STATE, 0) == 1;
    Show();
}

void UiHapticControll::Start() {
    Show();
}

void UiHapticControll::OnTouched() {
    on_ = !on_;
    Platform::PlayerPrefs::SetInt(HAPTIC_STATE, on_ ? 1 : 0);
    Platform::PlayerPrefs::Save();
    // Runs after the flip, so switching off stays silent.
    if (on_) world().Service<Platform::HapticsService>().device().Vibrate();
    Show();
}

void UiHapticControll::Show() {
    if (switchImage) switchImage->color = on_ ? Platform::Palette::BLUE : Platform::Palette::SLATE;
    if (lbState) lbState->SetText(on_ ? onText : offText);
}

}  // namespace Vantu::Keyfall
