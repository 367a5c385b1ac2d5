/*
 * Carries a normal tile through its reuse cycle: Attach hands over field and engine, Setup places
 * the tile in its column, Press scores it, and Reset returns it to the pool root. Clearing
 * isClickable on the first press keeps a tile from counting twice. Touch distances are divided by
 * BoardScale to get field units, and the pass and reset heights are multiplied by it to get world
 * units. Field and engine may both be null, and the code here checks before using them.
 */
#include "gameplay/notes/NoteSimple.h"

#include <algorithm>

#include "content/audio/MidiPlayer.h"
#include "content/tiles/TileData.h"
#include "gameplay/engine/BoardGeometry.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/engine/TileHaptics.h"
#include "gameplay/notes/TileField.h"
#include "gameplay/ports/BoardTweens.h"
#include "gameplay/ports/GameplayPorts.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

using Platform::Vector3;
using Vantu::Keyfall::KeyfallGamePlay;
using Vantu::Keyfall::TileType;

namespace {
// Furthest the touch area grows upward with speed, beyond its base extra.
constexpr float kMaxAdditional = 240;
}  // namespace

void NoteSimple::Awake() {
    tf = &transform();
}

Platform::Transform& NoteSimple::Tf() {
    // Fetched on demand too, so Setup and Reset also work before Awake has run.
    if (!tf) tf = &transform();
    return *tf;
}

Platform::BoxCollider2D* NoteSimple::Box() {
    if (!box) box = gameObject().GetComponent<Platform::BoxCollider2D>();
    return box;
}

void NoteSimple::Attach(TileField* _field, KeyfallGamePlay* _engine) {
    field_ = _field;
    engine_ = _engine;
}

bool NoteSimple::AutoPlaying() const {
    return engine_ && engine_->IsAutoPlaying();
}

void NoteSimple::SetupInPool(Platform::Transform* _rootPool) {
    poolRoot = _rootPool;
    Reset();
}

void NoteSimple::Reset() {
    if (poolRoot) gameObject().SetParent(&poolRoot->gameObject(), false);
    Tf().SetLocalPosition(Vector3::zero());
    Tf().SetLocalScale(Vector3::one());
    isFinish = false;
    isClickable = true;
    isSyncToServer = false;
}

void NoteSimple::Setup(Vantu::Keyfall::TileData* _data, Vector3 _spawnPos, int _tileIndex, int _column, int) {
    // A bonus tile keeps its own data and index; with no data it leaves at the type check below,
    // after being placed.
    if (!isBonus) {
        data = _data;
        tileIndex = _tileIndex;
    }
    indexColumn = _column;
    if (field_ && field_->lineRoot) gameObject().SetParent(&field_->lineRoot->gameObject(), false);
    Tf().SetLocalScale(Vector3::one());
    Tf().SetLocalPosition({Vantu::Keyfall::BoardGeometry::kColumnWidth * static_cast<float>(indexColumn),
                           _spawnPos.y + static_cast<float>(field_ ? field_->fixStartHeight : 0), 0});
    // Other tile types stop here and keep their touch area, height and flags for their own setup,
    // as the long tile does.
    if (!data || data->type != TileType::Normal) return;
    SizeTouchArea(BASE_COLLIDER_HEIGHT, 200);
    height = 480;
    isClickable = true;
    isFinish = false;
    if (sprite) {
        BoardTweens::KillTweensOf(&sprite->gameObject());
        sprite->SetAlpha(1);
    }
}

void NoteSimple::SizeTouchArea(float baseHeight, float extraBase) {
    auto* engine = Engine();
    float r = engine ? engine->speedRatio : 0;
    float width = BASE_COLLIDER_WIDTH, extra = 0;
    if (r > 0) {
        // At ratio 1.1 with base 480 and extra base 200, extra is 24 + 200 = 224, so the area is
        // about 354 wide and 704 high, and its offset rises by 56. The speed part stops growing at
        // ratio 2 and turns negative below 1. With no engine or a ratio of 0 the base size stays.
        extra = std::min((r - 1) * kMaxAdditional, kMaxAdditional) + extraBase;
        width = r < MAX_COLLIDER_EXPAND ? BASE_COLLIDER_WIDTH * r : BASE_COLLIDER_WIDTH * MAX_COLLIDER_EXPAND;
    }
    if (auto* b = Box()) {
        b->size = {width, baseHeight + extra};
        b->offset = {colliderOffset.x, colliderOffset.y + extra / 4};
    }
}

void NoteSimple::PlayNotes() {
    auto* midi = Vantu::Utils::MidiPlayer::InstanceOrNull();
    auto* engine = Engine();
    if (midi && data)
        midi->PlayPianoNotes(data->notes, engine ? engine->speedRatio : 1, true, data->soundDelay);
}

void NoteSimple::Press(TouchCover* _touchCover) {
    touchCover = _touchCover;
    if (!isClickable) return;
    isClickable = false;
    isFinish = true;
    PlayNotes();
    Counter::Of(world()).Count(Counter::KeySmallTile, 1);
    if (auto* engine = Engine()) {
        engine->TileFinished();
        engine->IncreaseAndShowScore(1);
    }
    GameplayPorts::Ports::LogAchievement("totalNoteHit", 1);
    EffectWhenFinish();
    TileHaptics::VibrateWhenSwitchedOn(world());
}

void NoteSimple::EffectWhenFinish() {
    if (sprite) BoardTweens::FadeAlpha(sprite, 0.1f, 0.1f);
}

float NoteSimple::GetDistanceAcceptPass() {
    return 480.0f * 1.05f;
}

float NoteSimple::BoardScale() {
    const float s = Tf().lossyScale().y;
    // Callers divide by this, so a scale of zero or less is replaced by 1.
    return s > 0 ? s : 1.0f;
}

void NoteSimple::ShowUIWhenPress(Vector3 posTouch) {
    UpdateSyncLine((posTouch.y - Tf().position().y) / BoardScale() + 160);
}

void NoteSimple::UpdateSyncLine(float y) {
    auto* engine = Engine();
    if (engine && engine->currentState != KeyfallGamePlay::GameState::AutoPlay) {
        float v = (y - 160) * 0.25f;
        using Type = Vantu::Keyfall::TimingGrade;
        // For a normal tile v is a quarter of the touch distance, so the limits lie at 80, 200 and
        // 400 field units, and a touch below the origin gets the best grade. Long tiles pass 240
        // rather than 160 as offset, which moves each limit down by 80.
        Type type = v <= 20 ? Type::Shandar : v <= 50 ? Type::Sabash : v <= 100 ? Type::Ghazab : Type::none;
        engine->UpdateSyncLine(type);
    }
    // Raised in auto play and without an engine as well, when no grade is sent.
    OnTileTouch.Raise();
}

float NoteSimple::GetTopHeightForPass() {
    float y = Tf().position().y;
    return AutoPlaying() ? y - 200 * BoardScale() : y + GetDistanceAcceptPass() * BoardScale();
}

float NoteSimple::GetTopHeightForReset() {
    return Tf().position().y + (static_cast<float>(height) + 480) * 1.05f * BoardScale();
}
