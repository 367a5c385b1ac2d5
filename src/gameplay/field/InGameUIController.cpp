// The note field, in the order a tile meets it:
//   lifetime              made, measured, given its run (and hands every tile the field and run)
//   tiles and pools       tiles made, taken from and given back to the pools; bonus tiles and gifts
//   frame                 the field's step: tiles moved, recycled and missed
//   input                 touches and the column keys turned into touches, a touch judged on a tile
//   holds and losses      which finger holds which long tile; a wrong touch, a miss, the game over
//   queries               the tiles the engine and the simulator ask about
//   routines              the timed ends of a run
#include "gameplay/field/InGameUIController.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "content/audio/AudioManager.h"
#include "content/audio/MidiPlayer.h"
#include "content/tiles/TileData.h"
#include "core/game/GameConsts.h"
#include "events/MessageBus.h"
#include "gameplay/display/Collectible.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/notes/NoteDie.h"
#include "gameplay/notes/NoteMulti.h"
#include "gameplay/notes/NoteStart.h"
#include "gameplay/notes/NoteTouchEffect.h"
#include "gameplay/notes/NoteTouchEffectManagement.h"
#include "gameplay/notes/TouchCover.h"
#include "gameplay/ports/BoardTweens.h"
#include "gameplay/ports/GameplayPorts.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "reporting/analytics/AnalyticsHelper.h"

using Platform::GameObject;
using Platform::Routine;
using Platform::Vector3;
using Platform::WaitForSeconds;
using Vantu::Keyfall::KeyfallGamePlay;
using GameState = Vantu::Keyfall::KeyfallGamePlay::GameState;
using GameplayPorts::Ports;

namespace {
// The sound of a lost run: the note player's game-over note (silent, as every note of the player) and
// the effect the player hears.
void PlayGameOverSound() {
    if (auto* notes = Vantu::Utils::MidiPlayer::InstanceOrNull())
        notes->PlayPianoNote(InGameUIController::PIANO_NOTE_GAME_OVER, -1);
    Vantu::Utils::AudioManager::Instance().PlaySfx(1, Vantu::Utils::AudioManager::MASTER_VOLUME);
}

constexpr int kTileLayer = 11;
// A touch that hits no tile but lands on a collider of this layer is dropped in
// ProcessControlTouch: it neither loses the run nor resumes a waiting one.
constexpr int kNeutralLayer = 12;
// The room figures are capacities reserved up front, so the lists do not reallocate in the middle
// of a run until they outgrow them.
constexpr size_t kBoardRoom = 200;
constexpr size_t kBonusRoom = 8;
constexpr int kColumns = Vantu::Keyfall::BoardGeometry::kColumns;
// The bonus tile lies half a board across from the tile it comes with.
constexpr int kHalf = kColumns / 2;
constexpr size_t kGiftRoom = 4;  // gifts a run has on the board at once, at most
constexpr float kGiftRowMargin = 480;
// Only the lowest rows can be the row of a wrong touch.
constexpr size_t kRowsCheckedForWrongTouch = 6;

// Whether `name` holds `part` (lower case), ignoring the name's case; no copy of the name.
bool NameHas(std::string_view name, std::string_view part) {
    // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
    // Only the name's side is lowered, so a capital letter in `part` would never match.
    auto same = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
    return std::search(name.begin(), name.end(), part.begin(), part.end(), same) != name.end();
}
}  // namespace

// ---------------------------------------------------------------- lifetime

InGameUIController::InGameUIController() {
    listNoteActive.reserve(kBoardRoom);
    listBonusTiles.reserve(kBonusRoom);
    recycled_.reserve(kBoardRoom);
    gifts_.reserve(kGiftRoom);
}

// Defined here because the header only forward-declares NoteTouchEffectManagement, and the
// unique_ptr needs the complete type to delete it.
InGameUIController::~InGameUIController() = default;

void InGameUIController::Awake() {
    MonoSingleton::Awake();
    MeasureScreen();
}

void InGameUIController::MeasureScreen() {
    // A screen without a size yet (a window still opening) keeps the last shape measured.
    const auto& w = world();
    if (w.screenWidth() <= 0 || w.screenHeight() <= 0) return;
    // Width over height: 1080x1920 gives 0.5625 and a scale of 1, while 1080x2400 gives 0.45 and a
    // scale of 0.5625 / 0.45 = 1.25.
    screenRatioCurrent = static_cast<float>(w.screenWidth()) / static_cast<float>(w.screenHeight());
    scale = screenRatioDefault / screenRatioCurrent;
}

void InGameUIController::Start() {
    if (SpeedTableDebug && Vantu::Keyfall::GameConsts::speedTableDebug) SpeedTableDebug->SetActive(true);
    MeasureScreen();
    EnsureTouchEffectPool();
}

void InGameUIController::OnDestroy() {
    MonoSingleton::OnDestroy();
}

