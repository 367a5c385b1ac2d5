#include "meta/daily/DailyRewardOffer.h"

#include <charconv>
#include <ctime>

#include "platform/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace Vantu::Keyfall {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian), so that month and year ends need no
// special case.
long DaysFromCivil(int year, unsigned month, unsigned day) {
    year -= month <= 2 ? 1 : 0;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

long LocalDayNumber(DailyRewardOffer::DateTime date) {
    std::time_t t = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&t, &local);
    return DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
}

std::string OfferText(DailyRewardOffer::DateTime date, int index) {
    return Utils::TimeHelper::ToLocalDateText(date) + "_" + std::to_string(index);
}

}  // namespace

std::optional<int> DailyRewardOffer::IndexOf(const std::string& dateAndIndex) {
    const auto cut = dateAndIndex.rfind('_');
    if (cut == std::string::npos || cut + 1 >= dateAndIndex.size()) return std::nullopt;
    int index = 0;
    const char* first = dateAndIndex.data() + cut + 1;
    const char* last = dateAndIndex.data() + dateAndIndex.size();
    auto [end, error] = std::from_chars(first, last, index);
    if (error != std::errc() || end != last || index < 0) return std::nullopt;
    return index;
}

int DailyRewardOffer::CalendarDaysBetween(DateTime from, DateTime to) {
    return static_cast<int>(LocalDayNumber(to) - LocalDayNumber(from));
}

std::optional<std::string> DailyRewardOffer::Decide(const std::string& storedDateAndIndex, DateTime date) {
    if (storedDateAndIndex.empty()) return OfferText(date, 0);

    const auto cut = storedDateAndIndex.rfind('_');
    const auto lastDate = cut == std::string::npos
                              ? std::nullopt
                              : Utils::TimeHelper::FromLocalDateText(storedDateAndIndex.substr(0, cut));
    const auto lastIndex = IndexOf(storedDateAndIndex);
    if (!lastDate || !lastIndex) {
        // Only a claim writes this text, but the record follows the player between devices whose date
        // formats may differ. A text we cannot read would otherwise shut the player out of daily rewards
        // for good; starting the cycle again is the fair reading.
        Platform::Log::Warning("Daily reward: unreadable last claim \"" + storedDateAndIndex +
                               "\", the cycle starts again.");
        return OfferText(date, 0);
    }

    // Index 7 is handed on as it is: the popup shows it as the first day again.
    const int next = *lastIndex < 7 ? *lastIndex + 1 : 0;
    const int days = CalendarDaysBetween(*lastDate, date);
    if (days < 0) {
        Platform::Log::Warning(HACK_LOG);
        return std::nullopt;
    }
    if (days == 0) return std::nullopt;
    if (days == 1) return OfferText(date, next);
    return OfferText(date, 0);
}

bool DailyRewardOffer::ReadyToOffer() {
    if (Platform::PlayerPrefs::HasKey(STATE_KEY)) return true;
    Platform::PlayerPrefs::SetInt(STATE_KEY, 1);
    Platform::PlayerPrefs::Save();
    return false;
}

std::optional<std::string> DailyRewardOffer::OnHomeStart(const std::string& storedDateAndIndex,
                                                         DateTime date) {
    if (!ReadyToOffer()) return std::nullopt;
    return Decide(storedDateAndIndex, date);
}

}  // namespace Vantu::Keyfall
