/*
 * Runs nginx as a child process for a test and waits until it accepts connections. Each try picks
 * a port, writes a complete configuration into the object's temporary folder, spawns the program
 * on it and polls the port. The process id is the shared state: it is positive only while there is
 * a child to end, and both failed starts and Stop set it back to -1. The logs are read straight
 * from the folder.
 */
#include "support/NginxServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace MuvraTest {
namespace fs = std::filesystem;

namespace {
// A port nobody listens on now (the kernel's pick); nginx binds it a moment later.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    // The zeroed address asks for port 0, so bind chooses a free one and getsockname reads it
    // back; -1 remains if either fails.
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

bool Answers(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// A file that cannot be opened reads as an empty string, so logs may be asked for before nginx has
// made them.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

std::string NginxServer::Program() {
    // A variable set to an empty string counts as unset.
    if (const char* given = std::getenv("MUVRA_NGINX"); given && *given) return given;
    return fs::exists("/usr/sbin/nginx") ? "/usr/sbin/nginx" : "";
}

bool NginxServer::Start(const fs::path& root, std::string* error) {
    // The free port is picked a moment before nginx binds it: another test may take it in between, so
    // a start that fails is tried again on another port.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (StartOnce(root, error)) return true;
    // The error text is the last try's. A success after a failed try leaves the earlier text in
    // place, so go by the result.
    return false;
}

bool NginxServer::StartOnce(const fs::path& root, std::string* error) {
    const std::string program = Program();
    if (program.empty()) {
        *error = "nginx is not installed (scripts/bootstrap installs it)";
        return false;
    }
    const fs::path dir = folder_.path();
    for (const char* sub : {"body", "proxy", "fastcgi", "uwsgi", "scgi"}) fs::create_directories(dir / sub);
    // Chosen before the configuration is written, since the listen line contains it.
    port_ = FreePort();
    const std::string d = dir.string();
    // The unnamed stream closes at the end of this statement, so the file is complete before nginx
    // reads it. With daemon and master off, the spawned process is the server itself, the one Stop
    // signals and waits for.
    std::ofstream(dir / "nginx.conf")
        << "daemon off;\n"
           "master_process off;\n"
           "pid "
        << d << "/nginx.pid;\nerror_log " << d
        << "/error.log warn;\n"
           "events { worker_connections 64; }\n"
           "http {\n"
           "  access_log "
        << d << "/access.log;\n  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d
        << "/proxy;\n  fastcgi_temp_path " << d << "/fastcgi;\n  uwsgi_temp_path " << d
        << "/uwsgi;\n  scgi_temp_path " << d
        << "/scgi;\n"
           "  types { text/csv csv; text/plain txt; audio/ogg ogg; audio/wav wav; image/png png; }\n"
           "  default_type application/octet-stream;\n"
           "  server {\n"
           "    listen 127.0.0.1:"
        << port_ << ";\n    root " << fs::absolute(root).string()
        << ";\n"
           "  }\n"
           "}\n";
    std::vector<std::string> argv{program, "-p", d + "/", "-c", d + "/nginx.conf", "-e", d + "/error.log"};
    std::vector<char*> raw;
    // These pointers reach into argv's strings, so argv must stay unchanged until the spawn.
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (d + "/stdout.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (d + "/stderr.txt").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int spawned = posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        pid_ = -1;
        *error = "cannot start " + program;
        return false;
    }
    // 500 rounds with 10 ms sleeps: about 5 seconds for each try.
    for (int i = 0; i < 500; ++i) {
        if (Answers(port_)) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is already reaped, so its id must not be signalled later.
            pid_ = -1;
            *error = "nginx ended at once: " + Read(dir / "stderr.txt") + ErrorLog();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    *error = "nginx does not answer on port " + std::to_string(port_) + ": " + ErrorLog();
    Stop();
    return false;
}

void NginxServer::Stop() {
    // Also keeps kill from getting -1, which would signal every process it may.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Waits for the real end, so the destructor removes the folder only after nginx is gone; a
    // wait interrupted by a signal is repeated.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

std::string NginxServer::AccessLog() const {
    return Read(folder_.path() / "access.log");
}

std::string NginxServer::ErrorLog() const {
    return Read(folder_.path() / "error.log");
}

}  // namespace MuvraTest
