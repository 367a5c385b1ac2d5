#pragma once
// The platform log at three levels. Diagnostics only: nothing here is ever shown to a player.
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
    // Lines below this level are dropped from the console (taps still see them).
    static void SetConsoleLevel(LogLevel level);
};

}  // namespace Platform
