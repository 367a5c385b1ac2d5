#pragma once
// The social network's login and graph SDK, as the game uses it. Answers come back on the main thread in
// a later frame. The host installs one with SetCurrent; without one every login fails.
#include <functional>
#include <string>

namespace Platform {

class SocialLogin {
public:
    struct LoginAnswer {
        bool cancelled = false;
        std::string error;  // empty when the SDK reported none
    };
    using LoginCallback = std::function<void(const LoginAnswer&)>;
    // The graph answer's body (JSON, or picture bytes for a picture request) and an error text.
    using GraphCallback = std::function<void(const std::string& body, const std::string& error)>;

    virtual ~SocialLogin() = default;
    virtual void Init() = 0;
    virtual void LogInWithReadPermissions(LoginCallback callback) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual std::string AccessToken() const = 0;
    virtual void LogOut() = 0;
    virtual void GraphRequest(const std::string& path, GraphCallback callback) = 0;

    static SocialLogin* Current();
    static void SetCurrent(SocialLogin* sdk);
};

// The phone's games sign-in service (or the iOS game service): an interactive sign-in and a one-time
// code that the cloud backend exchanges for the player's identity.
class GamesSignIn {
public:
    using SignInCallback = std::function<void(bool success, const std::string& message)>;
    using CodeCallback = std::function<void(const std::string& code)>;

    virtual ~GamesSignIn() = default;
    virtual void Configure(const std::string& scope, bool requestServerAuthCode) = 0;
    virtual void Authenticate(SignInCallback callback) = 0;
    virtual void RequestServerAuthCode(CodeCallback callback) = 0;
    virtual std::string ServerAuthCode() const = 0;

    static GamesSignIn* Current();
    static void SetCurrent(GamesSignIn* service);
};

// The remote-settings service: fetched values become visible once activated.
class RemoteSettings {
public:
    enum class FetchState { Completed, Failed, Canceled };
    enum class LastFetchStatus { Success, Failure, Pending };
    struct FetchResult {
        FetchState state = FetchState::Failed;
        LastFetchStatus status = LastFetchStatus::Failure;
        bool throttled = false;
        double throttledUntil = 0;  // Unix seconds
        double fetchTime = 0;       // Unix seconds of the last successful fetch
    };
    using FetchCallback = std::function<void(const FetchResult&)>;

    virtual ~RemoteSettings() = default;
    // cacheExpirySeconds < 0: the service's default expiry.
    virtual void Fetch(double cacheExpirySeconds, FetchCallback callback) = 0;
    virtual void Activate() = 0;
    // The activated value of a key; false when the service holds none.
    virtual bool GetValue(const std::string& key, std::string& out) const = 0;

    static RemoteSettings* Current();
    static void SetCurrent(RemoteSettings* service);
};

}  // namespace Platform
