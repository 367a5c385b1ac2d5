/*
 * Turns each cloud call into a closure that is queued with a due frame and run against the SQLite
 * store from the world's per-frame tick, so no callback fires inside the call that asked for it.
 * The public methods differ mainly in which store function the closure calls. Queue stamps the
 * closure with the test switch as it stands at that moment, and Tick later decides whether to run
 * it or to answer with an error. Social calls first pass through CheckToken, which turns a token
 * into an identity. Time-dependent calls read the clock when they run, not when they are queued.
 */
#include "backends/local/LocalCloudBackend.h"

#include <chrono>
#include <utility>

namespace Platform {

namespace {
// The answer to every call while store_ is null, whatever mode the test switch asks for. The
// reason the store did not open stays in openError_.
const char* kNoStore = "ServiceUnavailable: the cloud database could not be opened";
}

LocalCloudBackend::LocalCloudBackend(World& world, const std::filesystem::path& folder) : world_(world) {
    // Opened in the body, not in the initializer list: openError_ is declared after store_, so it
    // would not be constructed yet when Open is given its address.
    store_ = SqliteCloudStore::Open(folder, &openError_);
    // Registered even when the store failed to open, because Tick is what delivers the error to
    // callers.
    world_.AddSystem(this);
}

LocalCloudBackend::~LocalCloudBackend() {
    // Calls still pending are dropped with the object: neither of their callbacks runs.
    world_.RemoveSystem(this);
    // Clears the global pointer only if it still names this object, so another backend installed
    // in the meantime stays current.
    if (CloudBackend::Current() == this) CloudBackend::SetCurrent(nullptr);
}

double LocalCloudBackend::Now() const {
    if (clock) return clock();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void LocalCloudBackend::SetTokenCheck(const std::string& provider, TokenCheck check) {
    // An empty check removes the provider, so its tokens are then answered with InvalidProvider
    // rather than reaching an empty function, which would throw when called.
    if (check)
        tokenChecks_[provider] = std::move(check);
    else
        tokenChecks_.erase(provider);
}

bool LocalCloudBackend::CheckToken(const std::string& provider, const std::string& token,
                                   std::string& socialId, std::string& error) const {
    auto it = tokenChecks_.find(provider);
    if (it == tokenChecks_.end()) {
        error = "InvalidProvider: no way to check a " + provider + " token";
        return false;
    }
    // An empty token is refused without asking the provider's check. An empty id from the check
    // counts as a refusal too, so socialId is never set to an empty string here.
    auto id = token.empty() ? std::nullopt : it->second(token);
    if (!id || id->empty()) {
        error = "InvalidToken: the " + provider + " token was refused";
        return false;
    }
    socialId = *id;
    return true;
}

void LocalCloudBackend::Queue(std::function<void()> run, ErrorCallback onError) {
    // The +1 keeps the answer out of the current frame, and a negative extraFrames counts as 0. At
    // frame 100, extraFrames 2 gives due frame 103, and -5 gives 101.
    uint64_t due = world_.time().frameCount + 1 + static_cast<uint64_t>(std::max(testSwitch.extraFrames, 0));
    // Mode and message are copied now, so flipping the test switch afterwards affects later calls
    // only.
    pending_.push_back({due, testSwitch.mode, testSwitch.failMessage, std::move(run), std::move(onError)});
}

void LocalCloudBackend::Tick(World& world) {
    // Answers due now, in the order the calls were made; a handler's new calls wait for a later frame.
    std::deque<Pending> due;
    // The whole queue is scanned because due frames need not ascend: a call made at frame 100 with
    // extraFrames 3 is due at 104, while one made at 101 with 0 is due at 102. Due entries are
    // moved out before any handler runs, since a handler may call Queue, and adding to a deque
    // invalidates its iterators.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueFrame <= world.time().frameCount) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) {
        // A missing store is tested before the Fail and Answer modes, so run() is reached only
        // with a valid store_ and the closures can dereference it unchecked.
        if (p.mode == Mode::Unreachable || !store_) {
            if (p.onError) p.onError(store_ ? UNREACHABLE_MESSAGE : kNoStore);
        } else if (p.mode == Mode::Fail) {
            // run() is skipped, so a call failed by the switch leaves the store untouched.
            if (p.onError) p.onError(p.failMessage);
        } else {
            p.run();
        }
    }
}

void LocalCloudBackend::LoginWithDevice(const std::string& deviceId, bool createAccount,
                                        LoginCallback onSuccess, ErrorCallback onError) {
    // The pattern shared by the calls below: arguments are captured by value, because the caller's
    // references may be gone by the due frame. onError goes in twice, once in the closure for
    // store errors and once to Queue for errors Tick raises without running it. Either callback
    // may be empty; the store work is still done.
    Queue(
        [this, deviceId, createAccount, onSuccess, onError] {
            LoginResult result;
            std::string error;
            if (store_->LoginWithDevice(deviceId, createAccount, result, error)) {
                if (onSuccess) onSuccess(result);
            } else if (onError) {
                onError(error);
            }
        },
        onError);
}

void LocalCloudBackend::LoginWithSocial(const std::string& provider, const std::string& token,
                                        bool createAccount, LoginCallback onSuccess, ErrorCallback onError) {
    Queue(
        [this, provider, token, createAccount, onSuccess, onError] {
            LoginResult result;
            std::string error, socialId;
            // The token is checked on the due frame, so a check registered after the call but
            // before then still counts. The && stops at a refusal, leaving CheckToken's text in
            // error and the store uncalled.
            if (CheckToken(provider, token, socialId, error) &&
                store_->LoginWithSocial(provider, socialId, createAccount, result, error)) {
                if (onSuccess) onSuccess(result);
            } else if (onError) {
                onError(error);
            }
        },
        onError);
}

void LocalCloudBackend::LinkSocial(const std::string& playerId, const std::string& provider,
                                   const std::string& token, bool force, DoneCallback onSuccess,
                                   ErrorCallback onError) {
    Queue(
        [this, playerId, provider, token, force, onSuccess, onError] {
            std::string error, socialId;
            // As in LoginWithSocial, a refused token ends the call before any link is attempted.
            if (CheckToken(provider, token, socialId, error) &&
                store_->LinkSocial(playerId, provider, socialId, force, error)) {
                if (onSuccess) onSuccess();
            } else if (onError) {
                onError(error);
            }
        },
        onError);
}

void LocalCloudBackend::ReadUserData(const std::string& playerId, const std::vector<std::string>& keys,
                                     UserDataCallback onSuccess, ErrorCallback onError) {
    Queue(
        [this, playerId, keys, onSuccess, onError] {
            UserData data;
            std::string error;
            if (store_->ReadUserData(playerId, keys, data, error)) {
                if (onSuccess) onSuccess(data);
            } else if (onError) {
                onError(error);
            }
        },
        onError);
}

void LocalCloudBackend::UpdateUserData(const std::string& playerId, const Writes& writes,
                                       WriteCallback onSuccess, ErrorCallback onError) {
    Queue(
        [this, playerId, writes, onSuccess, onError] {
            std::map<std::string, int64_t> versions;
            std::string error;
            if (store_->UpdateUserData(playerId, writes, versions, error)) {
                if (onSuccess) onSuccess(versions);
            } else if (onError) {
                onError(error);
            }
        },
        onError);
}

void LocalCloudBackend::GetServerTime(std::function<void(double)> onSuccess, ErrorCallback onError) {
    // Nothing in this closure can fail, so onError is passed only to Queue. It is still answered
    // with an error when the store is missing, although the time does not come from it.
    Queue(
        [this, onSuccess] {
            if (onSuccess) onSuccess(Now());
        },
        onError);
}

void LocalCloudBackend::DefineStatistic(const std::string& name, Aggregation aggregation, double resetSeconds,
                                        DoneCallback onSuccess, ErrorCallback onError) {
    Queue(
        [this, name, aggregation, resetSeconds, onSuccess, onError] {
            std::string error;
            // Now() is evaluated on the due frame, so a test that moves `clock` between the call
            // and its answer sees the moved time used. The same holds for the other calls that
            // pass it.
            if (store_->DefineStatistic(name, aggregation, resetSeconds, Now(), error)) {
                if (onSuccess) onSuccess();
            } else if (onError) {
                onError(error);
            }
        },
        onError);
}

void LocalCloudBackend::UpdateStatistics(const std::string& playerId,
                                         const std::map<std::string, int64_t>& values, DoneCallback onSuccess,
                                         ErrorCallback onError) {
    Queue(
        [this, playerId, values, onSuccess, onError] {
            std::string error;
            if (store_->UpdateStatistics(playerId, values, Now(), error)) {
                if (onSuccess) onSuccess();
            } else if (onError) {
                onError(error);
            }
        },
        onError);
}

void LocalCloudBackend::GetLeaderboard(const std::string& name, int32_t start, int32_t count,
                                       LeaderboardCallback onSuccess, ErrorCallback onError) {
    Queue(
        [this, name, start, count, onSuccess, onError] {
            Leaderboard board;
            std::string error;
            if (store_->GetLeaderboard(name, start, count, Now(), board, error)) {
                if (onSuccess) onSuccess(board);
            } else if (onError) {
                onError(error);
            }
        },
        onError);
}

void LocalCloudBackend::GetLeaderboardAround(const std::string& name, const std::string& playerId,
                                             int32_t count, LeaderboardCallback onSuccess,
                                             ErrorCallback onError) {
    Queue(
        [this, name, playerId, count, onSuccess, onError] {
            Leaderboard board;
            std::string error;
            if (store_->GetLeaderboardAround(name, playerId, count, Now(), board, error)) {
                if (onSuccess) onSuccess(board);
            } else if (onError) {
                onError(error);
            }
        },
        onError);
}

void LocalCloudBackend::ResetStatistic(const std::string& name, DoneCallback onSuccess,
                                       ErrorCallback onError) {
    Queue(
        [this, name, onSuccess, onError] {
            std::string error;
            if (store_->ResetStatistic(name, Now(), error)) {
                if (onSuccess) onSuccess();
            } else if (onError) {
                onError(error);
            }
        },
        onError);
}

void LocalCloudBackend::UpdatePlayerProfile(const std::string& playerId, const std::string& displayName,
                                            const std::string& avatarUrl, DoneCallback onSuccess,
                                            ErrorCallback onError) {
    Queue(
        [this, playerId, displayName, avatarUrl, onSuccess, onError] {
            std::string error;
            if (store_->UpdatePlayerProfile(playerId, displayName, avatarUrl, error)) {
                if (onSuccess) onSuccess();
            } else if (onError) {
                onError(error);
            }
        },
        onError);
}

void LocalCloudBackend::WritePlayerEvent(const std::string& playerId, const std::string& eventName,
                                         const std::string& bodyJson, DoneCallback onSuccess,
                                         ErrorCallback onError) {
    Queue(
        [this, playerId, eventName, bodyJson, onSuccess, onError] {
            std::string error;
            if (store_->WritePlayerEvent(playerId, eventName, bodyJson, Now(), error)) {
                if (onSuccess) onSuccess();
            } else if (onError) {
                onError(error);
            }
        },
        onError);
}

}  // namespace Platform
