#pragma once
// The web client on libcurl's multi interface. It is a FrameSystem: the World polls it once per frame
// and a poll never waits, so transfers move on in the background of the frame loop. TLS peers and
// host names are verified; http, https and file are the only schemes (redirects: http and https).
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/net/WebClient.h"

namespace Backends {

class CurlWebClient : public Platform::WebClient, public Platform::FrameSystem {
public:
    CurlWebClient();
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    std::shared_ptr<Platform::WebRequest> Get(const std::string& url,
                                              const Platform::WebRequestOptions& options = {}) override;
    void Tick(Platform::World&) override { Poll(); }

    // Moves every transfer on without waiting.
    void Poll() { Poll(0); }
    // Waits up to `milliseconds` for network activity first: for tools and tests, never the game.
    void Poll(int milliseconds);
    size_t activeCount() const { return active_.size(); }

private:
    class Request;
    void* multi_ = nullptr;
    std::vector<std::shared_ptr<Request>> active_;
};

}  // namespace Backends
