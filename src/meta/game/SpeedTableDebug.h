#pragma once
// A tester's panel over the board (shown only with GameConsts::speedTableDebug): the speed table's
// entries from the second on, the timing line's height and whether it shows. Opening it holds the
// engine in `Waiting`; closing leaves it `Paused`, from where the start tile still starts a run.
#include <vector>

#include "platform/core/Behaviour.h"

namespace Platform {
class Animator;
class Label;
class Toggle;
}  // namespace Platform

namespace Vantu::Keyfall {

class KeyfallGamePlay;

class SpeedTableDebug : public Platform::Behaviour {
public:
    static constexpr const char* PREF_SYNC_LINE = "SyncLinePerc";
    float changeValue = 0.05f;
    std::vector<Platform::Label*> ipFields;
    Platform::Label* syncLinePercIF = nullptr;
    Platform::Toggle* syncLineToggle = nullptr;
    Platform::Animator* animator = nullptr;
    KeyfallGamePlay* gamelogic = nullptr;

    void ActivatePanel();
    void setSpeedTable();
    void incIpValues(int id);
    void decIpValues(int id);
    void setSyncLinePercentage();
    void toggleSyncLine();
    bool isOpen() const { return open_; }

protected:
    void Start() override;

private:
    bool open_ = false;
};

}  // namespace Vantu::Keyfall
