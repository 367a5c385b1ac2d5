/*
 * Shows newly unlocked songs on a fixed set of prepared cards and starts the game with the one the
 * player touches. The scene data arrives in OnSet, which hides the grid and close button and
 * starts a coroutine that fills the cards and reveals both again. Each card reports a touch to
 * OnSongClicked, which checks the player's lives, stores the chosen level in the game session and
 * hands over through openMainGame. Without data the popup logs a warning and closes.
 */
#include "meta/home/UnlockSongPopupController.h"

#include "core/game/GameManager.h"
#include "economy/LivesManager.h"
#include "meta/home/NewSongItemView.h"
#include "meta/navigation/PopupManager.h"
#include "platform/Log.h"
#include "platform/core/GameObject.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

void UnlockSongPopupController::OnEnable() {
    PrepareCards();
}

void UnlockSongPopupController::Start() {
    // The scene data hands the cards over after the popup was made: they are prepared here too.
    PrepareCards();
}

// Runs from both OnEnable and Start, so it must be repeatable: disconnecting before connecting
// keeps one connection per card, and one touch gives one call.
void UnlockSongPopupController::PrepareCards() {
    for (auto* item : songItems) {
        if (!item) continue;
        item->OnSongSelected1.Disconnect(this, &UnlockSongPopupController::OnSongClicked);
        item->OnSongSelected1.Connect(this, &UnlockSongPopupController::OnSongClicked);
        // Cards stay hidden until the coroutine fills them. Once filled_ is set, a later call only
        // renews the connections and leaves the shown cards alone.
        if (!filled_) item->gameObject().SetActive(false);
    }
}

// any_cast matches the exact type, so the model, a const pointer and a plain pointer each need
// their own test. Anything else, or a null pointer inside the data, ends in the no-data branch.
void UnlockSongPopupController::OnSet(const Platform::SceneData& data) {
    if (auto* model = std::any_cast<NewlyUnlockedSongModel>(&data)) return OnSet(model);
    if (auto* pointer = std::any_cast<const NewlyUnlockedSongModel*>(&data)) return OnSet(*pointer);
    if (auto* pointer = std::any_cast<NewlyUnlockedSongModel*>(&data)) return OnSet(*pointer);
    OnSet(static_cast<const NewlyUnlockedSongModel*>(nullptr));
}

void UnlockSongPopupController::OnSet(const NewlyUnlockedSongModel* data) {
    if (!data) {
        Platform::Log::Warning(NO_DATA_LOG);
        // This popup closes, not the screen under it: the results stay where the player left them.
        ClosePopup();
        return;
    }
    if (grid) grid->SetActive(false);
    if (btnClose) btnClose->SetActive(false);
    // The coroutine takes the model by value and so keeps its own copy across its waits; the
    // caller's model need not outlive this call.
    StartCoroutine(C_ShowUnlockedSongs(*data));
}

Platform::Routine UnlockSongPopupController::C_ShowUnlockedSongs(NewlyUnlockedSongModel songs) {
    co_await Platform::NextFrame();
    shown_ = 0;
    filled_ = true;
    // Stops at the shorter of the two lists: five songs on three cards show the first three. A
    // null card uses up its index, so the song at that position is not shown.
    for (size_t i = 0; i < songs.newlyUnlockedSongs.size() && i < songItems.size(); ++i) {
        auto* item = songItems[i];
        if (!item) continue;
        item->gameObject().SetActive(true);
        item->SetModel(songs.newlyUnlockedSongs[i]);
        item->ShowUnlockedSong();
        ++shown_;
    }
    co_await Platform::NextFrame();
    if (grid) grid->SetActive(true);
    if (btnClose) btnClose->SetActive(true);
}

void UnlockSongPopupController::OnSongClicked(const SongDataModel& song) {
    if (!Utils::LivesManager::Instance().CanPlaySong()) {
        if (suggestRechargeLives) suggestRechargeLives();
        return;
    }
    // Set only after the lives check, so a player turned away for lack of lives can touch a card
    // again, while a second touch after a successful one does nothing.
    if (started_) return;
    started_ = true;
    auto& game = GameManager::Instance();
    if (!game.SessionData()) game.SetSessionData(std::make_shared<SessionDataModel>());
    auto level = std::make_shared<LevelDataModel>();
    level->songData = song;
    game.SessionData()->currentLevel = level;
    Utils::AnalyticsHelper::Instance().LogClickItem("Play song in UNLOCKED POPUP");
    if (openMainGame) openMainGame();
}

void UnlockSongPopupController::ClosePopup() {
    if (auto* popups = PopupManager::Instance()) popups->ClosePopup();
}

}  // namespace Vantu::Keyfall
