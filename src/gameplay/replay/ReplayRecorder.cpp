/*
 * Joins the input journal to a step writer that appends to one buffer, with the header written
 * first and the journal released before the end is added.
 */
#include "gameplay/replay/ReplayRecorder.h"

namespace Vantu::Keyfall {

ReplayRecorder::ReplayRecorder(const ReplayHeader& header, size_t reserve)
    : header_(header), steps_(bytes_, header.frameSeconds) {
    bytes_.reserve(reserve);
    ReplayFile::WriteHeader(header_, bytes_);
}

void ReplayRecorder::Attach(Platform::InputState& input) {
    Detach();
    input_ = &input;
    input.SetJournal(this);
}

void ReplayRecorder::Detach() {
    if (input_ && input_->journal() == this) input_->SetJournal(nullptr);
    input_ = nullptr;
}

const std::string& ReplayRecorder::Finish(std::string_view endReason, std::string_view summary) {
    Detach();
    // A repeated Finish must not append a second end and checksum.
    if (!finished_) steps_.End(endReason, summary);
    finished_ = true;
    return bytes_;
}

}  // namespace Vantu::Keyfall
