// Every run played on the game screen is recorded from the randomness its preparation draws from: its
// replay goes to the session and to the kept replays, and watched on the game screen it plays back to
// the run's summary; continues taken are in it, a run given up is not kept.
#include <gtest/gtest.h>

#include "GameScreenFixture.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "core/game/SessionDataModel.h"
#include "gameplay/notes/NoteStart.h"
#include "gameplay/replay/ReplayCheck.h"
#include "gameplay/replay/ReplayFile.h"
#include "gameplay/replay/ReplayKeeper.h"
#include "gameplay/replay/ReplayPlayer.h"
#include "gameplay/sim/RunDriver.h"
#include "meta/game/WatchRequest.h"
#include "platform/Json.h"
#include "platform/render/Camera.h"
#include "support/HeadlessRunHost.h"
#include "support/ReplayBoard.h"

namespace {

using namespace MuvraTest;
using namespace Vantu::Keyfall;

class RecordedGameRun : public GameScreenTest {
protected:
    void AllowContinues(int count) {
        auto& manager = GameManager::Instance();
        manager.configs = std::make_shared<GameConfigModel>();
        manager.configs->maxContinuePerGame = count;
    }
    void TearDown() override {
        GameManager::Instance().configs.reset();
        GameScreenTest::TearDown();
    }
    // A run of the song on the game screen by a player who misses after `after` tiles, taking
    // `continues` continues from the offer before it gives up.
    std::string PlayAndLose(const SongDataModel& song, int after, int continues) {
        Open(song);
        EXPECT_TRUE(UntilPrepared());
        Game& game = *Screen();
        game.replayFolder = (folder.path() / "replays").string();
        HeadlessRunHost runHost(host);
        RunOptions options;
        options.bot = {SimBot::Kind::MissAfter, after};
        options.passes = 100;
        // The results open only once the driver has let go of the board: opened from within the
        // run's last frame they would take the game screen, and the engine the driver reads, with them.
        bool ended = false;
        game.onRunEnded = [&ended] { ended = true; };
        for (int taken = 0;; ++taken) {
            RunDriver driver(runHost,
                             {game.gamelogic, game.noteField, game.noteField->noteCamera,
                              game.noteField->lineRoot, game.noteField->StartTile()},
                             options);
            driver.RunPrepared(*game.TilesData());
            if (ended) {
                game.onRunEnded = nullptr;
                Vantu::Keyfall::SceneManager::Instance().OpenScene(
                    Scenes::NewResultUI, static_cast<Vantu::Keyfall::ContinueOfferHost*>(&game));
            }
            host.StepSeconds(0.5);  // the continue offer is up, or the results once none is left
            if (HandedTo::lastResults) break;
            EXPECT_NE(HandedTo::lastOffer, nullptr);
            if (!HandedTo::lastOffer || !HandedTo::lastOffer->host) return "";
            auto* offer = std::exchange(HandedTo::lastOffer, nullptr);
            if (taken == continues) {
                game.onRunEnded = nullptr;  // the driver has let go: the results may take the screen
                offer->host->EndGame();
                break;
            }
            offer->host->ContinueGame(false);
            popups->ClosePopup();
        }
        host.Step();
        auto* session = Vantu::Keyfall::GameManager::Instance().SessionData();
        return session ? session->lastRunReplay : "";
    }

    // The replay watched on the game screen from the results: its summary as JSON text, and whether
    // the screen went back at its end.
    std::string Watch(const std::string& bytes, bool& wentBack) {
        auto replay = ReplayFile::Read(bytes);
        EXPECT_TRUE(replay);
        if (!replay) return "";
        HandedTo::lastResults = nullptr;
        wentBack = false;
        WatchRequest request{std::make_shared<const Replay>(std::move(*replay)),
                             [this](double seconds) { host.StepFrame(seconds); },
                             [&wentBack] { wentBack = true; }};
        Game::ForgetHeldSong();
        stack->Open(Name(Scenes::MainGame), request);
        EXPECT_TRUE(UntilPrepared());
        if (!Screen() || !Screen()->Watching()) return "no replay watched";
        const RunSummary summary = Screen()->Watching()->Play();
        host.StepSeconds(Game::WATCH_END_SECONDS + 0.1);
        return Platform::Json::Dump(summary.ToJson());
    }

