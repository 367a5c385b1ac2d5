#pragma once
// The tap-along calibration popup ("AudioOffsetCalibration"): a click on every beat with a dot that
// lights with it; the player taps the big pad with what they hear; after enough taps the median lag is
// proposed and "Save" keeps it as the audio offset.
#include <functional>
#include <optional>
#include <string>

#include "meta/settings/OffsetCalibration.h"
#include "platform/core/Behaviour.h"

namespace Platform {
class GameObject;
class Image;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class OffsetCalibrationController : public Platform::Behaviour {
public:
    static constexpr int CLICK_SOUND = 0;

    Platform::Image* beatDot = nullptr;
    Platform::Label* lbStatus = nullptr;
    Platform::Label* lbResult = nullptr;
    Platform::GameObject* saveButton = nullptr;
    // The page that shows the stored value, told when it changes.
    std::function<void(int)> onSaved;
    std::function<void()> close;
    // Texts of the status line: taps so far ("{0}" of "{1}"), and the result ("{0}").
    std::string tapFormat = "{0} / {1}";
    std::string resultFormat = "{0}";

    void OnTapPad();
    void OnSave();
    void OnRestart();
    void OnClose();
    const OffsetCalibration& calibration() const { return calibration_; }
    // Seconds since the first click of this round.
    double elapsed() const;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void ShowStatus();
    OffsetCalibration calibration_;
    double startedAt_ = 0;
    int lastBeat_ = -1;
    bool started_ = false;
};

}  // namespace Vantu::Keyfall
