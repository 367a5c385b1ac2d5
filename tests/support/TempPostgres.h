#pragma once
// A real PostgreSQL server of the test's own: initdb into a fresh folder, the server listening on a
// Unix socket in it only (no TCP port), stopped and removed with the folder when this goes. PostgreSQL
// refuses to run as root, so as root the server runs as the "postgres" user (runuser). Debian's
// binaries are used from /usr/lib/postgresql/VERSION/bin.
#include <filesystem>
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

}  // namespace MuvraTest