// Builds the effect pool once, for whichever of Start, Setup, MakeTile or ResetForNewGame asks
// first; later calls return at once. Long tiles that already exist, pooled or on the board, are
// then given the pool, and MakeTile does the same for later ones.
void InGameUIController::EnsureTouchEffectPool() {
    if (noteTouchEffect) return;
    NoteTouchEffect* base = touchEffect ? touchEffect->GetComponent<NoteTouchEffect>() : nullptr;
    NoteTouchEffectManagement::CopyEffect copy;
    if (touchEffectTemplate) {
        // The lambda keeps its own copy of the template. The object the template builds must carry
        // a NoteTouchEffect, because the component is dereferenced straight away.
        copy = [make = touchEffectTemplate](GameObject& parent) -> NoteTouchEffect& {
            return *make(parent).GetComponent<NoteTouchEffect>();
        };
    }
    noteTouchEffect = std::make_unique<NoteTouchEffectManagement>(noteCamera, base, std::move(copy));
    for (NoteSimple* n : poolNoteMulti) static_cast<NoteMulti*>(n)->touchKeepEffect = noteTouchEffect.get();
    for (NoteSimple* n : listNoteActive)
        if (n->isLongNote) static_cast<NoteMulti*>(n)->touchKeepEffect = noteTouchEffect.get();
}

bool InGameUIController::IsAutoPlay() const {
    return gameplay && gameplay->IsAutoPlaying();
}

NoteStart* InGameUIController::StartTile() const {
    return startObj ? startObj->GetComponent<NoteStart>() : nullptr;
}

// The run is stored first because AttachTiles and MakeTile both pass `gameplay` on to the tiles.
// Calling this again keeps the tiles already pooled and adds another maxCacheDefault of each kind.
void InGameUIController::Setup(KeyfallGamePlay* _gameplay) {
    gameplay = _gameplay;
    AttachTiles();
    EnsureTouchEffectPool();
    // The name prefixes matter: ProcessControlTouch picks the kind of tile by finding "simple_" or
    // "multi_" in the object's name. A tile that cannot be made is skipped, so a pool may start
    // smaller than asked.
    for (int i = 0; i < maxCacheDefault; ++i)
        if (auto* n = MakeTile(noteSimpleTemplate, "simple_" + std::to_string(i), false))
            poolNoteSimple.push_back(n);
    for (int i = 0; i < maxCacheDefault; ++i)
        if (auto* n = MakeTile(noteMultiTemplate, "multi_" + std::to_string(i), true))
            poolNoteMulti.push_back(static_cast<NoteMulti*>(n));
    PlaceStartTile();
}

void InGameUIController::PlaceStartTile() {
    if (!startObj || !lineRoot) return;
    int c = Platform::Random::Range(0, kColumns);
    // The parent comes first because the scale and position set next are local to it. Column c
    // starts at tileWidth * c, so column 0 lies on the board's left edge and column 2 two tile
    // widths in.
    startObj->SetParent(&lineRoot->gameObject(), false);
    startObj->transform().SetLocalScale(Vector3::one());
    startObj->transform().SetLocalPosition({static_cast<float>(tileWidth * c), 0, 0});
    // The column's key starts the run: the tile knows its column as every tile does.
    if (auto* start = StartTile()) start->indexColumn = c;
}

// Gifts are left out because each one is handed this field again by its own Setup call in
// CreateNewGift.
void InGameUIController::AttachTiles() {
    // Tiles made for an earlier run count for this one from now on.
    for (NoteSimple* n : poolNoteSimple) n->Attach(this, gameplay);
    for (NoteMulti* n : poolNoteMulti) n->Attach(this, gameplay);
    for (NoteSimple* n : listNoteActive) n->Attach(this, gameplay);
    for (auto* bonus : listBonusTiles) bonus->Attach(this, gameplay);
    if (auto* start = StartTile()) start->Attach(this, gameplay);
}

// ---------------------------------------------------------------- tiles and pools

NoteSimple* InGameUIController::MakeTile(const Template& make, const std::string& name, bool isLongNote) {
    if (!make || !poolRoot) return nullptr;
    GameObject& obj = make(poolRoot->gameObject());
    auto* note = obj.GetComponent<NoteSimple>();
    // An object without a tile component is destroyed at once so that it does not linger under
    // poolRoot. Callers take the null result as "no tile" and carry on.
    if (!note) {
        Platform::Log::Error("Tile template without a tile: " + name);
        world().DestroyImmediate(&obj);
        return nullptr;
    }
    // This flag decides every later cast from NoteSimple to NoteMulti and which pool the tile
    // returns to. It must be true only for tiles built by noteMultiTemplate, whose component must
    // really be a NoteMulti.
    note->isLongNote = isLongNote;
    if (isLongNote) {
        EnsureTouchEffectPool();
        static_cast<NoteMulti*>(note)->touchKeepEffect = noteTouchEffect.get();
    }
    note->Attach(this, gameplay);
    note->SetupInPool(poolRoot);
    obj.SetName(name);
    return note;
}

