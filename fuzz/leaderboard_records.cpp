// The leaderboard's records in the embedded cloud backend (the statistic definitions, each player's
// statistics per season, the published names and pictures) driven by any sequence of calls with any
// values, names, season lengths and clock readings; and the season's end as the board's countdown
// shows it, for the embedded backend's answer and for any time a networked backend may send. What
// must hold: a season length no season can follow is refused, and only such; a board is sorted best
// first (ties by player) with places counted from its start, holds at most the rows asked for and
// only players who sent a value this season; each row carries the value the statistic's rule gives
// (best, last, or a sum held at the ends of the 64-bit range) and the name and picture its player
// published last; a season that resets ends after now and at most one season after the latest time
// the clock has shown; the countdown reads whole days, hours under 24, minutes and seconds under 60,
// and shows zeros for a season already over.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "backends/local/SqliteCloudStore.h"
#include "driver/ByteReader.h"
#include "driver/Fail.h"
#include "economy/TimeHelper.h"
#include "meta/leaderboard/LeaderboardManager.h"

namespace {

using Platform::CloudBackend;
using Platform::SqliteCloudStore;
using Vantu::Keyfall::LeaderboardManager;
using Vantu::Utils::TimeHelper;

constexpr int PLAYERS = 6;

std::filesystem::path StoreFolder() {
    return std::filesystem::temp_directory_path() / ("muvra-fuzz-board-" + std::to_string(getpid()));
}

SqliteCloudStore& Store() {
    static std::unique_ptr<SqliteCloudStore> store;
    static int uses = 0;
    if (!store)
        // Every replay of the seeds would otherwise leave a database behind in the temporary folder.
        std::atexit([] {
            store.reset();
            std::error_code ec;
            std::filesystem::remove_all(StoreFolder(), ec);
        });
    // A fresh database now and then, so the fuzzer does not spend its time in one that only grows.
    if (!store || ++uses % 2000 == 0) {
        store.reset();
        const auto folder = StoreFolder();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        std::string error;
        store = SqliteCloudStore::Open(folder, &error);
        if (!store) FUZZ_FAIL();
    }
    return *store;
}

// Season lengths: the game's week, short and long ones, and values no operator should set.
double SeasonSeconds(MuvraFuzz::ByteReader& in) {
    const double table[] = {0, LeaderboardManager::SEASON_SECONDS, 1, 60, 3600, 0.001, 1e-300, -3600, 1e300};
    const uint8_t pick = in.Byte();
    if (pick < sizeof table / sizeof table[0]) return table[pick];
    return in.AnyDouble();
}

// The board's countdown for a season ending at `nextReset` seen at `now`, read the way the board
// keeps the time (a time point, then seconds again). The fields must be in their ranges, and a season
// over or never ending shows zeros.
void CheckCountdown(double nextReset, double now) {
    const auto end = TimeHelper::UnixTimeStampToDateTime(nextReset);
    const double left = TimeHelper::DateTimeToUnixTimeStamp(end) - now;
    const std::string text = LeaderboardManager::CountdownText(left);
    long long days = -1;
    int hours = -1, minutes = -1, seconds = -1;
    char tail = 0;
    if (std::sscanf(text.c_str(), "Season Ends in: %lldd %dh %dm %ds%c", &days, &hours, &minutes, &seconds,
                    &tail) != 4)
        FUZZ_FAIL();
    if (days < 0 || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        FUZZ_FAIL();
    if (!(left > 0) && (days | hours | minutes | seconds) != 0) FUZZ_FAIL();
}

struct Model {
    // Each player's value in the current season.
    std::map<int, int64_t> values;
    std::map<int, std::pair<std::string, std::string>> profiles;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!data || size < 2) return 0;
    static uint64_t run = 0;
    ++run;
    MuvraFuzz::ByteReader in(data, size);
    SqliteCloudStore& store = Store();
    std::string error;

    // The season's end as a networked backend may send it: any time at all, seen at any time.
    CheckCountdown(in.AnyDouble(), in.AnyDouble());

    // This run's own statistic and players, so the board holds only what this input did.
    const std::string name = "board-" + std::to_string(run) + "-" + in.Text(16);
    std::string players[PLAYERS];
    for (int i = 0; i < PLAYERS; ++i) {
        CloudBackend::LoginResult login;
        if (!store.LoginWithDevice("r" + std::to_string(run) + "p" + std::to_string(i), true, login, error))
            FUZZ_FAIL();
        players[i] = login.playerId;
    }
    const auto aggregation = static_cast<CloudBackend::Aggregation>(in.Byte() % 3);
    const double reset = SeasonSeconds(in);
    double now = 1.8e9 + static_cast<double>(in.Whole<uint16_t>());
    // A schedule no season can follow (no number, endless, under a second) is refused, and only that.
    const bool followable = std::isfinite(reset) && !(reset > 0 && reset < 1);
    if (store.DefineStatistic(name, aggregation, reset, now, error) != followable) FUZZ_FAIL();
    if (!followable) return 0;
    Model model;
    int32_t season = 0;
    double latest = now;
    // The season the statistic is in at `now`; a new one starts with no values.
    auto followSeason = [&] {
        CloudBackend::Leaderboard board;
        if (!store.GetLeaderboard(name, 0, 0, now, board, error)) FUZZ_FAIL();
        if (board.season < season) FUZZ_FAIL();
        if (board.season != season) model.values.clear();
        season = board.season;
    };

    while (!in.empty()) {
        const uint8_t op = in.Byte();
        const int who = op % PLAYERS;
        switch ((op / PLAYERS) % 5) {
            case 0: {
                const int64_t value = in.Whole<int64_t>();
                followSeason();
                if (!store.UpdateStatistics(players[who], {{name, value}}, now, error)) FUZZ_FAIL();
                auto it = model.values.find(who);
                if (it == model.values.end()) {
                    model.values[who] = value;
                } else if (aggregation == CloudBackend::Aggregation::Last) {
                    it->second = value;
                } else if (aggregation == CloudBackend::Aggregation::Best) {
                    it->second = std::max(it->second, value);
                } else {
                    // A sum past the 64-bit range is held at its end.
                    int64_t sum = 0;
                    if (__builtin_add_overflow(it->second, value, &sum))
                        sum = value > 0 ? std::numeric_limits<int64_t>::max()
                                        : std::numeric_limits<int64_t>::min();
                    it->second = sum;
                }
                break;
            }
            case 1: {
                std::string shownName = in.Text(64), picture = in.Text(64);
                if (!store.UpdatePlayerProfile(players[who], shownName, picture, error)) FUZZ_FAIL();
                model.profiles[who] = {std::move(shownName), std::move(picture)};
                break;
            }
            case 2:
                // The clock moves on (or, on another device of the backend, back).
                now += static_cast<double>(in.Whole<int32_t>());
                latest = std::max(latest, now);
                break;
            case 3:
                followSeason();
                if (!store.ResetStatistic(name, now, error)) FUZZ_FAIL();
                // The last season a 32-bit count names keeps running, values and all.
                if (season < std::numeric_limits<int32_t>::max()) {
                    model.values.clear();
                    ++season;
                }
                break;
            case 4: {
                const int32_t start = static_cast<int8_t>(in.Byte());
                const int32_t count = static_cast<int8_t>(in.Byte());
                followSeason();
                CloudBackend::Leaderboard board;
                if (!store.GetLeaderboard(name, start, count, now, board, error)) FUZZ_FAIL();
                if (board.season != season) FUZZ_FAIL();
                const size_t first = static_cast<size_t>(std::max(start, 0));
                const size_t sent = model.values.size();
                const size_t expected =
                    count <= 0 || first >= sent ? 0 : std::min(sent - first, static_cast<size_t>(count));
                if (board.entries.size() != expected) FUZZ_FAIL();
                for (size_t i = 0; i < board.entries.size(); ++i) {
                    const auto& row = board.entries[i];
                    if (row.position != static_cast<int32_t>(first + i)) FUZZ_FAIL();
                    if (i > 0) {
                        const auto& above = board.entries[i - 1];
                        if (above.value < row.value) FUZZ_FAIL();
                        if (above.value == row.value && !(above.playerId < row.playerId)) FUZZ_FAIL();
                    }
                    int player = -1;
                    for (int p = 0; p < PLAYERS; ++p)
                        if (players[p] == row.playerId) player = p;
                    if (player < 0 || !model.values.count(player)) FUZZ_FAIL();
                    if (row.value != model.values[player]) FUZZ_FAIL();
                    auto stat = row.statistics.find(name);
                    if (stat == row.statistics.end() || stat->second != row.value) FUZZ_FAIL();
                    const auto profile = model.profiles.find(player);
                    const std::string shownName =
                        profile == model.profiles.end() ? "" : profile->second.first;
                    const std::string picture = profile == model.profiles.end() ? "" : profile->second.second;
                    if (row.displayName != shownName || row.avatarUrl != picture) FUZZ_FAIL();
                }
                if (reset > 0) {
                    // The season ends after now, and no later than a season after the latest time the
                    // clock has shown (a clock set back sees a longer wait, never an end that moved on
                    // by itself). Both ends are sums of doubles, so the bound is one too. The last
                    // season a 32-bit count can name keeps running past its end.
                    if (season < std::numeric_limits<int32_t>::max() &&
                        (!(board.nextReset > now) || board.nextReset > latest + reset))
                        FUZZ_FAIL();
                } else if (board.nextReset != 0) {
                    FUZZ_FAIL();
                }
                CheckCountdown(board.nextReset, now);
                break;
            }
        }
    }
    return 0;
}
