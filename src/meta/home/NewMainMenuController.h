#pragma once
// The landing screen's top bar: hearts with the time to the next one ("MM:SS"), diamonds (pulsing
// while there are few), stars and crowns. It follows the economy's announcements while shown rather
// than reading the record every frame.
#include <array>
#include <string>
#include <vector>

#include "events/Message.h"
#include "meta/navigation/MainMenuBar.h"
#include "meta/navigation/MainMenuState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace Platform {
class GameObject;
class Label;
}  // namespace Platform

namespace Vantu::Keyfall {

class NewMainMenuController : public Platform::Behaviour, public MainMenuBar {
public:
    static constexpr int minMetricDiamonds = 3;
    static constexpr int IndexAnimationAdd = 0;
    static constexpr int IndexAnimationWarning = 1;
    static constexpr const char* WARNING_ANIMATION_NAME = "PulsingAnimation";
    static constexpr float menubarFloatDistance = 250;

    Platform::Label* lbLife = nullptr;
    Platform::Label* lbLifeCountdown = nullptr;
    Platform::GameObject* goLifeCountdown = nullptr;
    Platform::Label* lbDiamond = nullptr;
    Platform::Label* lbStar = nullptr;
    Platform::Label* lbCrown = nullptr;
    // What pulses when diamonds run low.
    Platform::GameObject* diamondPill = nullptr;
    // The tab that asks for attention when an achievement waits (none on the current pages).
    Platform::GameObject* animAchievementTab = nullptr;
    Platform::GameObject* topBar = nullptr;
    Platform::GameObject* bottomBar = nullptr;
    MainMenuState currentState = MainMenuState::ShowAll;
    std::array<std::string, 60> int2string{};

    // The countdown label for `seconds` to the next heart; empty (hidden) at 0 or less.
    static std::string CountdownText(int seconds);

    bool warningPlaying() const { return warning_.IsPlaying(); }
    bool attentionPlaying() const { return attention_.IsPlaying(); }

    void SetMenuState(MainMenuState next);
    void SetState(MainMenuState state) override { SetMenuState(state); }
    void SelectToggle(ProjectConstants::Scenes) override {}
    void ChangeToggleWhenOnline() override {}

    void OnTimeLifeCountDown(const Utils::Message& message);
    void OnLifeChanged(const Utils::Message& message);
    void OnDiamondChanged(const Utils::Message& message);
    void OnUserPlayRecordChanged(const Utils::Message& message);
    void OnPlaySongAction(const Utils::Message& message);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Platform::Routine C_ShowCounters();
    void ShowCounters();
    void StartWarning();
    Platform::Tween warning_;
    Platform::Tween attention_;
    int _ccount = 0;
};

}  // namespace Vantu::Keyfall
