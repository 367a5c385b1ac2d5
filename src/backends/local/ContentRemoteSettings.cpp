/*
 * Downloads a JSON file of settings and keeps it as text values by key. Fetch only queues a
 * request; Tick, run with the World's frames, collects the finished ones, fills fetched_ and calls
 * back. GetValue reads active_, which neither of them changes, so a completed fetch alone doesn't
 * alter what it returns.
 */
#include "backends/local/ContentRemoteSettings.h"

#include <chrono>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/net/WebClient.h"
#include "platform/storage/ContentSettings.h"

namespace Platform {

ContentRemoteSettings::ContentRemoteSettings(World& world) : world_(world) {
    world_.AddSystem(this);
}

ContentRemoteSettings::~ContentRemoteSettings() {
    world_.RemoveSystem(this);
    for (auto& f : inFlight_) f.request->Abort();
    // Another object may have become current since, and it must stay so.
    if (RemoteSettings::Current() == this) RemoteSettings::SetCurrent(nullptr);
}

// The expiry is ignored: with a client present, each call starts a download.
void ContentRemoteSettings::Fetch(double /*cacheExpirySeconds*/, FetchCallback callback) {
    WebClient* client = WebClient::Current();
    if (!client) {
        // Answered like a failed download, in a later frame.
        inFlight_.push_back({nullptr, std::move(callback)});
        return;
    }
    inFlight_.push_back({client->Get(ContentSettings::BaseUrl() + FILE_NAME), std::move(callback)});
}

bool ContentRemoteSettings::GetValue(const std::string& key, std::string& out) const {
    auto it = active_.find(key);
    if (it == active_.end()) return false;
    out = it->second;
    return true;
}

void ContentRemoteSettings::Tick(World&) {
    std::vector<InFlight> done, waiting;
    // Finished requests are moved out first because a callback may call Fetch, which adds to
    // inFlight_ and would upset a loop over it.
    for (auto& f : inFlight_) (!f.request || f.request->isDone() ? done : waiting).push_back(std::move(f));
    inFlight_ = std::move(waiting);
    for (auto& f : done) {
        FetchResult result;
        result.state = FetchState::Failed;
        result.status = LastFetchStatus::Failure;
        if (f.request && f.request->error().empty()) {
            std::string error;
            auto value = Json::Parse(f.request->text(), &error);
            if (value && value->is_object()) {
                // Replaced as a whole, so a key missing from the new file disappears. A failed
                // fetch leaves the earlier values alone.
                fetched_.clear();
                // Strings are stored without quotes and other values as their JSON text, so true
                // becomes "true" and 3 becomes "3".
                for (auto& [k, v] : value->items())
                    fetched_[k] = v.is_string() ? v.get<std::string>() : v.dump();
                using namespace std::chrono;
                lastFetchTime_ = duration<double>(system_clock::now().time_since_epoch()).count();
                result.state = FetchState::Completed;
                result.status = LastFetchStatus::Success;
            } else {
                Log::Warning(std::string(FILE_NAME) + " is not a JSON object of settings");
            }
        }
        // After a failure this is still the time of the last success.
        result.fetchTime = lastFetchTime_;
        if (f.callback) f.callback(result);
    }
}

}  // namespace Platform