    std::string Document(const std::string& id) {
        return SaveBinarySongDataSystem::WriteDocument(builtIn[id]);
    }
};

TEST_F(RecordedGameRun, ARunIsKeptAndWatchedOnTheGameScreenToItsSummary) {
    const SongDataModel song = BuiltIn("recorded_song", 1, 80);
    const std::string replay = PlayAndLose(song, 25, 0);
    ASSERT_FALSE(replay.empty()) << "the run left no replay in the session";
    std::string error;
    auto read = ReplayFile::Read(replay, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->header.storeID, "recorded_song");
    EXPECT_EQ(read->endReason, "miss");
    auto summary = Platform::Json::Parse(read->summary);
    ASSERT_TRUE(summary);
    EXPECT_GT((*summary)["tilesConsumed"].get<int>(), 20) << read->summary;

    // The bare board takes it (the same tiles and speeds) but is not fitted to the screen as the game
    // screen's board is, so the touches fall elsewhere there: a game-screen replay is checked on the game
    // screen.
    auto verdict = ReplayCheck::Run(replay, Document("recorded_song"), &song, BareReplayBoard());
    EXPECT_TRUE(verdict.played()) << verdict.error;

    ReplayKeeper keeper((folder.path() / "replays").string());
    EXPECT_FALSE(keeper.BestPath("recorded_song").empty());
    EXPECT_EQ(keeper.Last().size(), 1u);

    // Watched on the game screen: the same summary, then back; nothing recorded, no results opened.
    bool wentBack = false;
    EXPECT_EQ(Watch(replay, wentBack), read->summary);
    EXPECT_TRUE(wentBack);
    EXPECT_EQ(HandedTo::lastResults, nullptr);
    EXPECT_EQ(keeper.Last().size(), 1u) << "watching recorded a run";
}

TEST_F(RecordedGameRun, TheContinuesTakenAreInTheReplay) {
    AllowContinues(1);
    const SongDataModel song = BuiltIn("continued_song", 1, 120);
    const std::string replay = PlayAndLose(song, 15, 1);
    ASSERT_FALSE(replay.empty());
    auto read = ReplayFile::Read(replay);
    ASSERT_TRUE(read);
    auto summary = Platform::Json::Parse(read->summary);
    ASSERT_TRUE(summary);
    EXPECT_EQ((*summary)["continues"].get<int>(), 1) << read->summary;
    bool wentBack = false;
    EXPECT_EQ(Watch(replay, wentBack), read->summary);
    EXPECT_TRUE(wentBack);
}

TEST_F(RecordedGameRun, ARunThatOpensWithTheTutorialIsNotRecorded) {
    Platform::PlayerPrefs::SetInt(Game::PREF_DONT_SHOW_TUTORIAL, 0);
    Open(BuiltIn("tutorial_song"));
    ASSERT_TRUE(UntilPrepared());
    ASSERT_FALSE(popups->popUpStack.empty()) << "no tutorial shown";
    Screen()->replayFolder = (folder.path() / "replays").string();
    popups->ClosePopup();
    Screen()->InitGame();
    host.StepSeconds(0.6);
    Lose();
    host.StepSeconds(0.5);
    ASSERT_NE(HandedTo::lastResults, nullptr);
    EXPECT_TRUE(GameManager::Instance().SessionData()->lastRunReplay.empty());
    EXPECT_TRUE(ReplayKeeper((folder.path() / "replays").string()).Last().empty());
}

TEST_F(RecordedGameRun, ARunGivenUpFromThePauseIsNotKept) {
    Open(BuiltIn("given_up"));
    ASSERT_TRUE(UntilPrepared());
    Game& game = *Screen();
    game.replayFolder = (folder.path() / "replays").string();
    host.StepSeconds(0.6);
    game.noteField->StartTile()->Press(nullptr);
    host.StepSeconds(0.5);
    game.PauseRun();
    host.Step();
    game.LeaveRunForHome();
    host.Step();
    EXPECT_TRUE(Vantu::Keyfall::GameManager::Instance().SessionData()->lastRunReplay.empty());
    EXPECT_TRUE(ReplayKeeper((folder.path() / "replays").string()).Last().empty());
}

}  // namespace
