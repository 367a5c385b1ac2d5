#pragma once
// Unix timestamps (seconds since 1970-01-01 00:00:00 UTC, fractions kept) and the device's date texts.
// The clock is the device's (platform/DeviceClock: the system's, moved as the player moves it); tests
// set their own with SetClock.
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace Vantu::Utils {

class TimeHelper {
public:
    using DateTime = std::chrono::system_clock::time_point;
    static constexpr DateTime dtEpoch{};

    static double DateTimeToUnixTimeStamp(DateTime date);
    static DateTime UnixTimeStampToDateTime(double seconds);

    // Now, in UTC, by the device's clock.
    static DateTime UtcNow();
    static double UnixNow() { return DateTimeToUnixTimeStamp(UtcNow()); }
    // Unix seconds; null: the system clock.
    static void SetClock(std::function<double()> clock);

    // The local date and time in the device's date format ("12/24/2026 18:05:09") and back; nothing for a
    // text not in that format.
    static std::string ToLocalDateText(DateTime date);
    static std::optional<DateTime> FromLocalDateText(const std::string& text);
};

}  // namespace Vantu::Utils
