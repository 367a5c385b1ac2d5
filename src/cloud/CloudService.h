#pragma once
// The cloud service: every call of the game's cloud backend over HTTP and JSON, on one store. It reads
// each request (CloudRequest), checks the session token and that the player of the path is the token's,
// keeps every client under its rate, lets only values a play can reach into the statistics, and answers
// JSON. It knows nothing of sockets: the program's HTTP server hands each request to Handle, from any
// number of threads at once.
//
// Social logins: the provider's token is checked by the provider's check (SetTokenCheck), as the
// embedded backend does; a provider with no check is refused. A season's length is the operator's: a
// client may define a statistic that has no definition yet, never change one; a reset is only the
// operator's command (`muvra-cloud reset-season`).
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "cloud/CloudRequest.h"
#include "cloud/RateLimiter.h"
#include "cloud/ScoreVerifier.h"
#include "cloud/SessionTokens.h"
#include "platform/services/CloudBackend.h"
#include "platform/services/CloudStore.h"

namespace Cloud {

struct HttpCall {
    std::string method, path, query, body;
    std::string authorization;  // the Authorization header as it came
    std::string client;         // the peer's address, for the rate
};

struct HttpAnswer {
    int status = 200;
    std::string body;       // JSON
    double retryAfter = 0;  // seconds, with 429
};

class CloudService {
public:
    struct Options {
        Limits limits;
        double requestsPerSecond = 50;  // per client address; 0: no limit
        double burst = 100;
    };
    CloudService(Platform::CloudStore& store, SessionTokens& tokens, ScoreVerifier& verifier, Options options,
                 std::function<double()> clock);

    void SetTokenCheck(const std::string& provider, Platform::CloudBackend::TokenCheck check);
    // Where each request's line goes ("POST /v1/login/device 200"); never a token or a body.
    void SetRequestLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }

    HttpAnswer Handle(const HttpCall& call);

private:
    HttpAnswer Run(const Request& request, const std::string& sessionPlayer);
    HttpAnswer Login(const Platform::CloudBackend::LoginResult& result);

    Platform::CloudStore& store_;
    SessionTokens& tokens_;
    ScoreVerifier& verifier_;
    Options options_;
    std::function<double()> clock_;
    RateLimiter rate_;
    std::mutex checksMutex_;
    std::map<std::string, Platform::CloudBackend::TokenCheck> checks_;
    std::function<void(const std::string&)> log_;
};

// An error answer: {"error": NAME, "message": TEXT}.
HttpAnswer ErrorAnswer(int status, const std::string& error, const std::string& message);

}  // namespace Cloud