// Takes the tile that has waited longest, since returned tiles join the back of the queue. `name`
// is used only if the pool is empty and a tile has to be made; a pooled tile keeps the name it
// has. Null comes back when no tile can be made, for want of a template or of poolRoot.
NoteSimple* InGameUIController::PopSimple(const std::string& name) {
    if (poolNoteSimple.empty())
        if (auto* n = MakeTile(noteSimpleTemplate, name, false)) poolNoteSimple.push_back(n);
    if (poolNoteSimple.empty()) return nullptr;
    NoteSimple* n = poolNoteSimple.front();
    poolNoteSimple.pop_front();
    return n;
}

NoteMulti* InGameUIController::PopMulti(const std::string& name) {
    if (poolNoteMulti.empty())
        if (auto* n = MakeTile(noteMultiTemplate, name, true))
            poolNoteMulti.push_back(static_cast<NoteMulti*>(n));
    if (poolNoteMulti.empty()) return nullptr;
    NoteMulti* n = poolNoteMulti.front();
    poolNoteMulti.pop_front();
    return n;
}

// Does not touch listNoteActive: the caller has to take the tile off the board list, as
// ProcessUpdate does before the call and ResetForNewGame after it. Otherwise the same object would
// be on the board and free for reuse at once.
void InGameUIController::PushToPool(NoteSimple* objNote) {
    if (!objNote) return;
    objNote->Reset();
    if (objNote->isLongNote)
        poolNoteMulti.push_back(static_cast<NoteMulti*>(objNote));
    else
        poolNoteSimple.push_back(objNote);
}

void InGameUIController::CreateNewNote(Vantu::Keyfall::TileData* data, Vector3 spawnPos, int tileIndex,
                                       int column, int height, bool withBonusTile,
                                       Vantu::Keyfall::BonusType bonusType) {
    if (!data) return;
    NoteSimple* note = nullptr;
    if (data->type == Vantu::Keyfall::TileType::LongNote) {
        NoteMulti* multi = PopMulti("multi_buffer");
        if (multi) multi->Setup(data, spawnPos, tileIndex, column, height);
        note = multi;
    } else {
        note = PopSimple("simple_buffer");
        if (note) note->Setup(data, spawnPos, tileIndex, column, height);
    }
    if (note) {
        // Erasing first keeps a tile in the list at most once, and appending keeps the list in
        // creation order. ProcessUpdate, LowestUntouchedIn and GetLastNoteCanTouch rely on that
        // order to stop at the first tile that fits.
        std::erase(listNoteActive, note);
        listNoteActive.push_back(note);
    }
    if (withBonusTile) {
        if (auto* bonus = CreateBonusTile(bonusType)) {
            // With four columns, the bonus for column 0 goes to 2, 1 to 3, 2 to 0 and 3 to 1, so
            // it stays on the board and never shares its tile's column.
            bonus->Setup(data, spawnPos, tileIndex, column - kHalf >= 0 ? column - kHalf : column + kHalf,
                         height);
            listBonusTiles.push_back(bonus);
        }
    }
}

// Bonus tiles are not pooled: each is built anew and destroyed in ResetForNewGame. The name
// "bonus" is what routes a touch to it.
Vantu::Keyfall::NoteBonus* InGameUIController::CreateBonusTile(Vantu::Keyfall::BonusType type) {
    if (!noteBonusTemplate || !lineRoot) return nullptr;
    GameObject& obj = noteBonusTemplate(lineRoot->gameObject());
    obj.SetName("bonus");
    auto* bonus = obj.GetComponent<Vantu::Keyfall::NoteBonus>();
    if (!bonus) return nullptr;
    bonus->isLongNote = false;
    bonus->bonusType = type;
    bonus->Attach(this, gameplay);
    return bonus;
}

void InGameUIController::CreateNewGift(Vector3 spawnPos, int column) {
    using Vantu::Keyfall::Collectible::Collectible;
    if (!lineRoot) return;
    // An idle gift is placed again before a new one is made. A new gift is added to gifts_ so that
    // TakeIdleGift can find it later and a reset can hide it.
    Collectible* gift = TakeIdleGift();
    if (!gift) {
        if (!giftTemplate) return;
        GameObject& obj = giftTemplate(lineRoot->gameObject());
        obj.SetName("gift");
        gift = obj.GetComponent<Collectible>();
        if (!gift) return;
        gifts_.push_back(gift);
    }
    gift->Setup(spawnPos, column, this);
}

// A gift is idle when it is inactive or far enough under the bottom line. The margin is in board
// units and is turned into world units by the board's scale: at a scale of 0.5 the gift must be
// 240 world units below. Null means that every gift made so far is still in use.
Vantu::Keyfall::Collectible::Collectible* InGameUIController::TakeIdleGift() {
    // A gift a row below the bottom line is out of sight for good.
    const float gone =
        GetBottomPosition().y - kGiftRowMargin * (lineRoot ? std::max(lineRoot->lossyScale().y, 0.0f) : 1.0f);
    for (auto* gift : gifts_)
        if (!gift->gameObject().activeSelf() || gift->transform().position().y < gone) return gift;
    return nullptr;
}

