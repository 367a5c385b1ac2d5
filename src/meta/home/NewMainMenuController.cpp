/*
 * Keeps the life, diamond, star and crown counters in step with the profile, driven mainly by
 * MessageBus messages. OnEnable subscribes the handlers and schedules a full refresh, and
 * OnDisable removes them, so a hidden menu relies on that refresh to catch up. The handlers mostly
 * take a message as a signal and read the values from ProfileHelper; only the countdown uses the
 * message's own data. Update polls for the achievement attention flag, and SetMenuState decides
 * which of the two bars is visible.
 */
#include "meta/home/NewMainMenuController.h"

#include <algorithm>

#include "core/game/GameManager.h"
#include "core/profile/ProfileHelper.h"
#include "events/MessageBus.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Label.h"

namespace Vantu::Keyfall {

using Utils::MessageBus;
using Utils::MessageBusType;

namespace {
// Valid for 0 to 99 only, since a larger n would give a first character past '9'. For 7 it returns
// "07".
std::string TwoDigits(int n) {
    return {char('0' + n / 10), char('0' + n % 10)};
}
}  // namespace

// For 125 seconds, minutes is 2 and rest is 5, giving "02:05". The clamp on minutes does not touch
// rest, so 3725 seconds (62 minutes and 5 seconds) reads "59:05".
std::string NewMainMenuController::CountdownText(int seconds) {
    if (seconds <= 0) return {};
    const int minutes = seconds / 60;
    const int rest = std::clamp(seconds - 60 * minutes, 0, 59);
    // The label has room for minutes 00 to 59: a recharge interval under an hour.
    return TwoDigits(std::clamp(minutes, 0, 59)) + ":" + TwoDigits(rest);
}

void NewMainMenuController::Start() {
    currentState = MainMenuState::ShowAll;
}

void NewMainMenuController::OnEnable() {
    if (goLifeCountdown) goLifeCountdown->SetActive(false);
    for (int i = 0; i < 60; ++i) int2string[size_t(i)] = TwoDigits(i);
    auto& bus = MessageBus::Instance();
    // Removing the handlers before adding them keeps a single registration of each, even if
    // OnEnable runs twice without OnDisable in between. A handler added here needs its matching
    // line in OnDisable too.
    bus.Unsubscribe(MessageBusType::TimeLifeCountDown, this, &NewMainMenuController::OnTimeLifeCountDown);
    bus.Unsubscribe(MessageBusType::LifeChanged, this, &NewMainMenuController::OnLifeChanged);
    bus.Unsubscribe(MessageBusType::DiamondChanged, this, &NewMainMenuController::OnDiamondChanged);
    bus.Unsubscribe(MessageBusType::UserPlayRecordChanged, this,
                    &NewMainMenuController::OnUserPlayRecordChanged);
    bus.Unsubscribe(MessageBusType::PlaySongAction, this, &NewMainMenuController::OnPlaySongAction);
    bus.Subscribe(MessageBusType::TimeLifeCountDown, this, &NewMainMenuController::OnTimeLifeCountDown);
    bus.Subscribe(MessageBusType::LifeChanged, this, &NewMainMenuController::OnLifeChanged);
    bus.Subscribe(MessageBusType::DiamondChanged, this, &NewMainMenuController::OnDiamondChanged);
    bus.Subscribe(MessageBusType::UserPlayRecordChanged, this,
                  &NewMainMenuController::OnUserPlayRecordChanged);
    bus.Subscribe(MessageBusType::PlaySongAction, this, &NewMainMenuController::OnPlaySongAction);
    StartCoroutine(C_ShowCounters());
}

void NewMainMenuController::OnDisable() {
    // The bus may already be gone when the menu is torn down, so it is looked up without being
    // required; then there is nothing to unsubscribe from.
    auto* bus = MessageBus::InstanceOrNull();
    if (!bus) return;
    bus->Unsubscribe(MessageBusType::TimeLifeCountDown, this, &NewMainMenuController::OnTimeLifeCountDown);
    bus->Unsubscribe(MessageBusType::LifeChanged, this, &NewMainMenuController::OnLifeChanged);
    bus->Unsubscribe(MessageBusType::DiamondChanged, this, &NewMainMenuController::OnDiamondChanged);
    bus->Unsubscribe(MessageBusType::UserPlayRecordChanged, this,
                     &NewMainMenuController::OnUserPlayRecordChanged);
    bus->Unsubscribe(MessageBusType::PlaySongAction, this, &NewMainMenuController::OnPlaySongAction);
}

Platform::Routine NewMainMenuController::C_ShowCounters() {
    // The profile is read on the frame after the trigger, not inside OnEnable or the message
    // handler that started the coroutine.
    co_await Platform::NextFrame();
    ShowCounters();
}

void NewMainMenuController::ShowCounters() {
    auto* profile = ProfileHelper::InstanceOrNull();
    // Without a profile the labels keep their last text instead of dropping to zero.
    if (!profile) return;
    if (lbStar) lbStar->SetText(std::to_string(profile->TotalStars()));
    if (lbCrown) lbCrown->SetText(std::to_string(profile->TotalCrowns()));
    if (lbLife) lbLife->SetText(std::to_string(profile->CurrentLife()));
    if (lbDiamond) lbDiamond->SetText(std::to_string(profile->CurrentDiamond()));
}

void NewMainMenuController::OnTimeLifeCountDown(const Utils::Message& message) {
    int seconds = 0;
    // The pointer form of any_cast gives null for another type instead of throwing, so a message
    // without an int leaves seconds at 0 and the countdown hidden.
    if (auto* s = std::any_cast<int>(&message.data)) seconds = *s;
    // At or above the most hearts (a gift can carry past it) nothing is recharging: no countdown.
    auto* profile = ProfileHelper::InstanceOrNull();
    // With no profile to ask, full is false and the seconds alone decide whether the countdown
    // shows.
    const bool full = profile && profile->CurrentLife() >= profile->MaxLife();
    const std::string text = full ? std::string() : CountdownText(seconds);
    if (goLifeCountdown) goLifeCountdown->SetActive(!text.empty());
    if (lbLifeCountdown && !text.empty()) lbLifeCountdown->SetText(text);
}

void NewMainMenuController::OnLifeChanged(const Utils::Message&) {
    auto* profile = ProfileHelper::InstanceOrNull();
    if (!profile) return;
    if (lbLife) lbLife->SetText(std::to_string(profile->CurrentLife()));
    // This only ever hides the countdown; showing it again is left to the next TimeLifeCountDown
    // message, which brings the seconds.
    if (goLifeCountdown && profile->CurrentLife() >= profile->MaxLife()) goLifeCountdown->SetActive(false);
}

void NewMainMenuController::OnDiamondChanged(const Utils::Message&) {
    auto* profile = ProfileHelper::InstanceOrNull();
    if (!profile) return;
    if (lbDiamond) lbDiamond->SetText(std::to_string(profile->CurrentDiamond()));
    // The warning starts at 3 diamonds or fewer. The IsPlaying check keeps repeated changes from
    // stacking several endless pulses on the same transform.
    if (profile->CurrentDiamond() <= minMetricDiamonds && !warning_.IsPlaying()) StartWarning();
}

void NewMainMenuController::StartWarning() {
    if (!diamondPill) return;
    // A gentle pulse that keeps going: the player sees it without being stopped by it.
    warning_ = Platform::Tweens::Scale(diamondPill->transform(), 1.08f, 0.45f)
                   .SetEase(Platform::Ease::OutQuad)
                   .SetLoops(-1, Platform::LoopType::Yoyo);
}

void NewMainMenuController::OnUserPlayRecordChanged(const Utils::Message&) {
    // An inactive menu needs no refresh here, because OnEnable starts the same coroutine when it
    // is shown again.
    if (!gameObject().activeInHierarchy()) return;
    StartCoroutine(C_ShowCounters());
}

void NewMainMenuController::OnPlaySongAction(const Utils::Message&) {}

void NewMainMenuController::Update() {
    // The flag is looked at on every fifth call only, which is often enough for a hint and spares
    // the lookups in between.
    if (++_ccount % 5 != 0) return;
    auto* game = GameManager::InstanceOrNull();
    auto* session = game ? game->SessionData() : nullptr;
    if (session && session->needAttentionAchievement && animAchievementTab && !attention_.IsPlaying()) {
        animAchievementTab->SetActive(true);
        attention_ = Platform::Tweens::Scale(animAchievementTab->transform(), 1.12f, 0.3f)
                         .SetLoops(-1, Platform::LoopType::Yoyo);
    }
}

void NewMainMenuController::SetMenuState(MainMenuState next) {
    // currentState starts as ShowAll, so a first request for ShowAll returns here and leaves both
    // bars as they were set up.
    if (next == currentState) return;
    currentState = next;
    // ShowTopBar gives top true and bottom false, ShowBottomBar the reverse. Any state other than
    // these two and ShowAll hides both bars.
    const bool top = next == MainMenuState::ShowAll || next == MainMenuState::ShowTopBar;
    const bool bottom = next == MainMenuState::ShowAll || next == MainMenuState::ShowBottomBar;
    if (topBar) topBar->SetActive(top);
    if (bottomBar) bottomBar->SetActive(bottom);
}

}  // namespace Vantu::Keyfall
