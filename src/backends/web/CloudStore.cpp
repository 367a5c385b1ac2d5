// The browser build's cloud store (compat/backends/local/SqliteCloudStore.h): the desktop store's
// rules over data in memory, written whole after each change. A call that fails leaves the data as it
// was: it works on a copy that replaces the data only once the call succeeded and was written.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "backends/local/SqliteCloudStore.h"

namespace Platform {
namespace {

using Json = nlohmann::json;

// The id is 64 random bits written as sixteen upper-case hex digits with leading zeros kept, and
// the seventeenth char of the buffer holds the closing null. The generator is seeded once per run
// from two draws of std::random_device. Nothing here rules out a duplicate: NewPlayer draws again
// until the id is free.
std::string RandomPlayerId() {
    static std::random_device device;
    static std::mt19937_64 random((static_cast<uint64_t>(device()) << 32) ^ device());
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(random()));
    return text;
}

// Seconds with fractions, used to stamp a new account at login. The statistics methods take their
// time from the caller's now instead, so the two need not agree.
double WallNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The newline keeps the two parts apart: without it provider "ab" with id "c" and provider "a"
// with id "bc" would share one key. LinkSocial relies on this form when it matches a provider by
// prefix.
std::string SocialKey(const std::string& provider, const std::string& id) {
    return provider + '\n' + id;
}

// Joins a new value to the one the season already holds. An addition overflows only when both
// numbers have the same sign, so the sign of value tells which end of the range to hold: the
// maximum plus 5 stays the maximum, the minimum plus -5 stays the minimum. A number that is
// neither Last nor Sum falls through to the larger of the two.
int64_t Combine(int32_t aggregation, int64_t old, int64_t value) {
    if (aggregation == static_cast<int32_t>(CloudBackend::Aggregation::Last)) return value;
    if (aggregation == static_cast<int32_t>(CloudBackend::Aggregation::Sum)) {
        int64_t sum = 0;
        // A sum past 64 bits is held at the end of the range.
        if (__builtin_add_overflow(old, value, &sum))
            return value > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        return sum;
    }
    return std::max(old, value);
}

}  // namespace

// Returns null only when the folder cannot be made, and then fills error if the caller passed one.
// A store file that fails to load is not reported to the caller, who gets an empty store.
std::unique_ptr<SqliteCloudStore> SqliteCloudStore::Open(const std::filesystem::path& folder,
                                                         std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (error) *error = "cannot make " + folder.string() + ": " + ec.message();
        return nullptr;
    }
    std::unique_ptr<SqliteCloudStore> store(new SqliteCloudStore(folder / FILE_NAME));
    store->eventsPath_ = folder / "cloud-events.jsonl";
    std::string why;
    if (!store->Load(why)) {
        // A file that does not read is moved aside and a new store begun, as the desktop does.
        std::filesystem::rename(store->path_, folder / "cloud.json.unreadable", ec);
        // Load fills data_ as it reads, so a failure halfway leaves some sections behind. They are
        // dropped here, or the next Save would write that half as the whole store.
        store->data_ = {};
    }
    return store;
}

