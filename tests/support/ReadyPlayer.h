#pragma once
// A player's record ready in the current World, as after the start-up loaded it: hearts, diamonds and
// best results, the best-score keeper counted, and the game screen open (so a change waits for the next
// save instead of writing the file). The record is taken back when this goes.
#include <utility>
#include <vector>

#include "core/profile/ProfileHelper.h"
#include "economy/HighScoreManager.h"
#include "events/MessageBus.h"

namespace MuvraTest {

class ReadyPlayer {
public:
    ReadyPlayer(int diamonds, int lives, std::vector<Vantu::Keyfall::ScoreItemModel> scores = {}) {
        auto& bus = Vantu::Utils::MessageBus::Instance();
        if (!bus.IsInitialized()) bus.Initialize();
        previousScreens_ = Vantu::Keyfall::ProfileHelper::screens();
        Vantu::Keyfall::ProfileHelper::SetScreens(&screens_);
        Vantu::Keyfall::UserDataModel record;
        record.diamond = diamonds;
        record.life = lives;
        record.listHighscore = std::move(scores);
        auto& profile = Vantu::Keyfall::ProfileHelper::Instance();
        profile.SetRawUserData(std::move(record));
        profile.isInit = true;
        Vantu::Keyfall::HighScoreManager::Instance().Initialize();
    }
    ~ReadyPlayer() {
        if (auto* profile = Vantu::Keyfall::ProfileHelper::InstanceOrNull()) profile->isInit = false;
        Vantu::Keyfall::ProfileHelper::SetScreens(previousScreens_);
    }
    ReadyPlayer(const ReadyPlayer&) = delete;
    ReadyPlayer& operator=(const ReadyPlayer&) = delete;

    int diamonds() const { return Vantu::Keyfall::ProfileHelper::Instance().CurrentDiamond(); }
    int lives() const { return Vantu::Keyfall::ProfileHelper::Instance().CurrentLife(); }

private:
    struct GameScreen : Vantu::Keyfall::ProfileScreens {
        bool IsOnGameScreen() override { return true; }
        bool OpenPopup(const std::string&) override { return false; }
        void CloseTopPopup() override {}
    };
    GameScreen screens_;
    Vantu::Keyfall::ProfileScreens* previousScreens_ = nullptr;
};

}  // namespace MuvraTest
