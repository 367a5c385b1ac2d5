/*
 * Turns one HTTP call into one JSON answer. Handle is the entry: it charges the client's rate
 * bucket, has the request parsed, matches the session token's player with the one in the path, and
 * passes what remains to Run, which picks the store call by kind. Store failures arrive as text of
 * the form "Name: details", which StoreError maps to a status, while both kinds of login end in
 * Login, where the session token is issued. The map of provider checks is shared between
 * SetTokenCheck and Run under checksMutex_.
 */
#include "cloud/CloudService.h"

#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace Cloud {

using Platform::CloudBackend;
using Json = nlohmann::json;
using Kind = Request::Kind;

HttpAnswer ErrorAnswer(int status, const std::string& error, const std::string& message) {
    return {status, Json{{"error", error}, {"message", message}}.dump()};
}

namespace {

HttpAnswer Ok(const Json& body = Json::object()) {
    // Text that is not valid UTF-8 would make a plain dump() throw; the replace handler writes
    // U+FFFD in its place, so one bad stored string cannot fail the whole answer.
    return {200, body.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

// A store's failure as the client is answered: its name picks the status; a fault of the database itself
// is logged here and answered without its details.
HttpAnswer StoreError(const std::string& message) {
    // "AccountNotFound: no such player" splits into the name "AccountNotFound" and the text "no
    // such player", answered 404. Without ": " the name stays empty and the message falls through
    // to the logged 500.
    const size_t colon = message.find(": ");
    const std::string name = colon == std::string::npos ? "" : message.substr(0, colon);
    const std::string text = colon == std::string::npos ? message : message.substr(colon + 2);
    if (name == "AccountNotFound" || name == "StatisticNotFound") return ErrorAnswer(404, name, text);
    if (name == CloudBackend::VERSION_CONFLICT || name == "LinkedAccountAlreadyClaimed")
        return ErrorAnswer(409, name, text);
    if (name == "InvalidParams") return ErrorAnswer(400, name, text);
    Platform::Log::Error("cloud store: " + message);
    return ErrorAnswer(500, "InternalServerError", "the store failed; try again later");
}

Json BoardJson(const CloudBackend::Leaderboard& board) {
    Json entries = Json::array();
    for (const auto& e : board.entries)
        entries.push_back({{"playerId", e.playerId},
                           {"value", e.value},
                           {"position", e.position},
                           {"displayName", e.displayName},
                           {"avatarUrl", e.avatarUrl},
                           {"statistics", e.statistics}});
    return {{"season", board.season}, {"nextReset", board.nextReset}, {"entries", std::move(entries)}};
}

}  // namespace

// The store, tokens and verifier are kept as references, so they must outlive the service.
CloudService::CloudService(Platform::CloudStore& store, SessionTokens& tokens, ScoreVerifier& verifier,
                           Options options, std::function<double()> clock)
    : store_(store),
      tokens_(tokens),
      verifier_(verifier),
      options_(options),
      clock_(std::move(clock)),
      rate_(options.requestsPerSecond, options.burst) {}

// An empty check removes the provider, after which its logins and links are answered 400. The lock
// is needed because Run may be looking up a check on another thread.
void CloudService::SetTokenCheck(const std::string& provider, CloudBackend::TokenCheck check) {
    std::lock_guard lock(checksMutex_);
    if (check)
        checks_[provider] = std::move(check);
    else
        checks_.erase(provider);
}

HttpAnswer CloudService::Handle(const HttpCall& call) {
    const double now = clock_();
    HttpAnswer answer;
    double wait = 0;
    // The rate comes before parsing, so a refused client costs no JSON work. With 50 requests per
    // second and an empty bucket, wait comes back as 1 / 50 = 0.02 seconds.
    if (!rate_.Allow(call.client, now, &wait)) {
        answer = ErrorAnswer(429, "TooManyRequests", "too many requests; try again later");
        answer.retryAfter = wait;
    } else {
        auto parsed = ParseRequest(call.method, call.path, call.query, call.body, options_.limits);
        if (!parsed.request) {
            answer = ErrorAnswer(parsed.refusal.status, parsed.refusal.error, parsed.refusal.message);
        } else {
            std::string player;
            bool allowed = true;
            if (parsed.request->NeedsSession()) {
                const std::string prefix = "Bearer ";
                // A missing or shorter header compares unequal and gets 401; past this test the
                // header holds the prefix, so the substr below stays in range.
                if (call.authorization.compare(0, prefix.size(), prefix) != 0) {
                    answer = ErrorAnswer(401, "Unauthorized", "the call needs a session token");
                    allowed = false;
                } else {
                    auto check =
                        tokens_.Verify(std::string_view(call.authorization).substr(prefix.size()), now);
                    if (!check.playerId) {
                        answer = ErrorAnswer(401, "Unauthorized", "the session token is " + check.why);
                        allowed = false;
                    } else {
                        // Run gets this id, from the token, as the player to act for; the path's
                        // id only has to agree with it.
                        player = *check.playerId;
                    }
                }
                // The player the path names must be the token's, but anybody's rows may be read round.
                if (allowed && parsed.request->kind != Kind::Around && !parsed.request->playerId.empty() &&
                    parsed.request->playerId != player) {
                    answer = ErrorAnswer(403, "Forbidden", "a player reaches only their own data");
                    allowed = false;
                }
            }
            if (allowed) answer = Run(*parsed.request, player);
        }
    }
    if (log_) log_(call.method + " " + call.path + " " + std::to_string(answer.status));
    return answer;
}

HttpAnswer CloudService::Login(const CloudBackend::LoginResult& result) {
    double expires = 0;
    // The clock is read again here, so the token's lifetime starts after the provider check and
    // the store call have finished, however long they took.
    const std::string token = tokens_.Issue(result.playerId, clock_(), &expires);
    return Ok({{"playerId", result.playerId},
               {"newlyCreated", result.newlyCreated},
               {"token", token},
               {"expires", expires}});
}

HttpAnswer CloudService::Run(const Request& r, const std::string& player) {
    std::string error;
    const double now = clock_();
    switch (r.kind) {
        case Kind::LoginDevice: {
            CloudBackend::LoginResult result;
            if (!store_.LoginWithDevice(r.deviceId, r.create, result, error)) return StoreError(error);
            return Login(result);
        }
        case Kind::LoginSocial:
        case Kind::Link: {
            CloudBackend::TokenCheck check;
            {
                // The check is copied under the lock and called after its release: a slow provider
                // then holds up no other login, and a SetTokenCheck in the meantime cannot destroy
                // the function while it runs.
                std::lock_guard lock(checksMutex_);
                auto it = checks_.find(r.provider);
                if (it != checks_.end()) check = it->second;
            }
            if (!check)
                return ErrorAnswer(400, "InvalidProvider", "no way to check a " + r.provider + " token");
            // An empty token is refused without asking the provider, and an empty id counts as a
            // refusal too, since it would otherwise reach the store as somebody's identity.
            auto socialId = r.token.empty() ? std::nullopt : check(r.token);
            if (!socialId || socialId->empty())
                return ErrorAnswer(401, "InvalidToken", "the " + r.provider + " token was refused");
            if (r.kind == Kind::Link) {
                if (!store_.LinkSocial(player, r.provider, *socialId, r.force, error))
                    return StoreError(error);
                return Ok();
            }
            CloudBackend::LoginResult result;
            if (!store_.LoginWithSocial(r.provider, *socialId, r.create, result, error))
                return StoreError(error);
            return Login(result);
        }
        case Kind::ReadData: {
            CloudBackend::UserData data;
            if (!store_.ReadUserData(player, r.keys, data, error)) return StoreError(error);
            Json out = Json::object();
            for (const auto& [key, record] : data)
                out[key] = {{"value", record.value}, {"version", record.version}};
            return Ok({{"data", std::move(out)}});
        }
        case Kind::WriteData: {
            std::map<std::string, int64_t> versions;
            if (!store_.UpdateUserData(player, r.writes, versions, error)) return StoreError(error);
            return Ok({{"versions", versions}});
        }
        case Kind::Time:
            return Ok({{"time", now}});
        case Kind::Define: {
            bool defined = false;
            // A statistic already defined is answered 200, and the aggregation and reset length
            // sent with the call are ignored.
            if (!store_.StatisticDefined(r.name, defined, error)) return StoreError(error);
            if (!defined && !store_.DefineStatistic(r.name, r.aggregation, r.resetSeconds, now, error))
                return StoreError(error);
            return Ok();
        }
        case Kind::PostStatistics: {
            // Every value is checked before any is stored, so with two values and the second
            // refused, neither is written. A value sent without a replay reaches the verifier with
            // a null pointer, and the verifier decides whether that will do.
            for (const auto& [name, value] : r.values) {
                auto replay = r.replays.find(name);
                if (auto why = verifier_.Check(player, name, value,
                                               replay == r.replays.end() ? nullptr : &replay->second))
                    return ErrorAnswer(422, "ScoreRefused", *why);
            }
            if (!store_.UpdateStatistics(player, r.values, now, error)) return StoreError(error);
            return Ok();
        }
        case Kind::Leaderboard: {
            CloudBackend::Leaderboard board;
            if (!store_.GetLeaderboard(r.name, r.start, r.count, now, board, error)) return StoreError(error);
            return Ok(BoardJson(board));
        }
        case Kind::Around: {
            CloudBackend::Leaderboard board;
            // The one case that passes the path's player to the store and not the session's, since
            // the rows may be centred on anybody.
            if (!store_.GetLeaderboardAround(r.name, r.playerId, r.count, now, board, error))
                return StoreError(error);
            return Ok(BoardJson(board));
        }
        case Kind::Profile:
            if (!store_.UpdatePlayerProfile(player, r.displayName, r.avatarUrl, error))
                return StoreError(error);
            return Ok();
        case Kind::Event:
            if (!store_.WritePlayerEvent(player, r.name, r.body, now, error)) return StoreError(error);
            return Ok();
    }
    return ErrorAnswer(404, "NotFound", "no such call");
}

}  // namespace Cloud
