/*
 * Recharges hearts against a time stamp kept in the profile, which marks the start of the running
 * interval. Initialize first credits the intervals that passed since the stamp, then subscribes to
 * LifeChanged. Below the maximum, StartCountDown runs a ticking routine that adds one heart at
 * zero. OnUserLifeChanged starts the next full interval whenever hearts are below the maximum and
 * no countdown runs. The heart counts themselves live in the profile, so it must be ready first.
 */
#include "economy/LivesManager.h"

#include <cmath>

#include "core/game/GameManager.h"
#include "core/profile/ProfileHelper.h"
#include "economy/TimeHelper.h"
#include "events/MessageBus.h"
#include "platform/core/Time.h"

namespace Vantu::Utils {

using Keyfall::GameManager;
using Keyfall::ProfileHelper;

int LivesManager::CurrentLife() const {
    return ProfileHelper::Instance().CurrentLife();
}

int LivesManager::MaxLife() const {
    return ProfileHelper::Instance().MaxLife();
}

// Negative amounts spend hearts, as ReduceLife does with -1. The result is true for every amount,
// so it does not tell whether a heart was there; CanPlaySong does.
bool LivesManager::IncreaseLife(int amount) {
    ProfileHelper::Instance().AddLives(amount);
    return true;
}

void LivesManager::SetLife(int value) {
    ProfileHelper::Instance().SetCurrentLife(value);
}

int LivesManager::SecondsPerLife() const {
    auto* configs = GameManager::HasInstance() ? GameManager::Instance().GameConfigs() : nullptr;
    return configs && configs->secondsPerLife > 0 ? configs->secondsPerLife : DEFAULT_SECONDS_PER_LIFE;
}

void LivesManager::Initialize() {
    // Comes before the subscription, so on the first call a LifeChanged raised by the credit
    // cannot start a full countdown in the middle of it.
    SetupCountdown();
    if (!subscribed_) {
        MessageBus::Instance().Subscribe(MessageBusType::LifeChanged, this, &LivesManager::OnUserLifeChanged);
        subscribed_ = true;
    }
}

void LivesManager::OnDestroy() {
    if (subscribed_ && MessageBus::HasInstance())
        MessageBus::Instance().Unsubscribe(MessageBusType::LifeChanged, this,
                                           &LivesManager::OnUserLifeChanged);
    MonoSingleton::OnDestroy();
}

void LivesManager::SetupCountdown() {
    isCountingDown = false;
    secondsRemaining = 0;
    // The default is also written into the configuration, so code reading secondsPerLife directly
    // sees 300 as well.
    if (GameManager::HasInstance())
        if (auto* configs = GameManager::Instance().GameConfigs(); configs && configs->secondsPerLife <= 0)
            configs->secondsPerLife = DEFAULT_SECONDS_PER_LIFE;
    const int perLife = SecondsPerLife();
    auto& profile = ProfileHelper::Instance();
    const double stamp = profile.LastLifeCountdownUnixTimeStamp();
    double elapsed = TimeHelper::UnixNow() - stamp;
    if (!(elapsed > 0)) elapsed = 0;  // a clock set back takes no hearts away
    if (elapsed > 0) {
        // With 300 s per heart, 750 s passed and 5 of 20 hearts, 2 intervals are credited: 7
        // hearts, the stamp 600 s later, 150 s left over and a countdown resuming at 150.
        float intervals = std::floor(static_cast<float>(elapsed) / static_cast<float>(perLife));
        if (intervals >= 1) {
            // The cap keeps the cast within int's range however old the stamp is.
            int credited = intervals > 1e6f ? 1'000'000 : static_cast<int>(intervals);
            int life = profile.CurrentLife(), max = profile.MaxLife();
            if (life + static_cast<int64_t>(credited) > max) {
                // Hearts already above the maximum are left alone rather than cut down to it.
                if (life < max) profile.SetCurrentLife(max);
            } else {
                profile.SetCurrentLife(life + credited);
            }
            elapsed -= static_cast<double>(credited) * perLife;
            // The division is done in float, and rounding up there can leave the remainder just
            // below zero.
            if (elapsed < 0) elapsed = 0;
            // The stamp moves past the intervals just credited, so the next start does not credit them again.
            profile.SetLastLifeCountdownUnixTimeStamp(stamp + static_cast<double>(credited) * perLife);
        }
    }
    if (profile.CurrentLife() < profile.MaxLife()) StartCountDown(perLife - static_cast<int>(elapsed));
}

void LivesManager::StartCountDown(int seconds) {
    secondsRemaining = seconds;
    isCountingDown = true;
    // Only a full interval sets a new start. A resumed one, say at 150 of 300, keeps the old
    // stamp, or closing the game again would lose the 150 s already waited.
    if (seconds == SecondsPerLife())
        ProfileHelper::Instance().SetLastLifeCountdownUnixTimeStamp(TimeHelper::UnixNow());
    // One routine at a time; two would both lower secondsRemaining and run the countdown at double
    // speed.
    StopCoroutine(timingInstance);
    timingInstance = StartCoroutine(C_CountDown());
}

Platform::Routine LivesManager::C_CountDown() {
    // Ticks keep to the clock: waiting a whole second after each frame-late resume would let the
    // countdown fall behind by a frame per tick.
    double nextTick = Platform::Time::realtimeSinceStartupAsDouble();
    while (true) {
        nextTick += timingInterval;
        co_await Platform::WaitUntil(
            [nextTick] { return Platform::Time::realtimeSinceStartupAsDouble() >= nextTick; });
        if (!isCountingDown) co_return;
        --secondsRemaining;
        if (secondsRemaining <= 0) {
            // Both fields are reset before the heart is added, because OnUserLifeChanged ignores
            // changes while the flag is set, and a new countdown's seconds must not be overwritten
            // afterwards.
            isCountingDown = false;
            secondsRemaining = 0;
            IncreaseLife(1);
        }
        timeCountDownMessage.data = secondsRemaining;
        MessageBus::Annouce(timeCountDownMessage);
    }
}

void LivesManager::OnUserLifeChanged(const Message&) {
    // A countdown already running is left as it is, so spending another heart does not restart the
    // wait.
    if (CurrentLife() < MaxLife() && !isCountingDown) StartCountDown(SecondsPerLife());
}

}  // namespace Vantu::Utils
