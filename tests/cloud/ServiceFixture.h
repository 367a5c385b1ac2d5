#pragma once
// A cloud service of the test's own on loopback: a store (SQLite in a temporary folder, or a database
// of the program's PostgreSQL), signed tokens, the bound check and a clock the test moves, behind the
// real HTTP server. Stop and Start again keep the store and the secret: a restarted service.
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>

#include "backends/cloud-server/CloudHttpServer.h"
#include "backends/cloud-server/ServerSecret.h"
#include "cloud/CloudService.h"
#include "cloud/StoreFixture.h"

namespace MuvraTest {

class TestService {
public:
    explicit TestService(Platform::CloudStore& store, Cloud::CloudService::Options options = {},
                         std::string secret = std::string(32, 's'))
        : secret_(std::move(secret)),
          tokens_([this](std::string_view m) { return Backends::HmacSha256Hex(secret_, m); }, 3600),
          verifier_({{"TotalHighScore", 1000000}, {"StarHighScores", 300}}, 5000),
          service_(store, tokens_, verifier_, options, [this] { return now.load(); }) {
        Start();
    }
    ~TestService() { Stop(); }
    void Start(int port = 0) {
        server_ = std::make_unique<Backends::CloudHttpServer>(
            [this](const Backends::CloudHttpServer::Call& c) {
                auto a = service_.Handle({c.method, c.path, c.query, c.body, c.authorization, c.client});
                return Backends::CloudHttpServer::Answer{a.status, std::move(a.body), a.retryAfter};
            },
            64 * 1024 * 1024, 16);
        port_ = server_->Start("127.0.0.1", port);
    }
    void Stop() {
        if (server_) server_->Stop();
        server_.reset();
    }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    Cloud::CloudService& service() { return service_; }
    Cloud::SessionTokens& tokens() { return tokens_; }
    std::atomic<double> now{1.0e9};

private:
    std::string secret_;
    Cloud::SessionTokens tokens_;
    Cloud::BoundVerifier verifier_;
    Cloud::CloudService service_;
    std::unique_ptr<Backends::CloudHttpServer> server_;
    int port_ = -1;
};

}  // namespace MuvraTest
