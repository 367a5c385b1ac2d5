/*
 * Turns a Replay into bytes and back. Write puts down the magic, the header, the steps through
 * ReplayStepWriter and then the end reason with the summary. Read goes through the same order: it
 * fills the header, loops over step codes until End, then takes the summary and a four-byte
 * checksum. The Reader carries failure as state, so Read tests in.ok() at chosen points and leaves
 * through refuse with the reader's error text.
 */
#include "gameplay/replay/ReplayFile.h"

#include <array>
#include <cmath>

#include "gameplay/replay/ReplayStepWriter.h"
#include "gameplay/replay/ReplayWire.h"

namespace Vantu::Keyfall {

using namespace ReplayWire;
using Platform::InputEvent;
using Platform::InputEventKind;

namespace {

constexpr size_t MAX_ID = 256;
constexpr size_t MAX_TEXT = 64 * 1024;
constexpr uint64_t MAX_LIST = 64;
constexpr int64_t MAX_FINGER = 1 << 20;
constexpr float MAX_COORDINATE = 1e6f;

void PutFloats(std::string& out, const std::vector<float>& values) {
    PutVarint(out, values.size());
    for (float v : values) PutFloat(out, v);
}

// The count is checked before any value is read, so a damaged count cannot start a long loop or
// grow the list past 64 entries.
std::vector<float> ReadFloats(Reader& in) {
    const uint64_t n = in.Varint();
    std::vector<float> values;
    if (n > MAX_LIST) {
        in.Fail("a speed list is longer than any song has");
        return values;
    }
    for (uint64_t i = 0; i < n && in.ok(); ++i) {
        values.push_back(in.Float());
        if (!std::isfinite(values.back())) in.Fail("a speed is not a number");
    }
    return values;
}

// Above 0 and up to 1 second: 1.0 passes, 0 and 1.5 do not, and NaN is refused.
bool FrameLength(double s) {
    return std::isfinite(s) && s > 0 && s <= 1;
}

}  // namespace

uint64_t Replay::FrameCount() const {
    uint64_t n = 0;
    for (const auto& s : steps)
        if (s.kind == ReplayStep::Kind::Frames) n += s.frames;
    return n;
}

double Replay::Seconds() const {
    double t = 0;
    for (const auto& s : steps)
        if (s.kind == ReplayStep::Kind::Frames) t += s.seconds * s.frames;
    return t;
}

uint64_t ReplayFile::DocumentHash(std::string_view document) {
    return Fnv64(document);
}

bool ReplayFile::KnownEndReason(std::string_view r) {
    return r == "passes" || r == "miss" || r == "wrong" || r == "time" || r == "empty" || r == "quit";
}

// Read takes these fields in exactly this order with matching encodings, so a field added, moved
// or retyped here must change there too.
void ReplayFile::WriteHeader(const ReplayHeader& h, std::string& out) {
    out.append(MAGIC);
    PutVarint(out, h.version);
    PutString(out, h.storeID);
    PutSigned(out, h.documentVersion);
    PutVarint(out, h.documentHash);
    PutFloat(out, h.speedModifier);
    PutFloats(out, h.speedPerStar);
    PutFloats(out, h.speedTable);
    PutVarint(out, h.seed);
    PutSigned(out, h.audioOffsetMs);
    PutSigned(out, h.screenWidth);
    PutSigned(out, h.screenHeight);
    PutDouble(out, h.frameSeconds);
    PutSigned(out, h.passes);
    PutSigned(out, h.continues);
    PutDouble(out, h.maxSeconds);
    PutString(out, h.player);
    PutString(out, h.config);
}

std::string ReplayFile::Write(const Replay& r) {
    std::string out;
    WriteHeader(r.header, out);
    ReplayStepWriter steps(out, r.header.frameSeconds);
    for (const auto& s : r.steps) {
        switch (s.kind) {
            case ReplayStep::Kind::Frames:
                for (uint32_t i = 0; i < s.frames; ++i) steps.Frame(s.seconds);
                break;
            case ReplayStep::Kind::Input:
                steps.Input(s.input);
                break;
            case ReplayStep::Kind::Continue:
                steps.Continue();
                break;
            // A replay that was read carries an End step; it is skipped because the call after the
            // loop writes the one end with its reason and summary.
            case ReplayStep::Kind::End:
                break;
        }
    }
    steps.End(r.endReason, r.summary);
    return out;
}

std::optional<Replay> ReplayFile::Read(std::string_view bytes, std::string* error) {
    auto refuse = [error](const std::string& why) -> std::optional<Replay> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (bytes.size() > MAX_BYTES) return refuse("the file is larger than any replay");
    if (bytes.size() < MAGIC.size() || bytes.substr(0, MAGIC.size()) != MAGIC) {
        // A bare prefix of the magic counts as cut short, even an empty file: "MV" is cut short,
        // "MX" is not a replay.
        if (MAGIC.substr(0, bytes.size()) == bytes) return refuse("the replay is cut short");
        return refuse("not a replay (it does not start with \"MVRP\")");
    }
    Reader in(bytes.substr(MAGIC.size()));
    Replay r;
    ReplayHeader& h = r.header;
    h.version = static_cast<uint32_t>(in.Varint());
    // Settled before any other field, since the fields after it are read in the layout of this one
    // version.
    if (in.ok() && h.version != ReplayHeader::VERSION) {
        if (h.version > ReplayHeader::VERSION)
            return refuse("the replay's format version " + std::to_string(h.version) +
                          " is newer than this game reads (" + std::to_string(ReplayHeader::VERSION) + ")");
        return refuse("the replay's format version 0 is not one this game knows");
    }
    h.storeID = in.String(MAX_ID);
    h.documentVersion =
        static_cast<int32_t>(in.Ranged(INT32_MIN, INT32_MAX, "the song's version is out of range"));
    h.documentHash = in.Varint();
    h.speedModifier = in.Float();
    // in.ok() comes first here and in the header checks below, so that a value left by a failed
    // read is not judged.
    if (in.ok() && !std::isfinite(h.speedModifier)) in.Fail("a speed is not a number");
    h.speedPerStar = ReadFloats(in);
    h.speedTable = ReadFloats(in);
    h.seed = in.Varint();
    h.audioOffsetMs = static_cast<int32_t>(in.Ranged(-10000, 10000, "the audio offset is out of range"));
    h.screenWidth = static_cast<int32_t>(in.Ranged(1, 16384, "the screen's width is out of range"));
    h.screenHeight = static_cast<int32_t>(in.Ranged(1, 16384, "the screen's height is out of range"));
    h.frameSeconds = in.Double();
    if (in.ok() && !FrameLength(h.frameSeconds)) in.Fail("the frame length is out of range");
    h.passes = static_cast<int32_t>(in.Ranged(1, 100, "the number of passes is out of range"));
    h.continues = static_cast<int32_t>(in.Ranged(0, 100, "the number of continues is out of range"));
    h.maxSeconds = in.Double();
    if (in.ok() && !(std::isfinite(h.maxSeconds) && h.maxSeconds >= 0 && h.maxSeconds <= MAX_SECONDS))
        in.Fail("the time bound is out of range");
    h.player = in.String(MAX_ID);
    h.config = in.String(MAX_TEXT);
    if (!in.ok()) return refuse(in.error());
    if (h.storeID.empty()) return refuse("the replay names no song");

    // FrameDelta steps count whole microseconds from this rounded length: with 1/60 s it is 16667,
    // so a delta of 333 gives 17000, a frame of 0.017 s.
    const double nominalMicros = std::round(h.frameSeconds * 1e6);
    std::array<Platform::Vector2, 16> lastPoint{};
    std::array<bool, 16> known{};
    double seconds = 0;
    bool ended = false;
    // Braced initialisation fixes the order, x first and then y, which arguments of a function
    // call would not. The negated test also refuses NaN, for which every <= is false.
    auto point = [&in]() {
        Platform::Vector2 p{in.Float(), in.Float()};
        if (in.ok() && !(std::abs(p.x) <= MAX_COORDINATE && std::abs(p.y) <= MAX_COORDINATE))
            in.Fail("a touch lies far off the screen");
        return p;
    };
    // Joins frames of exactly the same length as the last step: 3 frames and then 2 more at one
    // length become a single step of 5. The total time is checked before anything is stored.
    auto addFrames = [&](uint64_t n, double length) {
        if (!FrameLength(length)) return in.Fail("a frame's length is out of range");
        seconds += length * static_cast<double>(n);
        if (seconds > MAX_SECONDS) return in.Fail("the replay lasts longer than any run");
        if (!r.steps.empty() && r.steps.back().kind == ReplayStep::Kind::Frames &&
            r.steps.back().seconds == length) {
            r.steps.back().frames += static_cast<uint32_t>(n);
            return;
        }
        ReplayStep s;
        s.kind = ReplayStep::Kind::Frames;
        s.frames = static_cast<uint32_t>(n);
        s.seconds = length;
        r.steps.push_back(s);
    };
    while (in.ok() && !ended) {
        if (r.steps.size() >= MAX_STEPS) return refuse("the replay holds more steps than any run");
        const uint8_t byte = in.Byte();
        if (!in.ok()) break;
        // One bit of the code byte is a flag, taken off before the switch; it is allowed on Up and
        // Cancel alone, where the lift repeats the finger's last point.
        const bool same = byte & static_cast<uint8_t>(ReplayCode::SamePoint);
        const auto code = static_cast<ReplayCode>(byte & ~static_cast<uint8_t>(ReplayCode::SamePoint));
        if (same && code != ReplayCode::Up && code != ReplayCode::Cancel) {
            in.Fail("a step of unknown kind");
            break;
        }
        ReplayStep step;
        step.kind = ReplayStep::Kind::Input;
        InputEvent& e = step.input;
        switch (code) {
            case ReplayCode::Frames: {
                const uint64_t n = in.Varint();
                if (in.ok() && (n == 0 || n > 100000000)) in.Fail("a run of frames is out of range");
                if (in.ok()) addFrames(n, h.frameSeconds);
                // addFrames has stored the frames already, so this skips the common push below;
                // the other two frame cases do the same.
                continue;
            }
            case ReplayCode::FrameDelta: {
                const int64_t delta = in.Ranged(-2000000, 2000000, "a frame's length is out of range");
                if (in.ok()) addFrames(1, (nominalMicros + static_cast<double>(delta)) / 1e6);
                continue;
            }
            case ReplayCode::FrameExact: {
                const double length = in.Double();
                if (in.ok()) addFrames(1, length);
                continue;
            }
            case ReplayCode::Down:
            case ReplayCode::Move:
            case ReplayCode::Up:
            case ReplayCode::Cancel: {
                e.kind = code == ReplayCode::Down   ? InputEventKind::TouchDown
                         : code == ReplayCode::Move ? InputEventKind::TouchMove
                         : code == ReplayCode::Up   ? InputEventKind::TouchUp
                                                    : InputEventKind::TouchCancel;
                e.fingerId = static_cast<int>(in.Ranged(0, MAX_FINGER, "a finger's number is out of range"));
                // Last points are kept for fingers 0 to 15. A higher number is accepted but must
                // carry its point on every step; f is 0 for it only to stay inside the arrays.
                const bool tracked = e.fingerId < 16;
                const auto f = static_cast<size_t>(tracked ? e.fingerId : 0);
                // Finger 2 down at (300, 900) followed by a flagged Up gives a lift at (300, 900);
                // a second flagged Up is refused, because the first cleared known[2].
                if (same) {
                    if (in.ok() && !(tracked && known[f]))
                        in.Fail("a lift names no point and no finger down");
                    e.position = lastPoint[f];
                } else {
                    e.position = point();
                }
                const bool lift = code == ReplayCode::Up || code == ReplayCode::Cancel;
                if (tracked) {
                    known[f] = !lift;
                    lastPoint[f] = e.position;
                }
                break;
            }
            case ReplayCode::KeyDown:
            case ReplayCode::KeyUp:
                e.kind = code == ReplayCode::KeyDown ? InputEventKind::KeyDown : InputEventKind::KeyUp;
                // 0 and Count itself are refused, so the cast yields a number below the enum's
                // end.
                e.key = static_cast<Platform::KeyCode>(
                    in.Ranged(1, static_cast<int64_t>(Platform::KeyCode::Count) - 1,
                              "a key this game has no name for"));
                break;
            case ReplayCode::Wheel:
                e.kind = InputEventKind::Wheel;
                e.wheel = in.Float();
                if (in.ok() && !(std::abs(e.wheel) <= 1000)) in.Fail("a wheel turn is out of range");
                e.position = point();
                break;
            case ReplayCode::Pointer:
                e.kind = InputEventKind::PointerMove;
                e.position = point();
                break;
            case ReplayCode::Continue:
                step.kind = ReplayStep::Kind::Continue;
                break;
            case ReplayCode::End:
                // The End step is kept in steps too, as the last one; setting ended stops the
                // loop, and the summary is read after it.
                step.kind = ReplayStep::Kind::End;
                r.endReason = in.String(16);
                if (in.ok() && !KnownEndReason(r.endReason)) in.Fail("the run's end has no known reason");
                ended = true;
                break;
            default:
                in.Fail("a step of unknown kind");
                break;
        }
        if (in.ok()) r.steps.push_back(step);
    }
    if (in.ok()) r.summary = in.String(MAX_TEXT);
    // Taken before the checksum is read, so the sum covers the magic through the summary and not
    // itself. The reader's offset starts after the magic: with 4 magic bytes and 100 read, bytes 0
    // to 103 are summed and the next four hold the sum.
    const size_t checked = MAGIC.size() + in.offset();
    const uint32_t sum = in.ok() ? static_cast<uint32_t>(in.Fixed(4)) : 0;
    if (!in.ok()) return refuse(in.error());
    // Bytes after the checksum lie outside what it sums, so they need this check of their own.
    if (!in.atEnd()) return refuse("bytes follow the replay's end");
    if (sum != Fnv32(bytes.substr(0, checked)))
        return refuse("the replay's checksum does not match: it was changed or damaged");
    return r;
}

}  // namespace Vantu::Keyfall
