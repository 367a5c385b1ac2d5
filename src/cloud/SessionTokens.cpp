/*
 * Issues and verifies signed session tokens without storing them: Issue signs the text
 * "v1.PLAYER.EXPIRY", and Verify takes a token apart, recomputes the MAC over the same text and
 * then compares the expiry with the time.
 */
#include "cloud/SessionTokens.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "cloud/CloudRequest.h"

namespace Cloud {

namespace {
// Compares all of both texts whatever they hold, so the time taken tells nothing of where they differ.
bool SameText(std::string_view a, std::string_view b) {
    // Unequal lengths set diff at the start, so a truncated MAC fails even when each byte compared
    // agrees.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
}  // namespace

std::string SessionTokens::Issue(const std::string& playerId, double now, double* expires) const {
    // Rounded down to whole seconds, as Verify reads back an integer: 1000.7 + 3600 gives 4600.
    const int64_t until = static_cast<int64_t>(std::floor(now + lifetime_));
    if (expires) *expires = static_cast<double>(until);
    const std::string message = "v1." + playerId + "." + std::to_string(until);
    return message + "." + mac_(message);
}

SessionTokens::Check SessionTokens::Verify(std::string_view token, double now) const {
    Check check;
    const size_t last = token.rfind('.');
    if (token.substr(0, 3) != "v1." || last == std::string_view::npos || last < 3) {
        check.why = "malformed";
        return check;
    }
    const std::string_view message = token.substr(0, last);
    // In "v1.P.100.MAC" last is 8 and dot is 4, giving the player "P" and the expiry "100".
    const size_t dot = message.find('.', 3);
    if (dot == std::string_view::npos) {
        check.why = "malformed";
        return check;
    }
    const std::string player(message.substr(3, dot - 3));
    const std::string_view expiry = message.substr(dot + 1);
    int64_t until = 0;
    auto [ptr, ec] = std::from_chars(expiry.data(), expiry.data() + expiry.size(), until);
    if (!IsPlayerId(player) || ec != std::errc() || ptr != expiry.data() + expiry.size()) {
        check.why = "malformed";
        return check;
    }
    // The MAC comes before the expiry, so "expired" is said only of tokens signed with this
    // secret.
    if (!SameText(mac_(message), token.substr(last + 1))) {
        check.why = "bad signature";
        return check;
    }
    if (static_cast<double>(until) <= now) {
        check.why = "expired";
        return check;
    }
    check.playerId = player;
    return check;
}

}  // namespace Cloud