void InGameUIController::ResetForNewGame() {
    if (noteCamera) noteCamera->transform().SetLocalPosition(Vector3::zero());
    if (auto* start = StartTile()) start->ResetForNewGame();
    // Every hold ends as a lift would: its glow goes out and its tile stops blinking before the tile
    // goes back to the pool, and no finger still down fills a tile of the next run.
    dicTouch.erase_if([](int, NoteMulti* held) {
        held->OnKeepTouchEnd();
        return true;
    });
    // The tiles are pooled while still listed, which works because PushToPool leaves the list
    // alone; the list is emptied below, before OnResetGameplay is raised.
    for (NoteSimple* n : listNoteActive) PushToPool(n);
    for (auto* bonus : listBonusTiles) world().Destroy(&bonus->gameObject());
    // The last run's gifts must not scroll into the next run's board and be taken there.
    for (auto* gift : gifts_) {
        gift->Reset();
        gift->gameObject().SetActive(false);
    }
    // While this is false, ProcessControlTouch ignores every touch, and the hit-zone line stays
    // hidden.
    gameStarted = false;
    listBonusTiles.clear();
    listNoteActive.clear();
    // A finger that stays down through the reset gets a fresh record at the next input step, but
    // with its hold gone OnHoldTouch finds nothing to fill.
    dicTouchCover.clear();
    EnsureTouchEffectPool();
    noteTouchEffect->OnGameReset();
    if (progressBarPanel) progressBarPanel->SetActive(true);
    if (progressBarVfx) progressBarVfx->SetActive(true);
    // Raised last, so that listeners meet a field already emptied, with its view back at the
    // origin.
    OnResetGameplay.Raise();
}

// ---------------------------------------------------------------- frame

Vector3 InGameUIController::GetBottomPosition() {
    if (!screenTouchPos || !bottomRightLocation)
        return bottomRightLocation ? bottomRightLocation->position() : Vector3{};
    // The marker's position is applied as a local position under screenTouchPos's parent and read
    // back in world space, so the result follows that parent. The call moves screenTouchPos, as
    // GetRootPositionHit does too; neither depends on where the other left it.
    screenTouchPos->SetLocalPosition(bottomRightLocation->position());
    return screenTouchPos->position();
}

Vector3 InGameUIController::GetRootPositionHit(TouchCover* touch) {
    Vector3 p = noteCamera ? noteCamera->ScreenToWorldPoint(touch->position) : touch->position;
    if (screenTouchPos) screenTouchPos->SetPosition(p);
    return p;
}

// Moves the view first, then measures the bottom line, so tiles are judged against where the view
// now stands. The first pass looks for missed tiles, the second recycles finished ones.
void InGameUIController::ProcessUpdate(float speed) {
    if (!noteCamera) return;
    auto& cam = noteCamera->transform();
    oldPos = cam.localPosition();
    cam.Translate({0, speed * Platform::Time::smoothDeltaTime(), 0});
    newPos = cam.localPosition();
    // The view's step this frame. OnHoldTouch uses it to fill a held tile by as much as the board
    // has scrolled under the finger.
    cacheDeltaMove = newPos - oldPos;
    float bottom = GetBottomPosition().y;

    for (NoteSimple* note : listNoteActive) {
        if (note->GetFinish()) continue;
        // Tiles are listed in the order they were made, lowest first, so the first unfinished one
        // still above the line ends the search.
        if (note->GetTopHeightForPass() >= bottom) break;
        if (IsAutoPlay()) {
            // Automatic play presses a tile at the moment it would count as missed, using the
            // record of finger 0, or null when there is none.
            note->Press(dicTouchCover.find(0));
            if (note->isLongNote) static_cast<NoteMulti*>(note)->OnShowUIWhenPress(Vector3::zero());
            continue;
        }
        // A miss ends the step here: the state changes before the loss routine starts, and nothing
        // is recycled or generated in this frame.
        if (gameplay) gameplay->ChangeStatusToGameOver();
        StartCoroutine(C_GameOverByMiss(note));
        return;
    }

    // Tiles to recycle are gathered first and removed afterwards, since erasing from
    // listNoteActive while looping over it would invalidate the loop's iterators.
    recycled_.clear();
    for (NoteSimple* note : listNoteActive) {
        if (!note->GetFinish()) continue;
        if (note->GetTopHeightForReset() >= bottom) break;
        recycled_.push_back(note);
    }
    for (NoteSimple* note : recycled_) {
        std::erase(listNoteActive, note);
        // A finger still down on it must not go on to fill the tile this object becomes next.
        if (note->isLongNote) EndHoldsOn(static_cast<NoteMulti*>(note));
        // The tile goes back to its pool before the next one is asked for, so that the new tile
        // can reuse a pooled object instead of building another.
        PushToPool(note);
        if (gameplay) gameplay->GenerateNextTile();
    }
}

// The hint shows only in the Continue state and only if some tile can still be touched. It is
// placed with the tile's local coordinates, halfway across the column, so it lines up only under
// the same parent as the tiles.
void InGameUIController::ShowResumeHint() {
    if (!resumeHint) return;
    NoteSimple* next =
        gameplay && gameplay->currentState == GameState::Continue ? GetLastNoteCanTouch() : nullptr;
    if (resumeHint->activeSelf() != (next != nullptr)) resumeHint->SetActive(next != nullptr);
    if (!next) return;
    const Vector3 at = next->transform().localPosition();
    resumeHint->transform().SetLocalPosition({at.x + tileWidth / 2.0f, at.y + 240, at.z});
}

