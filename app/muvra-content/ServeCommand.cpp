// muvra-content serve --root DIR --port P: the content server's files over HTTP on 127.0.0.1.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Command.h"
#include "backends/http/ContentServer.h"
#include "platform/Log.h"

namespace MuvraContent {
namespace {
int RunServe(const std::vector<std::string>& args) {
    std::string root;
    int port = -1;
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
        } else {
            std::fprintf(stderr, "serve: unknown argument '%s'\n", args[i].c_str());
            return 2;
        }
    }
    if (root.empty() || port < 0 || port > 65535) {
        std::fprintf(stderr, "usage: muvra-content serve --root DIR --port P\n");
        return 2;
    }
    if (!std::filesystem::is_directory(root)) {
        std::fprintf(stderr, "serve: '%s' is not a folder\n", root.c_str());
        return 2;
    }
    Backends::ContentServer server(root);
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
    Platform::Log::Info("Serving " + root + " at " + server.BaseUrl());
    bool served = server.Run();
    return served ? 0 : 2;
}

const bool registered = RegisterCommand({"serve", "serve --root DIR --port P", RunServe});
}  // namespace
}  // namespace MuvraContent
