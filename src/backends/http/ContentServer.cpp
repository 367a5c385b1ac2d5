/*
 * Serves files below one root over HTTP on the loopback address, and can spoil the answer for
 * chosen paths on purpose. Bind opens the listening socket and the wake pipe, Run accepts clients
 * and gives each a detached thread, and Serve reads one request there, answers it and closes the
 * socket. Start does Bind and puts Run on a thread of its own. All threads share State: one mutex
 * guards the faults and the log, another the connection count, and the stopping flag ends every
 * loop. Nothing here clears that flag, so an object serves for one run.
 */
#include "backends/http/ContentServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/Log.h"

namespace Backends {
namespace fs = std::filesystem;

namespace {
// Decides by the extension alone, compared with its case: "a.PNG" is sent as
// application/octet-stream.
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

// Reads "name" or "name:value". A missing value takes the table's fallback, so "truncate" means
// 0.5, while "status" has none and is refused without a code. Kinds that use no value accept a
// number and ignore it.
std::optional<ContentServer::Fault> ContentServer::Fault::Parse(const std::string& text, std::string* error) {
    auto colon = text.find(':');
    std::string name = text.substr(0, colon);
    std::optional<double> value;
    if (colon != std::string::npos) {
        try {
            size_t used = 0;
            value = std::stod(text.substr(colon + 1), &used);
            // stod stops at the first character it cannot use, so the count must cover the whole
            // rest: "truncate:0.5x" has 4 characters after the colon, 3 are used, and the value is
            // dropped.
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
        {"stall", Kind::Stall, false, 0.5},   {"drop", Kind::Drop, false, 0.5},
        {"slow", Kind::Slow, false, 1}};
    for (const Known& k : known) {
        if (name != k.name) continue;
        // Both breaks leave the loop for the shared error text below, the same end as an unknown
        // name.
        if (k.needsValue && !value) break;
        Fault fault{k.kind, value.value_or(k.fallback)};
        const bool fraction = k.kind == Kind::Truncate || k.kind == Kind::Stall || k.kind == Kind::Drop;
        // The ranges are written as "not inside" because stod also accepts "nan": every comparison
        // with it is false, so it is refused here too.
        if ((fraction && !(fault.value >= 0 && fault.value <= 1)) ||
            (k.kind == Kind::Status && !(fault.value >= 100 && fault.value <= 599)) ||
            (k.kind == Kind::Slow && !(fault.value > 0 && fault.value <= 60)))
            break;
        return fault;
    }
    if (error)
        *error =
            "'" + text +
            "' is no fault (status:CODE, truncate[:F], random, empty, garbage, endless, stall[:F], drop[:F], "
            "slow[:SECONDS])";
    return std::nullopt;
}

namespace {
using Clock = std::chrono::steady_clock;

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 413:
            return "Payload Too Large";
        case 416:
            return "Range Not Satisfiable";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            // A status fault may carry any code from 100 to 599, so unlisted ones still need a
            // phrase: 418 gives "Error", 302 gives "OK".
            return status < 400 ? "OK" : "Error";
    }
}

std::string Lower(std::string s) {
    // Through unsigned char, since tolower is undefined for the negative values a plain char may
    // hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// "%2e%2e" is ".." to the file system: decoded before the path is resolved. False on a broken escape.
bool PercentDecode(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // Both digits must be present: in "a%4" i is 1 and i + 2 equals the size, 3, so it is
        // refused. The digit test also keeps out signs and spaces, which stoi would take.
        if (i + 2 >= in.size() || !std::isxdigit(static_cast<unsigned char>(in[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(in[i + 2])))
            return false;
        out += static_cast<char>(std::stoi(in.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return true;
}

struct ByteRange {
    size_t first = 0, last = 0;  // inclusive
};

enum class RangeAnswer { Whole, Part, Unsatisfiable };

// One "bytes=a-b", "bytes=a-" or "bytes=-n" of a file of `size` bytes. Anything else (several parts,
// another unit, nonsense) is answered with the whole file, as a server may always do.
RangeAnswer ReadRange(const std::string& header, size_t size, ByteRange& out) {
    // Only the Part answer fills `out`; the caller must not read it otherwise.
    const std::string asked = Trim(header);
    if (asked.rfind("bytes=", 0) != 0) return RangeAnswer::Whole;
    const std::string part = Trim(asked.substr(6));
    if (part.find(',') != std::string::npos) return RangeAnswer::Whole;
    const size_t dash = part.find('-');
    if (dash == std::string::npos) return RangeAnswer::Whole;
    const std::string a = part.substr(0, dash), b = part.substr(dash + 1);
    auto number = [](const std::string& t, size_t& n) {
        // At most 18 digits, which stay below 2^64, so stoull cannot throw for overflow.
        if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos)
            return false;
        n = std::stoull(t);
        return true;
    };
    size_t first = 0, last = 0;
    if (a.empty()) {
        // The form "-n" asks for the last n bytes: "bytes=-200" of 1000 gives 800 to 999. An n
        // above the size is cut to it and starts at 0.
        if (!number(b, last) || last == 0) return RangeAnswer::Whole;
        if (size == 0) return RangeAnswer::Unsatisfiable;
        out = {size - std::min(last, size), size - 1};
        return RangeAnswer::Part;
    }
    if (!number(a, first)) return RangeAnswer::Whole;
    if (b.empty()) {
        // An empty file would make size - 1 wrap round; with 0 here the next test finds first >=
        // size and answers Unsatisfiable.
        last = size ? size - 1 : 0;
    } else if (!number(b, last) || last < first) {
        return RangeAnswer::Whole;
    }
    // Past this test the size is at least 1, so size - 1 is valid. "bytes=900-5000" of 1000 bytes
    // becomes 900 to 999.
    if (first >= size) return RangeAnswer::Unsatisfiable;
    out = {first, std::min(last, size - 1)};
    return RangeAnswer::Part;
}
}  // namespace

// What the accept loop, the connection threads and the caller share. The connection threads are
// detached and use it until they end, so it must outlive them; Run waits for them before it
// returns.
struct ContentServer::State {
    std::string root;
    int listenSocket = -1;
    int wake[2] = {-1, -1};  // a byte in wake[1] ends the accept loop's wait
    std::thread thread;
    // Set by Run once it is under way and cleared after the last connection has ended; Start waits
    // for it.
    std::atomic<bool> running{false};
    std::mutex mutex;  // faults and log
    std::map<std::string, Fault> faults;
    std::atomic<bool> stopping{false};
    std::function<void(const std::string&)> log = [](const std::string& line) { Platform::Log::Info(line); };
    std::mutex connectionsMutex;
    std::condition_variable connectionsDone;
    // Guarded by connectionsMutex. It stands in for joining the detached threads: zero means none
    // is left.
    int connections = 0;
};

// One client's socket: every wait is short and watches the server's stop.
struct ContentServer::Connection {
    int socket;
    const std::atomic<bool>& stopping;
    // Counts a block only when it went out whole, and includes the chunk framing of the endless
    // fault.
    size_t sent = 0;  // body bytes

    // Waits for `events` until `deadline`; false on the deadline, a stop or a closed socket.
    bool Wait(short events, Clock::time_point deadline) const {
        while (!stopping) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return false;
            pollfd p{socket, events, 0};
            // Slices of at most 50 ms let a stop be noticed long before the deadline: 120 ms left
            // is waited as 50, 50 and 20.
            const int ready = ::poll(&p, 1, int(std::min<long long>(left.count(), 50)));
            if (ready < 0 && errno != EINTR) return false;
            // A hang-up alone still counts as ready, so the caller's recv can fetch the remaining
            // bytes or see the end itself.
            if (ready > 0) return (p.revents & (POLLERR | POLLNVAL)) == 0;
        }
        return false;
    }
    bool Write(const char* data, size_t size) {
        while (size > 0) {
            // The deadline is renewed for every send, so a slow client that keeps reading is
            // served to the end; only one that takes nothing for the whole time-out is given up.
            const auto deadline = Clock::now() + std::chrono::milliseconds(int(WRITE_TIMEOUT_SECONDS * 1000));
            if (!Wait(POLLOUT, deadline)) return false;
            // MSG_NOSIGNAL turns a write to a closed client into an error instead of a SIGPIPE
            // that would end the process. MSG_DONTWAIT leaves all waiting to Wait, which watches
            // the stop. A partial send is normal and the loop sends the rest.
            const ssize_t n = ::send(socket, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
                return false;
            }
            data += n;
            size -= size_t(n);
        }
        return true;
    }
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }
    bool Body(const char* data, size_t size) {
        const bool ok = Write(data, size);
        if (ok) sent += size;
        return ok;
    }
    // Until the client goes or the server stops: a body that never comes.
    void Hang() const {
        char byte;
        while (!stopping) {
            pollfd p{socket, POLLIN, 0};
            // A recv of 0 is the client's orderly close. Bytes it still sends are read and thrown
            // away.
            if (::poll(&p, 1, 50) > 0 && ::recv(socket, &byte, 1, MSG_DONTWAIT) == 0) return;
        }
    }
};

ContentServer::ContentServer(std::string root) : state_(std::make_unique<State>()) {
    std::error_code ec;
    // Links in the root are resolved once here, because Resolve compares it with paths whose links
    // are resolved as well.
    fs::path canonical = fs::weakly_canonical(fs::absolute(root, ec), ec);
    state_->root = canonical.string();
}

ContentServer::~ContentServer() {
    // Stop comes before the closing, since the accept loop still polls these descriptors. It joins
    // only the thread made by Start: a caller that uses Run directly must see it return before
    // destroying the server.
    Stop();
    if (state_->listenSocket >= 0) ::close(state_->listenSocket);
    for (int fd : state_->wake)
        if (fd >= 0) ::close(fd);
}

// The function is called on the connection threads, possibly several at once, so it must cope with
// that. An empty one turns logging off.
void ContentServer::SetRequestLog(std::function<void(const std::string&)> log) {
    std::lock_guard lock(state_->mutex);
    state_->log = std::move(log);
}

// The path is the decoded request path without its leading slash, as in "songs/a.mp3". A second
// fault for a path replaces the first and stays until cleared; answers already under way keep what
// they began with.
void ContentServer::SetFault(const std::string& path, Fault fault) {
    std::lock_guard lock(state_->mutex);
    state_->faults[path] = fault;
}

void ContentServer::ClearFault(const std::string& path) {
    std::lock_guard lock(state_->mutex);
    state_->faults.erase(path);
}

// Takes over the socket and closes it at the end. Exactly one request is read; every answer says
// "Connection: close".
void ContentServer::Serve(int socket) {
    Connection c{socket, state_->stopping};
    std::string method = "-", target = "-";
    int status = 0;
    auto head = [&](int code, const std::string& type, size_t length, const std::string& more = "") {
        // Noted before the write, so the log shows the chosen status even when the client has
        // gone. A false return tells the caller to send no body.
        status = code;
        std::string text = "HTTP/1.1 " + std::to_string(code) + " " + Reason(code) + "\r\n";
        if (!type.empty()) text += "Content-Type: " + type + "\r\n";
        text += "Content-Length: " + std::to_string(length) + "\r\n" + more + "Connection: close\r\n\r\n";
        return c.Write(text);
    };
    auto answer = [&](int code, const std::string& text, const std::string& more = "") {
        // HEAD gets the same headers, length included, but no body.
        if (head(code, "text/plain; charset=utf-8", text.size(), more) && method != "HEAD")
            c.Body(text.data(), text.size());
    };

    // The request's line and headers, within the deadline and the size.
    std::string request;
    // One deadline for the whole header, not one per read, so a client that sends a byte now and
    // then cannot hold the thread for longer.
    const auto deadline = Clock::now() + std::chrono::milliseconds(int(HEADER_DEADLINE_SECONDS * 1000));
    size_t end = std::string::npos;
    bool closed = false;
    // A read can carry the request past the limit by part of a buffer, which is why the position
    // of the end is checked against the limit again below.
    while (end == std::string::npos && request.size() <= MAX_HEADER_BYTES) {
        if (!c.Wait(POLLIN, deadline)) break;
        char buffer[4096];
        const ssize_t n = ::recv(socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            closed = true;
            break;
        }
        if (n > 0) request.append(buffer, size_t(n));
        end = request.find("\r\n\r\n");
    }
    std::vector<std::pair<std::string, std::string>> headers;
    if (end != std::string::npos && end <= MAX_HEADER_BYTES) {
        std::istringstream lines(request.substr(0, end));
        std::string line, version;
        std::getline(lines, line);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream parts(line);
        // A missing word leaves its variable as it was: for a bare "GET" the target stays "-",
        // which fails the '/' test below.
        parts >> method >> target >> version;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const size_t colon = line.find(':');
            if (colon != std::string::npos)
                headers.emplace_back(Lower(Trim(line.substr(0, colon))), Trim(line.substr(colon + 1)));
        }
        // An empty method is the mark for a malformed request, answered with 400 further down.
        if (version.rfind("HTTP/1.", 0) != 0 || target.empty() || target[0] != '/') method = "";
    }
    // Names were stored in lower case, so they must be asked for that way. Of repeated headers the
    // first one counts.
    auto header = [&](const char* name) -> const std::string* {
        for (auto& [key, value] : headers)
            if (key == name) return &value;
        return nullptr;
    };

    if (closed && request.empty()) {
        // A connection that said nothing: nothing to answer or log.
    } else if (end == std::string::npos || end > MAX_HEADER_BYTES) {
        // Too many bytes give 431. A header that merely did not finish in time gives 408, unless
        // the client has gone or the server is stopping; then status stays 0 and nothing is
        // logged.
        if (request.size() > MAX_HEADER_BYTES)
            answer(431, "Request Header Fields Too Large\n");
        else if (!closed && !state_->stopping)
            answer(408, "Request Timeout\n");
    } else if (method.empty()) {
        method = "-";
        answer(400, "Bad Request\n");
    } else if (const std::string* length = header("content-length");
               header("transfer-encoding") || (length && *length != "0")) {
        // Files are only read here: a body is never waited for nor held.
        answer(413, "This server takes no request bodies\n");
    } else if (method != "GET" && method != "HEAD") {
        answer(405, "Method Not Allowed\n", "Allow: GET, HEAD\r\n");
    } else {
        std::string path;
        // The query is cut off before decoding, so an escaped "%3F" stays part of the file name.
        // Without a '?' the whole target is taken.
        const std::string raw = target.substr(0, target.find('?'));
        // A broken escape and a path that leaves the root both end as no file, and so as 403.
        auto file = PercentDecode(raw, path) ? Resolve(state_->root, path) : std::nullopt;
        std::error_code error;
        if (!file) {
            answer(403, "Forbidden\n");
        } else if (!fs::is_regular_file(*file, error)) {
            answer(404, "Not Found\n");
        } else {
            // Looked up only for files that exist: a fault on a missing path still answers 404. It
            // is copied so that the lock is not held while sending.
            std::optional<Fault> fault;
            {
                std::lock_guard lock(state_->mutex);
                auto it = state_->faults.find(path.substr(path.empty() || path[0] != '/' ? 0 : 1));
                if (it != state_->faults.end()) fault = it->second;
            }
            const std::string type = ContentType(*file);
            std::ifstream in(*file, std::ios::binary);
            const size_t size = size_t(fs::file_size(*file, error));
            const bool withBody = method != "HEAD";
            // Sends `count` bytes from offset `from` in blocks of 64 KiB, so the memory used does
            // not grow with the file: 150,000 bytes go as 65,536, 65,536 and 18,928. True only
            // when all of them went out.
            auto copy = [&](size_t from, size_t count) {
                in.seekg(std::streamoff(from));
                std::vector<char> block(64 * 1024);
                while (count > 0 && in) {
                    in.read(block.data(), std::streamsize(std::min(count, block.size())));
                    const size_t got = size_t(in.gcount());
                    if (got == 0 || !c.Body(block.data(), got)) return false;
                    count -= got;
                }
                return count == 0;
            };
            auto cut = [&](double fraction) {
                // Rounds down: 0.5 of 1001 bytes is 500.
                return static_cast<size_t>(fraction * static_cast<double>(size));
            };
            using Kind = Fault::Kind;
            // Ranges are honoured only here; a path with a fault ignores the Range header.
            if (!fault) {
                ByteRange range;
                const std::string* asked = header("range");
                const RangeAnswer kind = asked ? ReadRange(*asked, size, range) : RangeAnswer::Whole;
                if (kind == RangeAnswer::Unsatisfiable) {
                    answer(416, "Range Not Satisfiable\n",
                           "Content-Range: bytes */" + std::to_string(size) + "\r\n");
                } else if (kind == RangeAnswer::Part) {
                    // Both ends are inclusive: 800 to 999 is 200 bytes.
                    const size_t count = range.last - range.first + 1;
                    if (head(206, type, count,
                             "Accept-Ranges: bytes\r\nContent-Range: bytes " + std::to_string(range.first) +
                                 "-" + std::to_string(range.last) + "/" + std::to_string(size) + "\r\n") &&
                        withBody)
                        copy(range.first, count);
                } else if (head(200, type, size, "Accept-Ranges: bytes\r\n") && withBody) {
                    copy(0, size);
                }
            } else if (fault->kind == Kind::Status) {
                answer(int(fault->value), "error " + std::to_string(int(fault->value)));
            } else if (fault->kind == Kind::Truncate) {
                // The length announced is that of the cut part, so the transfer itself looks
                // complete and only the content is short. Drop, in contrast, promises the full
                // length.
                const size_t keep = cut(fault->value);
                if (head(200, type, keep) && withBody) copy(0, keep);
            } else if (fault->kind == Kind::Random) {
                std::string bytes(size, '\0');
                // Seeded with the size, so the same file gives the same wrong bytes on every
                // request.
                std::mt19937 random(static_cast<unsigned>(size));
                for (char& ch : bytes) ch = static_cast<char>(random() & 0xFF);
                if (head(200, type, size) && withBody) c.Body(bytes.data(), bytes.size());
            } else if (fault->kind == Kind::Empty) {
                head(200, type, 0);
            } else if (fault->kind == Kind::Garbage) {
                // An error page sent with status 200: a client that looks only at the status takes
                // it for the file.
                const std::string page = "<html><body><h1>502 Bad Gateway</h1></body></html>\n";
                if (head(200, "text/html", page.size()) && withBody) c.Body(page.data(), page.size());
            } else if (fault->kind == Kind::Endless) {
                // No length, and it never ends: only the client can stop it.
                status = 200;
                if (c.Write("HTTP/1.1 200 OK\r\nContent-Type: " + type +
                            "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n") &&
                    withBody) {
                    // A chunk's length is written in hexadecimal: 10000 is 65,536, the 64 * 1024
                    // characters that follow. The two must change together.
                    const std::string block = "10000\r\n" + std::string(64 * 1024, 'x') + "\r\n";
                    while (!state_->stopping && c.Body(block.data(), block.size())) {
                    }
                }
            } else if (fault->kind == Kind::Slow) {
                // The whole file in twenty parts, a twentieth of the time apart.
                if (head(200, type, size) && withBody) {
                    // Rounded up so that no rest is left over: 100 bytes make 20 parts of 5, while
                    // 21 bytes make 11 parts of at most 2. Twenty parts have 19 pauses, so a value
                    // of 1 takes about 0.95 seconds.
                    const size_t part = std::max<size_t>(1, (size + 19) / 20);
                    for (size_t from = 0; from < size && !state_->stopping; from += part) {
                        if (from > 0)
                            std::this_thread::sleep_for(std::chrono::duration<double>(fault->value / 20));
                        if (!copy(from, std::min(part, size - from))) break;
                    }
                }
            } else {  // Stall, Drop: the full length promised, part of it sent
                // With 0.5 of 1000 bytes the header says 1000 and 500 are sent. Stall then keeps
                // the connection open, and Drop goes straight on to the close below.
                const size_t stop = cut(fault->value);
                if (head(200, type, size) && withBody && copy(0, stop) && fault->kind == Kind::Stall)
                    c.Hang();
            }
        }
    }
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    // No answer was begun, so there is no line to log.
    if (status == 0) return;
    std::function<void(const std::string&)> log;
    {
        std::lock_guard lock(state_->mutex);
        log = state_->log;
    }
    // Written after the answer, outside the lock: a log may change the faults.
    // What a client sent is shown, never obeyed: no terminal escapes in a log line.
    std::string shown = method.substr(0, 16) + " " + target.substr(0, 200);
    for (char& ch : shown)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
    if (log) log(shown + " " + std::to_string(status) + " " + std::to_string(c.sent) + " bytes");
}

// Turns a decoded request path into a file path under root, or nullopt when it would lead out. The
// result need not exist; the caller checks that. `root` must already be canonical.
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
        // A segment holds no '/', so it cannot be an absolute path, which /= would put in place of
        // the root.
        joined /= segment;
    }
    // A link inside the root may still point out of it.
    std::error_code ec;
    // The weak form accepts parts that do not exist, so a missing file comes back as a path and
    // gets 404 instead of 403.
    std::string resolved = fs::weakly_canonical(joined, ec).string();
    if (ec) return std::nullopt;
    // The added slash makes the comparison end at a folder's name: for root "/srv/web" the path
    // "/srv/web2/a" does not match.
    if (resolved != root && resolved.rfind(root + "/", 0) != 0) return std::nullopt;
    return resolved;
}

