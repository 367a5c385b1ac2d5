#pragma once
// The cloud service's HTTP side (cpp-httplib): every GET and POST under /v1/ is handed to one handler,
// from the server's worker threads. Bodies over the limit are refused by the server itself (413) before
// they are read whole. Plain HTTP on the address given: TLS is the reverse proxy's job (README).
#include <functional>
#include <memory>
#include <string>

namespace Backends {

class CloudHttpServer {
public:
    struct Call {
        std::string method, path, query, body, authorization, client;
    };
    struct Answer {
        int status = 200;
        std::string body;
        double retryAfter = 0;
    };
    using Handler = std::function<Answer(const Call&)>;

    CloudHttpServer(Handler handler, size_t maxBody, int threads);
    ~CloudHttpServer();
    CloudHttpServer(const CloudHttpServer&) = delete;
    CloudHttpServer& operator=(const CloudHttpServer&) = delete;

    // Binds host:port (0 picks a free port); the bound port, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop (blocking). Bind first.
    bool Run();
    // Binds and serves on a thread of its own; the bound port, or -1.
    int Start(const std::string& host = "127.0.0.1", int port = 0);
    void Stop();
    int port() const { return port_; }
    // Behind a reverse proxy on this machine every peer is the proxy: the client is then the last
    // address of X-Forwarded-For, taken only from a loopback peer.
    void TrustForwardedFor(bool trust) { *trustForwarded_ = trust; }

private:
    struct State;
    std::unique_ptr<State> state_;
    std::shared_ptr<bool> trustForwarded_ = std::make_shared<bool>(false);
    int port_ = -1;
};

}  // namespace Backends