// ---------------------------------------------------------------- input

void InGameUIController::OnProcessInputControl() {
    ShowResumeHint();
    // Switching canTouch off stops both fingers and keys, but the resume hint above is still kept
    // up to date.
    if (!canTouch) return;
    const auto& touches = Platform::Input::touches();
    for (const auto& t : touches) {
        // A finger on the glass: the keys' hit-zone line goes until a key is pressed again.
        if (t.phase == Platform::TouchPhase::Began) keysInUse_ = false;
        // The record is reused while the finger stays down. It must not be used after
        // ProcessControlTouch, because a lift erases it there.
        TouchCover& record = dicTouchCover.try_emplace(t.fingerId, t.fingerId);
        record.position = {t.position.x, t.position.y, 0};
        record.phase = t.phase;
        ProcessControlTouch(&record);
    }
    // With no finger down, a record for finger 0 is still kept, which is the one ProcessUpdate
    // looks up for automatic play.
    if (touches.empty()) dicTouchCover.try_emplace(0, 0);
    ProcessColumnKeys();
}

void InGameUIController::ProcessColumnKeys() {
    using Platform::Input;
    using Platform::KeyCode;
    using Platform::TouchPhase;
    // One key a column, left to right.
    static constexpr KeyCode kColumnKeys[] = {KeyCode::D, KeyCode::F, KeyCode::J, KeyCode::K};
    static_assert(std::size(kColumnKeys) == kColumns, "one key for every column of the board");
    if (!noteCamera || !lineRoot) return;
    for (int c = 0; c < kColumns; ++c) {
        TouchPhase phase;
        // The first match wins, so a press is never passed on as a mere hold, and a key that is
        // neither pressed, lifted nor held is skipped.
        if (Input::GetKeyDown(kColumnKeys[c]))
            phase = TouchPhase::Began;
        else if (Input::GetKeyUp(kColumnKeys[c]))
            phase = TouchPhase::Ended;
        else if (Input::GetKey(kColumnKeys[c]))
            phase = TouchPhase::Stationary;
        else
            continue;
        // Each key has its own finger number, for example 102 for J in column 2, so several keys
        // can hold different long tiles at once.
        int finger = KEY_FINGER_BASE + c;
        TouchCover& record = dicTouchCover.try_emplace(finger, finger);
        // A held or lifted key needs no point: its finger's record is all a hold or a lift asks for.
        if (phase == TouchPhase::Began) {
            keysInUse_ = true;
            // The world point is turned into a screen point because ProcessControlTouch turns it
            // back with the same camera. A key press thus goes through the same hit test and the
            // same loss rules as a finger.
            record.position = noteCamera->WorldToScreenPoint(KeyPressPoint(c));
            record.position.z = 0;
        }
        record.phase = phase;
        ProcessControlTouch(&record);
    }
    ShowHitZoneLine();
}

NoteSimple* InGameUIController::LowestUntouchedIn(int column) const {
    for (NoteSimple* n : listNoteActive)
        if (n->indexColumn == column && !n->GetFinish() && n->IsClickable()) return n;
    return nullptr;
}

// Called only from ProcessColumnKeys, which has already made sure that noteCamera and lineRoot
// exist. The floor on the scale keeps it above zero.
Vector3 InGameUIController::KeyPressPoint(int column) {
    const float s = std::max(lineRoot->lossyScale().y, 1e-6f);
    const float x = lineRoot->TransformPoint({tileWidth * (column + 0.5f), 0, 0}).x;
    const float bottom = GetBottomPosition().y;
    float y = bottom + KEY_TOUCH_HEIGHT * s;
    // The start tile waits a row above the bottom line: while it does, the keys touch its row.
    if (NoteStart* start = StartTile();
        start && start->gameObject().activeInHierarchy() && start->IsClickable())
        return {x, std::max(y, start->transform().position().y + KEY_TOUCH_HEIGHT * s), 0};
    // A key has no place of its own on the glass: it plays its column's lowest untouched tile once that
    // tile is in the hit zone, as a finger touching the tile's lowest part on screen would (its bottom
    // edge, or the bottom line once the edge has passed it: a late press is judged late, as a finger's).
    if (NoteSimple* note = LowestUntouchedIn(column)) {
        const float tileBottom = note->transform().position().y;
        if (tileBottom <= bottom + KEY_HIT_ZONE * s) {
            // With a scale of 1 and the bottom line at 1000, a tile 480 high with its bottom edge
            // at 900 is touched at 1000. If its top has sunk to 1000.5, the touch moves to 999.5,
            // one unit inside the top, so that it still lands on the tile.
            const float top = tileBottom + static_cast<float>(note->height) * s;
            y = std::min(std::max(tileBottom, bottom), top - KEY_TILE_INSET * s);
        }
    }
    return {x, y, 0};
}

