/*
 * Turns frames and events into step bytes as they come. Frames of the header's length are only
 * counted, and every other step flushes that count first, which keeps the steps in the order they
 * happened. End must come last, since its checksum covers the buffer as it then stands.
 */
#include "gameplay/replay/ReplayStepWriter.h"

#include <bit>
#include <cmath>

#include "gameplay/replay/ReplayFile.h"
#include "gameplay/replay/ReplayWire.h"

namespace Vantu::Keyfall {

using namespace ReplayWire;
using Platform::InputEventKind;

namespace {
void PutCode(std::string& out, ReplayCode code, bool samePoint = false) {
    out.push_back(static_cast<char>(static_cast<uint8_t>(code) |
                                    (samePoint ? static_cast<uint8_t>(ReplayCode::SamePoint) : 0)));
}
void PutPoint(std::string& out, Platform::Vector2 p) {
    PutFloat(out, p.x);
    PutFloat(out, p.y);
}
// Comparing bits rather than values keeps 0 and -0 apart, so a dropped point is restored exactly.
bool SameBits(Platform::Vector2 a, Platform::Vector2 b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
}
}  // namespace

void ReplayStepWriter::FlushFrames() {
    if (nominalFrames_ == 0) return;
    PutCode(out_, ReplayCode::Frames);
    PutVarint(out_, nominalFrames_);
    nominalFrames_ = 0;
}

void ReplayStepWriter::Frame(double seconds) {
    if (std::bit_cast<uint64_t>(seconds) == std::bit_cast<uint64_t>(frameSeconds_)) {
        ++nominalFrames_;
        return;
    }
    FlushFrames();
    // A window's frames are of any length; kept to the microsecond they take a byte or two each.
    const double micros = std::round(seconds * 1e6);
    const double nominal = std::round(frameSeconds_ * 1e6);
    // The short form is taken only if dividing back gives the very same double. With a header
    // length of 1/60 (16667 microseconds), a frame of 0.017 is 17000, so 333 is stored, zigzagged
    // to 666 in two bytes. The bound keeps the casts in range, and a NaN fails it and goes out as
    // exact bits.
    if (std::abs(micros) < 1e9 && micros / 1e6 == seconds) {
        PutCode(out_, ReplayCode::FrameDelta);
        PutSigned(out_, static_cast<int64_t>(micros) - static_cast<int64_t>(nominal));
    } else {
        PutCode(out_, ReplayCode::FrameExact);
        PutDouble(out_, seconds);
    }
}

void ReplayStepWriter::Input(const Platform::InputEvent& e) {
    FlushFrames();
    // Points are remembered for fingers 0 to 15; others use slot 0 as a harmless index and have
    // their point written in full.
    const bool tracked = e.fingerId >= 0 && e.fingerId < KNOWN_FINGERS;
    const auto f = static_cast<size_t>(tracked ? e.fingerId : 0);
    switch (e.kind) {
        case InputEventKind::TouchDown:
        case InputEventKind::TouchMove:
            PutCode(out_, e.kind == InputEventKind::TouchDown ? ReplayCode::Down : ReplayCode::Move);
            PutSigned(out_, e.fingerId);
            PutPoint(out_, e.position);
            if (tracked) {
                lastPoint_[f] = e.position;
                known_[f] = true;
            }
            break;
        case InputEventKind::TouchUp:
        case InputEventKind::TouchCancel: {
            const bool same = tracked && known_[f] && SameBits(lastPoint_[f], e.position);
            PutCode(out_, e.kind == InputEventKind::TouchUp ? ReplayCode::Up : ReplayCode::Cancel, same);
            PutSigned(out_, e.fingerId);
            if (!same) PutPoint(out_, e.position);
            // After a lift the point is forgotten, so another lift without a new touch carries its
            // point.
            if (tracked) known_[f] = false;
            break;
        }
        case InputEventKind::KeyDown:
        case InputEventKind::KeyUp:
            PutCode(out_, e.kind == InputEventKind::KeyDown ? ReplayCode::KeyDown : ReplayCode::KeyUp);
            PutSigned(out_, static_cast<uint8_t>(e.key));
            break;
        case InputEventKind::Wheel:
            PutCode(out_, ReplayCode::Wheel);
            PutFloat(out_, e.wheel);
            PutPoint(out_, e.position);
            break;
        case InputEventKind::PointerMove:
            PutCode(out_, ReplayCode::Pointer);
            PutPoint(out_, e.position);
            break;
    }
}

void ReplayStepWriter::Continue() {
    FlushFrames();
    PutCode(out_, ReplayCode::Continue);
}

void ReplayStepWriter::End(std::string_view reason, std::string_view summary) {
    FlushFrames();
    PutCode(out_, ReplayCode::End);
    PutString(out_, reason);
    PutString(out_, summary);
    // The hash is computed before PutFixed appends, so the four checksum bytes are not part of
    // what they cover.
    PutFixed(out_, Fnv32(out_), 4);
}

}  // namespace Vantu::Keyfall
