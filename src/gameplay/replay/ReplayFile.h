#pragma once
// A run's replay as a file: a header with what makes the run repeatable, then its inputs and frames in
// order, then the summary the run came to, then a checksum.
//
//   "MVRP" · version · header fields · steps … · End · summary (JSON text) · FNV-1a 32 of all before
//
// Numbers are LEB128 varints (signed ones zigzagged); floats and doubles are their IEEE bits, little
// endian, so a file reads the same on every build and machine. A step's first byte is its kind:
// a run of frames of the header's length, one frame of another length (a delta in microseconds from
// the header's, or exact bits), a touch (its finger and point; a lift where the finger last was carries
// no point), a key, a wheel turn, a pointer move, a continue taken, the end with its reason.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace Vantu::Keyfall {

struct ReplayHeader {
    static constexpr uint32_t VERSION = 1;
    uint32_t version = VERSION;
    // The song: its catalogue id and document version, and a hash of the tile document's bytes.
    std::string storeID;
    int32_t documentVersion = 0;
    uint64_t documentHash = 0;
    // The speeds the run was played at (the catalogue record's).
    float speedModifier = 0;
    std::vector<float> speedPerStar;
    std::vector<float> speedTable;
    // The randomness the run started from, the player's audio offset, the screen in pixels and the
    // length of a frame the host steps when nothing else is recorded.
    uint64_t seed = 0;
    int32_t audioOffsetMs = 0;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    double frameSeconds = 0;
    // How the run was bounded: passes of the song, continues allowed, simulated seconds (0: the song's).
    int32_t passes = 3;
    int32_t continues = 0;
    double maxSeconds = 0;
    // Who played ("player" in the game, a bot's name in the simulator) and the game configuration as
    // JSON text ("" for the defaults).
    std::string player;
    std::string config;
};

struct ReplayStep {
    enum class Kind : uint8_t { Frames, Input, Continue, End };
    Kind kind = Kind::Frames;
    uint32_t frames = 0;  // Frames: this many frames of `seconds` each
    double seconds = 0;
    Platform::InputEvent input{};  // Input
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayStep> steps;  // the last is End
    std::string endReason;          // "passes", "miss", "wrong", "time" or "empty"
    std::string summary;            // the run's summary as JSON text

    // The frames and the seconds they last.
    uint64_t FrameCount() const;
    double Seconds() const;
};

class ReplayFile {
public:
    // Files larger than this are refused unread: an hour of frantic play is far below it.
    static constexpr size_t MAX_BYTES = 4u << 20;
    // Steps a file may hold (an hour of ten touches a second is about 150 000).
    static constexpr size_t MAX_STEPS = 500000;
    // The longest run a replay may last, in simulated seconds.
    static constexpr double MAX_SECONDS = 3600;
    static constexpr std::string_view MAGIC = "MVRP";

    static std::string Write(const Replay& replay);
    // Null with a message saying what is wrong ("cut short", "not a replay", "version 7 is newer than
    // this game reads", …) for anything but a whole, well-formed file.
    static std::optional<Replay> Read(std::string_view bytes, std::string* error = nullptr);

    // The header alone: what a recorder writes before the run's steps (ReplayStepWriter).
    static void WriteHeader(const ReplayHeader& header, std::string& out);

    // FNV-1a 64 of a tile document's bytes, as the header holds it.
    static uint64_t DocumentHash(std::string_view document);
    // Whether a reason is one an End step may carry.
    static bool KnownEndReason(std::string_view reason);
};

// The step codes on the wire.
enum class ReplayCode : uint8_t {
    Frames = 1,      // varint count
    FrameDelta = 2,  // zigzag microseconds from the header's frame length
    FrameExact = 3,  // f64
    Down = 4,        // finger, f32 x, f32 y
    Move = 5,        // finger, f32 x, f32 y
    Up = 6,          // finger [, f32 x, f32 y]
    Cancel = 7,      // finger [, f32 x, f32 y]
    KeyDown = 8,     // key
    KeyUp = 9,       // key
    Wheel = 10,      // f32 notches, f32 x, f32 y
    Pointer = 11,    // f32 x, f32 y
    Continue = 12,
    End = 13,         // reason (string)
    SamePoint = 0x20  // or-ed into Up/Cancel: the point is the finger's last
};

}  // namespace Vantu::Keyfall
