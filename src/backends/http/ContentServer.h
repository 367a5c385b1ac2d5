#pragma once
// The content server's files over HTTP on 127.0.0.1: GET and HEAD of any file under the root folder.
// Paths that leave the root (".." segments, backslashes, links pointing out) are refused with 403; every
// request is logged. Used by `muvra-content serve` and by flow tests.
//
// It only serves files, and no client can take it down: a request's line and headers must arrive
// within HEADER_DEADLINE_SECONDS and fit in MAX_HEADER_BYTES (else 408 / 431); a request that carries a
// body is refused (413) without reading it; a Range asking for more than one part is answered with the
// whole file (never more bytes than the file holds); every connection has a thread of its own, up to
// MAX_CONNECTIONS at once (more are answered 503 at once), so a slow client holds up no other. Files are
// sent in blocks from disk, never held whole in memory; one request per connection.
//
// Faults on demand, per request path, to see how the game takes a server that misbehaves: an error
// status, the file cut short (served whole as a shorter file), random bytes of the same length, an
// empty body, a page that is not the file, a body with no length that never ends, a body that stops
// and hangs until the server stops, a connection dropped part way through a body of the full length,
// the whole file sent slowly over a given number of seconds (a download the player watches come in).
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Backends {

class ContentServer {
public:
    static constexpr double HEADER_DEADLINE_SECONDS = 5;
    static constexpr size_t MAX_HEADER_BYTES = 16 * 1024;
    static constexpr int MAX_CONNECTIONS = 64;
    static constexpr double WRITE_TIMEOUT_SECONDS = 10;  // a client that takes nothing for this long goes

    struct Fault {
        enum class Kind { Status, Truncate, Random, Empty, Garbage, Endless, Stall, Drop, Slow };
        Kind kind = Kind::Status;
        // The status code (Status), the fraction of the body (Truncate, Stall, Drop), or the seconds the
        // whole body takes (Slow).
        double value = 0;

        // "status:503", "truncate:0.5", "random", "empty", "garbage", "endless", "stall:0.4", "drop:0.5",
        // "slow:2";
        // nullopt (and *error) for anything else.
        static std::optional<Fault> Parse(const std::string& text, std::string* error = nullptr);
    };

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

    // Requests of `path` (below the root, no leading "/": "songs/a.ogg") get the fault from now on.
    void SetFault(const std::string& path, Fault fault);
    void ClearFault(const std::string& path);

    // The file a request path names under root; nullopt when the path leaves the root.
    static std::optional<std::string> Resolve(const std::string& root, const std::string& requestPath);

private:
    struct State;
    struct Connection;
    void Serve(int socket);
    std::unique_ptr<State> state_;
    int port_ = -1;
};

}  // namespace Backends
