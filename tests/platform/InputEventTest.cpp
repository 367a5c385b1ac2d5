// The one input queue: every producer's event goes through Push, stamped with the frame it arrived in
// and that frame's time; a journal sees every event and every frame begun, in order, which is what a
// replay records; events pushed back in replay the same frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace {
using namespace Platform;

struct Journal : InputJournal {
    std::vector<std::string> seen;
    std::vector<InputEvent> events;
    void Pushed(const InputEvent& e) override {
        events.push_back(e);
        seen.push_back("event " + std::to_string(static_cast<int>(e.kind)) + " at frame " +
                       std::to_string(e.frame));
    }
    void FrameBegun(double seconds) override { seen.push_back("frame " + std::to_string(seconds)); }
};

TEST(InputQueue, EveryProducerGoesThroughOneStampedStreamThatAJournalSees) {
    InputState in;
    Journal journal;
    in.SetJournal(&journal);
    in.TouchDown(2, {10, 20});
    in.KeyDown(KeyCode::J);
    in.BeginFrame(0.5);
    in.TouchUp(2, {10, 20});
    in.Wheel(-1, {5, 5});
    in.PointerMove({7, 7});
    in.BeginFrame(0.25);
    EXPECT_EQ(journal.seen,
              (std::vector<std::string>{"event 0 at frame 0", "event 4 at frame 0", "frame 0.500000",
                                        "event 2 at frame 1", "event 6 at frame 1", "event 7 at frame 1",
                                        "frame 0.250000"}));
    EXPECT_DOUBLE_EQ(journal.events[2].time, 0.5);  // pushed while the first frame ran
    EXPECT_FLOAT_EQ(in.wheelDelta(), -1);
    EXPECT_EQ(in.frameCount(), 2u);
    in.SetJournal(nullptr);
    in.TouchDown(3, {1, 1});
    EXPECT_EQ(journal.events.size(), 5u);  // no journal, nothing seen
}

// What a replay does: the journal's events pushed again, frame by frame, into a fresh input state give
// the same touches in the same frames, a tap spread over two frames included.
TEST(InputQueue, TheJournalsEventsPushedAgainGiveTheSameFrames) {
    auto play = [](InputState& in, const std::vector<std::vector<InputEvent>>& frames) {
        std::vector<std::string> seen;
        for (const auto& pushed : frames) {
            for (const auto& e : pushed) in.Push(e);
            in.BeginFrame(1.0 / 60);
            std::string frame;
            for (const Touch& t : in.touches())
                frame += std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + " ";
            if (in.GetKeyDown(KeyCode::D)) frame += "D";
            seen.push_back(frame);
        }
        return seen;
    };
    using K = InputEventKind;
    const std::vector<std::vector<InputEvent>> frames = {
        {InputEvent::Touch(K::TouchDown, 1, {1, 2}), InputEvent::Touch(K::TouchUp, 1, {1, 2})},
        {InputEvent::Key(K::KeyDown, KeyCode::D), InputEvent::Touch(K::TouchDown, 2, {3, 4})},
        {InputEvent::Touch(K::TouchMove, 2, {5, 6}), InputEvent::Key(K::KeyUp, KeyCode::D)},
        {InputEvent::Touch(K::TouchCancel, 2, {5, 6})},
        {},
    };
    InputState first, second;
    const auto seen = play(first, frames);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:0 ", "1:3 2:0 D", "2:1 ", "2:4 ", ""}));
    EXPECT_EQ(play(second, frames), seen);
}

}  // namespace