void InGameUIController::ShowHitZoneLine() {
    if (!hitZoneLine) return;
    const bool shown = keysInUse_ && gameStarted;
    if (hitZoneLine->activeSelf() != shown) hitZoneLine->SetActive(shown);
    if (!shown || !noteCamera) return;
    // Rides with the view, at the zone's top over the board's width, whatever the board's scale.
    const float s = lineRoot->lossyScale().y;
    // Two tile widths from the left edge is the middle of the four columns.
    const Vector3 centre = lineRoot->TransformPoint({tileWidth * 2.0f, 0, 0});
    auto& line = hitZoneLine->transform();
    line.SetPosition({centre.x, GetBottomPosition().y + KEY_HIT_ZONE * s, line.position().z});
    const Vector3 scaleNow = line.localScale();
    if (scaleNow.x != s) line.SetLocalScale({s, 1, 1});
}

// Holds and lifts need only the finger's record and are dealt with first. Only a new touch is
// tested against the board: a tile's collider first, then the neutral layer, and after that the
// empty board, where it may lose or resume the run.
void InGameUIController::ProcessControlTouch(TouchCover* touch) {
    if (!touch || !gameStarted || !gameplay) return;
    using Platform::TouchPhase;
    switch (touch->phase) {
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            OnHoldTouch(touch);
            return;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            ResetTouch(touch);
            return;
        case TouchPhase::Began:
            break;
    }
    Vector3 hit = GetRootPositionHit(touch);
    Platform::BoxCollider2D* collider =
        Platform::Physics2D::OverlapPoint(hit.xy(), Platform::Physics2D::LayerBit(kTileLayer));
    GameState state = gameplay->currentState;
    if (!collider) {
        if (Platform::Physics2D::OverlapPoint(hit.xy(), Platform::Physics2D::LayerBit(kNeutralLayer))) return;
        if (state == GameState::AutoPlay || state == GameState::Playing) {
            Platform::Log::Info("checking for background touch");
            // Automatic play gets this far too, but GameOverByPressWrong returns without effect in
            // that state.
            if (CheckGameOver(touch)) GameOverByPressWrong(touch);
        } else if (state == GameState::Continue) {
            // A touch on empty board only resumes the waiting run. A touch on a tile resumes it
            // further down and is judged on that tile as well.
            gameplay->StartGame();
        }
        return;
    }

    GameObject& target = collider->gameObject();
    const std::string& name = target.name();
    bool startPressed = false;
    if (state != GameState::Playing && state != GameState::Waiting && NameHas(name, "start")) {
        if (auto* start = target.GetComponent<NoteStart>()) start->Press(touch);
        startPressed = true;
        // Read again because pressing the start tile can change the run's state, and the judging
        // below must go by the new one.
        state = gameplay->currentState;
    }
    int idx = -1;
    bool judge = state == GameState::Playing || state == GameState::AutoPlay;
    if (state == GameState::Continue) {
        gameplay->StartGame();
        judge = true;
    }
    if (judge) {
        if (NameHas(name, "simple_")) {
            if (auto* note = target.GetComponent<NoteSimple>()) {
                if (CanTouchNote(note)) {
                    note->Press(touch);
                    note->ShowUIWhenPress(GetRootPositionHit(touch));
                }
                // The index is noted even when the tile may not be touched yet, so the check at
                // the end goes by the tile hit, not by whether it was played.
                idx = note->tileIndex;
            }
        } else if (NameHas(name, "multi_")) {
            if (auto* multi = target.GetComponent<NoteMulti>()) {
                if (CanTouchNote(multi)) {
                    multi->Press(touch);
                    multi->OnShowUIWhenPress(GetRootPositionHit(touch));
                }
                idx = multi->tileIndex;
            }
        } else if (NameHas(name, "bonus")) {
            if (auto* bonus = target.GetComponent<Vantu::Keyfall::NoteBonus>()) bonus->Press(nullptr);
        } else if (NameHas(name, "gift")) {
            if (auto* gift = target.GetComponent<Vantu::Keyfall::Collectible::Collectible>()) gift->Press();
        }
    }
    if (startPressed) return;
    int total = gameplay->totalTileCount;
    // True for the first tile of each pass through the song: with 50 tiles, indexes 0, 50 and 100
    // all leave no remainder. A touch on a bonus or gift keeps idx at -1, and -1 % 50 is -1, so it
    // does not count.
    if (total != 0 && idx % total == 0) gameplay->isSessionFinished = false;
    gameMusicStarted = true;
}

// Tiles must be played in order: only the first clickable one is accepted, or its list neighbour
// when that first tile is a Dual. With a played tile, Dual A, Dual B and C in the list, A and B
// are accepted and C is refused.
bool InGameUIController::CanTouchNote(const NoteSimple* note) const {
    size_t n = listNoteActive.size();
    size_t i = 0;
    while (i < n && !listNoteActive[i]->IsClickable()) ++i;
    if (i == n) return false;
    const NoteSimple* first = listNoteActive[i];
    if (note == first) return true;
    if (!first->data || first->data->subType != Vantu::Keyfall::TileType::Dual) return false;
    if (i == 0) return n > 1 && note == listNoteActive[1];
    if (i == n - 1) return note == listNoteActive[i - 1];
    return note == listNoteActive[i - 1] || note == listNoteActive[i + 1];
}

