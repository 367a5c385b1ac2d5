#include "backends/http/ContentServer.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/Log.h"

namespace Backends {
namespace fs = std::filesystem;

namespace {
const char* ContentType(const std::string& path) {
    auto ext = fs::path(path).extension().string();
    if (ext == ".txt") return "text/plain; charset=utf-8";
    if (ext == ".csv") return "text/csv; charset=utf-8";
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".mp3") return "audio/mpeg";
    if (ext == ".ogg") return "audio/ogg";
    if (ext == ".wav") return "audio/wav";
    if (ext == ".flac") return "audio/flac";
    if (ext == ".mid") return "audio/midi";
    return "application/octet-stream";
}
}  // namespace

struct ContentServer::State {
    std::string root;
    httplib::Server server;
    std::thread thread;
    std::function<void(const std::string&)> log = [](const std::string& line) { Platform::Log::Info(line); };
};

ContentServer::ContentServer(std::string root) : state_(std::make_unique<State>()) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(fs::absolute(root, ec), ec);
    state_->root = canonical.string();
    auto& server = state_->server;
    // One request per connection: a stop never waits on a client's idle connection, and on loopback
    // a new connection costs nothing.
    server.set_keep_alive_max_count(1);
    server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        if (state_->log)
            state_->log(req.method + " " + req.path + " " + std::to_string(res.status) + " " +
                        std::to_string(res.body.size()) + " bytes");
    });
    server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        auto file = Resolve(state_->root, req.path);
        if (!file) {
            res.status = 403;
            res.set_content("Forbidden", "text/plain");
            return;
        }
        std::error_code error;
        if (!fs::is_regular_file(*file, error)) {
            res.status = 404;
            res.set_content("Not Found", "text/plain");
            return;
        }
        std::ifstream in(*file, std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        res.status = 200;
        res.set_content(std::move(body), ContentType(*file));
    });
}

ContentServer::~ContentServer() {
    Stop();
}

void ContentServer::SetRequestLog(std::function<void(const std::string&)> log) {
    state_->log = std::move(log);
}

std::optional<std::string> ContentServer::Resolve(const std::string& root, const std::string& requestPath) {
    if (requestPath.find('\\') != std::string::npos || requestPath.find('\0') != std::string::npos)
        return std::nullopt;
    fs::path joined = root;
    size_t start = 0;
    while (start <= requestPath.size()) {
        size_t end = requestPath.find('/', start);
        if (end == std::string::npos) end = requestPath.size();
        std::string segment = requestPath.substr(start, end - start);
        start = end + 1;
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") return std::nullopt;
        joined /= segment;
    }
    // A link inside the root may still point out of it.
    std::error_code ec;
    std::string resolved = fs::weakly_canonical(joined, ec).string();
    if (ec) return std::nullopt;
    if (resolved != root && resolved.rfind(root + "/", 0) != 0) return std::nullopt;
    return resolved;
}

int ContentServer::Bind(int port) {
    if (port == 0) {
        port_ = state_->server.bind_to_any_port("127.0.0.1");
    } else {
        port_ = state_->server.bind_to_port("127.0.0.1", port) ? port : -1;
    }
    return port_;
}

bool ContentServer::Run() {
    return port_ > 0 && state_->server.listen_after_bind();
}

int ContentServer::Start(int port) {
    if (Bind(port) < 0) return -1;
    state_->thread = std::thread([this] { state_->server.listen_after_bind(); });
    // A stop before the accept loop runs would be lost and the join would never return.
    while (!state_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void ContentServer::Stop() {
    state_->server.stop();
    if (state_->thread.joinable()) state_->thread.join();
}

}  // namespace Backends
