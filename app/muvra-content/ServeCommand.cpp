// muvra-content serve --root DIR --port P [--fault PATH=FAULT]...: the content server's files over HTTP
// on 127.0.0.1 (--port 0 picks a free port; the first line printed says where), with faults on demand for
// trying the game against a server that misbehaves
// (`--fault store.csv=random`, `--fault songs/a.ogg=truncate:0.5`, `--fault songs/a.ogg=endless`).
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Command.h"
#include "backends/http/ContentServer.h"

namespace MuvraContent {
namespace {
constexpr const char* USAGE =
    "serve --root DIR --port P [--fault PATH=FAULT]...  (FAULT: status:CODE, truncate[:F], random, empty, "
    "garbage, endless, stall[:F], drop[:F])";

int RunServe(const std::vector<std::string>& args) {
    std::string root;
    int port = -1;
    std::vector<std::pair<std::string, Backends::ContentServer::Fault>> faults;
    for (size_t i = 0; i < args.size(); ++i) {
        bool hasValue = i + 1 < args.size();
        if (args[i] == "--root" && hasValue) {
            root = args[++i];
        } else if (args[i] == "--port" && hasValue) {
            try {
                port = std::stoi(args[++i]);
            } catch (...) {
                port = -1;
            }
        } else if (args[i] == "--fault" && hasValue) {
            const std::string& asked = args[++i];
            auto equals = asked.find('=');
            std::string error;
            auto fault = equals == std::string::npos || equals == 0
                             ? std::nullopt
                             : Backends::ContentServer::Fault::Parse(asked.substr(equals + 1), &error);
            if (!fault) {
                std::fprintf(stderr, "serve: --fault needs PATH=FAULT: %s\n",
                             error.empty() ? asked.c_str() : error.c_str());
                return 2;
            }
            std::string path = asked.substr(0, equals);
            if (path[0] == '/') path.erase(0, 1);
            faults.emplace_back(path, *fault);
        } else {
            std::fprintf(stderr, "serve: unknown argument '%s'\n", args[i].c_str());
            return 2;
        }
    }
    if (root.empty() || port < 0 || port > 65535) {
        std::fprintf(stderr, "usage: muvra-content %s\n", USAGE);
        return 2;
    }
    if (!std::filesystem::is_directory(root)) {
        std::fprintf(stderr, "serve: '%s' is not a folder\n", root.c_str());
        return 2;
    }
    Backends::ContentServer server(root);
    for (auto& [path, fault] : faults) server.SetFault(path, fault);
    if (server.Bind(port) < 0) {
        std::fprintf(stderr, "serve: cannot listen on 127.0.0.1:%d\n", port);
        return 2;
    }
    // Ctrl-C and SIGTERM stop the server from a thread of their own, never inside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::thread([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    }).detach();
    // Said on the standard output, where a person or a script starting the server looks: the address
    // first (with --port 0 the only way to learn it), then one line per request as it is answered.
    std::printf("serving %s at %s\n", std::filesystem::absolute(root).c_str(), server.BaseUrl().c_str());
    std::fflush(stdout);
    server.SetRequestLog([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    bool served = server.Run();
    return served ? 0 : 2;
}

const bool registered = RegisterCommand({"serve", USAGE, RunServe});
}  // namespace
}  // namespace MuvraContent
