/*
 * Runs a long tile from press to payout. Press earns one point, plays the notes and enters the
 * tile in the field's dicTouch under the finger's id, while OnShowUIWhenPress sets the first
 * filled height from the touch. IncreaseActiveHeight then grows cacheYHeight, called from Update
 * in auto play, and redraws head and tail until the fill reaches height, where OnReleaseTouch pays
 * the rest of the score once. Setup brings back what a finished tile hid or faded, so it has to
 * run before each reuse.
 */
#include "gameplay/notes/NoteMulti.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "content/tiles/TileData.h"
#include "gameplay/engine/Counter.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/engine/TileHaptics.h"
#include "gameplay/notes/NoteTouchEffectManagement.h"
#include "gameplay/notes/NumericSprite.h"
#include "gameplay/notes/TileField.h"
#include "gameplay/notes/TouchCover.h"
#include "gameplay/ports/BoardTweens.h"
#include "gameplay/ports/GameplayPorts.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"

using Platform::Vector3;

namespace {
// Pixel densities of the body and tail looks: drawn height per field unit.
constexpr float kBodyHeightDivisor = 132.45f;
constexpr float kTailHeightDivisor = 87;

// Diagnostics written on every long-tile press: formatted on the stack, no heap traffic in play.
struct LineBuffer {
    // The view points into this array, so it may be used only while the buffer lives; a temporary
    // lasts until the end of the logging call it is passed to.
    char text[128];
    std::string_view view() const { return text; }
};

LineBuffer PressPositionLine(Vector3 v) {
    LineBuffer b;
    std::snprintf(b.text, sizeof b.text, "OnShowUIWhenPress touch position (%.1f, %.1f, %.1f)", v.x, v.y,
                  v.z);
    return b;
}

LineBuffer ActiveHeightLine(float cacheYHeight, int height) {
    LineBuffer b;
    std::snprintf(b.text, sizeof b.text, "cacheYHeight %g, and height %d", static_cast<double>(cacheYHeight),
                  height);
    return b;
}
}  // namespace

std::map<int, std::string>& NoteMulti::listScoreText() {
    static std::map<int, std::string> texts;
    return texts;
}

// The returned reference stays good while other scores are added, because a std::map does not move
// its entries. A score of 5 gives "+5".
const std::string& NoteMulti::GetScoreText(int score) {
    auto& texts = listScoreText();
    auto it = texts.find(score);
    if (it == texts.end()) {
        std::string text(1, '+');  // appended, not "+" + text: GCC 12 warns falsely on that form
        text += std::to_string(score);
        it = texts.emplace(score, std::move(text)).first;
    }
    return it->second;
}

void NoteMulti::Setup(Vantu::Keyfall::TileData* _data, Vector3 _spawnPos, int _tileIndex, int _column,
                      int _height) {
    // The base places the tile but returns early for types other than Normal, so touch area,
    // height and flags are set again below.
    NoteSimple::Setup(_data, _spawnPos, _tileIndex, _column, _height);
    tileIndex = _tileIndex;
    if (lbScoreLabel) {
        lbScoreLabel->SetText(GetScoreText(data ? data->score : 0));
        lbScoreLabel->SetColor(lbScoreLabel->color().WithAlpha(1));
        lbScoreLabel->gameObject().SetActive(false);
    }
    height = _height;
    SizeTouchArea(700, 100);
    if (sprite) sprite->size.y = static_cast<float>(height) / kBodyHeightDivisor;
    // The background is drawn with the body's density, so it spans the same height.
    if (bgSprite && sprite) bgSprite->size.y = sprite->size.y;
    if (lbScoreLabel) lbScoreLabel->transform().SetLocalPosition({40, static_cast<float>(height), 0});
    if (objActive) objActive->SetActive(false);
    if (headSprite && !spriteHead.empty()) headSprite->sprite.name = spriteHead[0];
    cacheYHeight = 0;
    isClickable = true;
    isFinish = isMoveComplete = _isReleasedTile = isActiveAuto = false;
    // The old fade has to stop before the colour goes back to white, or it could go on dimming the
    // reused tile.
    if (sprite) BoardTweens::KillTweensOf(&sprite->gameObject());
    if (bgSprite) bgSprite->gameObject().SetActive(true);
    if (sprite) sprite->color = Platform::Color::white();
}

// Fill and completion flags are left as they are here; Setup clears them.
void NoteMulti::Reset() {
    NoteSimple::Reset();
}

void NoteMulti::ShowBlink(bool show) {
    if (!blinkEffect) return;
    blinkEffect->gameObject().SetActive(show);
    blinkEffect->SetEnabled(show);
}

