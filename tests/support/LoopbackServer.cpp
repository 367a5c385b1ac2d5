/*
 * Runs an HTTP server on a background thread and answers from a map of routes that the test edits.
 * The handler copies the route under the mutex, then sends a plain body whole or hands a faulty
 * one to a provider that is called repeatedly with the current offset. One mutex guards routes,
 * counts, the release total and the stopping flag, and a condition variable wakes waiting bodies.
 * Call AddFile before StallAt or DropAt, because these turn fractions into offsets from the body's
 * length at that moment.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace MuvraTest {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    // One request per connection: stopping never waits for an idle keep-alive connection.
    server_->set_keep_alive_max_count(1);
    server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        // Route keys have no leading slash: a request for "/songs/a.mp3" looks up "songs/a.mp3".
        std::string path = req.path.size() > 0 && req.path[0] == '/' ? req.path.substr(1) : req.path;
        Route route;
        {
            std::lock_guard lock(mutex_);
            // Counted before the lookup, so requests answered with 404 count too.
            ++requests_[path];
            auto it = routes_.find(path);
            if (it == routes_.end()) {
                res.status = 404;
                res.set_content("Not Found", "text/plain");
                return;
            }
            // A copy, so the lock is not held while a body stalls, and later edits to the route
            // leave this answer unchanged.
            route = it->second;
        }
        res.status = route.status;
        if (route.Plain()) {
            res.set_content(route.body, "application/octet-stream");
            return;
        }
        // The provider runs after this handler has returned, so the route and the stop index must
        // live on the heap; copies of the lambda then share one index.
        auto shared = std::make_shared<Route>(std::move(route));
        auto next = std::make_shared<size_t>(0);
        const size_t announced = shared->announced ? shared->announced : shared->body.size();
        res.set_content_provider(
            announced, "application/octet-stream",
            [this, shared, next](size_t offset, size_t length, httplib::DataSink& sink) {
                const auto& r = *shared;
                // With a 1000-byte body and a stop at 500, the first pieces end at 500; the call
                // at offset 500 waits, moves the index on and returns true with nothing written,
                // and the next call sends from 500.
                if (*next < r.stops.size() && offset >= r.stops[*next]) {
                    if (!WaitForRelease(*next)) return false;
                    ++*next;
                    return true;
                }
                // Past the end of what there is to send (a drop, or a body shorter than announced):
                // returning false closes the connection.
                const size_t bodyEnd = std::min(r.body.size(), r.dropAt);
                if (offset >= bodyEnd) return false;
                size_t end = std::min(offset + length, bodyEnd);
                if (*next < r.stops.size()) end = std::min(end, r.stops[*next]);
                if (r.trickleBytes) {
                    end = std::min(end, offset + r.trickleBytes);
                    std::unique_lock lock(mutex_);
                    // Waits on the condition rather than sleeping, so Stop can cut the pause
                    // short; the result is true when the server is stopping.
                    if (released_.wait_for(lock, r.tricklePause, [&] { return stopping_; })) return false;
                }
                return sink.write(r.body.data() + offset, end - offset);
            });
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // A stop before the accept loop runs would be lost and the join would never return.
    while (port_ > 0 && !server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    Stop();
}

bool LoopbackServer::WaitForRelease(size_t stopIndex) {
    std::unique_lock lock(mutex_);
    // releases_ is a running total for the whole server, not per body: stop 0 needs one release,
    // stop 1 needs two, and releases made before the request count as well.
    released_.wait(lock, [&] { return stopping_ || releases_ > static_cast<int>(stopIndex); });
    return !stopping_;
}

std::string LoopbackServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}
std::string LoopbackServer::Url(std::string_view path) const {
    return BaseUrl() + std::string(path);
}

void LoopbackServer::AddFile(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    // Replaces the whole route, so faults set earlier for this path are gone; its request count
    // stays.
    routes_[path] = Route{std::move(body), 200, {}};
}

void LoopbackServer::FailWith(const std::string& path, int status) {
    std::lock_guard lock(mutex_);
    routes_[path] = Route{"error " + std::to_string(status), status, {}};
}

void LoopbackServer::StallAt(const std::string& path, std::vector<float> fractions) {
    std::lock_guard lock(mutex_);
    auto& route = routes_[path];
    route.stops.clear();
    for (float f : fractions) route.stops.push_back(static_cast<size_t>(f * route.body.size()));
}

void LoopbackServer::Trickle(const std::string& path, size_t bytes, std::chrono::milliseconds pause) {
    std::lock_guard lock(mutex_);
    auto& route = routes_[path];
    // Raised to at least 1 because 0 means no trickling to the provider.
    route.trickleBytes = std::max<size_t>(bytes, 1);
    route.tricklePause = pause;
}

void LoopbackServer::ClaimLength(const std::string& path, size_t length) {
    std::lock_guard lock(mutex_);
    routes_[path].announced = length;
}

void LoopbackServer::DropAt(const std::string& path, float fraction) {
    std::lock_guard lock(mutex_);
    auto& route = routes_[path];
    route.dropAt = static_cast<size_t>(fraction * route.body.size());
}

void LoopbackServer::Release() {
    {
        std::lock_guard lock(mutex_);
        ++releases_;
    }
    released_.notify_all();
}

int LoopbackServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(path);
    return it == requests_.end() ? 0 : it->second;
}

int LoopbackServer::TotalRequests() const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (auto& [path, count] : requests_) total += count;
    return total;
}

void LoopbackServer::Stop() {
    {
        std::lock_guard lock(mutex_);
        // Set and announced before the server is stopped, so that waiting bodies return false and
        // the join below can finish. A second call, such as the destructor's after an explicit
        // Stop, finds no thread to join.
        stopping_ = true;
    }
    released_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

LoopbackServer::RefusingPort LoopbackServer::UnusedPort() {
    return RefusingPort();
}

LoopbackServer::RefusingPort::RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back; if a step fails,
    // port_ stays -1.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port_ = ntohs(address.sin_port);
}

LoopbackServer::RefusingPort::~RefusingPort() {
    // A moved-from holder has -1 here, so the socket is closed once.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace MuvraTest
