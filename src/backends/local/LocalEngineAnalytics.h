#pragma once
// The engine analytics service on this machine: one JSON line per custom event,
// {"event": name, "parameters": {...}}, appended to "analytics_engine.jsonl" in the given directory.
#include <filesystem>

#include "backends/local/JsonLinesFile.h"
#include "platform/services/EngineAnalyticsService.h"

namespace Platform {

class LocalEngineAnalytics : public EngineAnalyticsService {
public:
    static constexpr const char* FILE_NAME = "analytics_engine.jsonl";
    explicit LocalEngineAnalytics(const std::filesystem::path& directory) : file_(directory / FILE_NAME) {}
    void CustomEvent(std::string_view eventName, const AnalyticsParameters& parameters) override;
    const std::filesystem::path& path() const { return file_.path(); }
    // Waits until the events reported so far are in the file.
    void Flush() { file_.Flush(); }

private:
    JsonLinesFile file_;
};

}  // namespace Platform
