#pragma once
// Records a run as it is played: attached to the World's input it sees every event pushed and every
// frame begun and writes them as replay steps; the run's driver adds the continues taken and the end.
// The bytes are reserved up front, so recording a frame does not allocate.
#include <string>
#include <string_view>

#include "gameplay/replay/ReplayFile.h"
#include "gameplay/replay/ReplayStepWriter.h"
#include "gameplay/sim/RunRecorder.h"
#include "platform/input/Input.h"

namespace Vantu::Keyfall {

class ReplayRecorder : public Platform::InputJournal, public RunRecorder {
public:
    // About four minutes of busy play; more only grows the buffer.
    static constexpr size_t RESERVED_BYTES = 64 * 1024;

    explicit ReplayRecorder(const ReplayHeader& header, size_t reserve = RESERVED_BYTES);
    ~ReplayRecorder() override { Detach(); }
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    const ReplayHeader& header() const { return header_; }
    uint64_t runSeed() const override { return header_.seed; }
    void Attach(Platform::InputState& input) override;
    void Detach();
    bool attached() const { return input_ != nullptr; }

    void Pushed(const Platform::InputEvent& event) override { steps_.Input(event); }
    void FrameBegun(double seconds) override { steps_.Frame(seconds); }
    void Continued() override { steps_.Continue(); }
    void Finished(std::string_view endReason, std::string_view summary) override {
        Finish(endReason, summary);
    }

    // Closes the replay with the run's end and summary; the whole file.
    const std::string& Finish(std::string_view endReason, std::string_view summary);
    const std::string& bytes() const { return bytes_; }

private:
    ReplayHeader header_;
    std::string bytes_;
    ReplayStepWriter steps_;
    Platform::InputState* input_ = nullptr;
    bool finished_ = false;
};

}  // namespace Vantu::Keyfall
