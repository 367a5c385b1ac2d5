#pragma once
// The profile World with a ready player's record, the real economy keepers and a fixed wall clock.
#include "accounts/ProfileFixture.h"
#include "economy/EconomyKeepers.h"
#include "economy/HighScoreManager.h"
#include "economy/LivesManager.h"
#include "economy/TimeHelper.h"

namespace MuvraTest {

class EconomyTest : public ProfileTest {
protected:
    EconomyTest() {
        Vantu::Keyfall::EconomyKeepers::Install();
        Vantu::Utils::TimeHelper::SetClock([this] { return now; });
        screens.onGameScreen = true;  // no file saves unless a test asks for them
    }
    ~EconomyTest() override {
        Vantu::Keyfall::EconomyKeepers::Uninstall();
        Vantu::Utils::TimeHelper::SetClock(nullptr);
    }
    // The record in use, as after InitializeUserData.
    void Ready(UserDataModel record) {
        profile().SetRawUserData(std::move(record));
        profile().isInit = true;
    }
    Vantu::Keyfall::HighScoreManager& scores() { return Vantu::Keyfall::HighScoreManager::Instance(); }
    Vantu::Utils::LivesManager& lives() { return Vantu::Utils::LivesManager::Instance(); }

    double now = 1'800'000'000;
};

}  // namespace MuvraTest
