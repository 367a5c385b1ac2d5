#pragma once
// The phone's games sign-in service on this machine: an interactive sign-in that succeeds or fails as
// configured, and one-time server codes that the cloud backend checks through AttachTo.
#include <set>
#include <string>

#include "backends/local/FrameAnswers.h"
#include "platform/services/CloudBackend.h"
#include "platform/services/SocialLogin.h"

namespace Platform {

class LocalGamesSignIn : public GamesSignIn {
public:
    static constexpr const char* PROVIDER = "games";

    explicit LocalGamesSignIn(World& world) : answers_(world) {}

    bool succeed = true;
    std::string failText = "Sign-in was cancelled";
    std::string playerId = "g-20000002";
    int frames = 1;

    void AttachTo(CloudBackend& backend);

    void Configure(const std::string& scope, bool requestServerAuthCode) override {
        scope_ = scope;
        wantsCode_ = requestServerAuthCode;
    }
    void Authenticate(SignInCallback callback) override;
    void RequestServerAuthCode(CodeCallback callback) override;
    std::string ServerAuthCode() const override { return code_; }

    const std::string& scope() const { return scope_; }
    bool wantsCode() const { return wantsCode_; }

private:
    FrameAnswers answers_;
    std::string scope_;
    bool wantsCode_ = false;
    bool signedIn_ = false;
    std::string code_;
    std::set<std::string> unused_;  // codes issued and not yet exchanged
};

}  // namespace Platform
