/*
 * Moves a marker bar to the height of a finger each time a tile reports a touch, and hides it when
 * the engine raises its sync reset. Both subscriptions last from enable to disable, and the tokens
 * kept between the two are what removes them. Outside automatic play a shared switch decides
 * whether the bar shows; in automatic play it shows regardless.
 */
#include "gameplay/field/SetLongTileTouchBar.h"

#include "core/game/StaticDataManager.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/field/InGameUIController.h"
#include "gameplay/notes/NoteSimple.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"

using Platform::Vector3;
using Vantu::Keyfall::KeyfallGamePlay;
using Vantu::Keyfall::StaticDataManager;

void SetLongTileTouchBar::OnEnable() {
    tileTouchToken_ = NoteSimple::OnTileTouch.Add([this] { LongTileTouch(); });
    resetToken_ = KeyfallGamePlay::ResetSyncTile.Add([this] {
        if (_touchBar) _touchBar->SetActive(false);
    });
    using Platform::PlayerPrefs;
    // A key that was never saved leaves the shared value as it stands; the 0 passed as default
    // does not overwrite it.
    if (PlayerPrefs::HasKey("SyncLinePerc"))
        StaticDataManager::syncLinePercentage = PlayerPrefs::GetFloat("SyncLinePerc", 0);
    if (PlayerPrefs::HasKey("SyncLineEnabled"))
        StaticDataManager::syncLineEnable = PlayerPrefs::GetInt("SyncLineEnabled", 0) == 1;
}

void SetLongTileTouchBar::OnDisable() {
    NoteSimple::OnTileTouch.Remove(tileTouchToken_);
    KeyfallGamePlay::ResetSyncTile.Remove(resetToken_);
}

void SetLongTileTouchBar::Start() {
    if (_touchBar) _touchBar->SetActive(false);
}

void SetLongTileTouchBar::LongTileTouch() {
    if (!_touchBar || !_cam) return;
    const auto& touches = Platform::Input::touches();
    auto* field = InGameUIController::InstanceOrNull();
    auto* engine = field ? field->gameplay : nullptr;
    auto placeAt = [this](Vector3 screen) {
        // Only the height follows the touch; the bar keeps its own x and z.
        float y = _cam->ScreenToWorldPoint(screen).y;
        Vector3 p = _touchBar->transform().position();
        _touchBar->transform().SetPosition({p.x, y, p.z});
    };
    if (engine && engine->currentState == KeyfallGamePlay::GameState::AutoPlay) {
        _touchBar->SetActive(true);
        const auto& w = world();
        // Without a touch that has just begun, the bar sits a third of the way up: 640 on a screen
        // 1920 high.
        Vector3 screen{w.screenWidth() / 2.0f, w.screenHeight() / 3.0f, 0};
        if (!touches.empty() && touches.front().phase == Platform::TouchPhase::Began)
            screen = {touches.front().position.x, touches.front().position.y, 0};
        placeAt(screen);
        return;
    }
    _touchBar->SetActive(StaticDataManager::syncLineEnable);
    if (touches.empty()) return;
    // The last touch in the list is placed and stored even while the bar is switched off, and
    // syncPos holds screen coordinates, not world ones.
    Vector3 screen{touches.back().position.x, touches.back().position.y, 0};
    placeAt(screen);
    StaticDataManager::syncPos = screen;
}
