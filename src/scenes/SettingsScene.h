#pragma once
// Scene data of the landing screen's settings page: one card of rows (a caption on the left, a switch
// or a button on the right), the audio offset with its steps and its calibration.
namespace Platform {
class RectTransform;
}

namespace Vantu::Keyfall {

class NewSettingSceneController;

class SettingsScene {
public:
    static constexpr float ROW_HEIGHT = 132;
    static NewSettingSceneController& Build(Platform::RectTransform& page);
};

}  // namespace Vantu::Keyfall
