#pragma once
// What a run's driver tells whoever records the run (the replay recorder): the seed the run's
// randomness starts from, the input to watch from the start of play, each continue taken, the end.
#include <cstdint>
#include <string_view>

#include "platform/input/Input.h"

namespace Vantu::Keyfall {

class RunRecorder {
public:
    virtual ~RunRecorder() = default;
    virtual uint64_t runSeed() const = 0;
    virtual void Attach(Platform::InputState& input) = 0;
    virtual void Continued() = 0;
    virtual void Finished(std::string_view endReason, std::string_view summary) = 0;
};

}  // namespace Vantu::Keyfall
