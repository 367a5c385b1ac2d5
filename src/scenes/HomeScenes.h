#pragma once
// Scene data of the home family's template popups — the song's information ("SongInfoPopUp"), a locked
// last-played song ("SongLockedPopup"), the songs a run unlocked ("SongUnlockedPopup"), the notices
// ("Copyright") and the tap-along calibration ("AudioOffsetCalibration"); the screen catalogue
// registers them.
namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Vantu::Keyfall {

class PopupManager;

class HomeScenes {
public:
    static constexpr const char* CALIBRATION_POPUP = "AudioOffsetCalibration";
    static constexpr int UNLOCKED_CARDS = 3;

    static Platform::GameObject& BuildSongInfoPopup(Platform::RectTransform& parent);
    static Platform::GameObject& BuildSongLockedPopup(Platform::RectTransform& parent);
    static Platform::GameObject& BuildSongUnlockedPopup(Platform::RectTransform& parent);
    static Platform::GameObject& BuildCopyrightPopup(Platform::RectTransform& parent);
    static Platform::GameObject& BuildCalibrationPopup(Platform::RectTransform& parent);
};

}  // namespace Vantu::Keyfall
