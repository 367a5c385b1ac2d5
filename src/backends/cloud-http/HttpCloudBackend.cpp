/*
 * Talks to a cloud service over HTTP without holding up the game. A public call turns its
 * arguments into a JSON request and queues it as a Job through Send; one worker thread sends the
 * jobs in order and parses each reply into a closure, and Tick runs those closures, so the
 * caller's callbacks fire on the ticking thread. The queues and counters are shared under mutex_,
 * while the curl handle, the session token and the remembered login are used by the worker alone.
 * Calls that need a session should be queued after a login, whose token they then carry.
 */
#include "backends/cloud-http/HttpCloudBackend.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <nlohmann/json.hpp>

#include "platform/net/Base64.h"
#include "platform/net/UrlEscape.h"

namespace Platform {

namespace {

using Json = nlohmann::json;

// libcurl may call this several times for one response, so the bytes are appended. Returning
// anything but the full size would make libcurl abort the transfer as a write error.
size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// Two lowercase digits per byte, high half first: 0xAF gives "af", and a 32-byte SHA-256 result
// gives 64 characters.
std::string Hex(const unsigned char* bytes, unsigned int size) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex.push_back(digits[bytes[i] >> 4]);
        hex.push_back(digits[bytes[i] & 15]);
    }
    return hex;
}

// What the service's error answer says, in the backends' "Name: message" form.
std::string ErrorOf(const HttpCloudBackend::Reply& reply) {
    // Status 0 means that no HTTP answer arrived, so there is no body to look at.
    if (reply.status == 0) return HttpCloudBackend::UNREACHABLE_MESSAGE;
    // With exceptions turned off, text that is not JSON gives a discarded value; is_object() is
    // then false and the generic message with the status number is used.
    auto json = Json::parse(reply.body, nullptr, false);
    if (json.is_object() && json.contains("error") && json["error"].is_string()) {
        std::string message = json.value("message", std::string());
        return json["error"].get<std::string>() + (message.empty() ? "" : ": " + message);
    }
    return "InternalServerError: the cloud service answered " + std::to_string(reply.status);
}

// Throws when "entries" or an entry's id, value or position is missing, which Worker turns into an
// onError answer for the whole board. Season, reset time, names, avatars and statistics may be
// absent and fall back to defaults.
CloudBackend::Leaderboard BoardOf(const Json& json) {
    CloudBackend::Leaderboard board;
    board.season = json.value("season", 0);
    board.nextReset = json.value("nextReset", 0.0);
    for (const auto& e : json.at("entries")) {
        CloudBackend::LeaderboardEntry entry;
        entry.playerId = e.at("playerId").get<std::string>();
        entry.value = e.at("value").get<int64_t>();
        entry.position = e.at("position").get<int32_t>();
        entry.displayName = e.value("displayName", std::string());
        entry.avatarUrl = e.value("avatarUrl", std::string());
        if (e.contains("statistics"))
            entry.statistics = e.at("statistics").get<std::map<std::string, int64_t>>();
        board.entries.push_back(std::move(entry));
    }
    return board;
}

// Makes the reply handler for calls whose answer carries nothing of use: the body is ignored,
// since Worker runs handlers only for status 200. The outer function runs on the worker thread,
// the inner one in Tick.
template <class F>
auto Done(F onSuccess) {
    return [onSuccess](const std::string&) -> std::function<void()> {
        return [onSuccess] {
            if (onSuccess) onSuccess();
        };
    };
}

}  // namespace

// Trailing slashes are cut because every request path starts with one; "base/" and "/v1/time"
// would otherwise join as "base//v1/time".
HttpCloudBackend::HttpCloudBackend(World& world, std::string baseUrl, std::string providerKey)
    : world_(world), baseUrl_(std::move(baseUrl)), providerKey_(std::move(providerKey)) {
    while (!baseUrl_.empty() && baseUrl_.back() == '/') baseUrl_.pop_back();
    world_.AddSystem(this);
    // Started last, once the base address that Exchange reads is in its final form.
    thread_ = std::thread([this] { Worker(); });
}

