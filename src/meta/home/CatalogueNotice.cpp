/*
 * Shows the notice while the catalogue is unavailable and no fetch is running, and lets Retry
 * start one fetch at a time.
 */
#include "meta/home/CatalogueNotice.h"

#include "core/game/GameManager.h"
#include "platform/core/GameObject.h"

namespace Vantu::Keyfall {

void CatalogueNotice::Update() {
    const bool shown = GameManager::Instance().CatalogueUnavailable() && !fetching_;
    if (panel && panel->activeSelf() != shown) panel->SetActive(shown);
}

void CatalogueNotice::Retry() {
    if (fetching_) return;
    fetching_ = true;
    // The answer may come after OnDestroy has reset alive_; the expired pointer then keeps the
    // callbacks off this object.
    std::weak_ptr<bool> alive = alive_;
    GameManager::Instance().RefreshStoreData(
        [this, alive](bool changed) {
            if (alive.expired()) return;
            fetching_ = false;
            if (changed && onFetched) onFetched();
        },
        [this, alive](const std::string&) {
            if (!alive.expired()) fetching_ = false;
        });
}

}  // namespace Vantu::Keyfall
