#pragma once
// A real HTTP server on 127.0.0.1 (a free port) for tests, with faults on demand: error statuses,
// bodies that stop at given fractions until the test lets them go on, bodies that come a few bytes at
// a time, a Content-Length that promises more than the body holds, and connections dropped part way.
// Counts the requests per path so a test can show that a cached file made none.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace MuvraTest {

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    std::string BaseUrl() const;
    // The address of a served path ("songs/a.mp3", no leading slash).
    std::string Url(std::string_view path) const;

    void AddFile(const std::string& path, std::string body);
    // Answers the path with this status and a short body.
    void FailWith(const std::string& path, int status);
    // The body of `path` stops after each fraction of its length in turn until Release().
    void StallAt(const std::string& path, std::vector<float> fractions);
    // Lets every stalled body go on to its next stop.
    void Release();
    // The body of `path` comes `bytes` at a time with `pause` between the pieces (a slow network).
    void Trickle(const std::string& path, size_t bytes, std::chrono::milliseconds pause);
    // The answer announces `length` bytes (more than the body) and the connection closes after the body.
    void ClaimLength(const std::string& path, size_t length);
    // The connection closes after this fraction of the body, its full length announced.
    void DropAt(const std::string& path, float fraction);

    int RequestCount(const std::string& path) const;
    int TotalRequests() const;
    // Stops serving; stalled bodies are cut off.
    void Stop();

    // A port on 127.0.0.1 that nothing listens on (for "connection refused"), valid while the
    // returned holder lives.
    class RefusingPort;
    static RefusingPort UnusedPort();

private:
    struct Route {
        std::string body;
        int status = 200;
        std::vector<size_t> stops;  // byte offsets at which the body waits
        size_t announced = 0;       // the Content-Length sent, when not the body's own (0: its own)
        size_t dropAt = SIZE_MAX;   // the byte offset at which the connection is closed
        size_t trickleBytes = 0;    // the largest piece sent at once (0: as much as the sink takes)
        std::chrono::milliseconds tricklePause{0};
        bool Plain() const {
            return stops.empty() && announced == 0 && dropAt == SIZE_MAX && trickleBytes == 0;
        }
    };
    bool WaitForRelease(size_t stopIndex);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, Route> routes_;
    std::map<std::string, int> requests_;
    int releases_ = 0;
    bool stopping_ = false;
};

// Holds a port bound but never listening: connections to it are refused, and no other test (in this
// process or another one running beside it) can be given the port while it is held.
class LoopbackServer::RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(RefusingPort&& other) noexcept : fd_(other.fd_), port_(other.port_) { other.fd_ = -1; }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    RefusingPort& operator=(RefusingPort&&) = delete;
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = -1;
};

}  // namespace MuvraTest
