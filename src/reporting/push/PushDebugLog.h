#pragma once
// The push service's in-memory debug log, shown on screen while testing notifications: every line also
// goes to the console; past its limit the oldest whole lines are dropped, so what is kept always starts
// at the start of a line.
#include <cstddef>
#include <string>
#include <string_view>

namespace Vantu::Keyfall {

class PushDebugLog {
public:
    static constexpr size_t MAX_LOG_SIZE = 16382;

    void DebugLog(std::string_view line);
    const std::string& text() const { return logText_; }

private:
    std::string logText_;
};

}  // namespace Vantu::Keyfall
