/*
 * Converts between time points, Unix seconds and local date texts, and tells the current time.
 * UtcNow asks the function given to SetClock first and falls back to the device clock; that
 * function is shared by the whole process and stays in force until an empty one replaces it.
 */
#include "meta/economy/TimeHelper.h"

#include <cstdio>
#include <ctime>

#include "platform/DeviceClock.h"

namespace Vantu::Utils {

namespace {
std::function<double()>& Clock() {
    static std::function<double()> clock;
    return clock;
}
}  // namespace

double TimeHelper::DateTimeToUnixTimeStamp(DateTime date) {
    return std::chrono::duration<double>(date - dtEpoch).count();
}

TimeHelper::DateTime TimeHelper::UnixTimeStampToDateTime(double seconds) {
    return dtEpoch + std::chrono::duration_cast<DateTime::duration>(std::chrono::duration<double>(seconds));
}

TimeHelper::DateTime TimeHelper::UtcNow() {
    if (Clock()) return UnixTimeStampToDateTime(Clock()());
    // The device's clock as the player set it: a phone set a day ahead (or a script's `clock`) moves
    // lives, video windows and daily rewards along.
    return UnixTimeStampToDateTime(Platform::DeviceClock::UnixNow());
}

void TimeHelper::SetClock(std::function<double()> clock) {
    Clock() = std::move(clock);
}

// The text keeps whole seconds and no time zone, so reading it back under another zone gives a
// different instant.
std::string TimeHelper::ToLocalDateText(DateTime date) {
    std::time_t t = std::chrono::system_clock::to_time_t(date);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    return text;
}

std::optional<TimeHelper::DateTime> TimeHelper::FromLocalDateText(const std::string& text) {
    std::tm local{};
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    char end = 0;
    // The last %c catches trailing text: "12/24/2026 18:05:09x" fills seven fields, not six, and
    // is refused.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &month, &day, &year, &hour, &minute, &second,
                    &end) != 6)
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime work out whether daylight saving applied; 0 would shift summer times by an
    // hour where it is used.
    local.tm_isdst = -1;
    std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

}  // namespace Vantu::Utils
