#pragma once
// The social network's SDK on this machine: a login answers as the real SDK does (a token for the
// configured user, or a cancel, or an error text) in a later frame, and the graph answers the two
// requests the game makes (the user's picture and name). Tokens are fresh random texts per login; the
// cloud backend checks them through the check installed by AttachTo, as a real backend asks the network.
// In the window the login first asks the player (askConsent shows the consent panel): allowed, it
// answers with a token; refused, with errorText.
#include <functional>
#include <set>
#include <string>

#include "backends/local/FrameAnswers.h"
#include "platform/services/CloudBackend.h"
#include "platform/services/SocialLogin.h"

namespace Platform {

class LocalSocialLogin : public SocialLogin {
public:
    static constexpr const char* PROVIDER = "facebook";
    enum class Answer { Accept, Cancel, Error };

    explicit LocalSocialLogin(World& world) : answers_(world) {}

    // What the next logins answer; tests change these.
    Answer answer = Answer::Accept;
    std::string errorText = "The user denied the app";
    std::string userId = "10000001";
    std::string userName = "Muvra Player";
    std::string pictureBytes = "picture";  // the body of the picture request
    int frames = 1;
    // Asks the player whether to allow an accepted login and hands the answer to `decide`; unset
    // (headless runs and tests), the login is allowed without asking.
    std::function<void(std::function<void(bool allowed)> decide)> askConsent;

    void AttachTo(CloudBackend& backend);

    void Init() override { initialized_ = true; }
    void LogInWithReadPermissions(LoginCallback callback) override;
    bool IsLoggedIn() const override { return !token_.empty(); }
    std::string AccessToken() const override { return token_; }
    void LogOut() override { token_.clear(); }
    void GraphRequest(const std::string& path, GraphCallback callback) override;

    bool initialized() const { return initialized_; }
    // The social id a token was issued for; empty for a token never issued (or issued to a logged-out user).
    std::string UserOfToken(const std::string& token) const;

private:
    void Issue(const std::string& user, LoginCallback& callback);

    FrameAnswers answers_;
    std::string token_;
    std::string tokenUser_;
    std::set<std::pair<std::string, std::string>> issued_;  // token, user id
    bool initialized_ = false;
};

}  // namespace Platform
