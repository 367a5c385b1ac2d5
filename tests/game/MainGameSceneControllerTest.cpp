// The game screen's road through a run: preparing a built-in or downloaded song, the error panel, the
// life it takes, the hand-over of a lost run to the continue offer or the results, "replay" and
// "continue", and the music at the engine's rate.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "GameScreenFixture.h"
#include "content/tiles/SaveBinarySongDataSystem.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/ui/TextTable.h"

namespace {

using namespace MuvraTest;
using Vantu::Keyfall::SongDataModel;

// Drives the real game screen frame by frame through a simulated host and checks the engine,
// loader, lives and audio source it leaves behind. Each test sets its configuration, song files
// and clip first, then calls Open, because the screen takes them up while it opens. UntilPrepared
// or Until then steps frames until a state is reached. Later steps often write the engine's state
// fields directly instead of playing tiles, so a following host step is needed before the screen
// reacts. A second group of parameterised tests looks up named objects in the opened scene.
class MainGameScreen : public GameScreenTest {
protected:
    // Puts a fresh config model into the GameManager singleton, so every setting other than the
    // continue count goes back to its default. Call it before Open, as the tests here do.
    void AllowContinues(int count) {
        auto& manager = Vantu::Keyfall::GameManager::Instance();
        manager.configs = std::make_shared<Vantu::Keyfall::GameConfigModel>();
        manager.configs->maxContinuePerGame = count;
    }
    void WriteContent(const std::string& name, const std::string& bytes) {
        std::ofstream(content / name, std::ios::binary) << bytes;
    }
    // A downloadable song served from the content folder: its tile document says `documentVersion`.
    SongDataModel Downloadable(const std::string& id, int version, int documentVersion) {
        // The tile file and the returned record come from this one builder, so the two can
        // disagree only in the version set below. Passing 4 and 3 makes a record that asks for
        // version 4 while the served document says 3.
        TileDocumentBuilder doc(id, documentVersion);
        doc.Normals(40);
        WriteContent("songs/" + id + ".bytes", doc.Text());
        WriteContent("songs/" + id + ".wav", WavBytes());
        SongDataModel record = doc.Build().songDataModel;
        record.version = version;
        record.songURL = id + ".wav";
        return record;
    }
    // Half a second of silence as a WAV file.
    static std::string WavBytes() {
        // 4000 frames at 8000 a second make 0.5 s; at two bytes a frame that is 8000 bytes of
        // samples.
        const uint32_t rate = 8000, frames = 4000, bytes = frames * 2;
        std::string out = "RIFF";
        // Both helpers append the number's bytes as they lie in memory. WAV is little-endian, so
        // the header comes out right on a little-endian machine.
        auto u32 = [&](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
        // The RIFF size counts what follows it: 4 for WAVE, 24 for the format chunk, 8 for the
        // data chunk's header and then the samples, here 36 + 8000 = 8036.
        u32(36 + bytes);
        out += "WAVEfmt ";
        // In order: a format chunk of 16 bytes, PCM, one channel, 8000 samples a second, 16000
        // bytes a second, 2 bytes a frame, 16 bits a sample.
        u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
        out += "data";
        u32(bytes);
        out.append(bytes, '\0');
        return out;
    }
    // Steps frames until the condition holds. The limit counts simulated frame time, not wall
    // time, and the condition is tested once more after the last step, so a change made by that
    // step still counts.
    bool Until(const std::function<bool()>& done, double seconds = 10) {
        for (double t = 0; t < seconds; t += host.frameSeconds()) {
            if (done()) return true;
            // Transfers run in real time while frames are simulated. Without this short sleep the
            // loop could use up its simulated seconds before a request had answered. With nothing
            // in flight it steps at full speed.
            services->network().client().activeCount() > 0
                ? (void)std::this_thread::sleep_for(std::chrono::milliseconds(1))
                : (void)0;
            host.Step();
        }
        return done();
    }
};

TEST_F(MainGameScreen, ABuiltInSongIsHandedToTheEngineAndTakesOneLife) {
    Open(BuiltIn("built_in"));
    ASSERT_NE(Screen(), nullptr);
    // A built-in song is read, not downloaded: its cover says the tiles are being prepared.
    EXPECT_EQ(Screen()->currentState, UIState::ParsingLevelData);
    EXPECT_EQ(Screen()->lbMessage->text, Platform::TextTable::Shared().Get("maingame_preparing"));
    EXPECT_FALSE(Screen()->downloadUI->activeSelf());
    ASSERT_TRUE(UntilPrepared());
    Game& game = *Screen();
    EXPECT_EQ(tilesRead, 1);
    EXPECT_EQ(game.gamelogic->currentState, GameState::Initialized);
    EXPECT_EQ(game.gamelogic->GetTotalTitles(), 60);
    EXPECT_TRUE(game.noteField->gameStarted);
    EXPECT_FALSE(game.levelLoader->gameObject().activeSelf()) << "the loading cover stays over the board";
    EXPECT_EQ(Vantu::Keyfall::ProfileHelper::Instance().CurrentLife(), 4);
    EXPECT_FLOAT_EQ(game.gamelogic->musicLength, music->length());
    // A second start while this one is under way is ignored: no second life goes.
    game.StartNewGame();
    EXPECT_EQ(Vantu::Keyfall::ProfileHelper::Instance().CurrentLife(), 4);
}

TEST_F(MainGameScreen, AReplayStartsAtOnceWithoutLoadingAnything) {
    const SongDataModel song = BuiltIn("replayed");
    Open(song);
    ASSERT_TRUE(UntilPrepared());
    Lose();  // no continues in this configuration: the results open with the screen as their data
    host.Step();
    ASSERT_NE(HandedTo::lastResults, nullptr);
    EXPECT_EQ(stack->SceneNames().back(), Name(Scenes::NewResultUI));

    // The plain string "replay" takes the place of a song record as the scene's data, and the
    // screen reuses the song it already has.
    Vantu::Keyfall::SceneManager::Instance().OpenScene(Scenes::MainGame, std::string("replay"));
    // Long enough for the scene to change but not followed by UntilPrepared, so a screen that
    // began loading again would be caught in an earlier state.
    host.StepSeconds(0.35);
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->currentState, UIState::TransitioningToGamePlay)
        << "the replay waited for a preparation it does not need";
    EXPECT_EQ(tilesRead, 1) << "the song was read again";
    EXPECT_EQ(Screen()->gamelogic->GetTotalTitles(), 60);
    EXPECT_EQ(Screen()->gamelogic->currentState, GameState::Initialized);
    // The first run left 4 lives, as the test above shows; a replay is a run of its own and takes
    // one more.
    EXPECT_EQ(Vantu::Keyfall::ProfileHelper::Instance().CurrentLife(), 3);
}

TEST_F(MainGameScreen, AnotherSongIsLoadedEvenAfterARun) {
    Open(BuiltIn("first"));
    ASSERT_TRUE(UntilPrepared());
    Lose();
    // 30 tiles against the default 60 tell the two songs apart, so a board left over from the
    // first run would fail the count below.
    Open(BuiltIn("second", 1, 30));
    ASSERT_TRUE(UntilPrepared());
    EXPECT_EQ(tilesRead, 2);
    EXPECT_EQ(Screen()->gamelogic->GetTotalTitles(), 30);
}

TEST_F(MainGameScreen, ABuiltInSongOfAnotherVersionIsDownloaded) {
    SongDataModel song = Downloadable("renewed", 2, 2);
    // The newer copy of a built-in song is served under its store ID.
    std::filesystem::rename(content / "songs" / "renewed.wav", content / "songs" / "renewed.ogg");
    song.songURL.clear();
    // The built-in copy has 10 tiles and version 1, the served one 40 tiles and version 2, so the
    // tile count shows which of them was played.
    builtIn["renewed"] = TileDocumentBuilder("renewed", 1).Normals(10).Build();
    Open(song);
    ASSERT_TRUE(Until([&] { return Screen()->currentState == UIState::TransitioningToGamePlay; }))
        << static_cast<int>(Screen()->currentState);
    EXPECT_EQ(Screen()->gamelogic->GetTotalTitles(), 40)
        << "the built-in tiles of the old version were played";
    EXPECT_EQ(Screen()->TilesData()->songDataModel.version, 2);
}

TEST_F(MainGameScreen, ADownloadedSongShowsItsProgressAndPlays) {
    Open(Downloadable("fetched", 3, 3));
    std::vector<float> progress;
    // Connected after Open because the loader belongs to the screen. The transfer moves on while
    // Until steps the host, so the reports up to the final 1.0 still arrive here.
    Screen()->levelLoader->OnDownloadSongProgress.Connect(
        decltype(Screen()->levelLoader->OnDownloadSongProgress)::Callback::FromCallable(
            [&progress](float p) { progress.push_back(p); }));
    ASSERT_TRUE(Until([&] { return Screen()->currentState == UIState::TransitioningToGamePlay; }));
    // Checked with ASSERT because back() on an empty vector is undefined.
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(Screen()->gamelogic->GetTotalTitles(), 40);
    EXPECT_NE(Screen()->backgroundMusicClip, nullptr);
}

TEST_F(MainGameScreen, ADownloadedDocumentOfAnotherVersionShowsTheErrorPanel) {
    Open(Downloadable("stale", 4, 3));
    ASSERT_TRUE(Until([&] { return Screen()->currentState == UIState::ParseError; }));
    Game& game = *Screen();
    EXPECT_TRUE(game.backButton->activeInHierarchy());
    EXPECT_TRUE(game.retryButton->activeInHierarchy());
    EXPECT_TRUE(game.lbInternetMessage->gameObject().activeInHierarchy());
    EXPECT_FALSE(game.progressbar->gameObject().activeInHierarchy());
    EXPECT_EQ(game.gamelogic->currentState, GameState::Invalid) << "the engine got a run of the wrong tiles";
}

TEST_F(MainGameScreen, AnUnreadableDownloadShowsTheErrorPanelAndRetryWorksOnceItIsFixed) {
    SongDataModel song = Downloadable("broken", 1, 1);
    // Same ID, version and tile count as in Downloadable, so this is the text just written there.
    // It goes back into the file later, while the record stays untouched throughout.
    const std::string good = TileDocumentBuilder("broken", 1).Normals(40).Text();
    WriteContent("songs/broken.bytes", "{ not a tile document");
    Open(song);
    ASSERT_TRUE(Until([&] { return Screen()->currentState == UIState::ParseError; }));
    EXPECT_TRUE(Screen()->retryButton->activeInHierarchy());
    // The good file must be in place before the retry, which requests the document again.
    WriteContent("songs/broken.bytes", good);
    Screen()->OnRetryButtonClicked();
    ASSERT_TRUE(Until([&] { return Screen()->currentState == UIState::TransitioningToGamePlay; }));
    EXPECT_EQ(Screen()->gamelogic->GetTotalTitles(), 40);
}

TEST_F(MainGameScreen, MusicThatFailsToDownloadKeepsTheErrorPanelThoughTheTilesArrive) {
    SongDataModel song = Downloadable("halfway", 1, 1);
    // The tile document stays in the folder, so only the music request fails. That gives
    // DownloadError, where a bad document gives ParseError.
    std::filesystem::remove(content / "songs" / "halfway.wav");
    Open(song);
    ASSERT_TRUE(Until([&] { return Screen()->currentState == UIState::DownloadError; }));
    host.StepSeconds(1);  // the loader goes on to fetch the tile data
    EXPECT_EQ(Screen()->currentState, UIState::DownloadError);
    EXPECT_TRUE(Screen()->retryButton->activeInHierarchy());
    EXPECT_EQ(Screen()->gamelogic->currentState, GameState::Invalid) << "a run started without its music";
}

TEST_F(MainGameScreen, WhileContinuesRemainALossOpensTheOfferWithTheScreen) {
    AllowContinues(1);
    Open(BuiltIn("offered"));
    ASSERT_TRUE(UntilPrepared());
    Lose();
    ASSERT_NE(HandedTo::lastOffer, nullptr) << "no continue offer";
    // The cast turns the screen's pointer into one to its ContinueOfferHost base, the type the
    // offer holds, so like is compared with like.
    EXPECT_EQ(HandedTo::lastOffer->host, static_cast<Vantu::Keyfall::ContinueOfferHost*>(Screen()));
    EXPECT_EQ(HandedTo::lastResults, nullptr);

    // The offer takes the run back to play: one continue counted.
    HandedTo::lastOffer->host->ContinueGame(false);
    popups->ClosePopup();
    EXPECT_EQ(Screen()->gamelogic->numContinue, 1);
    host.StepSeconds(0.6);
    EXPECT_EQ(Screen()->gamelogic->currentState, GameState::Continue);

    // Continues used up: the next loss opens the results at once.
    HandedTo::lastOffer = nullptr;
    Lose();
    EXPECT_EQ(HandedTo::lastOffer, nullptr);
    host.Step();
    ASSERT_NE(HandedTo::lastResults, nullptr);
    // The results may already have replaced the screen, in which case Screen() is null; the test
    // passes if it is gone or if its board has stopped.
    EXPECT_FALSE(Screen() && Screen()->noteField->gameStarted);
}

TEST_F(MainGameScreen, ContinueResumesWithoutCountingAndReplayOnlyCounts) {
    AllowContinues(3);
    Open(BuiltIn("commands"));
    ASSERT_TRUE(UntilPrepared());
    Game& game = *Screen();
    game.gamelogic->currentState = GameState::Paused;
    game.OnSet(std::string("replay"));
    EXPECT_EQ(game.gamelogic->currentState, GameState::Paused);
    EXPECT_TRUE(game.command.empty());
    // Unlike ContinueGame(false) on the offer's host, which counts one, this command brings the
    // run back with numContinue still 0.
    game.OnSet(std::string("continue"));
    host.StepSeconds(0.6);
    EXPECT_EQ(game.gamelogic->currentState, GameState::Continue);
    EXPECT_EQ(game.gamelogic->numContinue, 0);
    EXPECT_TRUE(game.command.empty());
}

// The name becomes the end of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct RateCase {
    const char* name;
    float rate;
};
// MainGameScreen already is a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MusicRate : public MainGameScreen, public testing::WithParamInterface<RateCase> {};

