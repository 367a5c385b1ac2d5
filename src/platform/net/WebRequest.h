#pragma once
// One HTTP(S) or file:// GET in flight. Its state changes only while the web client is polled by the
// frame loop, so game code reads it on the main thread between frames with no locks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

class WebRequest {
public:
    virtual ~WebRequest() = default;

    const std::string& url() const { return url_; }
    // Finished: with the whole body, with an error, or aborted.
    bool isDone() const { return done_; }
    // 0–1 of the body; stays 0 while the size is unknown, 1 once done.
    float progress() const { return progress_; }
    // HTTP status (0 for file:// and for requests that never got an answer).
    long statusCode() const { return statusCode_; }
    // Empty on success; otherwise why it failed ("HTTP/1.1 404 Not Found", "Couldn't connect ...").
    const std::string& error() const { return error_; }
    const std::vector<uint8_t>& data() const { return data_; }
    std::string text() const { return std::string(data_.begin(), data_.end()); }

    // Drops the transfer; the request is done with the error "Request aborted".
    virtual void Abort() = 0;

protected:
    std::string url_;
    bool done_ = false;
    float progress_ = 0;
    long statusCode_ = 0;
    std::string error_;
    std::vector<uint8_t> data_;
};

struct WebRequestOptions {
    // The longest body taken, in bytes (0: no limit). A longer one, announced or received, ends the
    // request with the error TooLargeError(maxBytes) and the bytes so far are dropped.
    size_t maxBytes = 0;
    // There is no connect time-out here on purpose: a connection that does not come is a stall like
    // any other, judged by the caller's stall clock (it knows the game's clock), so every stall ends
    // with the same report.
};

// The error text of a body over its limit.
inline std::string TooLargeError(size_t maxBytes) {
    return "Download too large: more than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace Platform
