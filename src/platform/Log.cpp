#include "platform/Log.h"

#include <spdlog/spdlog.h>

#include <vector>

namespace Platform {
namespace {
struct TapEntry {
    int token;
    Log::Tap tap;
};
std::vector<TapEntry>& Taps() {
    static std::vector<TapEntry> taps;
    return taps;
}
int nextToken = 1;
}  // namespace

void Log::Info(std::string_view m) { Write(LogLevel::Information, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, std::string_view message) {
    switch (level) {
        case LogLevel::Information: spdlog::info("{}", message); break;
        case LogLevel::Warning: spdlog::warn("{}", message); break;
        case LogLevel::Error: spdlog::error("{}", message); break;
    }
    for (auto& t : Taps()) t.tap(level, message);
}

int Log::AddTap(Tap tap) {
    Taps().push_back({nextToken, std::move(tap)});
    return nextToken++;
}

void Log::RemoveTap(int token) {
    auto& taps = Taps();
    for (auto it = taps.begin(); it != taps.end(); ++it) {
        if (it->token == token) {
            taps.erase(it);
            return;
        }
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    switch (level) {
        case LogLevel::Information: spdlog::set_level(spdlog::level::info); break;
        case LogLevel::Warning: spdlog::set_level(spdlog::level::warn); break;
        case LogLevel::Error: spdlog::set_level(spdlog::level::err); break;
    }
}

}  // namespace Platform