// ---------------------------------------------------------------- holds and losses

bool InGameUIController::CheckGameOver(TouchCover* touch) {
    // In the board's own units, as the tiles are placed: the same touch is judged alike on every screen.
    Vector3 hit = GetRootPositionHit(touch);
    Vector3 p = lineRoot ? lineRoot->InverseTransformPoint(hit) : hit;
    // A touch no higher than one row above the start tile's position never loses the run.
    if (startObj &&
        p.y <= startObj->transform().localPosition().y + Vantu::Keyfall::BoardGeometry::kRowHeight)
        return false;
    size_t rows = std::min(listNoteActive.size(), kRowsCheckedForWrongTouch);
    for (size_t i = 0; i < rows; ++i) {
        Vector3 w = listNoteActive[i]->transform().localPosition();
        // The first tile whose height spans the touch decides: beside it the touch is wrong,
        // within its width it is not. A touch level with none of the rows checked is no loss.
        if (p.y < w.y || p.y > w.y + static_cast<float>(listNoteActive[i]->height)) continue;
        return p.x < w.x || p.x > w.x + tileWidth;
    }
    return false;
}

void InGameUIController::GameOverByPressWrong(TouchCover* touch) {
    if (!gameplay || gameplay->currentState == GameState::AutoPlay) return;
    Ports::LogAchievement("totalMiss", 1);
    gameplay->ChangeStatusToGameOver();
    // The touch is passed by value because the routine runs on for over a second, while the
    // finger's record is erased as soon as the finger lifts.
    StartCoroutine(C_GameOverByWrongTouch(*touch));
}

void InGameUIController::OnHoldTouch(TouchCover* touch) {
    NoteMulti** held = dicTouch.find(touch->fingerId);
    if (!held) return;
    // Copied out because ResetTouch erases the map entry that `held` points to, and the tile is
    // still used below.
    NoteMulti* multi = *held;
    if (multi->IsMoveCompleted()) ResetTouch(touch);  // `touch` is gone after this
    multi->OnKeepTouch();
    multi->IncreaseActiveHeight(cacheDeltaMove.y);
}

void InGameUIController::ResetTouch(TouchCover* touch) {
    // `touch` usually points into dicTouchCover, so the number is copied before the record goes.
    // The hold is removed before OnKeepTouchEnd, so any look-up of the finger from there finds no
    // hold.
    int finger = touch->fingerId;
    if (NoteMulti** held = dicTouch.find(finger)) {
        NoteMulti* multi = *held;
        dicTouch.erase(finger);
        multi->OnKeepTouchEnd();
    }
    dicTouchCover.erase(finger);
}

// Several fingers can hold the same tile, so the whole map is searched. The fingers' records in
// dicTouchCover stay, as those fingers are still down.
void InGameUIController::EndHoldsOn(NoteMulti* multi) {
    dicTouch.erase_if([multi](int, NoteMulti* held) {
        if (held != multi) return false;
        held->OnKeepTouchEnd();
        return true;
    });
}

void InGameUIController::ClearCacheTouchForNote(TouchCover* touch, NoteMulti* multi) {
    if (!touch) return;
    NoteMulti** held = dicTouch.find(touch->fingerId);
    // The hold is dropped only if the finger is still on this very tile, since it may have moved
    // on to another. Unlike ResetTouch, this does not call OnKeepTouchEnd.
    if (held && *held == multi) dicTouch.erase(touch->fingerId);
}

void InGameUIController::PlayAutoGame() {
    if (!gameplay) return;
    // Set before StartGame so that listen mode is already in place when the run starts. The
    // progress panel hidden below is shown again by ResetForNewGame.
    gameplay->isListenThisSong = true;
    Vantu::Utils::AnalyticsHelper::Instance().LogClickItem("Auto Play");
    if (progressBarPanel) progressBarPanel->SetActive(false);
    if (startObj) startObj->SetActive(false);
    gameplay->StartGame();
}

// ---------------------------------------------------------------- queries

NoteSimple* InGameUIController::GetLastNoteGenerate() const {
    if (listNoteActive.empty()) {
        Platform::Log::Warning("Could return last generated note, returning null");
        return nullptr;
    }
    return listNoteActive.back();
}

// Returns false and leaves `out` as it was when the board is empty. The height and y are in the
// board's own units, not world units.
bool InGameUIController::GetLastNoteGenerate(Vantu::Keyfall::GeneratedTileInfo& out) {
    NoteSimple* last = GetLastNoteGenerate();
    if (!last) return false;
    out.data = last->data;
    out.height = last->height;
    out.y = last->transform().localPosition().y;
    return true;
}

NoteSimple* InGameUIController::GetLastNoteCanTouch() const {
    for (NoteSimple* n : listNoteActive)
        if (n->IsClickable()) return n;
    return nullptr;
}

