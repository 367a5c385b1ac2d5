/*
 * Turns a touch on the start tile into the start of a run, then hides the tile and logs the song
 * with its best stars and crowns. It replaces the base press, so no notes, points or tile counts
 * come from it. ResetForNewGame has to bring the tile back before another run can be started from
 * it.
 */
#include "gameplay/notes/NoteStart.h"

#include "content/tiles/LevelDataModel.h"
#include "economy/HighScoreManager.h"
#include "gameplay/engine/KeyfallGamePlay.h"
#include "gameplay/engine/TileHaptics.h"
#include "gameplay/ports/GameplayPorts.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "reporting/analytics/AnalyticsHelper.h"

using GameplayPorts::Ports;
using Vantu::Keyfall::HighScoreManager;
using Vantu::Keyfall::ScoreType;

void NoteStart::Press(TouchCover*) {
    if (!isClickable) return;
    auto* engine = Engine();
    if (engine) engine->StartGame();
    isClickable = false;
    gameObject().SetActive(false);
    if (engine) {
        const auto& song = engine->currentLevelData.songData;
        Vantu::Utils::AnalyticsHelper::Instance().LogSongstart(
            song.name, HighScoreManager::Instance().GetHighScore(song.storeID, ScoreType::Star),
            HighScoreManager::Instance().GetHighScore(song.storeID, ScoreType::Crown));
    }
    if (TileHaptics::SwitchedOn()) {
        Platform::Log::Info("should Vibrate");
        TileHaptics::Vibrate(world());
    }
}

void NoteStart::ResetForNewGame() {
    gameObject().SetActive(true);
    if (sprite) sprite->SetAlpha(1);
    isClickable = true;
    isFinish = false;
}

// Loading also blocks the start, because Press ignores a tile that is not clickable; ending it
// makes the tile clickable again.
void NoteStart::SetLoading(bool show) {
    isClickable = !show;
    if (textStart) textStart->SetActive(!show);
    if (loadingAnimation) loadingAnimation->SetActive(show);
}
