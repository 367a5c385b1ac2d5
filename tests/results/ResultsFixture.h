#pragma once
// The results screen in a headless World: a ready player's record with the real economy keepers, the
// catalogue and the song just played in the game manager, the run's tallies in the counter store,
// and the screen stack with the real results screen and plain stand-ins for the screens it opens.
// Achievement reports and full-screen advertisement requests are recorded.
#include <any>
#include <string>
#include <utility>
#include <vector>

#include "core/game/GameConsts.h"
#include "core/game/GameManager.h"
#include "economy/EconomyFixture.h"
#include "gameplay/engine/Counter.h"
#include "meta/achievements/AchievementHelper.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/ProjectConstants.h"
#include "meta/navigation/SceneManager.h"
#include "meta/results/NewResultSceneController.h"
#include "platform/scenes/SceneStack.h"
#include "platform/ui/RectTransform.h"
#include "scenes/ScreenCatalogue.h"

namespace MuvraTest {

class RecordingAchievements : public Vantu::Keyfall::AchievementHelper {
public:
    std::vector<std::pair<std::string, int>> reports;
    void LogAchievement(const std::string& property, int value) override {
        reports.emplace_back(property, value);
    }
    int Total(const std::string& property) const {
        int n = 0;
        for (auto& [p, v] : reports)
            if (p == property) n += v;
        return n;
    }
};

// A screen the results open: it keeps the data it was opened with.
class RecordingScreen : public Platform::SceneController {
public:
    static inline std::vector<std::string> openedWith;
    void OnSet(const Platform::SceneData& data) override {
        const auto* text = std::any_cast<std::string>(&data);
        openedWith.push_back(text ? *text : std::string("(none)"));
    }
};

class ResultsTest : public EconomyTest {
protected:
    using Scenes = Vantu::Keyfall::ProjectConstants::Scenes;
    using Results = Vantu::Keyfall::NewResultSceneController;

    static constexpr const char* SONG = "song_a";

    ResultsTest() {
        Platform::PlayerPrefs::DeleteAll();
        Counter::Clear();
        Vantu::Keyfall::GameConsts::isPlayingLockedSong = false;
        Vantu::Keyfall::GameConsts::NavigatetoHearts = false;
        Results::interstitialadCounter = 0;
        RecordingScreen::openedWith.clear();
        achievements = &world().CreateObject("achievements").AddComponent<RecordingAchievements>();

        auto& manager = Vantu::Keyfall::GameManager::Instance();
        manager.storeData = std::make_shared<Vantu::Keyfall::StoreDataModel>();
        for (auto [id, stars] : {std::pair{"song_a", 0}, {"song_b", 3}, {"song_c", 5}, {"song_d", 40}}) {
            Vantu::Keyfall::SongDataModel song;
            song.storeID = id;
            song.name = std::string("Song ") + id;
            song.starsToUnlock = stars;
            manager.storeData->listAllSongs.push_back(song);
        }
        manager.sessionData = std::make_shared<Vantu::Keyfall::SessionDataModel>();
        manager.sessionData->currentLevel = std::make_shared<Vantu::Keyfall::LevelDataModel>();
        manager.sessionData->currentLevel->songData = manager.storeData->listAllSongs[0];
        manager.gameData = std::make_shared<Vantu::Keyfall::GameDataModel>();

        stack = &world().CreateObject("ScenesManager").AddComponent<Platform::SceneStack>();
        stack->transitionSeconds = 0;
        for (Scenes s : {Scenes::MainGame, Scenes::Landing})
            stack->Register(std::string(Vantu::Keyfall::ProjectConstants::GetSceneName(s)),
                            [](Platform::SceneBuild& b) -> Platform::SceneController* {
                                return &b.root.gameObject().AddComponent<RecordingScreen>();
                            });
        Vantu::Keyfall::ScreenCatalogue::Install(stack, nullptr, {"NewResultUI"});
        popups = &Vantu::Keyfall::PopupManager::Create(world());
        Vantu::Keyfall::SceneManager::Instance().Initialize();
        host.Step();
    }
    ~ResultsTest() override {
        Counter::Clear();
        Vantu::Keyfall::GameConsts::isPlayingLockedSong = false;
        Vantu::Keyfall::GameConsts::NavigatetoHearts = false;
        Results::interstitialadCounter = 0;
    }

    // A player with `life` hearts and `diamonds` diamonds and these best results, keepers started.
    void Player(int life, int diamonds, std::vector<Vantu::Keyfall::ScoreItemModel> best = {}) {
        auto record = Record(life, diamonds, 0, thisDevice);
        record.listHighscore = std::move(best);
        Ready(record);
        scores().Initialize();
    }
    // The run's tallies as the board leaves them.
    void Run(int score, int starSteps, int gifts = 0) {
        Counter::Clear();
        if (score) Counter::Count(Counter::KeyScore, score);
        if (starSteps) Counter::Count(Counter::KeyStar, starSteps);
        if (gifts) Counter::Count(Counter::KeyGift, gifts);
        Counter::Count(Counter::KeySmallTile, 40);
    }
    // Opens the results screen as the game screen does and lets it settle for `seconds`.
    Results& OpenResults(double seconds = 0.1) {
        Vantu::Keyfall::SceneManager::Instance().OpenScene(Scenes::NewResultUI);
        host.Step();
        auto* results = world().FindObjectOfType<Results>();
        EXPECT_NE(results, nullptr);
        host.StepSeconds(seconds);
        return *results;
    }
    std::string Top() const { return stack->Top() ? stack->Top()->sceneName() : std::string(); }
    Vantu::Keyfall::ScoreItemModel Best(const std::string& song = SONG) {
        for (auto& s : *profile().ListHighScore())
            if (s.itemName == song) return s;
        return {};
    }

    RecordingAchievements* achievements = nullptr;
    Platform::SceneStack* stack = nullptr;
    Vantu::Keyfall::PopupManager* popups = nullptr;
};

}  // namespace MuvraTest
