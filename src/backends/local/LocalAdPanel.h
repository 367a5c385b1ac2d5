#pragma once
// The embedded advertisement service's "video": a full-screen panel drawn over every screen and popup,
// with a sponsor card, the seconds left in a ring and a close button. A rewarded video counts as
// watched when its countdown reaches 0; closing it before then forfeits the reward. The countdown runs
// in real frame time (not the game's time scale) and stops while the app is paused.
#include <string>

#include "platform/core/Behaviour.h"

namespace Platform {

class Label;
class LocalAdMediation;
class RectTransform;
class World;

class LocalAdPanel : public Behaviour {
public:
    static constexpr int SORTING_ORDER = 31000;  // above the screens, every popup and the loading overlay
    static constexpr const char* OBJECT_NAME = "LocalAdPanel";

    static LocalAdPanel& Show(World& world, LocalAdMediation& owner, bool rewarded, float seconds,
                              const std::string& placement);

    // The close button.
    void OnClickClose();
    // The sponsor card (an interstitial reports the click).
    void OnClickAd();

    bool rewarded() const { return rewarded_; }
    bool finished() const { return finished_; }
    float secondsLeft() const { return secondsLeft_; }
    const std::string& placement() const { return placement_; }

    Label* lbCountdown = nullptr;
    Label* lbStatus = nullptr;
    RectTransform* progressFill = nullptr;
    float progressWidth = 0;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    friend class LocalAdMediation;
    void Close();
    void ShowSeconds();

    LocalAdMediation* owner_ = nullptr;
    bool rewarded_ = false;
    bool finished_ = false;
    bool closed_ = false;
    float secondsLeft_ = 0;
    float totalSeconds_ = 0;
    float closeIn_ = 0;
    int shownSeconds_ = -1;
    std::string placement_;
};

}  // namespace Platform
