#pragma once
// The pause panel over a paused run (the template popup "PausePopup"): resume, restart or leave for
// home. The game screen that paused the run gives the three answers; the panel hands over exactly one
// of them and closes.
#include <functional>
#include <utility>

#include "platform/core/Behaviour.h"

namespace Vantu::Keyfall {

class PausePanel : public Platform::Behaviour {
public:
    static constexpr const char* NAME = "PausePopup";

    std::function<void()> onResume;
    std::function<void()> onRestart;
    std::function<void()> onHome;
    // Told when the panel goes (whoever takes it away), so that no one holds on to it.
    std::function<void()> onGone;

    void Resume() { Answer(onResume); }
    void Restart() { Answer(onRestart); }
    void Home() { Answer(onHome); }
    bool answered() const { return answered_; }

protected:
    void OnDestroy() override {
        if (auto gone = std::exchange(onGone, nullptr)) gone();
    }

private:
    void Answer(const std::function<void()>& answer);
    bool answered_ = false;
};

}  // namespace Vantu::Keyfall
