/*
 * Sends each message to the console if its level is high enough, then to the log file while one is
 * open, then to the registered taps. Info, Warning and Error all funnel into Write, and everything
 * works on one State built on first use. Progress draws on stderr directly, past the console
 * logger, so State also remembers whether a progress line is unfinished, and Write ends that line
 * before logging to the console.
 */
#include "platform/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace Platform {
namespace {
struct TapEntry {
    int token;
    Log::Tap tap;
};

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Information:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    // Reached only by a value outside the enum, which is then treated as information.
    return spdlog::level::info;
}

struct State {
    std::vector<TapEntry> taps;
    int nextToken = 1;
    LogLevel consoleLevel = LogLevel::Warning;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::filesystem::path filePath;
    // The progress line currently drawn on the console, so a log line can end it first.
    bool progressShown = false;
    std::string progressWhat;
    int progressPercent = -1;

    State() {
        console = std::make_shared<spdlog::logger>("muvra",
                                                   std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        console->set_pattern("%^%l%$: %v");
        console->set_level(ToSpd(consoleLevel));
    }
};

State& S() {
    static State state;
    return state;
}

bool ConsoleIsTerminal() {
    // Asked once and kept; redirecting stderr later in the run is not noticed.
    static const bool terminal = isatty(fileno(stderr)) != 0;
    return terminal;
}

void EndProgressLine(State& s) {
    if (!s.progressShown) return;
    std::fputc('\n', stderr);
    s.progressShown = false;
}
}  // namespace

void Log::Info(std::string_view m) {
    Write(LogLevel::Information, m);
}
void Log::Warning(std::string_view m) {
    Write(LogLevel::Warning, m);
}
void Log::Error(std::string_view m) {
    Write(LogLevel::Error, m);
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = S();
    if (level >= s.consoleLevel) {
        EndProgressLine(s);
        // The message is passed as an argument, so braces in it are not read as format fields.
        s.console->log(ToSpd(level), "{}", message);
    }
    if (s.file) s.file->log(ToSpd(level), "{}", message);
    // Taps run in the order they were added, whatever the console level. The loop walks the live
    // vector, so a tap must not add or remove taps.
    for (auto& t : s.taps) t.tap(level, message);
}

int Log::AddTap(Tap tap) {
    auto& s = S();
    s.taps.push_back({s.nextToken, std::move(tap)});
    return s.nextToken++;
}

void Log::RemoveTap(int token) {
    auto& taps = S().taps;
    for (auto it = taps.begin(); it != taps.end(); ++it) {
        if (it->token == token) {
            taps.erase(it);
            return;
        }
    }
}

void Log::SetConsoleLevel(LogLevel level) {
    auto& s = S();
    s.consoleLevel = level;
    // The logger filters by level too, so it must move together with consoleLevel, or lines that
    // Write lets through would be dropped there.
    s.console->set_level(ToSpd(level));
}

LogLevel Log::ConsoleLevel() {
    return S().consoleLevel;
}

bool Log::OpenFile(const std::filesystem::path& path, std::size_t maxBytes, std::size_t keptFiles) {
    CloseFile();
    auto& s = S();
    std::error_code ec;
    // With ec, a folder that can't be made does not throw here; opening the sink then fails and is
    // reported below.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    try {
        auto sink =
            std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.string(), maxBytes, keptFiles);
        s.file = std::make_shared<spdlog::logger>("muvra-file", sink);
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
        s.file->set_level(spdlog::level::info);
        // A crash must not take the last lines with it; warnings are rare enough to flush at once.
        s.file->flush_on(spdlog::level::warn);
        s.filePath = path;
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        s.file.reset();
        s.filePath.clear();
        // The file logger is already reset, so this warning reaches only the console and the taps.
        Write(LogLevel::Warning, std::string("log file ") + path.string() + " not opened: " + e.what());
        return false;
    }
}

void Log::CloseFile() {
    auto& s = S();
    if (s.file) s.file->flush();
    s.file.reset();
    s.filePath.clear();
}

const std::filesystem::path& Log::FilePath() {
    return S().filePath;
}

void Log::Progress(std::string_view what, float fraction) {
    auto& s = S();
    if (fraction < 0) fraction = 0;
    if (fraction > 1) fraction = 1;
    // Truncated, so 0.996 gives 99 and does not yet count as done.
    const int percent = static_cast<int>(fraction * 100);
    const bool same = s.progressWhat == what;
    const bool starting = !same || s.progressPercent < 0;
    const bool done = percent >= 100;
    if (same && percent == s.progressPercent) return;
    if (!same) EndProgressLine(s);
    s.progressWhat = std::string(what);
    // -1 means no task is under way: with the name cleared at the end, the same task can run again
    // and counts as starting.
    s.progressPercent = done ? -1 : percent;

    if (s.file && (starting || done)) s.file->info("{} {}%", what, percent);
    if (s.consoleLevel > LogLevel::Warning) {
        // A console kept to errors only (tests, quiet tools) shows no progress either.
    } else if (ConsoleIsTerminal()) {
        std::fprintf(stderr, "\r%.*s %3d%%", static_cast<int>(what.size()), what.data(), percent);
        s.progressShown = !done;
        if (done) std::fputc('\n', stderr);
        std::fflush(stderr);
    } else if (starting || done) {
        std::fprintf(stderr, "%.*s %d%%\n", static_cast<int>(what.size()), what.data(), percent);
    }
    if (done) s.progressWhat.clear();
}

}  // namespace Platform
