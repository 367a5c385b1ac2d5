/*
 * Plays the social network for the game: a login makes a random token, remembers whose it is and
 * reports back some frames later. The cloud backend resolves that token through the check from
 * AttachTo, and graph requests are answered from the configured values while a token is held.
 */
#include "backends/local/LocalSocialLogin.h"

#include <random>

#include "platform/Json.h"

namespace Platform {

namespace {
std::string RandomToken() {
    static std::random_device device;
    static std::mt19937_64 random(((uint64_t)device() << 32) ^ device());
    static const char* digits = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 40; ++i) token += digits[random() % 16];
    return token;
}
}  // namespace

void LocalSocialLogin::AttachTo(CloudBackend& backend) {
    // The check captures this object, so it must live as long as the backend may call it.
    backend.SetTokenCheck(PROVIDER, [this](const std::string& token) -> std::optional<std::string> {
        std::string user = UserOfToken(token);
        if (user.empty()) return std::nullopt;
        return user;
    });
}

std::string LocalSocialLogin::UserOfToken(const std::string& token) const {
    for (const auto& [t, user] : issued_)
        if (t == token) return user;
    return {};
}

void LocalSocialLogin::Issue(const std::string& user, LoginCallback& callback) {
    // The token is recorded before the callback runs, because the callback may pass it straight to
    // the cloud backend, whose check searches `issued_`.
    token_ = RandomToken();
    tokenUser_ = user;
    issued_.insert({token_, user});
    if (callback) callback(LoginAnswer{});
}

void LocalSocialLogin::LogInWithReadPermissions(LoginCallback callback) {
    // Copied now, so changing the settings while a login waits affects only later logins;
    // `askConsent` is read when the answer is due.
    Answer now = answer;
    std::string text = errorText;
    std::string user = userId;
    answers_.Later(
        [this, now, text, user, callback]() mutable {
            LoginAnswer result;
            if (now == Answer::Accept && askConsent) {
                askConsent([this, text, user, callback](bool allowed) mutable {
                    if (allowed) return Issue(user, callback);
                    LoginAnswer refused;
                    refused.error = text;
                    if (callback) callback(refused);
                });
                return;
            }
            if (now == Answer::Accept) return Issue(user, callback);
            if (now == Answer::Cancel)
                result.cancelled = true;
            else
                result.error = text;
            if (callback) callback(result);
        },
        frames);
}

void LocalSocialLogin::GraphRequest(const std::string& path, GraphCallback callback) {
    answers_.Later(
        [this, path, callback] {
            if (!callback) return;
            // Tested when the answer is due, so a logout after the request still ends in this
            // error.
            if (token_.empty()) return callback({}, "OAuthException: no user is logged in");
            // The first match wins: a path with both "picture" and "fields=name" gets the picture
            // bytes.
            if (path.find("picture") != std::string::npos) return callback(pictureBytes, {});
            if (path.find("fields=name") != std::string::npos) {
                Json::Value v = Json::Value::object();
                v["name"] = userName;
                v["id"] = tokenUser_;
                return callback(Json::Dump(v), {});
            }
            callback({}, "GraphMethodException: unsupported request " + path);
        },
        frames);
}

}  // namespace Platform
