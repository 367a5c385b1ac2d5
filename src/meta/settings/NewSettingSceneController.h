#pragma once
// The settings page of the landing screen: sound effects on or off, the language, the notices, the
// player's profile, the privacy page, the rating popup, and the audio offset with its calibration.
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"

namespace Platform {
class Label;
class Image;
}  // namespace Platform

namespace Vantu::Keyfall {

class NewSettingSceneController : public Platform::Behaviour {
public:
    static constexpr const char* PRIVACY_FAILED_LOG = "Failed to get data privacy url: {0}";

    Platform::Label* lbSoundState = nullptr;
    Platform::Image* soundSwitch = nullptr;
    Platform::Label* lbOffset = nullptr;
    Platform::Label* lbMusicState = nullptr;
    Platform::Image* musicSwitch = nullptr;
    std::string privacyUrl;
    std::string onText = "ON", offText = "OFF";

    // Where the page hands over; the scene data connects them.
    struct Navigation {
        std::function<void()> openLanguages;
        std::function<void(const std::string& popupName)> showPopup;
        // The menu music's button (the game's music keeper) and whether the music is on.
        std::function<void()> switchMusic;
        std::function<bool()> isMusicOn;
    } navigation;

    void OnSoundButton();
    // The menu music on or off (kept in "MusicState" by the music's own button).
    void OnMusicButton();
    void ShowMusic();
    void OnLanguageButton();
    void OnNoticesButton();
    void OnProfileButton();
    void OnPrivacyButton();
    void OnRateButton();
    void OnCalibrateButton();
    // The offset buttons: a few milliseconds earlier or later.
    void OnOffsetDown();
    void OnOffsetUp();
    // The offset label shows the stored value ("+35 ms").
    void ShowOffset();
    static std::string OffsetText(int milliseconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void ShowSound();
    void OnOffsetChanged(int milliseconds);
};

}  // namespace Vantu::Keyfall
