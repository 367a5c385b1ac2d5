#pragma once
// Whether this frame must be drawn: nothing is drawn while nothing changes, so an idle screen costs a
// phone neither its GPU nor its battery. Two ways in:
//   - what the render list shows: every item's place, size, turn, colour, look and what its drawable
//     adds (a label's text, a particle's place), every camera's view. A tween, an animator, a countdown's
//     second, a download's progress bar or the board moving all show there by themselves, so nothing
//     that moves has to remember to say so (and a tween that only waits draws nothing);
//   - Request(): what the list cannot see (a touch, a new or lost output, a picture's new pixels).
// A backend's frame loop builds the list, asks NeedsFrame, and draws and presents only then.
#include <cstdint>

namespace Platform {

class RenderList;
class World;

class RedrawSignal {
public:
    RedrawSignal() = default;
    explicit RedrawSignal(World&) {}

    // The next frame is drawn whatever the list shows.
    void Request() { requested_ = true; }
    bool requested() const { return requested_; }

    // Decides for the frame whose list was just built, and takes the request: true when it must be
    // drawn (a request, or a list that shows something other than the frame drawn last).
    bool NeedsFrame(const RenderList& list, int screenWidth, int screenHeight);

    uint64_t framesDrawn() const { return drawn_; }
    uint64_t framesSkipped() const { return skipped_; }

    // What the list shows, as one number: equal lists give equal numbers.
    static uint64_t Fingerprint(const RenderList& list, int screenWidth, int screenHeight);

private:
    bool requested_ = true;  // the first frame is always drawn
    uint64_t last_ = 0;
    uint64_t drawn_ = 0;
    uint64_t skipped_ = 0;
};

}  // namespace Platform
