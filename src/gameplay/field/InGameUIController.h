#pragma once
// The note field: holds the tiles of the board in pools and in creation order, moves the field camera
// up through the board, reads every finger, sends each touch to the tile it hits, notices wrong
// touches and missed tiles, plays the two loss sequences, and recycles finished tiles, asking the run
// engine for one new tile for each. One instance for the game screen, reachable from anywhere.
#include <functional>
#include <memory>
#include <vector>

#include "gameplay/engine/BoardGeometry.h"
#include "gameplay/engine/KeyfallNoteField.h"
#include "gameplay/notes/NoteBonus.h"
#include "gameplay/notes/RingQueue.h"
#include "gameplay/notes/SmallFlatMap.h"
#include "gameplay/notes/TileField.h"
#include "gameplay/notes/TouchCover.h"
#include "gameplay/ports/GameplayEvent.h"
#include "platform/core/Math.h"
#include "platform/core/MonoSingleton.h"
#include "platform/core/Routine.h"

namespace Platform {
class Camera;
class GameObject;
class Transform;
}  // namespace Platform
namespace Vantu::Keyfall {
class TileData;
class KeyfallGamePlay;
}  // namespace Vantu::Keyfall
namespace Vantu::Keyfall::Collectible {
class Collectible;
}
class NoteSimple;
class NoteMulti;
class NoteStart;
class NoteTouchEffect;
class NoteTouchEffectManagement;

