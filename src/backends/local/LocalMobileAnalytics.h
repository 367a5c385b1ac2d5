#pragma once
// The mobile analytics service on this machine: one JSON line per event,
// {"event": name, "parameters": {name: text, ...}}, appended to "analytics_mobile.jsonl".
#include <filesystem>

#include "backends/local/JsonLinesFile.h"
#include "platform/services/MobileAnalyticsService.h"

namespace Platform {

class LocalMobileAnalytics : public MobileAnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics_mobile.jsonl";
    explicit LocalMobileAnalytics(const std::filesystem::path& directory) : file_(directory / FILE_NAME) {}
    void LogEvent(std::string_view eventName, const std::vector<Parameter>& parameters) override;
    const std::filesystem::path& path() const { return file_.path(); }
    // Waits until the events reported so far are in the file.
    void Flush() { file_.Flush(); }

private:
    JsonLinesFile file_;
};

}  // namespace Platform
