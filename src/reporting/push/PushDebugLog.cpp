#include "reporting/push/PushDebugLog.h"

#include "platform/Log.h"

namespace Vantu::Keyfall {

void PushDebugLog::DebugLog(std::string_view line) {
    Platform::Log::Info(line);
    logText_ += line;
    logText_ += '\n';
    // Every line ends in a break, so dropping up to the first break drops exactly one line.
    while (logText_.size() > MAX_LOG_SIZE) {
        size_t end = logText_.find('\n');
        logText_.erase(0, end == std::string::npos ? logText_.size() : end + 1);
    }
}

}  // namespace Vantu::Keyfall
