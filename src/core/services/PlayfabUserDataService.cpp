/*
 * Keeps a local copy of the player's cloud data. The constructor starts a read that fills it,
 * GetUserData answers from it without asking the cloud, SetUserData changes it and then uploads,
 * and FetchUpdatedUserDataAndCall refreshes one key. Answers may come after the object is gone, so
 * they check alive_ before touching its fields.
 */
#include "core/services/PlayfabUserDataService.h"

#include "core/services/PlayfabManager.h"
#include "platform/Log.h"
#include "platform/services/CloudBackend.h"

namespace Vantu::Framework::PlatformServices::UserData {

using Platform::CloudBackend;
using Platform::Log;

namespace {
const char* kFetchFailed =
    "PlatformServices : PlayfabUserDataService : FetchUpdatedUserDataAndCall failed :: ";

// Lists keys and versions but leaves the values out of the log. Example: coins at version 3 and
// level at version 1 give "{coins (version 3), level (version 1)}"; a size above 1 means an entry
// already follows the brace. No data gives "{}".
std::string Describe(const CloudBackend::UserData& data) {
    std::string text = "{";
    for (const auto& [key, record] : data)
        text += (text.size() > 1 ? ", " : "") + key + " (version " + std::to_string(record.version) + ")";
    return text + "}";
}
}  // namespace

PlayfabUserDataService::PlayfabUserDataService() {
    const std::string& player = Playfab::PlayfabManager::PlayfabId;
    CloudBackend* backend = CloudBackend::Current();
    if (player.empty() || !backend) {
        Log::Info("PlatformServices : PlayfabUserDataService :: Service called without Playfab Auth");
        return;
    }
    std::weak_ptr<int> alive = alive_;
    backend->ReadUserData(
        player, {},
        [this, alive](const CloudBackend::UserData& data) {
            if (alive.expired()) return;
            for (const auto& [key, record] : data) LocalData[key] = record.value;
        },
        [](const std::string& message) { Log::Error(std::string(kFetchFailed) + message); });
}

std::string PlayfabUserDataService::GetUserData(const std::string& key) {
    // Uses find because the index operator would add an empty entry for an unknown key.
    auto it = LocalData.find(key);
    return it == LocalData.end() ? std::string() : it->second;
}

void PlayfabUserDataService::SetUserData(const std::string& key, const std::string& value,
                                         Callback onSuccess) {
    _onUploadSuccess = std::move(onSuccess);
    // Written before the upload, so GetUserData gives the new value at once; a failed upload does
    // not take it back.
    LocalData[key] = value;
    CloudBackend* backend = CloudBackend::Current();
    if (!backend) {
        Log::Error("PlatformServices :: PlayfabUserDataService : OnSetUserDataFail :: no cloud backend");
        return;
    }
    // There is one slot for the success handler, so the number tells whether an answer belongs to
    // the newest upload. Example: uploads 1 and 2 are sent; when 1 answers, uploadsSent_ is 2 and
    // no handler runs; when 2 answers, its own handler runs.
    uint64_t upload = ++uploadsSent_;
    std::weak_ptr<int> alive = alive_;
    backend->UpdateUserData(
        Playfab::PlayfabManager::PlayfabId, {{key, {value, std::nullopt}}},
        [this, alive, upload, key](const std::map<std::string, int64_t>& versions) {
            if (alive.expired()) return;
            auto it = versions.find(key);
            Log::Info("PlatformServices :: PlayfabUserDataService : OnSetUserDataSuccess :: " + key +
                      " at version " + std::to_string(it == versions.end() ? 0 : it->second));
            if (upload == uploadsSent_ && _onUploadSuccess) _onUploadSuccess();
        },
        [](const std::string& message) {
            Log::Error("PlatformServices :: PlayfabUserDataService : OnSetUserDataFail :: " + message);
        });
}

void PlayfabUserDataService::FetchUpdatedUserDataAndCall(const std::string& key, ValueCallback callback,
                                                         ErrorCallback onFailure) {
    Log::Info("FetchUpdatedUserDataAndCall");
    CloudBackend* backend = CloudBackend::Current();
    if (!backend) {
        Log::Error(std::string(kFetchFailed) + "no cloud backend");
        if (onFailure) onFailure("no cloud backend");
        return;
    }
    std::weak_ptr<int> alive = alive_;
    backend->ReadUserData(
        Playfab::PlayfabManager::PlayfabId, {key},
        [this, alive, key, callback](const CloudBackend::UserData& data) {
            Log::Info("FetchUpdatedUserDataAndCall sucess " + Describe(data));
            auto it = data.find(key);
            // An absent key is a success with empty text, and the local copy keeps what it had.
            if (it == data.end()) {
                if (callback) callback(std::string());
                return;
            }
            std::string value = it->second.value;
            if (callback) callback(value);
            // Checked after the callback, which may itself destroy this object. The callback runs
            // even when the object is gone, as it gets the value directly. Until this line
            // GetUserData still gives the older text.
            if (!alive.expired()) LocalData[key] = value;
        },
        [onFailure](const std::string& message) {
            Log::Error(std::string(kFetchFailed) + message);
            if (onFailure) onFailure(message);
        });
}

}  // namespace Vantu::Framework::PlatformServices::UserData
