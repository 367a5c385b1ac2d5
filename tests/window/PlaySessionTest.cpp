// A person's run in the window, as the window plays it: the play session on the board, the window's
// events for the keys, and the score label over the board.
#include <gtest/gtest.h>

#include <string>

#include "PlaySession.h"
#include "backends/headless/HeadlessAudio.h"
#include "backends/sdl/SdlEvents.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/notes/NoteStart.h"
#include "platform/core/Transform.h"
#include "platform/ui/Label.h"
#include "support/HeadlessFixture.h"
#include "support/TileDocumentBuilder.h"

using namespace Platform;
using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;

namespace {

class WindowPlaySession : public testing::Test {
protected:
    HeadlessHost host{540, 960};
    SdlEvents events;
    MuvraApp::PlaySession* session = nullptr;

    void SetUp() override {
        Counter::Clear();
        HeadlessAudio::Install(host.world());
        events.SetGeometry({0, 0, 540, 960}, 540, 960, 1);
        MuvraTest::TileDocumentBuilder song("window");
        song.Normals(40);
        session = &MuvraApp::PlaySession::Start(host.world(), song.Build(), nullptr, false);
        host.StepSeconds(0.7);  // the start tile loads
    }
    // The key of a column, down and up, as the window reports it.
    void Tap(int column) {
        static constexpr SDL_Keycode kKeys[4] = {SDLK_d, SDLK_f, SDLK_j, SDLK_k};
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = kKeys[column];
            events.Handle(e, host.world());
            host.Step();
        }
    }
};

TEST_F(WindowPlaySession, APersonsScoreShowsOverTheBoard) {
    auto& board = session->board;
    ASSERT_NE(session->score, nullptr);
    EXPECT_EQ(session->score->text, "0");
    Tap(static_cast<int>(board.noteStart->transform().localPosition().x / 272));
    ASSERT_EQ(board.gameplay->currentState, GameState::Playing);

    // Each tile is touched by its column's key as its bottom edge reaches the bottom line.
    int touched = 0;
    for (int frame = 0; frame < 60 * 20 && touched < 20; ++frame) {
        NoteSimple* next = board.noteField->GetLastNoteCanTouch();
        if (next && next->transform().position().y <= board.noteField->GetBottomPosition().y + 20) {
            Tap(next->indexColumn);
            ++touched;
            continue;
        }
        host.Step();
    }
    ASSERT_EQ(board.gameplay->currentState, GameState::Playing);
    ASSERT_EQ(touched, 20);
    EXPECT_EQ(Counter::GetQuantity(Counter::KeyScore), 2 * touched);
    EXPECT_EQ(session->score->text, std::to_string(2 * touched));
}

}  // namespace