void NoteMulti::Press(TouchCover* _touchCover) {
    touchCover = _touchCover;
    if (!isClickable) return;
    isClickable = false;
    isFinish = true;
    isMoveComplete = false;
    _isReleasedTile = false;
    // Replaces any tile still listed under this finger.
    if (_touchCover && field_) field_->dicTouch.insert_or_assign(_touchCover->fingerId, this);
    PlayNotes();
    auto* engine = Engine();
    if (engine) {
        engine->TileFinished();
        engine->IncreaseAndShowScore(1);
    }
    Counter::Of(world()).Count(Counter::KeyBigTile, 1);
    GameplayPorts::Ports::LogAchievement("totalNoteHit", 1);
    if (AutoPlaying()) isActiveAuto = true;
    ShowBlink(true);
    bool listening = engine && engine->isListenThisSong;
    if (!listening && touchKeepEffect && _touchCover)
        touchKeepEffect->OnTouchDown(&gameObject(), _touchCover);
    TileHaptics::VibrateWhenSwitchedOn(world());
}

void NoteMulti::OnShowUIWhenPress(Vector3 posTouch) {
    Platform::Log::Info(PressPositionLine(posTouch).view());
    // In field units: the same press fills the same part of the tile on every screen.
    float d = (posTouch.y - Tf().position().y) / BoardScale() + 240;
    // A touch 100 field units above the tile's origin gives d = 340 and fills that far; auto play
    // starts at a fixed 320 instead. The timing grade below uses d in both cases.
    cacheYHeight = AutoPlaying() ? 320 : d;
    Platform::Log::Info(ActiveHeightLine(cacheYHeight, height).view());
    SetupActiveHeight();
    if (objActive) objActive->SetActive(true);
    UpdateSyncLine(d);
}

void NoteMulti::SetupActiveHeight() {
    // The last step may carry cacheYHeight past the end, so the drawn fill is capped at the tile's
    // height.
    float h = std::min(cacheYHeight, static_cast<float>(height));
    float headDrawn = 0;
    if (headSprite) {
        auto& head = headSprite->transform();
        Vector3 p = head.localPosition();
        head.SetLocalPosition({p.x, h + 20, p.z});
        headDrawn = headSprite->size.y * head.localScale().y;
    }
    if (tailSprite) {
        float tailY = tailSprite->transform().localPosition().y;
        // The tail fills the space between its own origin and the head's lower part: with h 320, a
        // drawn head of 100 and tailY 66, (340 - 100 - 66) / 87 gives a size of 2.
        tailSprite->size.y = (h + 20 - headDrawn - tailY) / kTailHeightDivisor;
    }
}

void NoteMulti::IncreaseActiveHeight(float addY) {
    // addY is the view's movement in world units; the tile fills in field units, the board's own.
    cacheYHeight += addY / BoardScale();
    if (cacheYHeight < static_cast<float>(height)) {
        SetupActiveHeight();
        return;
    }
    // Into the same text, not a new look: no heap traffic once warm.
    if (headSprite && spriteHead.size() > 1) headSprite->sprite.name = spriteHead[1];
    SetupActiveHeight();
    OnReleaseTouch();
}

void NoteMulti::Update() {
    // Only a tile pressed in auto play advances here, by the field's movement; a tile held by a
    // finger needs its calls to IncreaseActiveHeight from elsewhere.
    if (!isActiveAuto || isMoveComplete) return;
    if (field_) IncreaseActiveHeight(field_->cacheDeltaMove.y);
}

void NoteMulti::OnReleaseTouch() {
    // Keeps the payout to one per press, since IncreaseActiveHeight gets here again if it is
    // called after the tile is full.
    if (isMoveComplete) return;
    isMoveComplete = true;
    if (lbScoreLabel) lbScoreLabel->gameObject().SetActive(true);
    // Press already gave one point, so a tile worth 5 adds 4 here; without data it adds 0.
    if (auto* engine = Engine()) engine->IncreaseAndShowScore((data ? data->score : 1) - 1);
    EffectWhenFinish();
    ShowBlink(false);
}

// Ends the looks of the hold without scoring or completing the tile. The glow is looked up by the
// same game object that Press gave it.
void NoteMulti::OnKeepTouchEnd() {
    ShowBlink(false);
    if (touchKeepEffect) touchKeepEffect->OnTouchUp(&gameObject());
}

void NoteMulti::EffectWhenFinish() {
    if (bgSprite) bgSprite->gameObject().SetActive(false);
    if (objActive) objActive->SetActive(false);
    if (sprite) BoardTweens::FadeAlpha(sprite, 0.25f, 0.1f);
    if (lbScoreLabel)
        for (auto* glyph : lbScoreLabel->spriteObjects) BoardTweens::FadeAlpha(glyph, 0.1f, 0.5f);
}
