#pragma once
// The cloud service's store on PostgreSQL (libpq): one database that any number of service processes
// share, each with a few connections of its own. Every call is one transaction, tried again when the
// database answers that it crossed another one, so two services see one order of writes: one version
// per key, one ranking. The schema is made and moved on by the store
// (a version table); parameters are only ever bound.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/CloudStore.h"

struct pg_conn;

namespace Platform {

class PostgresCloudStore : public CloudStore {
public:
    // `conninfo`: a libpq connection string or URL ("postgresql://user@/db?host=/tmp/sock").
    // Null and *error when the database cannot be reached or its schema is newer than this program.
    static std::unique_ptr<PostgresCloudStore> Open(const std::string& conninfo, int connections,
                                                    std::string* error = nullptr);
    ~PostgresCloudStore() override;
    PostgresCloudStore(const PostgresCloudStore&) = delete;
    PostgresCloudStore& operator=(const PostgresCloudStore&) = delete;

    bool LoginWithDevice(const std::string& deviceId, bool create, CloudBackend::LoginResult& out,
                         std::string& error) override;
    bool LoginWithSocial(const std::string& provider, const std::string& socialId, bool create,
                         CloudBackend::LoginResult& out, std::string& error) override;
    bool LinkSocial(const std::string& playerId, const std::string& provider, const std::string& socialId,
                    bool force, std::string& error) override;
    bool ReadUserData(const std::string& playerId, const std::vector<std::string>& keys,
                      CloudBackend::UserData& out, std::string& error) override;
    bool UpdateUserData(const std::string& playerId, const CloudBackend::Writes& writes,
                        std::map<std::string, int64_t>& versions, std::string& error) override;
    bool DefineStatistic(const std::string& name, CloudBackend::Aggregation aggregation, double resetSeconds,
                         double now, std::string& error) override;
    bool StatisticDefined(const std::string& name, bool& defined, std::string& error) override;
    bool UpdateStatistics(const std::string& playerId, const std::map<std::string, int64_t>& values,
                          double now, std::string& error) override;
    bool GetLeaderboard(const std::string& name, int32_t start, int32_t count, double now,
                        CloudBackend::Leaderboard& out, std::string& error) override;
    bool GetLeaderboardAround(const std::string& name, const std::string& playerId, int32_t count, double now,
                              CloudBackend::Leaderboard& out, std::string& error) override;
    bool ResetStatistic(const std::string& name, double now, std::string& error) override;
    bool UpdatePlayerProfile(const std::string& playerId, const std::string& displayName,
                             const std::string& avatarUrl, std::string& error) override;
    bool WritePlayerEvent(const std::string& playerId, const std::string& eventName,
                          const std::string& bodyJson, double now, std::string& error) override;
    bool ReadPlayerEvents(std::vector<StoredEvent>& out, std::string& error) override;

    class Session;  // one borrowed connection inside one transaction

private:
    PostgresCloudStore() = default;
    // Writes run at READ COMMITTED and lock the rows they read to change (FOR UPDATE); a new row another
    // transaction made first runs the whole call again. Reads see one snapshot (REPEATABLE READ).
    enum class Isolation { Writes, Snapshot };
    // Runs body in one transaction on a borrowed connection, again (a few times) when the database
    // reports a serialization failure, a deadlock or a key taken first; rolled back when body gives false.
    bool Transaction(std::string& error, const std::function<bool(Session&)>& body,
                     Isolation isolation = Isolation::Writes);

    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<pg_conn*> idle_;
    std::vector<pg_conn*> all_;
};

}  // namespace Platform
