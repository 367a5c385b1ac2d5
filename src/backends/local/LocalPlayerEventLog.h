#pragma once
// The cloud backend's player-event log on this machine: one JSON line per event,
// {"event": name, "body": {...}} ("body" absent for an event without one), appended to
// "analytics_player_events.jsonl". The answer is handed back in a later frame, as a remote backend's
// would be: success once the line is taken by the file's writer, an error when it is refused (the file
// cannot be opened, or an earlier write failed). The World must outlive this object.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "backends/local/JsonLinesFile.h"
#include "platform/core/World.h"
#include "platform/services/PlayerEventService.h"

namespace Platform {

class LocalPlayerEventLog : public PlayerEventService, private FrameSystem {
public:
    static constexpr const char* FILE_NAME = "analytics_player_events.jsonl";
    LocalPlayerEventLog(World& world, const std::filesystem::path& directory);
    ~LocalPlayerEventLog() override;

    void WritePlayerEvent(std::string_view eventName, const AnalyticsParameters* body,
                          SuccessCallback onSuccess, ErrorCallback onError) override;
    const std::filesystem::path& path() const { return file_.path(); }
    // Waits until the events reported so far are in the file.
    void Flush() { file_.Flush(); }

private:
    struct Answer {
        uint64_t sentInFrame;
        bool stored;
        std::string error;
        SuccessCallback onSuccess;
        ErrorCallback onError;
    };
    void Tick(World& world) override;

    World& world_;
    JsonLinesFile file_;
    std::vector<Answer> pending_;
};

}  // namespace Platform
