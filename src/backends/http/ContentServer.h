#pragma once
// The content server's files over HTTP on 127.0.0.1: GET of any file under the root folder. Paths
// that leave the root (".." segments, backslashes, links pointing out) are refused with 403; every
// request is logged. Used by `muvra-content serve` and by flow tests.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Backends {

class ContentServer {
public:
    explicit ContentServer(std::string root);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds 127.0.0.1:port (0 picks a free port); the bound port, or -1.
    int Bind(int port);
    // Serves until Stop (blocking). Bind first.
    bool Run();
    // Binds and serves on a thread of its own; the bound port, or -1.
    int Start(int port = 0);
    void Stop();
    int port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

    // Where each request's line goes ("GET /store.csv 200 1234 bytes"); called on the server's threads.
    // Default: the platform log's information level.
    void SetRequestLog(std::function<void(const std::string&)> log);

    // The file a request path names under root; nullopt when the path leaves the root.
    static std::optional<std::string> Resolve(const std::string& root, const std::string& requestPath);

private:
    struct State;
    std::unique_ptr<State> state_;
    int port_ = -1;
};

}  // namespace Backends
