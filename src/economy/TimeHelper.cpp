#include "economy/TimeHelper.h"

#include <cmath>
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

// The clock counts nanoseconds in 64 bits, some 292 years either side of 1970. Times come from servers
// and records too, so one outside that span is held at its end (a season that ends "never" ends at the
// last time the clock can show), and a time that is no number reads as 1970.
TimeHelper::DateTime TimeHelper::UnixTimeStampToDateTime(double seconds) {
    if (std::isnan(seconds)) return dtEpoch;
    using Span = std::chrono::duration<double>;
    const double last = std::chrono::duration_cast<Span>(DateTime::duration::max()).count();
    const double first = std::chrono::duration_cast<Span>(DateTime::duration::min()).count();
    // Near the ends a double rounds past the range, so a second is kept inside.
    if (seconds >= last - 1) return DateTime::max() - std::chrono::seconds(1);
    if (seconds <= first + 1) return DateTime::min() + std::chrono::seconds(1);
    return dtEpoch + std::chrono::duration_cast<DateTime::duration>(Span(seconds));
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
    local.tm_isdst = -1;
    std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    // A year the clock cannot hold (0001, 9999: the text is four digits) is no date for it either.
    using std::chrono::duration_cast;
    using std::chrono::seconds;
    if (t <= duration_cast<seconds>(DateTime::duration::min()).count() ||
        t >= duration_cast<seconds>(DateTime::duration::max()).count())
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

}  // namespace Vantu::Utils
