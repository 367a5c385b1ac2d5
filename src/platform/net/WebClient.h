#pragma once
// Starts web requests. The backend's client is polled once per frame (it is a FrameSystem of the
// World) and never blocks the frame. The host installs it with SetCurrent at start.
#include <memory>
#include <string>

#include "platform/net/WebRequest.h"

namespace Platform {

class WebClient {
public:
    virtual ~WebClient() = default;
    virtual std::shared_ptr<WebRequest> Get(const std::string& url,
                                            const WebRequestOptions& options = {}) = 0;

    // The installed client; null until the host installs one.
    static WebClient* Current();
    static void SetCurrent(WebClient* client);
};

}  // namespace Platform
