#pragma once
// The pause panel over a paused run (the template popup "PausePopup"): resume, restart or leave for
// home. The game screen that paused the run gives the three answers; the panel hands over exactly one
// of them and closes.
#include <functional>

#include "platform/core/Behaviour.h"

namespace Vantu::Keyfall {

class PausePanel : public Platform::Behaviour {
public:
    static constexpr const char* NAME = "PausePopup";

    std::function<void()> onResume;
    std::function<void()> onRestart;
    std::function<void()> onHome;

    void Resume() { Answer(onResume); }
    void Restart() { Answer(onRestart); }
    void Home() { Answer(onHome); }
    bool answered() const { return answered_; }

private:
    void Answer(const std::function<void()>& answer);
    bool answered_ = false;
};

}  // namespace Vantu::Keyfall
