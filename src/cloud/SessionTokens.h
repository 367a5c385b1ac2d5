#pragma once
// The service's session tokens: "v1.PLAYER.EXPIRY.MAC", the MAC an HMAC-SHA256 (hex) of "v1.PLAYER.EXPIRY"
// under the server's secret. A token names one player until its expiry; nothing is kept per session, so
// any number of service processes sharing the secret accept each other's tokens.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Cloud {

class SessionTokens {
public:
    // The MAC of a message under the secret, as lowercase hex (the program hands in the crypto).
    using Mac = std::function<std::string(std::string_view message)>;

    SessionTokens(Mac mac, double lifetimeSeconds) : mac_(std::move(mac)), lifetime_(lifetimeSeconds) {}

    std::string Issue(const std::string& playerId, double now, double* expires = nullptr) const;
    // The player a token names, when its MAC is the secret's and it has not expired; else why not.
    struct Check {
        std::optional<std::string> playerId;
        std::string why;  // "expired", "malformed", "bad signature"
    };
    Check Verify(std::string_view token, double now) const;

private:
    Mac mac_;
    double lifetime_;
};

}  // namespace Cloud
