#pragma once
// Hearts: one is spent per run, and they come back one at a time in real time up to the maximum (20),
// also while the game is closed (the start of the running interval is kept in the player's record).
// Rewards and the shop may raise hearts above the maximum; the recharge then waits.
#include <cstdint>

#include "events/Message.h"
#include "platform/core/MonoSingleton.h"
#include "platform/core/Routine.h"

namespace Vantu::Utils {

class LivesManager : public Platform::MonoSingleton<LivesManager> {
public:
    static constexpr int DEFAULT_SECONDS_PER_LIFE = 300;

    // Once, after the player's record is ready.
    void Initialize();

    bool CanPlaySong() const { return CurrentLife() > 0; }
    bool ReduceLife() { return IncreaseLife(-1); }
    bool AddLife() { return IncreaseLife(1); }
    bool IncreaseLife(int amount);
    void SetLife(int value);
    int CurrentLife() const;
    int MaxLife() const;

    // Credits the whole intervals passed since the stored stamp and resumes the countdown.
    void SetupCountdown();
    void StartCountDown(int seconds);
    // The configured interval (300 when the configuration holds none or a non-positive one).
    int SecondsPerLife() const;

    float timingInterval = 1.0f;  // the countdown's tick, in real seconds
    Platform::RoutineHandle timingInstance;
    bool isCountingDown = false;
    int32_t secondsRemaining = 0;
    Message timeCountDownMessage{MessageBusType::TimeLifeCountDown};

protected:
    void OnDestroy() override;

private:
    Platform::Routine C_CountDown();
    void OnUserLifeChanged(const Message& message);
    bool subscribed_ = false;
};

}  // namespace Vantu::Utils
