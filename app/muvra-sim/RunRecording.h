#pragma once
// What `muvra-sim run --record FILE` adds to a run: a recorder with the run's header, and the replay
// written to its file once the run is over.
#include <memory>
#include <string>
#include <string_view>

#include "backends/headless/HeadlessHost.h"
#include "content/tiles/SongTileData.h"
#include "gameplay/replay/ReplayRecorder.h"
#include "gameplay/sim/RunDriver.h"

namespace MuvraSim {

// `asRead`: the tile document as read; `played`: the record whose speeds the run uses. Null with a
// reason when the run cannot be recorded (bounds a replay does not hold).
std::unique_ptr<Vantu::Keyfall::ReplayRecorder> StartRecording(const Vantu::Keyfall::SongTileData& asRead,
                                                               const Vantu::Keyfall::SongDataModel& played,
                                                               const Vantu::Keyfall::RunOptions& options,
                                                               Platform::HeadlessHost& host, uint64_t seed,
                                                               std::string config, std::string* error);

// The whole file written (through a temporary beside it, so a failed write leaves no half replay).
bool WriteReplay(const std::string& path, std::string_view bytes, std::string* error);
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace MuvraSim