class InGameUIController : public Platform::MonoSingleton<InGameUIController>,
                           public Vantu::Keyfall::KeyfallNoteField,
                           public TileField {
public:
    // A template builds one object tree under the given parent and returns its root.
    using Template = std::function<Platform::GameObject&(Platform::GameObject& parent)>;

    static constexpr int PIANO_NOTE_GAME_OVER = 36;
    static constexpr int tileWidth = static_cast<int>(Vantu::Keyfall::BoardGeometry::kColumnWidth);
    // A desktop player's keys D F J K are the four columns, each a finger of its own (100-103, above
    // every id the platform gives a finger). A key press has no place on the glass: it plays the
    // column's lowest untouched tile once that tile is within the hit zone (KEY_HIT_ZONE field units
    // above the bottom line), touching it at its lowest part on screen (its bottom edge, or
    // the bottom line once the edge has passed it), as a well-placed finger would. Only a press with
    // no tile of its column in the zone touches the column at KEY_TOUCH_HEIGHT, where it may be the
    // white space. This is the one place keys become touches: the field knows where its columns are
    // on any screen.
    static constexpr int KEY_FINGER_BASE = 100;
    static constexpr float KEY_TOUCH_HEIGHT = 160;
    static constexpr float KEY_HIT_ZONE = 2 * Vantu::Keyfall::BoardGeometry::kRowHeight;
    static constexpr float KEY_TILE_INSET = 1;  // a late press stays this far inside the tile's top
    // Field distance → camera movement: 1 on a 9:16 screen, larger on taller ones.
    static inline float scale = 1;
    // Raised at the end of every reset.
    static inline GameplayPorts::GameplayEvent OnResetGameplay;

    // Scene references.
    Platform::Camera* noteCamera = nullptr;
    Platform::GameObject* touchEffect = nullptr;
    Template touchEffectTemplate;
    Template noteSimpleTemplate;
    Template noteMultiTemplate;
    Template noteBonusTemplate;
    Template giftTemplate;
    Template noteDieTemplate;
    // poolRoot, lineRoot, cacheDeltaMove, fixStartHeight and dicTouch: the TileField the tiles share.
    Platform::Transform* screenTouchPos = nullptr;
    Platform::Transform* bottomRightLocation = nullptr;
    Platform::GameObject* startObj = nullptr;
    Platform::GameObject* progressBarPanel = nullptr;
    Platform::GameObject* progressBarVfx = nullptr;
    Platform::GameObject* SpeedTableDebug = nullptr;
    // The faint line at the top of the keys' hit zone, shown while keys are in use (none: not drawn).
    Platform::GameObject* hitZoneLine = nullptr;
    // "Tap to go on", placed on the tile to touch while the run waits after a continue or a pause.
    Platform::GameObject* resumeHint = nullptr;

    Vantu::Keyfall::KeyfallGamePlay* gameplay = nullptr;
    bool canTouch = true;
    int maxCacheDefault = 12;
    RingQueue<NoteSimple*> poolNoteSimple{32};
    RingQueue<NoteMulti*> poolNoteMulti{32};
    std::vector<NoteSimple*> listNoteActive;
    std::vector<Vantu::Keyfall::NoteBonus*> listBonusTiles;
    std::unique_ptr<NoteTouchEffectManagement> noteTouchEffect;
    // A released finger's record is gone; its next touch makes a fresh one (in a slot kept warm).
    SmallFlatMap<int, TouchCover, FINGER_ROOM> dicTouchCover;
    Platform::Vector3 oldPos, newPos;
    float screenRatioDefault = 0.5625f;
    float screenRatioCurrent = 0.5625f;

    InGameUIController();
    ~InGameUIController() override;

    void Setup(Vantu::Keyfall::KeyfallGamePlay* _gameplay) override;
    // Puts the start tile in a column drawn from the randomness (Setup does; a recorded run does
    // again once the randomness starts from its seed, so that its replay finds the tile there too).
    void PlaceStartTile();
    void ResetForNewGame() override;
    void CreateNewNote(Vantu::Keyfall::TileData* data, Platform::Vector3 spawnPos, int tileIndex, int column,
                       int height, bool withBonusTile, Vantu::Keyfall::BonusType bonusType) override;
    void CreateNewGift(Platform::Vector3 spawnPos, int column) override;
    Vantu::Keyfall::NoteBonus* CreateBonusTile(Vantu::Keyfall::BonusType type);
    NoteSimple* PopSimple(const std::string& name);
    NoteMulti* PopMulti(const std::string& name);
    void PushToPool(NoteSimple* objNote);

    void ProcessUpdate(float speed) override;
    void OnProcessInputControl() override;
    void ProcessControlTouch(TouchCover* touch);
    bool CanTouchNote(const NoteSimple* note) const;
    bool CheckGameOver(TouchCover* touch);
    void GameOverByPressWrong(TouchCover* touch);
    void OnHoldTouch(TouchCover* touch);
    void ResetTouch(TouchCover* touch);
    // Ends every hold on `multi` as a lifted finger would (its tile leaves the board).
    void EndHoldsOn(NoteMulti* multi);
    void ClearCacheTouchForNote(TouchCover* touch, NoteMulti* multi);
    // Hands every tile the field holds (pools, board, bonus and start tiles) this field and its run.
    void AttachTiles();

    Platform::Vector3 GetBottomPosition();
    Platform::Vector3 GetRootPositionHit(TouchCover* touch);

    void PlayAutoGame();
    NoteSimple* GetLastNoteGenerate() const;
    bool GetLastNoteGenerate(Vantu::Keyfall::GeneratedTileInfo& out) override;
    int GetCountNoteActive() const { return static_cast<int>(listNoteActive.size()); }
    NoteSimple* GetLastNoteCanTouch() const;
    NoteSimple* getFirstNote() const;
    void checkForSongStartTrigger(bool startedNewSession);
    void OnlineGameOver();

    // The start tile's component (nullptr without a start tile).
    NoteStart* StartTile() const;
    // Automatic play: the debug switch or the engine's listen mode.
    bool IsAutoPlay() const;

    // What the tiles ask of the field.
    Vantu::Keyfall::KeyfallGamePlay* Gameplay() const { return gameplay; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Platform::Routine C_GameOverByWrongTouch(TouchCover touch);
    Platform::Routine C_GameOverByMiss(NoteSimple* note);
    Platform::Routine C_Blink(Platform::GameObject* object);
    void MeasureScreen();
    void GenerateNoteDie(TouchCover* touch);
    void ProcessColumnKeys();
    // Where a key press of `column` touches, in world units (see KEY_HIT_ZONE).
    Platform::Vector3 KeyPressPoint(int column);
    NoteSimple* LowestUntouchedIn(int column) const;
    void ShowHitZoneLine();
    void ShowResumeHint();
    void MoveCameraDown(float distance, float duration);
    NoteSimple* MakeTile(const Template& make, const std::string& name, bool isLongNote);
    void EnsureTouchEffectPool();

    Vantu::Keyfall::Collectible::Collectible* TakeIdleGift();

    bool keysInUse_ = false;             // the last press was a key's, not a finger's
    std::vector<NoteSimple*> recycled_;  // tiles past the bottom line this frame
    // Every gift made so far: a taken or passed one is placed again rather than made anew.
    std::vector<Vantu::Keyfall::Collectible::Collectible*> gifts_;
};
