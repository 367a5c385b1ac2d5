/*
 * Drives coroutines frame by frame and checks when each kind of wait lets them go on. Routines
 * leave words in the Host's log or bump a counter passed in, and a test starts one, steps the
 * headless world and reads how far it came. Starting runs the body at once up to its first wait,
 * so output is expected before any step. The last test leaves routines aside and feeds uneven
 * frame times straight to TimeState.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "support/HeadlessFixture.h"

using namespace Platform;

namespace {
class Host : public Behaviour {
public:
    std::vector<std::string> log;
    bool flag = false;

    Routine Waits() {
        log.push_back("begin");
        co_await NextFrame();
        log.push_back("frame");
        co_await WaitForSeconds(0.5f);
        log.push_back("half");
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag");
    }
    Routine Inner() {
        log.push_back("inner-begin");
        co_await NextFrame();
        log.push_back("inner-end");
    }
    Routine Outer() {
        log.push_back("outer-begin");
        co_await Inner();
        log.push_back("outer-end");
    }
    // Counts once when started and once per resumed frame, so after two steps the counter is 3,
    // not 2.
    Routine Forever(int* counter) {
        for (;;) {
            ++*counter;
            co_await NextFrame();
        }
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime(1.0f);
        log.push_back("real");
    }
    Routine AtEnd() {
        co_await EndOfFrame();
        log.push_back("end-of-frame");
    }
};

class RoutineTest : public MuvraTest::HeadlessTest {
protected:
    Host& h = world().CreateObject("host").AddComponent<Host>();
};
}  // namespace

TEST_F(RoutineTest, RunsAtOnceToFirstWaitThenResumesByFrameSecondsAndPredicate) {
    h.StartCoroutine(h.Waits());
    EXPECT_EQ(h.log, (std::vector<std::string>{"begin"}));
    host.Step();
    EXPECT_EQ(h.log.back(), "frame");
    // 0.45 s is short of the half second and a further 0.1 s passes it; the margins keep frame
    // rounding from deciding the result.
    host.StepSeconds(0.45);
    EXPECT_EQ(h.log.back(), "frame");
    host.StepSeconds(0.1);
    EXPECT_EQ(h.log.back(), "half");
    host.Step(3);
    EXPECT_EQ(h.log.back(), "half");
    h.flag = true;
    host.Step();
    EXPECT_EQ(h.log.back(), "flag");
    EXPECT_EQ(world().routines().runningCount(), 0);
}

TEST_F(RoutineTest, NestedRoutineRunsAsAStepOfTheOuterOne) {
    h.StartCoroutine(h.Outer());
    EXPECT_EQ(h.log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    // One step ends both routines: the outer one goes on in the frame in which the inner one
    // finishes, with no extra frame lost between them.
    host.Step();
    EXPECT_EQ(h.log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, StopByHandleAndWithOwnerDeactivationOrDestroy) {
    int a = 0, b = 0;
    RoutineHandle ha = h.StartCoroutine(h.Forever(&a));
    h.StartCoroutine(h.Forever(&b));
    host.Step(2);
    EXPECT_EQ(a, 3);
    h.StopCoroutine(ha);
    host.Step();
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
    h.gameObject().SetActive(false);
    host.Step();
    EXPECT_EQ(b, 4);
    // The object must be active again before a new routine can start, and Destroy needs a running
    // one to stop.
    h.gameObject().SetActive(true);
    h.StartCoroutine(h.Forever(&b));
    world().Destroy(&h.gameObject());
    host.Step(2);
    EXPECT_EQ(world().routines().runningCount(), 0);
}

TEST_F(RoutineTest, ScaledWaitsFollowTimeScaleRealtimeWaitsDoNot) {
    h.StartCoroutine(h.Realtime());
    Time::SetTimeScale(0);
    int n = 0;
    // The lambda takes its data as parameters because the coroutine keeps those in its frame,
    // while captures would live in the temporary closure, which is gone when this statement ends.
    h.StartCoroutine([](Host& self, int* counter) -> Routine {
        co_await WaitForSeconds(0.1f);
        ++*counter;
        (void)self;
    }(h, &n));
    host.StepSeconds(1.05);
    EXPECT_EQ(h.log.back(), "real");
    EXPECT_EQ(n, 0);
    Time::SetTimeScale(1);
    host.StepSeconds(0.2);
    EXPECT_EQ(n, 1);
}

TEST_F(RoutineTest, EndOfFrameRunsInTheSameFrame) {
    h.StartCoroutine(h.AtEnd());
    EXPECT_TRUE(h.log.empty());
    host.Step();
    EXPECT_EQ(h.log, (std::vector<std::string>{"end-of-frame"}));
}

TEST_F(RoutineTest, StartOnInactiveObjectIsALoggedErrorAndNothingRuns) {
    h.gameObject().SetActive(false);
    RoutineHandle handle = h.StartCoroutine(h.Waits());
    // The refusal shows in the invalid handle and one logged error; not even the part before the
    // first wait runs.
    EXPECT_FALSE(handle.valid());
    EXPECT_TRUE(h.log.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(TimeTest, SmoothedFrameTimeNeverDriftsFromTheClock) {
    TimeState t;
    uint64_t state = 12345;
    double real = 0, smooth = 0;
    for (int i = 0; i < 3 * 60 * 60; ++i) {  // three minutes at 60 fps with jitter of up to ±40 %
        // Unsigned overflow wraps, so the fixed seed gives the same sequence in each run. The
        // shift takes the better-mixed high bits, and jitter runs from -0.4 to 0.399, making
        // frames of 10 to about 23.3 ms.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        double jitter = ((state >> 33) % 800) / 1000.0 - 0.4;
        double dt = (1.0 / 60) * (1 + jitter);
        t.Advance(dt);
        real += t.deltaTime;
        smooth += t.smoothDeltaTime;
    }
    // After 10800 frames the two sums may differ by one frame at most, so smoothing errors must
    // cancel out and not add up.
    EXPECT_NEAR(smooth, real, 1.0 / 60);
}
