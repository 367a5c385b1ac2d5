#pragma once
// One request of the cloud service's HTTP API read into the call it asks for, or refused with the
// status and reason the client is answered. Everything a client sends passes through here first: the
// method and path pick the call, the body must be a JSON object with fields of the right types and
// sizes; nothing else is read from it. The API (every body JSON, every answer JSON):
//
//   POST /v1/login/device              {"deviceId", "create"}            → {"playerId", "newlyCreated",
//   "token", "expires"} POST /v1/login/social              {"provider", "token", "create"}   → the same POST
//   /v1/players/ID/link           {"provider", "token", "force"} POST /v1/players/ID/data/read      {"keys":
//   [...]}                   → {"data": {KEY: {"value", "version"}}} POST /v1/players/ID/data {"writes":
//   {KEY: {"value", "expectedVersion"?}}} → {"versions": {...}} GET  /v1/time → {"time"} POST
//   /v1/statistics/NAME/define    {"aggregation": 0|1|2, "resetSeconds"} POST /v1/players/ID/statistics
//   {"values": {NAME: n}, "replays"?: {NAME: BASE64}} GET  /v1/leaderboards/NAME?start=S&count=C → {"season",
//   "nextReset", "entries"} GET  /v1/leaderboards/NAME/around/ID?count=C                          → the same,
//   the rows round ID POST /v1/players/ID/profile        {"displayName", "avatarUrl"} POST
//   /v1/players/ID/events         {"name", "body"?}                 (body: a JSON text)
//
// Every call but the logins and the time carries "Authorization: Bearer TOKEN" (checked by the service).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/CloudBackend.h"

namespace Cloud {

struct Limits {
    size_t maxBody = 1024 * 1024;  // bytes of a request body
    size_t maxKey = 128;           // bytes of a user-data key, a statistic or event name
    size_t maxValue = 512 * 1024;  // bytes of one user-data value (a whole player record fits)
    size_t maxKeys = 64;           // keys of one read or write, statistics of one post
    size_t maxText = 256;          // a device id, token, provider, display name or picture address
    size_t maxReplay = 48 * 1024;  // bytes of one run's replay as sent (its Base64 text)
    int32_t maxCount = 100;        // rows of one leaderboard read
};

struct Request {
    enum class Kind {
        LoginDevice,
        LoginSocial,
        Link,
        ReadData,
        WriteData,
        Time,
        Define,
        PostStatistics,
        Leaderboard,
        Around,
        Profile,
        Event,
    };
    Kind kind = Kind::Time;
    std::string playerId;  // the player the path names (ID), or the one Around centres on
    std::string name;      // statistic or event name
    std::string deviceId, provider, token, displayName, avatarUrl, body;
    bool create = false, force = false;
    std::vector<std::string> keys;
    Platform::CloudBackend::Writes writes;
    std::map<std::string, int64_t> values;
    std::map<std::string, std::string> replays;
    Platform::CloudBackend::Aggregation aggregation = Platform::CloudBackend::Aggregation::Best;
    double resetSeconds = 0;
    int32_t start = 0, count = 10;

    bool NeedsSession() const {
        return kind != Kind::LoginDevice && kind != Kind::LoginSocial && kind != Kind::Time;
    }
};

struct Refusal {
    int status = 400;
    std::string error;  // "InvalidParams", "NotFound", "PayloadTooLarge", ...
    std::string message;
};

// path without the query; query as it came ("start=0&count=10", may be empty).
struct ParseResult {
    std::optional<Request> request;
    Refusal refusal;  // when request is empty
};
ParseResult ParseRequest(const std::string& method, const std::string& path, const std::string& query,
                         const std::string& body, const Limits& limits = {});

// A user-data key: 1..maxKey bytes, no control characters.
bool IsKey(const std::string& text, size_t maxKey);
// A name of a statistic, board or event: 1..maxKey of letters, digits and "_-.:".
bool IsName(const std::string& text, size_t maxKey);
// A player id as the stores make them: 1..64 letters and digits.
bool IsPlayerId(const std::string& text);

}  // namespace Cloud
