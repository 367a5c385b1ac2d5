#pragma once
// nginx serving a folder on a loopback port, for holding the game against a real static HTTP server as
// production has one. Its whole configuration, pid file, logs and temporary folders live in a fresh
// temporary folder: no root needed, nothing of the system's nginx touched. One process, in the
// foreground (no master, so no worker switching to another user when run as root), ended with the
// object.
#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/TempDirectory.h"

namespace MuvraTest {

class NginxServer {
public:
    // The nginx program: $MUVRA_NGINX, else /usr/sbin/nginx; empty when there is none.
    static std::string Program();

    // Starts serving `root` and waits until it answers; false (and *error) when it does not start.
    bool Start(const std::filesystem::path& root, std::string* error);
    void Stop();
    ~NginxServer() { Stop(); }

    int port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // Its access log so far: one line per request ("GET /store.csv HTTP/1.1" 200 ...).
    std::string AccessLog() const;
    std::string ErrorLog() const;

private:
    bool StartOnce(const std::filesystem::path& root, std::string* error);
    TempDirectory folder_;
    pid_t pid_ = -1;
    int port_ = -1;
};

}  // namespace MuvraTest
