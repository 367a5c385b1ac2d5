/*
 * Keeps one process-wide reader pointer, null until Install sets it and never deleted here.
 */
#include "platform/midi/MidiFileReader.h"

namespace Platform {
namespace {
const MidiFileReader* installed = nullptr;
}

const MidiFileReader* MidiFileReader::Installed() {
    return installed;
}
void MidiFileReader::Install(const MidiFileReader* reader) {
    installed = reader;
}

}  // namespace Platform