HttpCloudBackend::~HttpCloudBackend() {
    {
        // The flag changes under the mutex so that the worker cannot test it, find it false and
        // then miss the wake-up before it starts waiting.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Waits for the job in progress, whose exchanges are each bounded by the transfer timeout.
    // Jobs still queued are dropped, and answers not yet ticked never reach their callbacks.
    if (thread_.joinable()) thread_.join();
    world_.RemoveSystem(this);
    if (CloudBackend::Current() == this) CloudBackend::SetCurrent(nullptr);
}

// Counts a call from Send until Tick collects its answer: queued, being exchanged, or answered and
// waiting. Once Tick has taken a batch, its answers no longer count, even while their callbacks
// run.
size_t HttpCloudBackend::pendingCount() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + inFlight_ + answers_.size();
}

void HttpCloudBackend::Send(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

// One blocking request on the worker's curl handle. An empty token sends no Authorization header,
// as for logins; the body is used only for POST.
HttpCloudBackend::Reply HttpCloudBackend::Exchange(const std::string& method, const std::string& path,
                                                   const std::string& body, const std::string& token) {
    CURL* curl = static_cast<CURL*>(curl_);
    Reply reply;
    // Clears the options of the previous request, so a GET after a POST does not inherit its
    // method or body. Live connections survive the reset and can be reused.
    curl_easy_reset(curl);
    const std::string url = baseUrl_ + path;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for its timeouts, which is not suitable in a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 3000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 15000L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    const std::string auth = "Authorization: Bearer " + token;
    if (!token.empty()) headers = curl_slist_append(headers, auth.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the text, so body must stay alive until the
        // transfer ends. The explicit size on the next line spares it from measuring with strlen.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    // The header list is not copied by libcurl either, so it can be freed only after the transfer.
    curl_slist_free_all(headers);
    // A transfer that broke off may have left part of a body; without a status it must not be read
    // as an answer.
    if (reply.status == 0) reply.body.clear();
    return reply;
}

// Runs one job at a time from the front of the queue. Because the token is read when a job is
// sent, not when it is queued, a call queued right behind a login already uses the new session.
void HttpCloudBackend::Worker() {
    curl_ = curl_easy_init();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // Tested before the queue is touched, so stopping wins over jobs that are still
            // waiting.
            if (stopping_) break;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++inFlight_;
        }
        Reply reply = Exchange(job.method, job.path, job.body, job.login ? std::string() : token_);
        // Logins are left out: a login answered with 401 is a plain refusal and goes to onError.
        // The repeat happens at most once per job, and if the new login fails, the first 401 reply
        // stands and is reported.
        if (reply.status == 401 && !job.login && lastLogin_) {
            // The session ended under us: log in again as before, then the call once more.
            Reply again = Exchange(lastLogin_->method, lastLogin_->path, lastLogin_->body, {});
            auto json = Json::parse(again.body, nullptr, false);
            if (again.status == 200 && json.is_object() && json.contains("token")) {
                token_ = json["token"].get<std::string>();
                reply = Exchange(job.method, job.path, job.body, token_);
            }
        }
        std::function<void()> answer;
        if (reply.status == 200) {
            try {
                if (job.login) {
                    auto json = Json::parse(reply.body);
                    token_ = json.at("token").get<std::string>();
                    // Kept without its callbacks, since the repeat above needs only the request;
                    // the game is not told of a second login.
                    lastLogin_ = Job{job.method, job.path, job.body, true, {}, {}};
                }
                // The handler parses here, on the worker thread, and must leave game state alone;
                // only the closure it returns may touch it. Missing fields or malformed JSON throw
                // and end in the catch below.
                answer = job.onReply(reply.body);
            } catch (const std::exception& e) {
                answer = [onError = job.onError, why = std::string(e.what())] {
                    if (onError)
                        onError("InternalServerError: the cloud service's answer was not understood: " + why);
                };
            }
        } else {
            answer = [onError = job.onError, why = ErrorOf(reply)] {
                if (onError) onError(why);
            };
        }
        // The count goes down and the answer goes in under one lock, so pendingCount never sees
        // the call vanish in between.
        std::lock_guard lock(mutex_);
        --inFlight_;
        answers_.push_back(std::move(answer));
    }
    curl_easy_cleanup(static_cast<CURL*>(curl_));
    curl_ = nullptr;
}

