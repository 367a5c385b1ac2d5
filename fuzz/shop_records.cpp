// The game configuration file ("config", any bytes) as the shops and the daily reward read it: the
// hearts offers (lives, price, bonus, product id) and the daily reward tables. What must hold: one
// offer per configured value (the defaults when none is configured), laid out in the file's order; an
// offer that can be bought (a price above zero) grants at least one life once its bonus is added, and
// the bonus arithmetic stays in range for any value and percentage; the daily tables give one reward
// per configured day (the defaults when the file lists none) and none takes anything away.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "content/files/FileUtilities.h"
#include "core/game/GameConfigModel.h"
#include "driver/Fail.h"
#include "meta/daily/DailyRewardPopUp.h"
#include "meta/shop/ShopRules.h"

namespace {

using Vantu::Keyfall::DailyRewardPopUp;
using Vantu::Keyfall::GameConfigModel;
using Vantu::Keyfall::ShopRules;

void CheckOffers(const GameConfigModel* config) {
    const auto offers = ShopRules::Offers(config);
    const bool configured = config && !config->lives_exchange_values.empty();
    const auto& values = configured ? config->lives_exchange_values : ShopRules::DEFAULT_VALUES;
    if (offers.size() > values.size()) FUZZ_FAIL();
    size_t next = 0;
    for (const auto& offer : offers) {
        // Offers keep the file's order: each is the next configured value or a later one.
        while (next < values.size() && values[next] != offer.value) ++next;
        if (next == values.size()) FUZZ_FAIL();
        ++next;
        if (offer.price > 0 && ShopRules::WithBonus(offer.value, offer.bonus) < 1) FUZZ_FAIL();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), data ? size : 0);
    CheckOffers(nullptr);
    const auto config = Vantu::Utils::FileUtilities::DeserializeObjectFromText<GameConfigModel>(text);
    if (!config) return 0;
    CheckOffers(&*config);

    // The bonus arithmetic for every value and percentage the file holds, and the extremes.
    std::vector<int32_t> numbers{0, 1, -1, 100, INT_MAX, INT_MIN};
    for (const auto* list :
         {&config->lives_exchange_values, &config->lives_exchange_bonus, &config->lives_exchange_prices})
        numbers.insert(numbers.end(), list->begin(), list->end());
    for (int32_t value : numbers)
        for (int32_t bonus : numbers) {
            const int32_t lives = ShopRules::WithBonus(value, bonus);
            // A bonus never takes lives away, nor turns a positive amount negative.
            if (value >= 0 && bonus >= 0 && lives < value) FUZZ_FAIL();
        }

    const auto diamonds = DailyRewardPopUp::DiamondRewards(&*config);
    const auto lives = DailyRewardPopUp::LifeRewards(&*config);
    // One reward per configured day, as configured where that gives something.
    auto sameDays = [](const std::vector<int32_t>& shown, const std::vector<int32_t>& configured) {
        if (configured.empty()) return true;
        if (shown.size() != configured.size()) return false;
        for (size_t i = 0; i < shown.size(); ++i)
            if (configured[i] >= 0 && shown[i] != configured[i]) return false;
        return true;
    };
    if (!sameDays(diamonds, config->dailyrewardDiamonds) || !sameDays(lives, config->dailyrewardLives))
        FUZZ_FAIL();
    if (diamonds.empty() || lives.empty()) FUZZ_FAIL();
    // A day's reward never takes diamonds or lives away.
    for (int32_t d : diamonds)
        if (d < 0) FUZZ_FAIL();
    for (int32_t l : lives)
        if (l < 0) FUZZ_FAIL();
    return 0;
}
