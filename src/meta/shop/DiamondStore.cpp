#include "meta/shop/DiamondStore.h"

#include "core/profile/ProfileHelper.h"
#include "platform/Log.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

namespace {
DiamondStore*& Installed() {
    static DiamondStore* store = nullptr;
    return store;
}
}  // namespace

DiamondStore& DiamondStore::Current() {
    static InstantDiamondStore standIn;
    return Installed() ? *Installed() : standIn;
}

void DiamondStore::SetCurrent(DiamondStore* store) {
    Installed() = store;
}

const std::vector<DiamondPack>& DiamondStore::Packs() {
    static const std::vector<DiamondPack> packs{{"diamonds_small", 100, "$0.99"},
                                                {"diamonds_medium", 550, "$4.99"},
                                                {"diamonds_large", 1200, "$9.99"}};
    return packs;
}

void DiamondStore::Buy(const DiamondPack& pack) {
    Current().Purchase(pack, [pack](bool paid) {
        if (!paid) {
            Platform::Log::Info("Diamond pack not bought: " + pack.sku);
            return;
        }
        auto& profile = ProfileHelper::Instance();
        profile.AddDiamonds(pack.diamonds);
        auto& analytics = Utils::AnalyticsHelper::Instance();
        analytics.LogDiamondIn(Utils::SourceType::IAP, pack.diamonds, pack.sku);
        analytics.LogItemAcquired(Utils::EconomyType::Diamond, pack.diamonds);
    });
}

void InstantDiamondStore::Purchase(const DiamondPack& pack, std::function<void(bool)> done) {
    Platform::Log::Info("Diamond pack completed by the built-in store: " + pack.sku);
    if (done) done(true);
}

}  // namespace Vantu::Keyfall
