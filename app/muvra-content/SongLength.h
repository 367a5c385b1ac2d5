#pragma once
// How long a MIDI file plays: up to its last event of any track (an end-of-track far after the last
// note counts, since a synthesiser renders silence up to it), the tempo changes of every track applied.
#include "platform/midi/MidiFile.h"

namespace MuvraContent {

double PlayingSeconds(const Platform::MidiFile& file);

}  // namespace MuvraContent
