/*
 * Runs the settings page: it paints the sound, music and offset states and turns button presses
 * into changes. The sound switch flips the audio manager's mute flag and the offset buttons go
 * through AudioOffset, while music, languages and popups go out through the navigation callbacks,
 * which may be unset. The Show methods read the current state afresh instead of keeping a copy, so
 * a handler changes the state first and repaints afterwards. While the page is enabled, it also
 * repaints the offset when AudioOffset::OnChanged fires.
 */
#include "meta/settings/NewSettingSceneController.h"

#include "content/audio/AudioManager.h"
#include "core/localization/LocalizedText.h"
#include "meta/settings/AudioOffset.h"
#include "platform/Log.h"
#include "platform/render/Palette.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

void NewSettingSceneController::OnEnable() {
    // Disconnecting first keeps a repeated enable from leaving two connections to the same
    // handler.
    AudioOffset::OnChanged.Disconnect(this, &NewSettingSceneController::OnOffsetChanged);
    AudioOffset::OnChanged.Connect(this, &NewSettingSceneController::OnOffsetChanged);
    ShowSound();
    ShowMusic();
    ShowOffset();
}

void NewSettingSceneController::OnDisable() {
    // Changes stored while the page is disabled are not heard here; OnEnable catches up by reading
    // the value again.
    AudioOffset::OnChanged.Disconnect(this, &NewSettingSceneController::OnOffsetChanged);
}

void NewSettingSceneController::OnOffsetChanged(int) {
    ShowOffset();
}

void NewSettingSceneController::Start() {
    ShowSound();
    ShowMusic();
    ShowOffset();
}

void NewSettingSceneController::ShowSound() {
    auto* audio = Utils::AudioManager::InstanceOrNull();
    // With no audio manager the sound counts as on, and painting the page does not ask for one to
    // be made.
    const bool on = !(audio && audio->MuteSFX);
    if (lbSoundState) lbSoundState->SetText(on ? onText : offText);
    if (soundSwitch) soundSwitch->color = on ? Platform::Palette::BLUE : Platform::Palette::SLATE;
}

void NewSettingSceneController::ShowMusic() {
    // An unset isMusicOn counts as on.
    const bool on = !navigation.isMusicOn || navigation.isMusicOn();
    if (lbMusicState) lbMusicState->SetText(on ? onText : offText);
    if (musicSwitch) musicSwitch->color = on ? Platform::Palette::BLUE : Platform::Palette::SLATE;
}

void NewSettingSceneController::OnMusicButton() {
    if (navigation.switchMusic) navigation.switchMusic();
    // The state is read after the switch, so the log tells the new one: "true" when the press
    // turned the music off.
    Utils::AnalyticsHelper::Instance().LogClickItem(
        std::string("Mute music: ") + (navigation.isMusicOn && !navigation.isMusicOn() ? "true" : "false"));
    ShowMusic();
}

void NewSettingSceneController::OnSoundButton() {
    auto& audio = Utils::AudioManager::Instance();
    audio.MuteSFX = !audio.MuteSFX;
    Utils::AnalyticsHelper::Instance().LogClickItem(std::string("Mute sound: ") +
                                                    (audio.MuteSFX ? "true" : "false"));
    ShowSound();
}

void NewSettingSceneController::OnLanguageButton() {
    Utils::AnalyticsHelper::Instance().LogClickItem("ChooseLanguage");
    if (navigation.openLanguages) navigation.openLanguages();
}

void NewSettingSceneController::OnNoticesButton() {
    if (navigation.showPopup) navigation.showPopup("Copyright");
}

void NewSettingSceneController::OnProfileButton() {
    if (navigation.showPopup) navigation.showPopup("Profile");
}

void NewSettingSceneController::OnRateButton() {
    if (navigation.showPopup) navigation.showPopup("RatePopUp");
}

void NewSettingSceneController::OnCalibrateButton() {
    if (navigation.showPopup) navigation.showPopup("AudioOffsetCalibration");
}

void NewSettingSceneController::OnPrivacyButton() {
    // The opener takes web addresses only, so a bad setting cannot open files or other apps.
    if (privacyUrl.empty() || !Platform::UrlOpener::Get().OpenURL(privacyUrl)) {
        const std::string why = privacyUrl.empty() ? "no address set" : privacyUrl;
        Platform::Log::Error(
            Utils::LocalizedText::Format(PRIVACY_FAILED_LOG, {why}).value_or(PRIVACY_FAILED_LOG));
    }
}

// Only the plus sign is added by hand, since to_string writes the minus: 35 gives "+35 ms", 0
// gives "0 ms", -5 gives "-5 ms".
std::string NewSettingSceneController::OffsetText(int ms) {
    return (ms > 0 ? "+" : "") + std::to_string(ms) + " ms";
}

void NewSettingSceneController::ShowOffset() {
    if (lbOffset) lbOffset->SetText(OffsetText(AudioOffset::Get()));
}

void NewSettingSceneController::OnOffsetDown() {
    // Set clamps the result, so a press at -300 asks for -305 and stores -300 again.
    AudioOffset::Set(AudioOffset::Get() - AudioOffset::STEP_MS);
    ShowOffset();
}

void NewSettingSceneController::OnOffsetUp() {
    AudioOffset::Set(AudioOffset::Get() + AudioOffset::STEP_MS);
    ShowOffset();
}

}  // namespace Vantu::Keyfall