TEST_P(MusicRate, FollowsTheEngineWithTheKeyKept) {
    Open(BuiltIn("rated"));
    ASSERT_TRUE(UntilPrepared());
    Game& game = *Screen();
    game.gamelogic->currentState = GameState::Playing;
    game.noteField->gameMusicStarted = true;
    host.StepSeconds(0.3);  // the board has taken up its speed
    game.gamelogic->currentRunSpeedMp3 = GetParam().rate;
    // With target and current speed equal, the music rate set above is the only change the screen
    // has to follow.
    game.gamelogic->targetSpeed = game.gamelogic->currentRunSpeed;
    host.Step();
    host.Step();
    ASSERT_TRUE(game.backgroundMusicSource->isPlaying());
    EXPECT_FLOAT_EQ(game.currentSpeed, GetParam().rate);
    EXPECT_NEAR(game.backgroundMusicSource->pitch(), GetParam().rate, 0.002f);
    float bgPitch = 0;
    ASSERT_TRUE(world().Service<Platform::AudioSystem>().GameMixer().GetFloat("bgPitch", bgPitch));
    // Playing faster raises the key by the rate, and the mixer's pitch shift lowers it by the same
    // factor. At 1.2 the source plays at 1.2 and the mixer at about 0.833; at 1.44 it is about
    // 0.694. The product stays 1.
    EXPECT_NEAR(bgPitch, 1.0f / GetParam().rate, 0.002f);
}

