/*
 * Appends player events to a file at once but holds back the outcome. WritePlayerEvent stores the
 * result with both callbacks in pending_, and Tick hands it out in a later frame.
 */
#include "backends/local/LocalPlayerEventLog.h"

#include <utility>

#include "backends/local/AnalyticsJson.h"

namespace Platform {

LocalPlayerEventLog::LocalPlayerEventLog(World& world, const std::filesystem::path& directory)
    : world_(world), file_(directory / FILE_NAME) {
    world_.AddSystem(this);
}

LocalPlayerEventLog::~LocalPlayerEventLog() {
    world_.RemoveSystem(this);
}

void LocalPlayerEventLog::WritePlayerEvent(std::string_view eventName, const AnalyticsParameters* body,
                                           SuccessCallback onSuccess, ErrorCallback onError) {
    Json::Value line = Json::Value::object();
    line["event"] = std::string(eventName);
    // A null body leaves the key out, which differs from an empty body.
    if (body) line["body"] = AnalyticsParametersToJson(*body);
    std::string error;
    bool stored = file_.Append(line, &error);
    pending_.push_back(
        {world_.time().frameCount, stored, std::move(error), std::move(onSuccess), std::move(onError)});
}

void LocalPlayerEventLog::Tick(World& world) {
    if (pending_.empty()) return;
    // Answers of events written in this very frame wait for the next one.
    std::vector<Answer> due;
    std::vector<Answer> later;
    // An event written in frame 10 is answered in frame 11 at the earliest. Sorting into two lists
    // first lets a callback write new events without disturbing the loop over due.
    for (auto& a : pending_) (a.sentInFrame < world.time().frameCount ? due : later).push_back(std::move(a));
    pending_ = std::move(later);
    for (auto& a : due) {
        if (a.stored) {
            if (a.onSuccess) a.onSuccess();
        } else if (a.onError) {
            a.onError(a.error);
        }
    }
}

}  // namespace Platform
