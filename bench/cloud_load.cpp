// The cloud service under load, over loopback: N simulated players, each a session of the calls a game
// makes around a run (log in, fetch the profile, save it, post three statistics, read the ranking round
// the player), C at a time on their own connections. Prints requests per second and the latency's
// p50 and p99 per store, as JSON lines (one per store and N):
//
//   bench_cloud_load [--players 100,1000,10000] [--concurrent C] [--store sqlite,postgres] [--session S]
//
// --session 0 (the default) sends each call as soon as the last answered: the service's capacity, the
// latency then mostly the queue in front of the store. --session S spreads a player's seven calls over
// S seconds, as a player between runs would: the latency a player meets at that many players.
//
// The service is the real one (CloudService behind the cpp-httplib server with C worker threads, one
// per connection); PostgreSQL is a server of the benchmark's own (initdb into a temporary folder).
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "backends/cloud-server/CloudHttpServer.h"
#include "backends/cloud-server/PostgresCloudStore.h"
#include "backends/cloud-server/ServerSecret.h"
#include "backends/local/SqliteCloudStore.h"
#include "cloud/CloudService.h"
#include "support/TempDirectory.h"
#include "support/TempPostgres.h"

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

double WallNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::vector<int> List(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) out.push_back(std::stoi(item));
    return out;
}

struct Figures {
    double seconds = 0;
    size_t requests = 0, failures = 0;
    double p50 = 0, p99 = 0, max = 0;
};