INSTANTIATE_TEST_SUITE_P(Rates, MusicRate,
                         testing::Values(RateCase{"Normal", 1.0f}, RateCase{"ThirdStar", 1.2f},
                                         RateCase{"SecondCrown", 1.44f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainGameScreen, MusicThatEndsBeforeThePassStartsAgainButWaitsAfterThePass) {
    // A clip of one second, set before Open so that the song is prepared with it.
    music = Platform::AudioClip::Tone("short", 440, 1, 8000);
    Open(BuiltIn("looped"));
    ASSERT_TRUE(UntilPrepared());
    Game& game = *Screen();
    auto& source = *game.backgroundMusicSource;
    game.gamelogic->currentState = GameState::Playing;
    game.noteField->gameMusicStarted = true;
    host.Step();
    ASSERT_TRUE(source.isPlaying());

    // The clip ends while the pass goes on: it starts again at once.
    host.StepSeconds(1.2);
    EXPECT_TRUE(source.isPlaying());
    // 1.2 s after the start, a clip of 1 s that began again stands near 0.2 s.
    EXPECT_LT(source.time(), 0.5f);

    // The pass has ended: the clip that ends now waits for the next pass's first tile.
    game.gamelogic->isSessionFinished = true;
    // From about 0.2 s, another 1.2 s carries the clip past its end at 1 s while the flag is set.
    host.StepSeconds(1.2);
    EXPECT_FALSE(source.isPlaying());
    game.gamelogic->isSessionFinished = false;
    host.Step();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(MainGameScreen, ALossPausesTheMusicAndPlayResumesIt) {
    Open(BuiltIn("paused"));
    ASSERT_TRUE(UntilPrepared());
    Game& game = *Screen();
    auto& source = *game.backgroundMusicSource;
    game.gamelogic->currentState = GameState::Playing;
    game.noteField->gameMusicStarted = true;
    host.StepSeconds(0.5);
    const float at = source.time();
    game.gamelogic->ChangeStatusToGameOver();
    host.Step();
    EXPECT_TRUE(source.isPaused());
    EXPECT_TRUE(game.isBackgroundMusicPaused);
    game.gamelogic->currentState = GameState::Playing;
    game.noteField->gameMusicStarted = true;
    host.Step();
    EXPECT_TRUE(source.isPlaying());
    // The tolerance leaves room for the frames stepped around the pause. Music begun afresh would
    // stand near 0, about half a second off.
    EXPECT_NEAR(source.time(), at, 0.05f) << "the music started over instead of going on";
}

TEST_F(MainGameScreen, TheAudioOffsetPutsTheMusicAheadOfTheBoard) {
    // Stored before Open so that the screen finds it. 120 ms puts the music at 0.12 s after the
    // first step, where without an offset it would have barely left 0.
    Platform::PlayerPrefs::SetInt(Game::PREF_AUDIO_OFFSET, 120);
    Open(BuiltIn("offset"));
    ASSERT_TRUE(UntilPrepared());
    Game& game = *Screen();
    EXPECT_EQ(game.audioOffsetMs(), 120);
    game.gamelogic->currentState = GameState::Playing;
    game.noteField->gameMusicStarted = true;
    host.Step();
    EXPECT_NEAR(game.backgroundMusicSource->time(), 0.12f, 0.02f);
}

TEST_F(MainGameScreen, TheMusicStaysOnTheBoardOnADeviceClockFivePercentFast) {
    // Left alone, a card running 5 % fast would be about 4.5 s ahead after the 90 s played below.
    audio->clockRatio = 1.05;
    // 200 s of tone outlast the listening, so no restart of the clip disturbs the figures; the low
    // sample rate keeps so long a clip small.
    music = Platform::AudioClip::Tone("long", 220, 200, 1000);
    Open(BuiltIn("listened", 1, 120));
    ASSERT_TRUE(UntilPrepared());
    Game& game = *Screen();
    host.StepSeconds(0.7);  // the start tile loads
    game.noteField->PlayAutoGame();
    host.StepSeconds(90);
    ASSERT_EQ(game.gamelogic->currentState, GameState::AutoPlay);
    const auto& f = game.MusicFigures();
    // One unbroken stretch must cover at least 80 of the 90 s, or the small gap checked next could
    // come from a short or often restarted measurement.
    EXPECT_GE(f.longestSeconds, 80);
    EXPECT_LE(f.worstSeconds, 0.016);
    // No jumps means the gap was closed by adjusting the playing rate, not by seeking, which would
    // be heard.
    EXPECT_EQ(f.jumps, 0);
}

}  // namespace

namespace {

struct PieceCase {
    const char* name;
    const char* object;
};
// One test per object, so a missing piece is reported by its own name and does not hide the
// others.
class GameScreenPieces : public MuvraTest::GameScreenTest, public testing::WithParamInterface<PieceCase> {};

// The run view shows these at its moments (the third star, the crowns, listen mode, the start tile):
// the screen has to have built every one.
TEST_P(GameScreenPieces, AreInTheScene) {
    // There is no wait for the song here: the objects must exist as soon as the screen is open,
    // before any tiles are ready.
    Open(BuiltIn("pieces"));
    ASSERT_NE(Screen(), nullptr);
    auto* board = Screen()->boardRoot;
    auto* screen = &Screen()->gameObject();
    ASSERT_NE(board, nullptr);
    // Some pieces hang under the board and others under the screen itself, so finding the object
    // in either tree is enough.
    EXPECT_TRUE(board->FindInChildren(GetParam().object) || screen->FindInChildren(GetParam().object))
        << GetParam().object << " is missing";
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, GameScreenPieces,
    testing::Values(PieceCase{"EndlessLabel", "endlessLabel"}, PieceCase{"BubbleParticles", "particleBubble"},
                    PieceCase{"SnowParticles", "particleSnow"}, PieceCase{"ScoreAnimation", "lbScoreDisplay"},
                    PieceCase{"Score", "ScoreText"}, PieceCase{"StopAutoPlayButton", "StopAutoPlay"},
                    PieceCase{"SongPreviewPanel", "SongPreviewPanel"},
                    PieceCase{"SpeedTableDebug", "SpeedTableDebug"},
                    PieceCase{"ErrorPanelRetry", "retryButton"},
                    PieceCase{"Poster", "downloadingSongPoster"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
