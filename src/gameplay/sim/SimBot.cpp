/*
 * Turns a simulated player's settings into text and back. A name written by Name parses to the
 * same kind, with the same number where the kind carries one, as long as that number is not
 * negative; a bare "human" comes back as "human=1".
 */
#include "gameplay/sim/SimBot.h"

#include <charconv>

namespace Vantu::Keyfall {

std::optional<SimBot> SimBot::Parse(std::string_view text) {
    if (text == "perfect") return SimBot{Kind::Perfect, 0};
    if (text == "auto") return SimBot{Kind::Auto, 0};
    if (text == "human") return SimBot{Kind::Human, 1};
    for (auto [prefix, kind] : {std::pair{std::string_view("miss-after="), Kind::MissAfter},
                                std::pair{std::string_view("wrong-after="), Kind::WrongAfter},
                                std::pair{std::string_view("human="), Kind::Human}}) {
        if (text.substr(0, prefix.size()) != prefix) continue;
        std::string_view number = text.substr(prefix.size());
        int n = 0;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
        // from_chars stops at the first character that is not part of the number, so the end check
        // rejects "miss-after=12x"; "human=" fails as empty, "human=-3" as negative, and a number
        // too large for int through ec.
        if (number.empty() || ec != std::errc() || end != number.data() + number.size() || n < 0)
            return std::nullopt;
        return SimBot{kind, n};
    }
    return std::nullopt;
}

std::string SimBot::Name() const {
    switch (kind) {
        case Kind::Perfect:
            return "perfect";
        case Kind::Auto:
            return "auto";
        case Kind::MissAfter:
            return "miss-after=" + std::to_string(after);
        case Kind::WrongAfter:
            return "wrong-after=" + std::to_string(after);
        case Kind::Human:
            return "human=" + std::to_string(after);
    }
    return "perfect";
}

}  // namespace Vantu::Keyfall
