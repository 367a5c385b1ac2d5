#include "backends/http/ContentServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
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
    // The browser build's page (scripts/web), served from the same root.
    if (ext == ".html") return "text/html; charset=utf-8";
    if (ext == ".js") return "text/javascript; charset=utf-8";
    if (ext == ".css") return "text/css; charset=utf-8";
    if (ext == ".wasm") return "application/wasm";
    return "application/octet-stream";
}
}  // namespace

std::optional<ContentServer::Fault> ContentServer::Fault::Parse(const std::string& text, std::string* error) {
    auto colon = text.find(':');
    std::string name = text.substr(0, colon);
    std::optional<double> value;
    if (colon != std::string::npos) {
        try {
            size_t used = 0;
            value = std::stod(text.substr(colon + 1), &used);
            if (used != text.size() - colon - 1) value.reset();
        } catch (...) {
            value.reset();
        }
        if (!value) {
            if (error) *error = "'" + text + "': the value after ':' is not a number";
            return std::nullopt;
        }
    }
    struct Known {
        const char* name;
        Kind kind;
        bool needsValue;
        double fallback;
    };
    static const Known known[] = {
        {"status", Kind::Status, true, 0},    {"truncate", Kind::Truncate, false, 0.5},
        {"random", Kind::Random, false, 0},   {"empty", Kind::Empty, false, 0},
        {"garbage", Kind::Garbage, false, 0}, {"endless", Kind::Endless, false, 0},
        {"stall", Kind::Stall, false, 0.5},   {"drop", Kind::Drop, false, 0.5}};
    for (const Known& k : known) {
        if (name != k.name) continue;
        if (k.needsValue && !value) break;
        Fault fault{k.kind, value.value_or(k.fallback)};
        const bool fraction = k.kind == Kind::Truncate || k.kind == Kind::Stall || k.kind == Kind::Drop;
        if ((fraction && !(fault.value >= 0 && fault.value <= 1)) ||
            (k.kind == Kind::Status && !(fault.value >= 100 && fault.value <= 599)))
            break;
        return fault;
    }
    if (error)
        *error =
            "'" + text +
            "' is no fault (status:CODE, truncate[:F], random, empty, garbage, endless, stall[:F], drop[:F])";
    return std::nullopt;
}

struct ContentServer::State {
    std::string root;
    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::map<std::string, Fault> faults;
    std::atomic<bool> stopping{false};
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
        std::optional<Fault> fault;
        {
            std::lock_guard lock(state_->mutex);
            auto it = state_->faults.find(req.path.substr(req.path.empty() || req.path[0] != '/' ? 0 : 1));
            if (it != state_->faults.end()) fault = it->second;
        }
        if (fault) return Misbehave(*fault, std::move(body), ContentType(*file), res);
        res.set_content(std::move(body), ContentType(*file));
    });
}

ContentServer::~ContentServer() {
    Stop();
}

void ContentServer::SetRequestLog(std::function<void(const std::string&)> log) {
    state_->log = std::move(log);
}

void ContentServer::SetFault(const std::string& path, Fault fault) {
    std::lock_guard lock(state_->mutex);
    state_->faults[path] = fault;
}

void ContentServer::ClearFault(const std::string& path) {
    std::lock_guard lock(state_->mutex);
    state_->faults.erase(path);
}

void ContentServer::Misbehave(const Fault& fault, std::string body, const char* type,
                              httplib::Response& res) {
    using Kind = Fault::Kind;
    auto cut = [&](double fraction) {
        return static_cast<size_t>(fraction * static_cast<double>(body.size()));
    };
    switch (fault.kind) {
        case Kind::Status:
            res.status = static_cast<int>(fault.value);
            res.set_content("error " + std::to_string(res.status), "text/plain");
            return;
        case Kind::Truncate:
            body.resize(cut(fault.value));
            res.set_content(std::move(body), type);
            return;
        case Kind::Random: {
            std::mt19937 random(static_cast<unsigned>(body.size()));
            for (char& c : body) c = static_cast<char>(random() & 0xFF);
            res.set_content(std::move(body), type);
            return;
        }
        case Kind::Empty:
            res.set_content(std::string(), type);
            return;
        case Kind::Garbage:
            res.set_content("<html><body><h1>502 Bad Gateway</h1></body></html>\n", "text/html");
            return;
        case Kind::Endless:
            // No length, and it never ends: only the client can stop it.
            res.set_chunked_content_provider(type, [this](size_t, httplib::DataSink& sink) {
                static const std::string block(64 * 1024, 'x');
                return !state_->stopping && sink.write(block.data(), block.size());
            });
            return;
        case Kind::Stall:
        case Kind::Drop: {
            const size_t stop = cut(fault.value);
            const bool hang = fault.kind == Kind::Stall;
            auto shared = std::make_shared<std::string>(std::move(body));
            res.set_content_provider(
                shared->size(), type,
                [this, shared, stop, hang](size_t offset, size_t length, httplib::DataSink& sink) {
                    if (offset >= stop) {
                        if (!hang) return false;  // the connection goes
                        while (!state_->stopping) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        return false;
                    }
                    return sink.write(shared->data() + offset, std::min(length, stop - offset));
                });
            return;
        }
    }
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
    state_->stopping = true;
    state_->server.stop();
    if (state_->thread.joinable()) state_->thread.join();
}

}  // namespace Backends