void HttpCloudBackend::Tick(World&) {
    std::deque<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue and running it after the lock is released lets a callback make
        // new cloud calls, which lock the same mutex. Answers that arrive meanwhile wait for the
        // next Tick.
        due.swap(answers_);
    }
    for (auto& answer : due) answer();
}

namespace {
// Reads the player's id and whether the account is new. The session token in the same body is
// taken by Worker before this handler runs.
std::function<std::function<void()>(const std::string&)> LoginReply(CloudBackend::LoginCallback onSuccess) {
    return [onSuccess](const std::string& body) -> std::function<void()> {
        auto json = Json::parse(body);
        CloudBackend::LoginResult result{json.at("playerId").get<std::string>(),
                                         json.value("newlyCreated", false)};
        return [onSuccess, result] {
            if (onSuccess) onSuccess(result);
        };
    };
}
}  // namespace

void HttpCloudBackend::LoginWithDevice(const std::string& deviceId, bool createAccount,
                                       LoginCallback onSuccess, ErrorCallback onError) {
    // The replace handler matters here and in the other requests: text that is not valid UTF-8
    // gets replacement characters, where the default would throw out of the call.
    Send({"POST", "/v1/login/device",
          Json{{"deviceId", deviceId}, {"create", createAccount}}.dump(-1, ' ', false,
                                                                       Json::error_handler_t::replace),
          true, LoginReply(std::move(onSuccess)), std::move(onError)});
}

// An empty check removes the provider's entry. The map is not guarded by mutex_, as the worker
// never reads it, so this belongs on the same thread as LoginWithSocial and LinkSocial.
void HttpCloudBackend::SetTokenCheck(const std::string& provider, TokenCheck check) {
    if (check)
        checks_[provider] = std::move(check);
    else
        checks_.erase(provider);
}

