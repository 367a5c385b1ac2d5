#include "backends/cloud-server/CloudHttpServer.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace Backends {

struct CloudHttpServer::State {
    httplib::Server server;
    std::thread thread;
};

namespace {
std::string QueryOf(const httplib::Request& req) {
    // The query as sent, cut from the target; httplib's parsed form loses repeated keys' order.
    const auto at = req.target.find('?');
    return at == std::string::npos ? std::string() : req.target.substr(at + 1);
}
}  // namespace

CloudHttpServer::CloudHttpServer(Handler handler, size_t maxBody, int threads)
    : state_(std::make_unique<State>()) {
    auto& server = state_->server;
    server.set_payload_max_length(maxBody);
    // Answers are small and written in pieces: without this each waits on the peer's delayed ack.
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(100000);
    // A worker serves one connection at a time: an idle client lets its worker go soon.
    server.set_keep_alive_timeout(1);
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    if (threads > 0)
        server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    auto serve = [handler, trust = trustForwarded_](const httplib::Request& req, httplib::Response& res) {
        Call call{req.method,     req.path, QueryOf(req), req.body, req.get_header_value("Authorization"),
                  req.remote_addr};
        const std::string forwarded = req.get_header_value("X-Forwarded-For");
        if (*trust && !forwarded.empty() && (req.remote_addr == "127.0.0.1" || req.remote_addr == "::1")) {
            const auto comma = forwarded.rfind(',');
            call.client = forwarded.substr(comma == std::string::npos ? 0 : comma + 1);
            call.client.erase(0, call.client.find_first_not_of(' '));
        }
        Answer answer = handler(call);
        res.status = answer.status;
        if (answer.status == 429)
            res.set_header("Retry-After",
                           std::to_string(static_cast<int>(std::ceil(std::max(answer.retryAfter, 1.0)))));
        res.set_content(answer.body, "application/json");
    };
    server.Get(R"(/v1/.*)", serve);
    server.Post(R"(/v1/.*)", serve);
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            const char* name = res.status == 413   ? "PayloadTooLarge"
                               : res.status == 404 ? "NotFound"
                                                   : "BadRequest";
            res.set_content(std::string("{\"error\":\"") + name + "\",\"message\":\"refused by the server\"}",
                            "application/json");
        }
    });
}

CloudHttpServer::~CloudHttpServer() {
    Stop();
}

namespace {
// Debian's httplib listens with a queue of 5 connections: a crowd of players connecting at once would
// wait a second or more for their SYNs to be sent again. The listening socket of our port is found and
// its queue made long (listen again on a listening socket only sets its backlog).
void LengthenListenQueue(int port) {
    for (int fd = 0; fd < 4096; ++fd) {
        int listening = 0;
        socklen_t size = sizeof listening;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) != 0 || !listening) continue;
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) continue;
        int bound = -1;
        if (address.ss_family == AF_INET) bound = ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
        if (address.ss_family == AF_INET6)
            bound = ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
        if (bound == port) ::listen(fd, 1024);
    }
}
}  // namespace

int CloudHttpServer::Bind(const std::string& host, int port) {
    if (port == 0)
        port_ = state_->server.bind_to_any_port(host);
    else
        port_ = state_->server.bind_to_port(host, port) ? port : -1;
    if (port_ > 0) LengthenListenQueue(port_);
    return port_;
}

bool CloudHttpServer::Run() {
    return state_->server.listen_after_bind();
}

int CloudHttpServer::Start(const std::string& host, int port) {
    if (Bind(host, port) < 0) return -1;
    state_->thread = std::thread([this] { state_->server.listen_after_bind(); });
    while (!state_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void CloudHttpServer::Stop() {
    state_->server.stop();
    if (state_->thread.joinable()) state_->thread.join();
}

}  // namespace Backends
