#pragma once
// A headless board: the board scene built into a fresh World, the engine's own frame update switched
// off so that a test decides when the field reads touches and scrolls, and the audio manager's sound
// effects as long tones a test can find on its voices.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "SoundEffects.h"
#include "backends/headless/HeadlessAudio.h"
#include "backends/headless/HeadlessHost.h"
#include "content/tiles/TileData.h"
#include "gameplay/board/BoardScene.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/notes/NoteMulti.h"
#include "gameplay/notes/NoteStart.h"
#include "gameplay/notes/TouchCover.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Label.h"
#include "support/HeadlessFixture.h"
#include "support/TempDirectory.h"

namespace BoardTest {

using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;
using Vantu::Keyfall::TileData;
using Vantu::Keyfall::TileType;

// Reads touches every frame and, while `scrolling`, moves the view at `speed`.
class FieldDriver : public Platform::Behaviour {
public:
    InGameUIController* field = nullptr;
    bool scrolling = false;
    float speed = 0;

protected:
    void Update() override {
        field->OnProcessInputControl();
        if (scrolling) field->ProcessUpdate(speed);
    }
};

class BoardFixture : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        Platform::PlayerPrefs::SetDirectory(prefsDirectory.path());
        Counter::Clear();
        Platform::HeadlessAudio::Install(host.world());
        sound.Load();
        board = BoardScene::Build(host.world());
        board.gameplay->SetEnabled(false);
        driver = &board.root->AddComponent<FieldDriver>();
        driver->field = board.noteField;
        host.Step();
        field().Setup(board.gameplay);
        field().ResetForNewGame();
    }

    InGameUIController& field() { return *board.noteField; }
    Vantu::Keyfall::KeyfallGamePlay& engine() { return *board.gameplay; }
    Platform::Camera& camera() { return *board.fieldCamera; }

    void Play(GameState state = GameState::Playing) {
        engine().currentState = state;
        field().gameStarted = true;
        board.noteStart->gameObject().SetActive(false);  // pressed: out of the way
    }

    // A tile of the board with its bottom edge at field height `y`.
    NoteSimple* AddTile(TileType type, int column, float y, int height = 480,
                        TileType subType = TileType::Normal) {
        TileData data;
        data.type = type;
        data.subType = subType;
        data.score = type == TileType::LongNote ? height / 480 : 1;
        tiles.push_back(data);
        int index = static_cast<int>(tiles.size()) - 1;
        field().CreateNewNote(&tiles.back(), {0, y - 1140, 0}, index, column, height, false,
                              Vantu::Keyfall::BonusType::Diamond);
        return field().GetLastNoteGenerate();
    }

    Platform::Vector2 ScreenOf(Platform::Vector3 world) { return camera().WorldToScreenPoint(world).xy(); }
    // The screen point of a field point (lineRoot local coordinates).
    Platform::Vector2 ScreenOfField(float x, float y) {
        return ScreenOf(board.lineRoot->TransformPoint({x, y, 0}));
    }
    // Finger down for one frame.
    void Touch(float fieldX, float fieldY, int finger = 0) {
        host.Press(ScreenOfField(fieldX, fieldY), finger);
        host.Step();
    }
    void Lift(int finger = 0) {
        host.Release(finger);
        host.Step();
    }

    MuvraTest::TempDirectory prefsDirectory;  // the player's switches start unset
    SoundEffects sound;
    BoardSceneRefs board;
    FieldDriver* driver = nullptr;
    std::deque<TileData> tiles;
};

}  // namespace BoardTest
