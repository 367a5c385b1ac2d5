#pragma once
// A real PostgreSQL server of the test's own: initdb into a fresh folder, the server listening on a
// Unix socket in it only (no TCP port), stopped and removed with the folder when this goes. PostgreSQL
// refuses to run as root, so as root the server runs as the "postgres" user (runuser). Debian's
// binaries are used from /usr/lib/postgresql/VERSION/bin. Header only: the benchmarks use it too.
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace MuvraTest {

class TempPostgres {
public:
    TempPostgres();
    ~TempPostgres();
    TempPostgres(const TempPostgres&) = delete;
    TempPostgres& operator=(const TempPostgres&) = delete;

    // Empty when the server started; otherwise why not (with the server's log).
    const std::string& error() const { return error_; }
    // The libpq connection string of a database made fresh for each call ("db1", "db2", ...).
    std::string NewDatabase();
    // The connection string of the first database NewDatabase made (for two stores over one database).
    std::string Conninfo(const std::string& database) const;

private:
    bool Run(const std::string& command, std::string* output = nullptr) const;
    std::filesystem::path folder_;
    std::filesystem::path bin_;
    std::string asUser_;  // "runuser -u postgres -- " as root
    int databases_ = 0;
    bool started_ = false;
    std::string error_;
};

namespace {
inline std::filesystem::path PostgresBin() {
    std::error_code ec;
    std::filesystem::path best;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
        if (std::filesystem::exists(entry.path() / "bin" / "initdb"))
            best = std::max(best, entry.path() / "bin");
    return best;
}
}  // namespace

inline bool TempPostgres::Run(const std::string& command, std::string* output) const {
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return false;
    std::array<char, 512> buffer{};
    std::string text;
    size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) text.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    if (output) *output = text;
    return status == 0;
}

inline TempPostgres::TempPostgres() {
    static std::atomic<int> counter{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("muvra-pg-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    bin_ = PostgresBin();
    if (bin_.empty()) {
        error_ = "no PostgreSQL under /usr/lib/postgresql (scripts/bootstrap installs it)";
        return;
    }
    if (::geteuid() == 0) {
        struct passwd* user = ::getpwnam("postgres");
        if (!user) {
            error_ = "running as root and there is no postgres user to run the server as";
            return;
        }
        std::error_code ec;
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ec);
        if (::chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
            error_ = "cannot hand " + folder_.string() + " to the postgres user";
            return;
        }
        asUser_ = "runuser -u postgres -- ";
    }
    const std::string data = (folder_ / "data").string();
    std::string out;
    if (!Run(asUser_ + (bin_ / "initdb").string() + " -D " + data +
                 " -U postgres --auth=trust -E UTF8 --no-sync",
             &out)) {
        error_ = "initdb failed: " + out;
        return;
    }
    // Only the socket in our folder; fsync off: a test's data need not survive a power cut.
    const std::string options = "-c listen_addresses='' -c unix_socket_directories=" + folder_.string() +
                                " -c fsync=off -c max_connections=200";
    if (!Run(asUser_ + (bin_ / "pg_ctl").string() + " -D " + data + " -l " + (folder_ / "log").string() +
                 " -w -t 60 -o \"" + options + "\" start",
             &out)) {
        std::ifstream log(folder_ / "log");
        error_ = "the server did not start: " + out + std::string(std::istreambuf_iterator<char>(log), {});
        return;
    }
    started_ = true;
}

inline TempPostgres::~TempPostgres() {
    if (started_)
        Run(asUser_ + (bin_ / "pg_ctl").string() + " -D " + (folder_ / "data").string() +
            " -m immediate -w stop");
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

inline std::string TempPostgres::Conninfo(const std::string& database) const {
    return "host=" + folder_.string() + " user=postgres dbname=" + database;
}

inline std::string TempPostgres::NewDatabase() {
    const std::string name = "db" + std::to_string(++databases_);
    std::string out;
    if (!Run(asUser_ + (bin_ / "createdb").string() + " -h " + folder_.string() + " -U postgres " + name,
             &out)) {
        error_ = "createdb failed: " + out;
        return {};
    }
    return Conninfo(name);
}

}  // namespace MuvraTest
