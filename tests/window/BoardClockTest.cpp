// The board keeps time with the music: over minutes of uneven frames the view travels the board's
// speed times the music's elapsed time, never more than one frame's travel apart.
#include <gtest/gtest.h>

#include <cmath>

#include "backends/headless/HeadlessAudio.h"
#include "gameplay/board/BoardScene.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/sim/SimRunServices.h"
#include "platform/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "support/HeadlessFixture.h"
#include "support/TileDocumentBuilder.h"

using namespace Platform;
using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;

namespace {

// Runs the board on automatic play beside a silent music clip and compares how far the camera has
// moved with speed times music time. The comparison comes once, at the end, so an error repeated
// in each frame has some 10,000 frames to add up.
TEST(BoardClock, ThreeMinutesOfJitteredFramesStayWithinOneFrameOfTheMusic) {
    HeadlessHost host(540, 960);
    Counter::Clear();
    HeadlessAudio::Install(host.world());
    BoardSceneRefs board = BoardScene::Build(host.world());
    host.Step();
    MuvraTest::TileDocumentBuilder song("clock");
    song.Normals(800);
    Vantu::Keyfall::SongTileData doc = song.Build();
    Vantu::Keyfall::SimRunServices services;
    auto& engine = *board.gameplay;
    engine.services = &services;
    engine.Initialize();
    engine.SetLevelData(song.Level());
    engine.SetTilesData(&doc);
    engine.PrepareNewGame();
    board.noteField->gameStarted = true;
    host.StepSeconds(0.7);

    auto& music = board.root->AddChild("music").AddComponent<AudioSource>();
    // 240 s of silence, one channel at 1000 samples a second: longer than the 180 s run, so the
    // clip cannot end first.
    music.SetClip(std::make_shared<AudioClip>("long", 1, 1000, std::vector<float>(1000 * 240)));
    board.noteField->PlayAutoGame();
    ASSERT_EQ(engine.currentState, GameState::AutoPlay);
    music.Play();
    const float speed = engine.currentRunSpeed;
    ASSERT_GT(speed, 0);
    const float y0 = board.fieldCamera->transform().localPosition().y;

    // Frames of 1/60 s ± 40 %, and now and then a stall of three frames.
    Random::InitState(42);
    double longest = 0;
    while (music.time() < 180.0f) {
        // Between 0.6 and 1.4 sixtieths of a second, about 10 to 23 ms.
        double dt = 1.0 / 60 * (0.6 + 0.8 * Random::value());
        if (Random::Range(0, 100) == 0) dt = 3.0 / 60;
        longest = std::max(longest, dt);
        host.StepFrame(dt);
        // A stopped source goes back to time 0, and the loop would then never reach 180 s.
        ASSERT_TRUE(music.isPlaying());
    }
    ASSERT_EQ(engine.currentState, GameState::AutoPlay);
    ASSERT_EQ(engine.currentRunSpeed, speed) << "the speed changed: the comparison needs one speed";
    const double travelled = board.fieldCamera->transform().localPosition().y - y0;
    const double expected = speed * music.time();
    // The allowance is one longest frame's travel, at most 0.05 s of movement after a stall, and
    // does not grow with the length of the run.
    EXPECT_NEAR(travelled, expected, speed * longest);
}

}  // namespace
