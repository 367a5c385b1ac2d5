// muvra-cloud: the game's cloud backend as a service, and the operator's commands beside it.
//
//   muvra-cloud serve --store sqlite:FILE|postgres:URL [--port P] [--host H] [--secret FILE]
//                     [--limits FILE] [--threads N] [--rate R] [--token-hours H]
//                     [--provider-key FILE] [--behind-proxy yes] [--quiet yes] [--content DIR[:DIR...]]
//   muvra-cloud top --store S --board NAME [--limit N]     a board's current season as JSON lines
//   muvra-cloud reset-season --store S --board NAME        starts the board's next season now
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StoreAddress.h"
#include "backends/cloud-server/CloudHttpServer.h"
#include "backends/cloud-server/ServerSecret.h"
#include "cloud/CloudService.h"
#include "cloud/ReplayVerifier.h"
#include "cloud/SongShelf.h"
#include "gameplay/replay/BareBoard.h"
#include "platform/Log.h"

namespace {

double Now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int Usage() {
    std::fprintf(
        stderr,
        "usage: muvra-cloud serve --store sqlite:FILE|postgres:URL [--port P] [--host H] [--secret FILE]\n"
        "                         [--limits FILE] [--threads N] [--rate PER_SECOND] [--token-hours H]\n"
        "                         [--provider-key FILE] [--behind-proxy yes] [--quiet yes]\n"
        "                         [--content DIR[:DIR...]]\n"
        "       muvra-cloud top --store S --board NAME [--limit N]\n"
        "       muvra-cloud reset-season --store S --board NAME\n");
    return 2;
}

// --name value pairs; false on a lone or unknown flag.
bool ReadFlags(int argc, char** argv, std::map<std::string, std::string>& flags) {
    for (int i = 2; i < argc; i += 2) {
        std::string name = argv[i];
        if (name.rfind("--", 0) != 0 || i + 1 >= argc) return false;
        flags[name.substr(2)] = argv[i + 1];
    }
    return true;
}

// The largest value of each statistic the game raises, unless the operator's --limits file says
// otherwise: stars and crowns count three a song, the total adds the songs' best scores.
const char* kDefaultLimits = R"({"maxima": {"StarHighScores": 30000, "CrownHighScore": 30000,
    "TotalHighScore": 100000000000}, "otherwise": 10000000})";

Backends::CloudHttpServer* running = nullptr;
void StopOnSignal(int) {
    if (running) running->Stop();
}

