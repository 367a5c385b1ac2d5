#pragma once
// Appends a run's steps to a replay's bytes as they happen: frames of the header's length are counted
// and written as one run, a lift where its finger last was carries no point, and the end closes the
// file with the summary and the checksum. Nothing allocates while the bytes fit what the owner
// reserved.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/InputEvent.h"

namespace Vantu::Keyfall {

class ReplayStepWriter {
public:
    ReplayStepWriter(std::string& out, double frameSeconds) : out_(out), frameSeconds_(frameSeconds) {}

    void Frame(double seconds);
    void Input(const Platform::InputEvent& event);
    void Continue();
    // The end step, the summary and the checksum over everything written to `out` before.
    void End(std::string_view reason, std::string_view summary);

private:
    void FlushFrames();
    std::string& out_;
    double frameSeconds_;
    uint64_t nominalFrames_ = 0;
    static constexpr int KNOWN_FINGERS = 16;
    std::array<Platform::Vector2, KNOWN_FINGERS> lastPoint_{};
    std::array<bool, KNOWN_FINGERS> known_{};
};

}  // namespace Vantu::Keyfall
