// The daily reward's last claim as the player's record keeps it (the device's date text, "_", the day
// claimed), changed by hand, cut short or written by a device with another date format, against any
// date the device clock may show. What must hold: an offer names today and a day of the cycle (0 to 7,
// the popup shows 7 as the first); a claim offers nothing more the same day, the next day of the cycle
// the day after and the first day after a missed day; and whatever the record holds, waiting ends it:
// two days after both now and the claimed date there is an offer again.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "driver/ByteReader.h"
#include "driver/Fail.h"
#include "economy/TimeHelper.h"
#include "meta/daily/DailyRewardOffer.h"

namespace {

using Vantu::Keyfall::DailyRewardOffer;
using Vantu::Utils::TimeHelper;
using DateTime = TimeHelper::DateTime;
constexpr double DAY = 24 * 3600;

DateTime At(double unixSeconds) {
    return TimeHelper::UnixTimeStampToDateTime(unixSeconds);
}

// An offer names `date` (to the second) and a day of the cycle.
int CheckOffer(const std::string& offer, DateTime date) {
    const auto index = DailyRewardOffer::IndexOf(offer);
    if (!index || *index < 0 || *index > 7) FUZZ_FAIL();
    const auto cut = offer.rfind('_');
    if (offer.substr(0, cut) != TimeHelper::ToLocalDateText(date)) FUZZ_FAIL();
    return *index;
}

// Days after `date` by the calendar, found from noon so a changed clock hour does not matter.
std::optional<DateTime> DaysLater(DateTime date, int days) {
    const DateTime later = date + std::chrono::seconds(static_cast<int64_t>(days * DAY));
    if (DailyRewardOffer::CalendarDaysBetween(date, later) != days) return std::nullopt;
    return later;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MuvraFuzz::ByteReader in(data, size);
    // Now: around the game's time, or far from it (a device clock set to any year it offers).
    const int32_t shift = in.Whole<int32_t>();
    const double now = (in.Byte() & 1) ? 1.8e9 + static_cast<double>(shift) : 1.8e9 + shift / 1000.0;
    const std::string stored(in.Rest());
    const DateTime date = At(now);

    const auto offer = DailyRewardOffer::Decide(stored, date);
    if (offer) CheckOffer(*offer, date);

    // Waiting ends any claim: two days after both now and the date the record names.
    DateTime latest = date;
    const auto cut = stored.rfind('_');
    if (cut != std::string::npos)
        if (auto claimed = TimeHelper::FromLocalDateText(stored.substr(0, cut)); claimed && *claimed > latest)
            latest = *claimed;
    if (const auto later = DaysLater(latest, 2)) {
        const auto again = DailyRewardOffer::Decide(stored, *later);
        if (!again) FUZZ_FAIL();
        CheckOffer(*again, *later);
    }

    if (!offer) return 0;
    // The offer claimed: stored as it was offered.
    const int index = CheckOffer(*offer, date);
    if (DailyRewardOffer::Decide(*offer, date)) FUZZ_FAIL();
    if (const auto tomorrow = DaysLater(date, 1)) {
        const auto next = DailyRewardOffer::Decide(*offer, *tomorrow);
        if (!next || CheckOffer(*next, *tomorrow) != (index < 7 ? index + 1 : 0)) FUZZ_FAIL();
    }
    if (const auto missed = DaysLater(date, 2)) {
        const auto first = DailyRewardOffer::Decide(*offer, *missed);
        if (!first || CheckOffer(*first, *missed) != 0) FUZZ_FAIL();
    }
    return 0;
}