// Goes by actual height on screen rather than by list order. If nothing is clickable it falls back
// to the oldest tile, so null means an empty board.
NoteSimple* InGameUIController::getFirstNote() const {
    NoteSimple* lowest = nullptr;
    for (NoteSimple* n : listNoteActive)
        if (n->IsClickable() && (!lowest || n->transform().position().y < lowest->transform().position().y))
            lowest = n;
    if (lowest) return lowest;
    return listNoteActive.empty() ? nullptr : listNoteActive.front();
}

void InGameUIController::checkForSongStartTrigger(bool startedNewSession) {
    if (startedNewSession && gameplay) gameplay->isSessionFinished = false;
    gameMusicStarted = true;
}

// Ends the run without either loss routine: no sound, no marker and no view movement. The message
// goes out before the state changes.
void InGameUIController::OnlineGameOver() {
    static const Vantu::Utils::Message dieOnline(Vantu::Utils::MessageBusType::OnMeDieOnline);
    Vantu::Utils::MessageBus::Annouce(dieOnline);
    if (gameplay) gameplay->currentState = GameState::GameOver;
}

void InGameUIController::GenerateNoteDie(TouchCover* touch) {
    Vector3 hit = GetRootPositionHit(touch);
    Vector3 p = lineRoot ? lineRoot->InverseTransformPoint(hit) : hit;
    NoteSimple* row = nullptr;
    for (NoteSimple* n : listNoteActive) {
        float y = n->transform().localPosition().y;
        // There is no early exit, so if several tiles span the touch, the newest of them gives the
        // marker its row.
        if (y <= p.y && p.y <= y + static_cast<float>(n->height)) row = n;
    }
    if (!noteDieTemplate || !lineRoot) return;
    GameObject& marker = noteDieTemplate(lineRoot->gameObject());
    // Snaps the marker to the touched column: a touch 2.4 tile widths from the left edge gives
    // column 2, so the marker starts at exactly two widths.
    float c = std::trunc(p.x / tileWidth);
    marker.transform().SetLocalScale(Vector3::one());
    if (row) {
        Vector3 r = row->transform().localPosition();
        marker.transform().SetLocalPosition({tileWidth * c, r.y, r.z});
        if (auto* die = marker.GetComponent<NoteDie>()) die->Setup(static_cast<float>(row->height));
    } else {
        marker.transform().SetLocalPosition({tileWidth * c, p.y, p.z});
    }
    world().Destroy(&marker, 2.0f);
}

// Only starts the movement and returns at once; the routines wait by themselves. A positive
// distance lowers the view, so tiles that had dropped below the bottom line come back into sight.
void InGameUIController::MoveCameraDown(float distance, float duration) {
    if (!noteCamera) return;
    auto& cam = noteCamera->transform();
    BoardTweens::MoveLocalYOutQuad(&cam, cam.localPosition().y - distance, duration);
}

// ---------------------------------------------------------------- routines

Routine InGameUIController::C_GameOverByWrongTouch(TouchCover touch) {
    // Placed before the first wait, while the view still stands where the touch was made; the
    // touch's screen point would mean another spot on the board once the view moves.
    GenerateNoteDie(&touch);
    PlayGameOverSound();
    co_await WaitForSeconds(0.4f);
    if (listNoteActive.size() >= 2) {
        NoteSimple* first = GetLastNoteCanTouch();
        if (!first) first = listNoteActive.front();
        // The view moves in world units: down until the tile stands on the bottom line again.
        float bottom = GetBottomPosition().y;
        float y = first->transform().position().y;
        // With the bottom line at 500 and the tile at 380, the view drops by 120. A tile already
        // on or above the line needs no movement.
        float d = bottom >= y ? bottom - y : 0;
        first->ResetClickable();
        MoveCameraDown(d, 0.5f);
    }
    co_await WaitForSeconds(0.8f);
    if (gameplay) gameplay->ProcessGameOverEvent();
}

Routine InGameUIController::C_GameOverByMiss(NoteSimple* note) {
    PlayGameOverSound();
    co_await WaitForSeconds(0.4f);
    // The distance is in board units, and the board's scale turns it into the world units in which
    // the view moves.
    MoveCameraDown(note->GetDistanceAcceptPass() * note->BoardScale(), 0.5f);
    co_await WaitForSeconds(0.4f);
    // Runs alongside this routine: the blinking lasts about 0.8 seconds, while the game-over event
    // follows after 0.5, so the tile is still blinking when the event is raised.
    StartCoroutine(C_Blink(&note->gameObject()));
    co_await WaitForSeconds(0.5f);
    note->ResetClickable();
    if (gameplay) gameplay->ProcessGameOverEvent();
}

Routine InGameUIController::C_Blink(GameObject* object) {
    for (int step = 0; step < 8; ++step) {
        // Even steps show the object and odd ones hide it. The eighth step leaves it hidden, so it
        // has to be switched on again after the loop.
        object->SetActive(step % 2 == 0);
        co_await WaitForSeconds(0.1f);
    }
    object->SetActive(true);
}
