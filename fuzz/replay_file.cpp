// Arbitrary bytes into the replay reader: it must refuse them with a message or read them, never crash
// or run on. What it reads writes out and reads back to the same replay, and lasts no longer than a run
// may.
#include <cstdint>
#include <string>
#include <string_view>

#include "driver/Fail.h"
#include "gameplay/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Vantu::Keyfall::ReplayFile;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto replay = ReplayFile::Read(bytes, &error);
    if (!replay) {
        if (error.empty()) FUZZ_FAIL();
        return 0;
    }
    if (!(replay->Seconds() <= ReplayFile::MAX_SECONDS)) FUZZ_FAIL();
    if (replay->steps.empty() || replay->steps.back().kind != Vantu::Keyfall::ReplayStep::Kind::End)
        FUZZ_FAIL();
    const std::string written = ReplayFile::Write(*replay);
    auto again = ReplayFile::Read(written, &error);
    if (!again || ReplayFile::Write(*again) != written) FUZZ_FAIL();
    return 0;
}