// Port 0 lets the system choose a free one. Returns the real port, also kept in port_, or -1 for a
// port out of range or a failed call.
int ContentServer::Bind(int port) {
    if (port < 0 || port > 65535) return port_ = -1;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return port_ = -1;
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Only programs on this machine can connect.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    socklen_t length = sizeof address;
    // getsockname writes the bound address back, which is where a port chosen by the system comes
    // from. The pipe is made last, so an earlier failure has only the socket to close.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 128) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(state_->wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(fd);
        return port_ = -1;
    }
    state_->listenSocket = fd;
    return port_ = ntohs(address.sin_port);
}

// Blocks the calling thread until Stop and the end of the last connection. False at once when Bind
// has not succeeded.
bool ContentServer::Run() {
    if (port_ <= 0 || state_->listenSocket < 0) return false;
    state_->running = true;
    while (!state_->stopping) {
        pollfd fds[2] = {{state_->listenSocket, POLLIN, 0}, {state_->wake[0], POLLIN, 0}};
        if (::poll(fds, 2, 200) <= 0) continue;
        // The byte is left unread; it only has to end this wait. The 200 ms limit above has the
        // stopping flag checked even without it.
        if (fds[1].revents) break;
        const int client = ::accept4(state_->listenSocket, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        {
            std::lock_guard lock(state_->connectionsMutex);
            // The refusal is sent without reading the request and without waiting, so a full
            // server does not hold up the accept loop.
            if (state_->connections >= MAX_CONNECTIONS) {
                static const char busy[] =
                    "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                (void)::send(client, busy, sizeof busy - 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                ::close(client);
                continue;
            }
            // Counted before the thread starts; counted inside it, a stop could find zero while a
            // client is still about to be served.
            ++state_->connections;
        }
        std::thread([this, client] {
            Serve(client);
            // The lock is held through notify_all, so Run cannot wake, return and let the State go
            // while the condition variable is still in use.
            std::lock_guard lock(state_->connectionsMutex);
            --state_->connections;
            state_->connectionsDone.notify_all();
        }).detach();
    }
    // Every connection's thread sees the stop within a wait's slice; none outlives the server.
    std::unique_lock lock(state_->connectionsMutex);
    state_->connectionsDone.wait(lock, [this] { return state_->connections == 0; });
    state_->running = false;
    return true;
}

// Returns the port once Run is under way, or -1 when Bind fails.
int ContentServer::Start(int port) {
    if (Bind(port) < 0) return -1;
    state_->thread = std::thread([this] { Run(); });
    // A stop before the accept loop runs would be lost and the join would never return.
    while (!state_->running) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void ContentServer::Stop() {
    // The flag goes first, so whoever is woken by the byte already sees it. Without a Bind there
    // is no pipe to write to. A second call finds nothing left to join, which lets the destructor
    // call Stop again.
    state_->stopping = true;
    if (state_->wake[1] >= 0) (void)!::write(state_->wake[1], "x", 1);
    if (state_->thread.joinable()) state_->thread.join();
}

}  // namespace Backends
