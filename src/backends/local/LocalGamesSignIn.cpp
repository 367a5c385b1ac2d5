/*
 * Plays a sign-in service whose answers come through FrameAnswers, and issues server codes that
 * the attached backend can exchange for playerId.
 */
#include "backends/local/LocalGamesSignIn.h"

#include <random>

namespace Platform {

// The check captures this, so the object must live as long as the backend may use it.
void LocalGamesSignIn::AttachTo(CloudBackend& backend) {
    // A server code is good for one exchange, as the real service's are.
    backend.SetTokenCheck(PROVIDER, [this](const std::string& code) -> std::optional<std::string> {
        if (!unused_.erase(code)) return std::nullopt;
        return playerId;
    });
}

void LocalGamesSignIn::Authenticate(SignInCallback callback) {
    // The outcome is fixed at the call; later changes to succeed or failText affect only later
    // sign-ins.
    bool ok = succeed;
    std::string text = failText;
    answers_.Later(
        [this, ok, text, callback] {
            signedIn_ = ok;
            if (callback) callback(ok, ok ? "Signed in as " + playerId : text);
        },
        frames);
}

void LocalGamesSignIn::RequestServerAuthCode(CodeCallback callback) {
    answers_.Later(
        [this, callback] {
            if (signedIn_) {
                static std::random_device device;
                code_ = "4/" + std::to_string(device()) + std::to_string(device());
                unused_.insert(code_);
            } else {
                // Without a sign-in the callback gets an empty code.
                code_.clear();
            }
            if (callback) callback(code_);
        },
        frames);
}

}  // namespace Platform
