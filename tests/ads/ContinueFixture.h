#pragma once
// The continue offer's World: a ready player's record with the economy's keepers, the embedded
// advertisement service, the popup manager with the game's advertisement popups, the screen stack with
// a plain "Shop", the game's own text table, and a fake game screen whose run the offer reads.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdsFixture.h"
#include "backends/local/JsonLinesFile.h"
#include "backends/local/LocalEngineAnalytics.h"
#include "backends/local/LocalMobileAnalytics.h"
#include "core/localization/LocalizationManager.h"
#include "economy/EconomyFixture.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "meta/continue/ContinuePopUpController.h"
#include "meta/navigation/ContinueOfferHost.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/ProjectConstants.h"
#include "meta/navigation/SceneManager.h"
#include "platform/scenes/SceneStack.h"
#include "reporting/analytics/AnalyticsHelper.h"
#include "scenes/AdScenes.h"
#include "scenes/NoInternetPopup.h"
#include "scenes/ScreenCatalogue.h"

namespace MuvraTest {

// Stands in for the game screen: the run's engine and song, and what the offer decided.
class FakeGameScreen : public Vantu::Keyfall::ContinueOfferHost {
public:
    explicit FakeGameScreen(Platform::World& world)
        : engine(&world.CreateObject("KeyfallGamePlay").AddComponent<Vantu::Keyfall::KeyfallGamePlay>()) {
        level.songData.storeID = SONG;
        level.songData.name = "Moonlight Waltz";
    }
    static constexpr const char* SONG = "song-moonlight-waltz";

    void ContinueGame(bool afterPause) override { continues.push_back(afterPause); }
    void EndGame() override { ++ends; }
    float MusicPlayedTime() const override { return 42.5f; }
    Vantu::Keyfall::KeyfallGamePlay* GamePlay() override { return engine; }
    const Vantu::Keyfall::LevelDataModel& LevelData() const override { return level; }

    Vantu::Keyfall::KeyfallGamePlay* engine;
    Vantu::Keyfall::LevelDataModel level;
    std::vector<bool> continues;
    int ends = 0;
};

class ContinueTest : public WithAds<EconomyTest> {
protected:
    using Scenes = Vantu::Keyfall::ProjectConstants::Scenes;
    using Offer = Vantu::Keyfall::ContinuePopUpController;

    void SetUp() override {
        WithAds<EconomyTest>::SetUp();
        std::ifstream table(std::string(MUVRA_SOURCE_DIR) + "/cdn/LocalizationData.csv", std::ios::binary);
        std::stringstream text;
        text << table.rdbuf();
        Vantu::Utils::LocalizationManager::LoadLocalizationData(text.str());
        Vantu::Utils::LocalizationManager::currentLanguage = "english";
        stack = &world().CreateObject("ScenesManager").AddComponent<Platform::SceneStack>();
        stack->transitionSeconds = 0;
        stack->Register(Name(Scenes::Shop), nullptr);
        stack->Register(Name(Scenes::MainGame), nullptr);
        popups = &Vantu::Keyfall::PopupManager::Create(world());
        Vantu::Keyfall::ScreenCatalogue::Install(
            stack, popups,
            {"AdsPopup", "NoAdsPopup", "AdsOverPopup", "AdRewardConfirmationPopup", "ContinuePopup"});
        popups->allPopUps.push_back({"noInternetPopup", Vantu::Keyfall::NoInternetPopup::Build});
        Vantu::Keyfall::SceneManager::Instance().Initialize();
        Vantu::Keyfall::SceneManager::Instance().OpenScene(Scenes::MainGame, {}, false);
        Counter::Clear();
        Vantu::Utils::AnalyticsHelper::Instance().SetServices(&engineEvents, nullptr, &mobileEvents);
        host.StepSeconds(0.5);  // the game screen opens after its announcement
    }
    void TearDown() override {
        Vantu::Utils::AnalyticsHelper::Instance().SetServices(nullptr, nullptr, nullptr);
        Counter::Clear();
        Vantu::Utils::LocalizationManager::Reset();
        WithAds<EconomyTest>::TearDown();
    }
    static std::string Name(Scenes s) {
        return std::string(Vantu::Keyfall::ProjectConstants::GetSceneName(s));
    }

    // A record with `diamonds` and the song's best score.
    void Player(int diamonds, int best) {
        UserDataModel record;
        record.diamond = diamonds;
        record.life = 5;
        record.listHighscore.push_back(MakeScore(FakeGameScreen::SONG, best, 2, 0));
        Ready(record);
        scores().Initialize();
    }
    // The run as lost: its tallies and engine, then the offer shown over it and handed the screen.
    Offer& ShowOffer(int score, int stars, int numContinue, int tilesToStar = 50, int tilesPlayed = 100) {
        Counter::Count(Counter::KeyScore, score);
        Counter::Count(Counter::KeyStar, stars);
        screen.engine->numContinue = numContinue;
        screen.engine->numTileConsumed = tilesPlayed;
        for (size_t i = 0; i < screen.engine->starRecords.size(); ++i)
            screen.engine->starRecords[i] = 100 + tilesToStar;
        popups->ShowPopup(Vantu::Keyfall::PopupName::ContinuePopup);
        auto* offer = popups->CurrentPopUp()->GetComponent<Offer>();
        offer->OnSet(&screen);
        host.Step();
        return *offer;
    }
    bool Shown(std::string_view popup) const {
        for (auto* p : popups->popUpStack)
            if (p->name() == popup && !p->isDestroyed()) return true;
        return false;
    }
    // The reports of one analytics file: each event's name with its parameters.
    template <class Sink>
    static std::vector<std::pair<std::string, Platform::Json::Value>> Reports(Sink& sink) {
        sink.Flush();
        std::vector<std::pair<std::string, Platform::Json::Value>> out;
        for (const auto& line : Platform::JsonLinesFile::Read(sink.path()).lines)
            out.emplace_back(line["event"].template get<std::string>(), line["parameters"]);
        return out;
    }
    // The first report of that name (null when there is none).
    template <class Sink>
    static Platform::Json::Value Report(Sink& sink, const std::string& event) {
        for (auto& [name, parameters] : Reports(sink))
            if (name == event) return parameters;
        return nullptr;
    }
    bool Active(Platform::GameObject* o) const { return o && o->activeSelf(); }
    // Pressed and released (over two frames): the button has been clicked when this returns.
    bool Tap(std::string_view name) {
        host.Step();
        const bool found = host.TapObject(name);
        host.Step(2);
        return found;
    }

    Platform::LocalEngineAnalytics engineEvents{folder.path() / "analytics"};
    Platform::LocalMobileAnalytics mobileEvents{folder.path() / "analytics"};
    FakeGameScreen screen{world()};
    Platform::SceneStack* stack = nullptr;
    Vantu::Keyfall::PopupManager* popups = nullptr;
};

}  // namespace MuvraTest
