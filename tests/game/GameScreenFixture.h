#pragma once
// The game screen in a headless World as the game opens it: the screen stack with "MainGame", the
// popup layer with the tutorial, stand-ins for the continue offer and the results that keep what they
// were handed, the scene manager, the desktop services (a file:// content folder the test fills) and
// songs handed in as built-in ones, counted each time the screen reads one.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "backends/headless/HeadlessAudio.h"
#include "content/files/AssetDownloader.h"
#include "content/files/LevelLoader.h"
#include "core/game/GameManager.h"
#include "core/profile/ProfileHelper.h"
#include "desktop/DesktopServices.h"
#include "economy/TimeHelper.h"
#include "events/MessageBus.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "meta/game/MainGameSceneController.h"
#include "meta/navigation/ContinueOfferHost.h"
#include "meta/navigation/PopupManager.h"
#include "meta/navigation/ProjectConstants.h"
#include "meta/navigation/SceneManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scenes/SceneStack.h"
#include "platform/storage/ContentSettings.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UICanvas.h"
#include "scenes/GameScriptHost.h"
#include "scenes/MainGameScene.h"
#include "scenes/ScreenCatalogue.h"
#include "support/HeadlessFixture.h"
#include "support/ReadyPlayer.h"
#include "support/TempDirectory.h"
#include "support/TileDocumentBuilder.h"

namespace MuvraTest {

// Keeps the game screen a stand-in screen was opened with.
class HandedTo : public Platform::SceneController {
public:
    void OnSet(const Platform::SceneData& data) override {
        ++sets;
        if (auto* host = std::any_cast<Vantu::Keyfall::ContinueOfferHost*>(&data)) this->host = *host;
    }
    Vantu::Keyfall::ContinueOfferHost* host = nullptr;
    int sets = 0;
    static inline HandedTo* lastResults = nullptr;
    static inline HandedTo* lastOffer = nullptr;
};

class GameScreenTest : public HeadlessTest {
protected:
    using Game = Vantu::Keyfall::MainGameSceneController;
    using UIState = Game::UIState;
    using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;
    using Scenes = Vantu::Keyfall::ProjectConstants::Scenes;

    GameScreenTest() {
        audio = Platform::HeadlessAudio::Install(world());
        services = std::make_unique<Backends::DesktopServices>(
            world(), Backends::DesktopServices::Options{(folder.path() / "data").string(), false});
        content = folder.path() / "cdn";
        std::filesystem::create_directories(content / "songs");
        Platform::ContentSettings::SetBaseUrl(Platform::ContentSettings::FolderUrl(content.string()));
        Vantu::Utils::AssetDownloader::Reload();
    }

    void SetUp() override {
        Platform::PlayerPrefs::SetDirectory(folder.path() / "prefs");
        Platform::PlayerPrefs::DeleteAll();
        Platform::PlayerPrefs::SetInt(Game::PREF_DONT_SHOW_TUTORIAL, 1);
        Vantu::Utils::TimeHelper::SetClock([this] { return now; });
        Vantu::Utils::MessageBus::Instance().Initialize();
        Game::ForgetHeldSong();
        Game::programTiles = [this](const std::string& id) -> std::optional<Vantu::Keyfall::SongTileData> {
            ++tilesRead;
            auto it = builtIn.find(id);
            if (it == builtIn.end()) return std::nullopt;
            return it->second;
        };
        Game::programMusic = [this](const std::string&) { return music; };
        stack = &world().CreateObject("ScenesManager").AddComponent<Platform::SceneStack>();
        stack->transitionSeconds = 0;
        popups = &Vantu::Keyfall::PopupManager::Create(world());
        Vantu::Keyfall::ScreenCatalogue::Install(stack, popups, {"MainGame", "TutorialPopup", "PausePopup"});
        stack->Register(Name(Scenes::NewResultUI), [](Platform::SceneBuild& b) -> Platform::SceneController* {
            return HandedTo::lastResults = &b.root.gameObject().AddComponent<HandedTo>();
        });
        stack->Register(Name(Scenes::Landing), nullptr);
        popups->allPopUps.push_back(
            {"ContinuePopup", [](Platform::RectTransform& parent) -> Platform::GameObject& {
                 auto& root = parent.Child("ContinuePopup").Anchored(Platform::Anchor::Stretch);
                 root.With<Platform::UICanvas>();
                 HandedTo::lastOffer = &root.gameObject().AddComponent<HandedTo>();
                 return root.gameObject();
             }});
        Vantu::Keyfall::SceneManager::Instance().Initialize();
        player = std::make_unique<ReadyPlayer>(0, 5);
        host.Step();
    }

    void TearDown() override {
        player.reset();
        Game::programTiles = nullptr;
        Game::programMusic = nullptr;
        Game::ForgetHeldSong();
        Vantu::Utils::TimeHelper::SetClock(nullptr);
        HandedTo::lastResults = HandedTo::lastOffer = nullptr;
    }

    ~GameScreenTest() override {
        services.reset();
        Platform::ContentSettings::SetBaseUrl(Platform::ContentSettings::FolderUrl(MUVRA_SOURCE_DIR "/cdn"));
        Vantu::Utils::AssetDownloader::Reload();
    }

    static std::string Name(Scenes s) {
        return std::string(Vantu::Keyfall::ProjectConstants::GetSceneName(s));
    }

    // A built-in song of `tiles` tiles whose document says `documentVersion`.
    Vantu::Keyfall::SongDataModel BuiltIn(const std::string& id, int documentVersion = 1, int tiles = 60) {
        TileDocumentBuilder doc(id, documentVersion);
        doc.Normals(tiles);
        builtIn[id] = doc.Build();
        auto record = doc.Build().songDataModel;
        record.songURL.clear();
        return record;
    }

    // The session's song and the game screen, as the home list opens it.
    void Open(const Vantu::Keyfall::SongDataModel& song) {
        Vantu::Keyfall::GameScriptHost::PlaySong(song);
        host.StepSeconds(0.35);
    }

    Game* Screen() const {
        auto* scene = stack->Find(Name(Scenes::MainGame));
        return scene ? scene->gameObject().GetComponent<Game>() : nullptr;
    }

    // Frames until the run waits for its start tile; false when it never does within `seconds`.
    bool UntilPrepared(double seconds = 3) {
        for (double t = 0; t < seconds; t += host.frameSeconds()) {
            if (Screen() && Screen()->currentState == UIState::TransitioningToGamePlay) return true;
            host.Step();
        }
        return false;
    }

    // The engine's loss, as the note field reports it at the end of its loss sequence.
    void Lose() {
        auto& engine = *Screen()->gamelogic;
        engine.ChangeStatusToGameOver();
        engine.ProcessGameOverEvent();
        host.Step();
    }

    TempDirectory folder;
    std::filesystem::path content;
    std::unique_ptr<Backends::DesktopServices> services;
    std::unique_ptr<ReadyPlayer> player;
    std::shared_ptr<Platform::HeadlessAudio> audio;
    Platform::SceneStack* stack = nullptr;
    Vantu::Keyfall::PopupManager* popups = nullptr;
    std::map<std::string, Vantu::Keyfall::SongTileData> builtIn;
    Platform::AudioClipPtr music = Platform::AudioClip::Tone("music", 440, 20);
    int tilesRead = 0;
    double now = 1'800'000'000;  // a Thursday in January 2027, UTC
};

}  // namespace MuvraTest
