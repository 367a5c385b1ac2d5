/*
 * Sells diamond packs: Buy picks where the payment goes, and one shared callback credits the
 * profile and logs the purchase once the answer is yes. An installed store comes first, then the
 * World's payment service, then the built-in store that says yes at once.
 */
#include "meta/shop/DiamondStore.h"

#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedText.h"
#include "core/profile/ProfileHelper.h"
#include "platform/Log.h"
#include "platform/core/World.h"
#include "platform/services/PaymentService.h"
#include "reporting/analytics/AnalyticsHelper.h"

namespace Vantu::Keyfall {

namespace {
// The pointer is returned by reference so that SetCurrent can assign through it. It is not owned:
// an installed store must outlive its use here.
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

void DiamondStore::Buy(const DiamondPack& pack, std::function<void(bool paid)> done, Platform::World* world) {
    // The pack is captured by copy because the answer may come after the caller's reference has
    // ended. Each call with true adds the diamonds, hence a store answers once.
    auto credit = [pack, done = std::move(done)](bool paid) {
        if (!paid) {
            Platform::Log::Info("Diamond pack not bought: " + pack.sku);
            if (done) done(false);
            return;
        }
        auto& profile = ProfileHelper::Instance();
        profile.AddDiamonds(pack.diamonds);
        auto& analytics = Utils::AnalyticsHelper::Instance();
        analytics.LogDiamondIn(Utils::SourceType::IAP, pack.diamonds, pack.sku);
        analytics.LogItemAcquired(Utils::EconomyType::Diamond, pack.diamonds);
        if (done) done(true);
    };
    // An installed store leaves the sheet null even when a World is given, so the purchase goes
    // through Current().
    Platform::PaymentService* sheet =
        world && !Installed() ? world->Service<Platform::PaymentServiceSlot>().service() : nullptr;
    if (!sheet) {
        Current().Purchase(pack, std::move(credit));
        return;
    }
    const std::string format = Utils::LocalizationManager::GetTranslation(PACK_TITLE_KEY);
    // Without a translation, the medium pack is titled "550 diamonds"; a pattern that cannot be
    // filled is shown as it is.
    const std::string title =
        format.empty()
            ? std::to_string(pack.diamonds) + " diamonds"
            : Utils::LocalizedText::Format(format, {std::to_string(pack.diamonds)}).value_or(format);
    sheet->Purchase({pack.sku, title, pack.price}, std::move(credit));
}

void InstantDiamondStore::Purchase(const DiamondPack& pack, std::function<void(bool)> done) {
    Platform::Log::Info("Diamond pack completed by the built-in store: " + pack.sku);
    if (done) done(true);
}

}  // namespace Vantu::Keyfall