Figures Load(Platform::CloudStore& store, int players, int concurrent, double session) {
    const std::string secret(32, 'k');
    Cloud::SessionTokens tokens([&](std::string_view m) { return Backends::HmacSha256Hex(secret, m); }, 3600);
    Cloud::BoundVerifier verifier({}, 100000000);
    Cloud::CloudService::Options options;
    options.requestsPerSecond = 0;  // every simulated player comes from 127.0.0.1
    Cloud::CloudService service(store, tokens, verifier, options, WallNow);
    Backends::CloudHttpServer server(
        [&](const Backends::CloudHttpServer::Call& c) {
            auto a = service.Handle({c.method, c.path, c.query, c.body, c.authorization, c.client});
            return Backends::CloudHttpServer::Answer{a.status, std::move(a.body), a.retryAfter};
        },
        1 << 20, concurrent + 4);
    const int port = server.Start();
    static std::atomic<int> run{0};
    const int runId = run++;
    std::mutex mutex;
    std::vector<double> latencies;
    std::atomic<size_t> failures{0};
    std::atomic<int> next{0};
    const std::string record(4000, 'r');  // a player record of a few songs
    auto worker = [&] {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        std::vector<double> mine;
        std::mt19937 random(std::hash<std::thread::id>()(std::this_thread::get_id()));
        auto timed = [&](auto call) {
            if (session > 0)  // a pause round the mean, so players do not call in step
                std::this_thread::sleep_for(
                    std::chrono::duration<double>(session / 7 * (0.5 + (random() % 1000) / 1000.0)));
            const auto t0 = Clock::now();
            auto res = call();
            mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            if (!res || res->status != 200) {
                if (failures++ < 5)
                    std::fprintf(stderr, "failed: %d %s\n", res ? res->status : -int(res.error()),
                                 res ? res->body.c_str() : "");
            }
            return res;
        };
        for (int p; (p = next++) < players;) {
            const std::string device = "load-" + std::to_string(runId) + "-" + std::to_string(p);
            auto login = timed([&] {
                return client.Post("/v1/login/device", Json{{"deviceId", device}, {"create", true}}.dump(),
                                   "application/json");
            });
            if (!login || login->status != 200) continue;
            auto json = Json::parse(login->body);
            const std::string id = json["playerId"], base = "/v1/players/" + id;
            const httplib::Headers auth = {{"Authorization", "Bearer " + json["token"].get<std::string>()}};
            timed([&] {
                return client.Post(base + "/data/read", auth, R"({"keys":["player"]})", "application/json");
            });
            timed([&] {
                return client.Post(base + "/data", auth,
                                   Json{{"writes", {{"player", {{"value", record}}}}}}.dump(),
                                   "application/json");
            });
            const int score = (p * 7919) % 100000;
            for (const char* name : {"TotalHighScore", "StarHighScores", "CrownHighScore"})
                timed([&] {
                    return client.Post(base + "/statistics", auth,
                                       Json{{"values", {{name, score % 3000}}}}.dump(), "application/json");
                });
            timed([&] {
                return client.Get("/v1/leaderboards/TotalHighScore/around/" + id + "?count=5", auth);
            });
        }
        std::lock_guard lock(mutex);
        latencies.insert(latencies.end(), mine.begin(), mine.end());
    };
    const auto t0 = Clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < std::min(concurrent, players); ++i) threads.emplace_back(worker);
    for (auto& t : threads) t.join();
    Figures f;
    f.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    server.Stop();
    std::sort(latencies.begin(), latencies.end());
    f.requests = latencies.size();
    f.failures = failures;
    if (!latencies.empty()) {
        f.p50 = latencies[latencies.size() / 2];
        f.p99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
        f.max = latencies.back();
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> counts = {100, 1000, 10000};
    int concurrent = 0;  // 0: as many as players, at most 1,000
    std::string stores = "sqlite,postgres";
    double session = 0;
    // Run by scripts/bench with Google Benchmark's flags: minutes of load are not one of its cases, so
    // it answers an empty result and is run by hand.
    for (int i = 1; i < argc; ++i)
        if (!std::strncmp(argv[i], "--benchmark_out=", 16)) {
            std::ofstream(argv[i] + 16) << "{\"benchmarks\": []}\n";
            return 0;
        }
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--players")) counts = List(argv[i + 1]);
        if (!std::strcmp(argv[i], "--concurrent")) concurrent = std::atoi(argv[i + 1]);
        if (!std::strcmp(argv[i], "--store")) stores = argv[i + 1];
        if (!std::strcmp(argv[i], "--session")) session = std::atof(argv[i + 1]);
    }
    for (const std::string kind : {"sqlite", "postgres"}) {
        if (stores.find(kind) == std::string::npos) continue;
        MuvraTest::TempDirectory dir;
        std::unique_ptr<MuvraTest::TempPostgres> server;
        std::unique_ptr<Platform::CloudStore> store;
        std::string error;
        const int connections = concurrent > 0 ? concurrent : 1000;
        if (kind == "sqlite") {
            Platform::SqliteCloudStore::Options o;
            o.fullSync = false;  // as muvra-cloud runs it
            store = Platform::SqliteCloudStore::OpenFile(dir.path() / "cloud.sqlite", o, &error);
        } else {
            server = std::make_unique<MuvraTest::TempPostgres>();
            const std::string conninfo = server->NewDatabase();
            store = Platform::PostgresCloudStore::Open(conninfo, std::min(connections, 64), &error);
            if (!store) error += " " + server->error();
        }
        if (!store) {
            std::fprintf(stderr, "%s: %s\n", kind.c_str(), error.c_str());
            return 1;
        }
        for (int n : counts) {
            const int c = concurrent > 0 ? concurrent : std::min(n, 1000);
            Figures f = Load(*store, n, c, session);
            std::printf(
                "{\"store\":\"%s\",\"session\":%.0f,\"players\":%d,\"concurrent\":%d,\"requests\":%zu,"
                "\"failures\":%zu,"
                "\"seconds\":%.2f,\"requestsPerSecond\":%.0f,\"p50ms\":%.2f,\"p99ms\":%.2f,\"maxms\":%.1f}\n",
                kind.c_str(), session, n, c, f.requests, f.failures, f.seconds, f.requests / f.seconds, f.p50,
                f.p99, f.max);
            std::fflush(stdout);
        }
    }
    return 0;
}
