#pragma once
// The platform log at three levels. Diagnostics only: nothing here is ever shown to a player.
// Two outlets with their own thresholds: the console (stderr; warnings and errors unless a program
// asks for more) and, once a program opens one, a log file in the data folder that takes every line
// and is kept to a bounded size by rotating into numbered older files.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

enum class LogLevel { Information = 0, Warning = 1, Error = 2 };

class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // A tap on every line written, for tests and tools; returns a token for RemoveTap.
    using Tap = std::function<void(LogLevel, std::string_view)>;
    static int AddTap(Tap tap);
    static void RemoveTap(int token);
    // Lines below this level are dropped from the console (taps and the file still see them).
    static void SetConsoleLevel(LogLevel level);
    static LogLevel ConsoleLevel();

    // Every line from now on also goes to `path` (its folder is made). When the file would grow past
    // `maxBytes` it becomes name.1.ext (name.1.ext becomes name.2.ext, ...) and a fresh file starts; at most
    // `keptFiles` older files are kept. False (and the file stays closed) when it cannot be opened.
    static bool OpenFile(const std::filesystem::path& path, std::size_t maxBytes = 1 << 20,
                         std::size_t keptFiles = 2);
    static void CloseFile();
    static const std::filesystem::path& FilePath();  // empty while no file is open

    // The progress of something long (a download) as one console line redrawn in place on a terminal;
    // elsewhere only its start and end are printed, so a captured console stays short. The file gets the
    // start and the end. A console kept to errors shows none. `fraction` runs 0..1; 1 ends the line.
    static void Progress(std::string_view what, float fraction);
};

}  // namespace Platform
