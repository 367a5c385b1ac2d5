#pragma once
// Which day of the seven-day reward cycle the home page offers, from the player's stored claim (the
// date and time of the last claim in the device's date format, "_", the index of the day claimed) and
// today's date. Days are counted on the calendar, not in 24-hour spans: a claim at 23:50 on 31 December
// and a start at 00:10 on 1 January are one day apart. Missing a day starts the cycle again; a start
// dated before the last claim means the device clock was set back, and nothing is offered.
#include <optional>
#include <string>

#include "economy/TimeHelper.h"

namespace Vantu::Keyfall {

class DailyRewardOffer {
public:
    using DateTime = Utils::TimeHelper::DateTime;

    // Local preference written on the first start of the home page; no reward is offered while it is
    // missing, so a new player is not greeted by a popup before seeing the game.
    static constexpr const char* STATE_KEY = "DailyRewardState";
    static constexpr const char* HACK_LOG = "Hack detected. Congratulation ;). Enjoy your gift.";

    // The offer text (date as text, "_", index of the day offered) or nothing.
    static std::optional<std::string> Decide(const std::string& storedDateAndIndex, DateTime date);

    // The start of the home page: false on the very first one, which records STATE_KEY.
    static bool ReadyToOffer();
    // Both rules together, as the home page asks once per start.
    static std::optional<std::string> OnHomeStart(const std::string& storedDateAndIndex, DateTime date);

    // The index after the last "_" of an offer text, or nothing when there is none to read.
    static std::optional<int> IndexOf(const std::string& dateAndIndex);
    // Calendar days from `from` to `to` in the device's local time (negative when `to` is earlier).
    static int CalendarDaysBetween(DateTime from, DateTime to);
};

}  // namespace Vantu::Keyfall