// A missing key or index makes at() throw and a wrong type makes get() throw, so one bad entry
// fails the whole load. On false data_ may be partly filled and the caller must discard it. The
// array positions read here must match the order in which Save writes them.
bool SqliteCloudStore::Load(std::string& error) {
    std::ifstream in(path_);
    if (!in) return true;  // a new store
    try {
        Json j = Json::parse(in);
        for (auto& [k, v] : j.at("accounts").items()) data_.accounts[k] = v.get<double>();
        for (auto& [k, v] : j.at("deviceLogins").items()) data_.deviceLogins[k] = v.get<std::string>();
        for (auto& [k, v] : j.at("socialLogins").items()) data_.socialLogins[k] = v.get<std::string>();
        for (auto& [player, keys] : j.at("userData").items())
            for (auto& [k, v] : keys.items())
                data_.userData[player][k] = {v.at(0).get<std::string>(), v.at(1).get<int64_t>()};
        for (auto& [k, v] : j.at("statistics").items())
            data_.statistics[k] = {v.at(0).get<int32_t>(), v.at(1).get<double>(), v.at(2).get<int32_t>(),
                                   v.at(3).get<double>()};
        // JSON object keys are strings, so Save writes the season number as text and stoi turns it
        // back. A key that is not a number throws and fails the load like other damage.
        for (auto& [player, stats] : j.at("values").items())
            for (auto& [name, seasons] : stats.items())
                for (auto& [season, value] : seasons.items())
                    data_.values[player][name][std::stoi(season)] = value.get<int64_t>();
        for (auto& [k, v] : j.at("profiles").items())
            data_.profiles[k] = {v.at(0).get<std::string>(), v.at(1).get<std::string>()};
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool SqliteCloudStore::Save(std::string& error) {
    // The sections are created even when they hold nothing, because Load reads them with at() and
    // would reject a file that lacks one.
    Json j = {{"accounts", Json::object()},     {"deviceLogins", Json::object()},
              {"socialLogins", Json::object()}, {"userData", Json::object()},
              {"statistics", Json::object()},   {"values", Json::object()},
              {"profiles", Json::object()}};
    for (auto& [k, v] : data_.accounts) j["accounts"][k] = v;
    for (auto& [k, v] : data_.deviceLogins) j["deviceLogins"][k] = v;
    for (auto& [k, v] : data_.socialLogins) j["socialLogins"][k] = v;
    for (auto& [player, keys] : data_.userData)
        for (auto& [k, v] : keys) j["userData"][player][k] = Json::array({v.value, v.version});
    for (auto& [k, v] : data_.statistics)
        j["statistics"][k] = Json::array({v.aggregation, v.resetSeconds, v.season, v.seasonStart});
    for (auto& [player, stats] : data_.values)
        for (auto& [name, seasons] : stats)
            for (auto& [season, value] : seasons) j["values"][player][name][std::to_string(season)] = value;
    for (auto& [k, v] : data_.profiles) j["profiles"][k] = Json::array({v.first, v.second});
    // The text goes to a second file that then takes the place of the first. A write that fails
    // partway leaves the previous store file whole, and the inner block closes the stream before
    // the rename.
    const auto temp = path_.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << j.dump();
        if (!out.flush()) {
            error = "InternalServerError: cannot write " + temp;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path_, ec);
    if (ec) {
        error = "InternalServerError: cannot write " + path_.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// The accounts map decides who exists; logins, profiles and values are not consulted. It fills
// error itself, so callers can return false straight away.
bool SqliteCloudStore::PlayerExists(const std::string& playerId, std::string& error) const {
    if (data_.accounts.count(playerId)) return true;
    error = "AccountNotFound: no player " + playerId;
    return false;
}

// Adds the account in memory only. It has to run inside MUVRA_CHANGE, which writes the new account
// together with the login that leads to it, or takes both back.
std::string SqliteCloudStore::NewPlayer(double now) {
    std::string id;
    do id = RandomPlayerId();
    while (data_.accounts.count(id));
    data_.accounts[id] = now;
    return id;
}

// Each change runs on the data and is kept only when it succeeded and was written.
#define MUVRA_CHANGE(...)                  \
    Data before = data_;                   \
    bool ok = [&]() -> bool __VA_ARGS__(); \
    if (ok) ok = Save(error);              \
    if (!ok) data_ = std::move(before);    \
    return ok

bool SqliteCloudStore::LoginWithDevice(const std::string& deviceId, bool create,
                                       CloudBackend::LoginResult& out, std::string& error) {
    if (deviceId.empty()) {
        error = "InvalidParams: the device id is empty";
        return false;
    }
    // A known device is answered before create is looked at, so asking to create twice yields the
    // same player, and the second call writes nothing.
    if (auto it = data_.deviceLogins.find(deviceId); it != data_.deviceLogins.end()) {
        out = {it->second, false};
        return true;
    }
    if (!create) {
        error = "AccountNotFound: no player for this device";
        return false;
    }
    // The body becomes a lambda, so its return ends the lambda and not the method: true goes on to
    // Save, false puts the copy back. The macro takes variable arguments because commas inside the
    // body's braces would otherwise split it into several.
    MUVRA_CHANGE({
        out = {NewPlayer(WallNow()), true};
        data_.deviceLogins[deviceId] = out.playerId;
        return true;
    });
}

bool SqliteCloudStore::LoginWithSocial(const std::string& provider, const std::string& socialId, bool create,
                                       CloudBackend::LoginResult& out, std::string& error) {
    if (auto it = data_.socialLogins.find(SocialKey(provider, socialId)); it != data_.socialLogins.end()) {
        out = {it->second, false};
        return true;
    }
    if (!create) {
        error = "AccountNotFound: no player for this " + provider + " account";
        return false;
    }
    MUVRA_CHANGE({
        out = {NewPlayer(WallNow()), true};
        data_.socialLogins[SocialKey(provider, socialId)] = out.playerId;
        return true;
    });
}

bool SqliteCloudStore::LinkSocial(const std::string& playerId, const std::string& provider,
                                  const std::string& socialId, bool force, std::string& error) {
    if (!PlayerExists(playerId, error)) return false;
    const std::string key = SocialKey(provider, socialId);
    if (auto it = data_.socialLogins.find(key); it != data_.socialLogins.end()) {
        // The link is already in place, so nothing is written. This also holds without force, as
        // force matters only when another player has the identity.
        if (it->second == playerId) return true;
        if (!force) {
            error = "LinkedAccountAlreadyClaimed: this " + provider + " account belongs to another player";
            return false;
        }
    }
    // With force, two old links can go at once. If P holds "x" id 1 and Q holds "x" id 2, linking
    // P to id 2 erases both entries and adds one for P. Q keeps the account and its other logins.
    // The prefix compared includes the newline, so provider "x" does not match "xy".
    MUVRA_CHANGE({
        // One identity of a provider per player: a new link replaces the player's old one.
        for (auto it = data_.socialLogins.begin(); it != data_.socialLogins.end();) {
            const bool sameProvider = it->first.compare(0, provider.size() + 1, provider + '\n') == 0;
            if (sameProvider && (it->first == key || it->second == playerId))
                it = data_.socialLogins.erase(it);
            else
                ++it;
        }
        data_.socialLogins[key] = playerId;
        return true;
    });
}

bool SqliteCloudStore::ReadUserData(const std::string& playerId, const std::vector<std::string>& keys,
                                    CloudBackend::UserData& out, std::string& error) {
    out.clear();
    if (!PlayerExists(playerId, error)) return false;
    auto it = data_.userData.find(playerId);
    // A player who has stored nothing is a success with an empty result, not an error.
    if (it == data_.userData.end()) return true;
    // An empty key list asks for the player's whole data. With a list, keys that have no record
    // are left out of the result, so the caller must check which ones came back.
    if (keys.empty()) {
        out = it->second;
        return true;
    }
    for (const auto& key : keys)
        if (auto k = it->second.find(key); k != it->second.end()) out[key] = k->second;
    return true;
}

bool SqliteCloudStore::UpdateUserData(const std::string& playerId, const CloudBackend::Writes& writes,
                                      std::map<std::string, int64_t>& versions, std::string& error) {
    versions.clear();
    if (!PlayerExists(playerId, error)) return false;
    // The steps of MUVRA_CHANGE are written out here because versions must be emptied too when the
    // change fails. The writes stand or fall together: a conflict on the second key also takes
    // back the first.
    Data before = data_;
    bool done = [&] {
        auto& mine = data_.userData[playerId];
        for (const auto& [key, write] : writes) {
            auto& record = mine[key];
            // The version counts writes to the key. At version 3, a write that expects 3 stores 4,
            // one that expects 2 is refused, and one with no expected version overwrites whatever
            // is there.
            const int64_t current = record.version;
            if (write.expectedVersion && *write.expectedVersion != current) {
                error = std::string(CloudBackend::VERSION_CONFLICT) + ": " + key + " is at version " +
                        std::to_string(current);
                return false;
            }
            record = {write.value, current + 1};
            versions[key] = current + 1;
        }
        return true;
    }();
    if (done) done = Save(error);
    if (!done) {
        data_ = std::move(before);
        versions.clear();
    }
    return done;
}

// Brings the statistic up to now before reporting its season, so callers run it before they touch
// values. It changes data_ but does not save: after a plain read the advance stays in memory until
// some later change is written, and a reload works it out again from the older start.
bool SqliteCloudStore::CurrentSeason(const std::string& name, double now, int32_t& season,
                                     int32_t& aggregation, std::string& error) {
    auto it = data_.statistics.find(name);
    if (it == data_.statistics.end()) {
        error = "StatisticNotFound: " + name;
        return false;
    }
    Statistic& s = it->second;
    aggregation = s.aggregation;
    if (s.resetSeconds > 0 && now >= s.seasonStart + s.resetSeconds) {
        // Several seasons may have passed unseen. With a length of 100, a start of 1000 and now at
        // 1250, two have passed: season 3 becomes 5 and the start moves to 1200, not 1250, so
        // resets keep their rhythm. The room left below the int32 maximum caps the count, since
        // converting a larger double to int32_t is undefined.
        const double room = static_cast<double>(std::numeric_limits<int32_t>::max() - s.season);
        const double passed = std::min(std::floor((now - s.seasonStart) / s.resetSeconds), room);
        s.season += static_cast<int32_t>(passed);
        s.seasonStart += passed * s.resetSeconds;
    }
    season = s.season;
    return true;
}

bool SqliteCloudStore::DefineStatistic(const std::string& name, CloudBackend::Aggregation aggregation,
                                       double resetSeconds, double now, std::string& error) {
    // Zero or a negative length means the statistic does not reset by time, while a length between
    // 0 and 1 is refused. Infinity and NaN must stay out as well: JSON has no such numbers, they
    // would be written as null, and Load would then reject the file.
    if (!std::isfinite(resetSeconds) || (resetSeconds > 0 && resetSeconds < 1)) {
        error = "InvalidParams: a season cannot last " + std::to_string(resetSeconds) + " seconds";
        return false;
    }
    // Defining a name again changes its aggregation and length but keeps its season, season start
    // and collected values. Only a new name starts at season 0 from now.
    MUVRA_CHANGE({
        auto [it, added] = data_.statistics.try_emplace(name, Statistic{0, 0, 0, now});
        it->second.aggregation = static_cast<int32_t>(aggregation);
        it->second.resetSeconds = resetSeconds;
        return true;
    });
}

bool SqliteCloudStore::UpdateStatistics(const std::string& playerId,
                                        const std::map<std::string, int64_t>& values, double now,
                                        std::string& error) {
    if (!PlayerExists(playerId, error)) return false;
    // Advancing a season happens inside the change too, so a failed write takes it back along with
    // the values. Values of earlier seasons stay stored under their own numbers.
    MUVRA_CHANGE({
        for (const auto& [name, value] : values) {
            // A statistic nobody defined keeps the best value and never resets.
            data_.statistics.try_emplace(name, Statistic{0, 0, 0, now});
            int32_t season = 0, aggregation = 0;
            if (!CurrentSeason(name, now, season, aggregation, error)) return false;
            auto& seasons = data_.values[playerId][name];
            // The lookup comes before seasons[season], which would insert a zero. Combining with
            // that zero would turn a first score of -5 into 0 where the larger value is kept.
            auto found = seasons.find(season);
            seasons[season] = found == seasons.end() ? value : Combine(aggregation, found->second, value);
        }
        return true;
    });
}

// The season's rows of a board, best first (ties by player id, as the desktop store orders them).
std::vector<std::pair<int64_t, std::string>> SqliteCloudStore::SortedRows(const std::string& name,
                                                                          int32_t season) const {
    // Built and sorted afresh on each call. A player without a value in this season gets no row,
    // even with values in older ones.
    std::vector<std::pair<int64_t, std::string>> rows;
    for (const auto& [player, stats] : data_.values)
        if (auto s = stats.find(name); s != stats.end())
            if (auto v = s->second.find(season); v != s->second.end()) rows.push_back({v->second, player});
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    return rows;
}

// The position is the row's index in the whole sorted board, counted from 0, and not its place in
// the returned page. Without a profile the name and avatar keep their defaults.
CloudBackend::LeaderboardEntry SqliteCloudStore::EntryOf(const std::pair<int64_t, std::string>& row,
                                                         size_t position) {
    CloudBackend::LeaderboardEntry entry;
    entry.playerId = row.second;
    entry.value = row.first;
    entry.position = static_cast<int32_t>(position);
    if (auto p = data_.profiles.find(entry.playerId); p != data_.profiles.end()) {
        entry.displayName = p->second.first;
        entry.avatarUrl = p->second.second;
    }
    // Lists the player's other statistics beside the board's own, each with the value of the
    // season its definition currently stands at. One without a value in that season is left out.
    for (const auto& [stat, seasons] : data_.values[entry.playerId])
        if (auto def = data_.statistics.find(stat); def != data_.statistics.end())
            if (auto v = seasons.find(def->second.season); v != seasons.end())
                entry.statistics[stat] = v->second;
    return entry;
}

bool SqliteCloudStore::GetLeaderboard(const std::string& name, int32_t start, int32_t count, double now,
                                      CloudBackend::Leaderboard& out, std::string& error) {
    out = {};
    int32_t aggregation = 0;
    if (!CurrentSeason(name, now, out.season, aggregation, error)) return false;
    const auto rows = SortedRows(name, out.season);
    // A negative start counts as 0 and a negative count gives an empty page. With 12 rows, start
    // 10 and count 5 return positions 10 and 11.
    const size_t first = static_cast<size_t>(std::max(start, 0));
    for (size_t i = first; i < rows.size() && i < first + static_cast<size_t>(std::max(count, 0)); ++i)
        out.entries.push_back(EntryOf(rows[i], i));
    // The index operator would create a missing statistic, but CurrentSeason has already returned
    // false for an unknown name. It has also moved seasonStart forward, so the next reset lies
    // ahead of now.
    const Statistic& s = data_.statistics[name];
    if (s.resetSeconds > 0) out.nextReset = s.seasonStart + s.resetSeconds;
    return true;
}

bool SqliteCloudStore::GetLeaderboardAround(const std::string& name, const std::string& playerId,
                                            int32_t count, double now, CloudBackend::Leaderboard& out,
                                            std::string& error) {
    out = {};
    int32_t aggregation = 0;
    if (!CurrentSeason(name, now, out.season, aggregation, error)) return false;
    const Statistic& s = data_.statistics[name];
    if (s.resetSeconds > 0) out.nextReset = s.seasonStart + s.resetSeconds;
    const auto rows = SortedRows(name, out.season);
    const auto at =
        std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.second == playerId; });
    // A player who is not on the board yet gets a success with no entries. Season and next reset
    // are filled in before this return, so the caller can still show them.
    if (at == rows.end()) return true;
    const size_t self = static_cast<size_t>(at - rows.begin());
    // The count is a reach to either side, so up to twice the count plus one entries come back.
    // The subtraction is guarded because size_t would wrap below zero: at index 2 with reach 5 the
    // page runs from 0 to 7.
    const size_t reach = static_cast<size_t>(std::max(count, 0));
    const size_t first = self > reach ? self - reach : 0;
    for (size_t i = first; i < rows.size() && i <= self + reach; ++i)
        out.entries.push_back(EntryOf(rows[i], i));
    return true;
}

bool SqliteCloudStore::ResetStatistic(const std::string& name, double now, std::string& error) {
    if (!data_.statistics.count(name)) {
        error = "StatisticNotFound: " + name;
        return false;
    }
    // The next season starts at now, so a timed statistic counts its full length from this moment.
    // Old values are not deleted; the boards simply look under the new number.
    MUVRA_CHANGE({
        auto& s = data_.statistics[name];
        s.season = s.season == std::numeric_limits<int32_t>::max() ? s.season : s.season + 1;
        s.seasonStart = now;
        return true;
    });
}

bool SqliteCloudStore::UpdatePlayerProfile(const std::string& playerId, const std::string& displayName,
                                           const std::string& avatarUrl, std::string& error) {
    if (!PlayerExists(playerId, error)) return false;
    // Both fields are replaced together, so an empty name or avatar clears the old one. The pair's
    // order, name then avatar, is what EntryOf and the store file rely on.
    MUVRA_CHANGE({
        data_.profiles[playerId] = {displayName, avatarUrl};
        return true;
    });
}

bool SqliteCloudStore::WritePlayerEvent(const std::string& playerId, const std::string& eventName,
                                        const std::string& bodyJson, double now, std::string& error) {
    // Events are appended to their own file and bypass data_ and Save, so their cost does not grow
    // with the store. dump() escapes line breaks inside the strings, which keeps one event to one
    // line, as ReadPlayerEvents needs.
    std::ofstream out(eventsPath_, std::ios::app);
    out << Json::array({playerId, eventName, bodyJson, now}).dump() << '\n';
    if (!out.flush()) {
        error = "InternalServerError: cannot write " + eventsPath_.string();
        return false;
    }
    return true;
}

bool SqliteCloudStore::ReadPlayerEvents(std::vector<StoredEvent>& out, std::string& error) {
    out.clear();
    // When the file does not exist yet the first getline fails, and the result is an empty list
    // and true. Lines are parsed one by one so that a damaged one costs only itself.
    std::ifstream in(eventsPath_);
    std::string line;
    while (std::getline(in, line)) {
        try {
            Json j = Json::parse(line);
            out.push_back({j.at(0).get<std::string>(), j.at(1).get<std::string>(), j.at(2).get<std::string>(),
                           j.at(3).get<double>()});
        } catch (const std::exception&) {
            // A line cut short by a closed tab is skipped.
        }
    }
    return true;
}

}  // namespace Platform
