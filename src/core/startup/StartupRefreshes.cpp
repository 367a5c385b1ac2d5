/*
 * Passes the four refreshes of the start-up steps straight on to the shared GameManager. Nothing
 * is kept here: the handlers are moved along, so the manager alone decides when and whether they
 * are called, and the object itself has no state to set up.
 */
#include "core/startup/StartupRefreshes.h"

#include "core/game/GameManager.h"

namespace Vantu::Keyfall {

void GameManagerRefreshes::RefreshGameVersionsData(Callback onComplete, ErrorCallback onError) {
    GameManager::Instance().RefreshGameVersionsData(std::move(onComplete), std::move(onError));
}
void GameManagerRefreshes::RefreshStoreData(ChangedCallback onComplete, ErrorCallback onError) {
    GameManager::Instance().RefreshStoreData(std::move(onComplete), std::move(onError));
}
void GameManagerRefreshes::RefreshAchievementData(Callback onComplete, ErrorCallback onError) {
    GameManager::Instance().RefreshAchievementData(std::move(onComplete), std::move(onError));
}
void GameManagerRefreshes::RefreshLocalizationData(Callback onComplete, ErrorCallback onError) {
    GameManager::Instance().RefreshLocalizationData(std::move(onComplete), std::move(onError));
}

}  // namespace Vantu::Keyfall
