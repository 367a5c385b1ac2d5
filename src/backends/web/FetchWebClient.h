#pragma once
// Downloads through the browser's fetch (Emscripten's fetch API), on the page's one thread: the
// browser calls back between frames, and a request is done, with its bytes or its error, when the
// game next looks. A download past its byte limit is stopped and reported as too large.
#include <map>
#include <memory>
#include <string>

#include "platform/net/WebClient.h"

namespace Platform {

class FetchWebClient : public WebClient {
public:
    FetchWebClient();
    ~FetchWebClient() override;
    std::shared_ptr<WebRequest> Get(const std::string& url, const WebRequestOptions& options = {}) override;
    // Requests still waiting for their answer.
    int activeCount() const;

    struct Flight;
    // A request's answer came, or it was stopped.
    void Forget(Flight* flight) { flights_.erase(flight); }

private:
    std::map<Flight*, std::shared_ptr<Flight>> flights_;
    friend struct Flight;
};

}  // namespace Platform