int Serve(std::map<std::string, std::string>& flags) {
    const std::string storeAddress = flags["store"];
    // A worker serves one connection at a time, an idle one for up to a second: many players straight
    // on the service need many workers (behind nginx, its upstream keep-alive bounds the connections).
    const int threads = flags.count("threads") ? std::atoi(flags["threads"].c_str()) : 256;
    std::string error;
    // Workers share a few database connections (PostgreSQL allows 100 by default to all its clients).
    auto store = CloudProgram::OpenStore(storeAddress, std::min(threads, 32), &error);
    if (!store) {
        std::fprintf(stderr, "muvra-cloud: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::path secretFile = flags.count("secret") ? std::filesystem::path(flags["secret"])
                                       : storeAddress.rfind("sqlite:", 0) == 0
                                           ? std::filesystem::path(storeAddress.substr(7) + ".secret")
                                           : std::filesystem::path("muvra-cloud.secret");
    auto secret = Backends::LoadOrCreateSecret(secretFile, &error);
    if (!secret) {
        std::fprintf(stderr, "muvra-cloud: %s\n", error.c_str());
        return 1;
    }
    std::string limitsText = kDefaultLimits;
    if (flags.count("limits")) {
        std::ifstream in(flags["limits"]);
        if (!in) {
            std::fprintf(stderr, "muvra-cloud: cannot read %s\n", flags["limits"].c_str());
            return 1;
        }
        limitsText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto verifier = Cloud::BoundVerifier::FromJson(limitsText, &error);
    if (!verifier) {
        std::fprintf(stderr, "muvra-cloud: limits: %s\n", error.c_str());
        return 1;
    }
    // With the songs' content, a song's score is ranked only when its replay plays to it; without it,
    // the bounds alone.
    std::optional<Cloud::SongShelf> songs;
    std::optional<Cloud::ReplayVerifier> replays;
    Cloud::ScoreVerifier* scores = &*verifier;
    if (flags.count("content")) {
        std::vector<std::filesystem::path> folders;
        std::string list = flags["content"];
        for (size_t at = 0; at <= list.size();) {
            const size_t end = std::min(list.find(':', at), list.size());
            if (end > at) folders.emplace_back(list.substr(at, end - at));
            at = end + 1;
        }
        songs = Cloud::SongShelf::Load(folders, &error);
        if (!songs) {
            std::fprintf(stderr, "muvra-cloud: content: %s\n", error.c_str());
            return 1;
        }
        replays.emplace(*verifier, *songs, Vantu::Keyfall::BareReplayBoard());
        scores = &*replays;
    }
    const double tokenHours = flags.count("token-hours") ? std::atof(flags["token-hours"].c_str()) : 24;
    Cloud::SessionTokens tokens(
        [key = *secret](std::string_view m) { return Backends::HmacSha256Hex(key, m); }, tokenHours * 3600);
    Cloud::CloudService::Options options;
    if (flags.count("rate")) options.requestsPerSecond = std::atof(flags["rate"].c_str());
    options.burst = std::max(options.requestsPerSecond * 2, 1.0);
    Cloud::CloudService service(*store, tokens, *scores, options, Now);
    if (flags.count("provider-key")) {
        // The social providers' stand-in vouches for an identity by signing it: "ID.MAC" under its key.
        std::ifstream in(flags["provider-key"], std::ios::binary);
        std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const char* provider : {"facebook", "games"})
            service.SetTokenCheck(provider,
                                  [key, provider = std::string(provider)](const std::string& token) {
                                      return Backends::CheckStandInToken(key, provider, token);
                                  });
    }
    if (!flags.count("quiet"))
        service.SetRequestLog([](const std::string& line) { Platform::Log::Info(line); });
    Backends::CloudHttpServer server(
        [&service](const Backends::CloudHttpServer::Call& c) {
            auto a = service.Handle({c.method, c.path, c.query, c.body, c.authorization, c.client});
            return Backends::CloudHttpServer::Answer{a.status, std::move(a.body), a.retryAfter};
        },
        options.limits.maxBody, threads);
    server.TrustForwardedFor(flags.count("behind-proxy") && flags["behind-proxy"] == "yes");
    const std::string host = flags.count("host") ? flags["host"] : "127.0.0.1";
    const int port = server.Bind(host, flags.count("port") ? std::atoi(flags["port"].c_str()) : 8090);
    if (port < 0) {
        std::fprintf(stderr, "muvra-cloud: cannot listen on %s\n", host.c_str());
        return 1;
    }
    running = &server;
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    // One line a script can wait for (the port when 0 picked one).
    std::printf("muvra-cloud serving %s on http://%s:%d/\n",
                storeAddress.rfind("sqlite:", 0) == 0 ? "sqlite" : "postgres", host.c_str(), port);
    std::fflush(stdout);
    server.Run();
    running = nullptr;
    return 0;
}

int Top(std::map<std::string, std::string>& flags) {
    std::string error;
    auto store = CloudProgram::OpenStore(flags["store"], 1, &error);
    if (!store) {
        std::fprintf(stderr, "muvra-cloud: %s\n", error.c_str());
        return 1;
    }
    const int limit = flags.count("limit") ? std::atoi(flags["limit"].c_str()) : 10;
    Platform::CloudBackend::Leaderboard board;
    if (!store->GetLeaderboard(flags["board"], 0, std::max(limit, 0), Now(), board, error)) {
        std::fprintf(stderr, "muvra-cloud: %s\n", error.c_str());
        return 1;
    }
    for (const auto& e : board.entries)
        std::cout << nlohmann::json{{"rank", e.position + 1},
                                    {"playerId", e.playerId},
                                    {"displayName", e.displayName},
                                    {"value", e.value}}
                         .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                  << "\n";
    return 0;
}

int ResetSeason(std::map<std::string, std::string>& flags) {
    std::string error;
    auto store = CloudProgram::OpenStore(flags["store"], 1, &error);
    if (!store || !store->ResetStatistic(flags["board"], Now(), error)) {
        std::fprintf(stderr, "muvra-cloud: %s\n", error.c_str());
        return 1;
    }
    Platform::CloudBackend::Leaderboard board;
    store->GetLeaderboard(flags["board"], 0, 0, Now(), board, error);
    std::printf("%s: season %d\n", flags["board"].c_str(), board.season);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    std::map<std::string, std::string> flags;
    if (!ReadFlags(argc, argv, flags) || !flags.count("store")) return Usage();
    if (command == "serve") return Serve(flags);
    if ((command == "top" || command == "reset-season") && !flags.count("board")) return Usage();
    if (command == "top") return Top(flags);
    if (command == "reset-season") return ResetSeason(flags);
    return Usage();
}