// Without a provider key the token is sent as it came. With one, the registered check turns the
// token into the provider's user id on the calling thread, and a signed id is sent in its place. A
// provider with no check, an empty token or an empty id counts as refused.
void HttpCloudBackend::LoginWithSocial(const std::string& provider, const std::string& token,
                                       bool createAccount, LoginCallback onSuccess, ErrorCallback onError) {
    std::string sent = token;
    if (!providerKey_.empty()) {
        auto it = checks_.find(provider);
        auto id = it == checks_.end() || token.empty() ? std::nullopt : it->second(token);
        if (!id || id->empty()) {
            // Refused here, answered in a later frame like every call.
            std::lock_guard lock(mutex_);
            answers_.push_back([onError, provider] {
                if (onError) onError("InvalidToken: the " + provider + " token was refused");
            });
            return;
        }
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        // The provider is part of the signed text, so the same id under another provider gets a
        // different signature. For provider "p" and id "42" the text is "p:42" and what is sent is
        // "42." followed by 64 hex digits.
        const std::string message = provider + ":" + *id;
        HMAC(EVP_sha256(), providerKey_.data(), static_cast<int>(providerKey_.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &size);
        sent = *id + "." + Hex(mac, size);
    }
    Send({"POST", "/v1/login/social",
          Json{{"provider", provider}, {"token", sent}, {"create", createAccount}}.dump(
              -1, ' ', false, Json::error_handler_t::replace),
          true, LoginReply(std::move(onSuccess)), std::move(onError)});
}

void HttpCloudBackend::LinkSocial(const std::string& playerId, const std::string& provider,
                                  const std::string& token, bool force, DoneCallback onSuccess,
                                  ErrorCallback onError) {
    std::string sent = token;
    if (!providerKey_.empty()) {
        auto it = checks_.find(provider);
        auto id = it == checks_.end() || token.empty() ? std::nullopt : it->second(token);
        if (id && !id->empty()) {
            unsigned char mac[EVP_MAX_MD_SIZE];
            unsigned int size = 0;
            const std::string message = provider + ":" + *id;
            HMAC(EVP_sha256(), providerKey_.data(), static_cast<int>(providerKey_.size()),
                 reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &size);
            sent = *id + "." + Hex(mac, size);
        } else {
            // Unlike LoginWithSocial, a refused token is not answered here: the request still goes
            // out with an empty token, and the service's reply decides the outcome.
            sent.clear();
        }
    }
    Send({"POST", "/v1/players/" + EscapeURL(playerId) + "/link",
          Json{{"provider", provider}, {"token", sent}, {"force", force}}.dump(
              -1, ' ', false, Json::error_handler_t::replace),
          false, Done(std::move(onSuccess)), std::move(onError)});
}

void HttpCloudBackend::ReadUserData(const std::string& playerId, const std::vector<std::string>& keys,
                                    UserDataCallback onSuccess, ErrorCallback onError) {
    Send({"POST", "/v1/players/" + EscapeURL(playerId) + "/data/read",
          Json{{"keys", keys}}.dump(-1, ' ', false, Json::error_handler_t::replace), false,
          [onSuccess](const std::string& body) -> std::function<void()> {
              auto json = Json::parse(body);
              UserData data;
              // Each record needs a text value and an integer version; one malformed record fails
              // the whole read, so the caller never gets a partial result.
              for (const auto& [key, record] : json.at("data").items())
                  data[key] = {record.at("value").get<std::string>(), record.at("version").get<int64_t>()};
              return [onSuccess, data] {
                  if (onSuccess) onSuccess(data);
              };
          },
          std::move(onError)});
}

void HttpCloudBackend::UpdateUserData(const std::string& playerId, const Writes& writes,
                                      WriteCallback onSuccess, ErrorCallback onError) {
    Json out = Json::object();
    for (const auto& [key, write] : writes) {
        Json w = {{"value", write.value}};
        // The key is left out when the caller expects no particular version, rather than sent as
        // null.
        if (write.expectedVersion) w["expectedVersion"] = *write.expectedVersion;
        out[key] = std::move(w);
    }
    Send({"POST", "/v1/players/" + EscapeURL(playerId) + "/data",
          Json{{"writes", out}}.dump(-1, ' ', false, Json::error_handler_t::replace), false,
          [onSuccess](const std::string& body) -> std::function<void()> {
              // A successful write hands back the version numbers by key, as the service reports
              // them.
              auto versions = Json::parse(body).at("versions").get<std::map<std::string, int64_t>>();
              return [onSuccess, versions] {
                  if (onSuccess) onSuccess(versions);
              };
          },
          std::move(onError)});
}

void HttpCloudBackend::GetServerTime(std::function<void(double)> onSuccess, ErrorCallback onError) {
    Send({"GET",
          "/v1/time",
          {},
          false,
          [onSuccess](const std::string& body) -> std::function<void()> {
              const double time = Json::parse(body).at("time").get<double>();
              return [onSuccess, time] {
                  if (onSuccess) onSuccess(time);
              };
          },
          std::move(onError)});
}

void HttpCloudBackend::DefineStatistic(const std::string& name, Aggregation aggregation, double resetSeconds,
                                       DoneCallback onSuccess, ErrorCallback onError) {
    // The aggregation travels as its enum number, so renumbering the enum would change what the
    // service is told.
    Send({"POST", "/v1/statistics/" + EscapeURL(name) + "/define",
          Json{{"aggregation", static_cast<int>(aggregation)}, {"resetSeconds", resetSeconds}}.dump(
              -1, ' ', false, Json::error_handler_t::replace),
          false, Done(std::move(onSuccess)), std::move(onError)});
}

void HttpCloudBackend::UpdateStatistics(const std::string& playerId,
                                        const std::map<std::string, int64_t>& values, DoneCallback onSuccess,
                                        ErrorCallback onError) {
    UpdateStatistics(playerId, values, {}, std::move(onSuccess), std::move(onError));
}

void HttpCloudBackend::UpdateStatistics(const std::string& playerId,
                                        const std::map<std::string, int64_t>& values,
                                        const std::map<std::string, std::string>& replays,
                                        DoneCallback onSuccess, ErrorCallback onError) {
    Json body{{"values", values}};
    // The key appears only when there are replays, so the overload without them sends the values
    // alone.
    if (!replays.empty()) {
        Json encoded = Json::object();
        // Replays are raw bytes, and JSON text must be UTF-8; unencoded, the replace handler would
        // alter them on the way out.
        for (const auto& [name, replay] : replays) encoded[name] = Platform::ToBase64(replay);
        body["replays"] = std::move(encoded);
    }
    Send({"POST", "/v1/players/" + EscapeURL(playerId) + "/statistics",
          body.dump(-1, ' ', false, Json::error_handler_t::replace), false, Done(std::move(onSuccess)),
          std::move(onError)});
}

void HttpCloudBackend::GetLeaderboard(const std::string& name, int32_t start, int32_t count,
                                      LeaderboardCallback onSuccess, ErrorCallback onError) {
    // The range goes into the query as given; nothing is clamped on this side.
    Send({"GET",
          "/v1/leaderboards/" + EscapeURL(name) + "?start=" + std::to_string(start) +
              "&count=" + std::to_string(count),
          {},
          false,
          [onSuccess](const std::string& body) -> std::function<void()> {
              auto board = BoardOf(Json::parse(body));
              return [onSuccess, board] {
                  if (onSuccess) onSuccess(board);
              };
          },
          std::move(onError)});
}

void HttpCloudBackend::GetLeaderboardAround(const std::string& name, const std::string& playerId,
                                            int32_t count, LeaderboardCallback onSuccess,
                                            ErrorCallback onError) {
    Send({"GET",
          "/v1/leaderboards/" + EscapeURL(name) + "/around/" + EscapeURL(playerId) +
              "?count=" + std::to_string(count),
          {},
          false,
          [onSuccess](const std::string& body) -> std::function<void()> {
              auto board = BoardOf(Json::parse(body));
              return [onSuccess, board] {
                  if (onSuccess) onSuccess(board);
              };
          },
          std::move(onError)});
}

void HttpCloudBackend::ResetStatistic(const std::string& name, DoneCallback onSuccess,
                                      ErrorCallback onError) {
    // Seasons are the operator's (muvra-cloud reset-season): the service refuses this call.
    Send({"POST", "/v1/statistics/" + EscapeURL(name) + "/reset", "{}", false, Done(std::move(onSuccess)),
          std::move(onError)});
}

void HttpCloudBackend::UpdatePlayerProfile(const std::string& playerId, const std::string& displayName,
                                           const std::string& avatarUrl, DoneCallback onSuccess,
                                           ErrorCallback onError) {
    // Both fields are sent every time, so an empty name or avatar goes out as an empty string, not
    // as a field left unchanged.
    Send({"POST", "/v1/players/" + EscapeURL(playerId) + "/profile",
          Json{{"displayName", displayName}, {"avatarUrl", avatarUrl}}.dump(-1, ' ', false,
                                                                            Json::error_handler_t::replace),
          false, Done(std::move(onSuccess)), std::move(onError)});
}

void HttpCloudBackend::WritePlayerEvent(const std::string& playerId, const std::string& eventName,
                                        const std::string& bodyJson, DoneCallback onSuccess,
                                        ErrorCallback onError) {
    Json body = {{"name", eventName}};
    // The event body is embedded as a JSON string, not parsed into an object, so its text travels
    // escaped and is not checked here. An empty one is left out.
    if (!bodyJson.empty()) body["body"] = bodyJson;
    Send({"POST", "/v1/players/" + EscapeURL(playerId) + "/events",
          body.dump(-1, ' ', false, Json::error_handler_t::replace), false, Done(std::move(onSuccess)),
          std::move(onError)});
}

}  // namespace Platform
