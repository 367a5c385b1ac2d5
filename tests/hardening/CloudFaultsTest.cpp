// The embedded cloud backend failing, unreachable or slow at each of its calls: every call is answered
// exactly once (its success handler or its error handler, never both, never twice), however many
// frames pass afterwards, and a call that failed left the store as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "accounts/AccountsFixture.h"

namespace MuvraTest {
namespace {

using Platform::CloudBackend;
using Platform::LocalCloudBackend;

// Tally that a case's handlers write into by reference. The object must outlive every pending
// call, so the test keeps it in its own body until the last frame has been stepped.
struct Answers {
    int successes = 0;
    int errors = 0;
};

// One call of the backend, made with handlers that count their answers.
struct CallCase {
    const char* name;
    // Makes the call and returns without waiting. Each entry raises exactly one of the two
    // counters per handler run, so a double answer shows up as a sum above 1.
    std::function<void(CloudBackend&, const std::string& player, Answers&)> call;
};

// Entries ignore the player argument where the call takes no player. The stars statistic and the
// profile key used below are the ones MakePlayer sets up beforehand.
const CallCase kCalls[] = {
    {"LoginWithDevice",
     [](CloudBackend& b, const std::string&, Answers& a) {
         // A different device id from the one MakePlayer logs in with.
         b.LoginWithDevice(
             "another-device", true, [&a](const auto&) { ++a.successes; },
             [&a](const std::string&) { ++a.errors; });
     }},
    {"LoginWithSocial",
     [](CloudBackend& b, const std::string&, Answers& a) {
         b.LoginWithSocial(
             "facebook", "made-up", true, [&a](const auto&) { ++a.successes; },
             [&a](const std::string&) { ++a.errors; });
     }},
    {"LinkSocial",
     [](CloudBackend& b, const std::string& p, Answers& a) {
         b.LinkSocial(
             p, "facebook", "made-up", false, [&a] { ++a.successes; },
             [&a](const std::string&) { ++a.errors; });
     }},
    {"ReadUserData",
     [](CloudBackend& b, const std::string& p, Answers& a) {
         b.ReadUserData(
             p, {"profile"}, [&a](const auto&) { ++a.successes; }, [&a](const std::string&) { ++a.errors; });
     }},
    {"UpdateUserData",
     [](CloudBackend& b, const std::string& p, Answers& a) {
         // The one entry that sends a new value for the profile key. If a failing mode let it
         // through, the test would read "changed" instead of "before".
         b.UpdateUserData(
             p, {{"profile", {"changed", std::nullopt}}}, [&a](const auto&) { ++a.successes; },
             [&a](const std::string&) { ++a.errors; });
     }},
    {"GetServerTime",
     [](CloudBackend& b, const std::string&, Answers& a) {
         b.GetServerTime([&a](double) { ++a.successes; }, [&a](const std::string&) { ++a.errors; });
     }},
    {"DefineStatistic",
     [](CloudBackend& b, const std::string&, Answers& a) {
         // Uses a name of its own, so it does not touch the stars statistic that MakePlayer has
         // already defined.
         b.DefineStatistic(
             "weekly", CloudBackend::Aggregation::Best, 7 * 86400, [&a] { ++a.successes; },
             [&a](const std::string&) { ++a.errors; });
     }},
    {"UpdateStatistics",
     [](CloudBackend& b, const std::string& p, Answers& a) {
         b.UpdateStatistics(
             p, {{"stars", 5}}, [&a] { ++a.successes; }, [&a](const std::string&) { ++a.errors; });
     }},
    {"GetLeaderboard",
     [](CloudBackend& b, const std::string&, Answers& a) {
         b.GetLeaderboard(
             "stars", 0, 10, [&a](const auto&) { ++a.successes; }, [&a](const std::string&) { ++a.errors; });
     }},
    {"ResetStatistic",
     [](CloudBackend& b, const std::string&, Answers& a) {
         b.ResetStatistic(
             "stars", [&a] { ++a.successes; }, [&a](const std::string&) { ++a.errors; });
     }},
    {"WritePlayerEvent",
     [](CloudBackend& b, const std::string& p, Answers& a) {
         b.WritePlayerEvent(
             p, "run", "{}", [&a] { ++a.successes; }, [&a](const std::string&) { ++a.errors; });
     }},
};

struct ModeCase {
    const char* name;
    LocalCloudBackend::Mode mode;
    // Frames the answer is held back beyond the one frame that even an undelayed call needs.
    int extraFrames;
};

const ModeCase kModes[] = {
    {"Answering", LocalCloudBackend::Mode::Answer, 0},
    {"Slow", LocalCloudBackend::Mode::Answer, 120},
    {"Failing", LocalCloudBackend::Mode::Fail, 0},
    {"SlowToFail", LocalCloudBackend::Mode::Fail, 60},
    {"Unreachable", LocalCloudBackend::Mode::Unreachable, 0},
};

// Parameterised over both tables: 11 calls times 5 modes gives 55 tests.
class CloudCallUnderFault : public AccountsTest,
                            public testing::WithParamInterface<std::tuple<CallCase, ModeCase>> {
protected:
    // A player with a profile and a statistic, made before the fault is switched on.
    std::string MakePlayer() {
        std::string error;
        CloudBackend::LoginResult login;
        // Goes to the store directly and gets its result at once, with no handlers or frames
        // involved. The checks are EXPECT because ASSERT cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(backend.store()->LoginWithDevice(deviceId, true, login, error)) << error;
        std::map<std::string, int64_t> versions;
        EXPECT_TRUE(backend.store()->UpdateUserData(login.playerId, {{"profile", {"before", std::nullopt}}},
                                                    versions, error))
            << error;
        EXPECT_TRUE(
            backend.store()->DefineStatistic("stars", CloudBackend::Aggregation::Sum, 0, serverNow, error))
            << error;
        return login.playerId;
    }
};

TEST_P(CloudCallUnderFault, IsAnsweredExactlyOnce) {
    const auto& [call, mode] = GetParam();
    const std::string player = MakePlayer();
    // Set only after MakePlayer and before the call, so that the fault applies to the call under
    // test.
    backend.testSwitch.mode = mode.mode;
    backend.testSwitch.extraFrames = mode.extraFrames;
    Answers answers;
    call.call(backend, player, answers);
    // An answer must come from a later frame, never from inside the call itself.
    EXPECT_EQ(answers.successes + answers.errors, 0) << "answered during the call";
    int frames = 0;
    // The limit of 1000 keeps a lost answer from hanging the test. The loop then ends with both
    // counters at 0, and the check for exactly one answer fails.
    while (answers.successes + answers.errors == 0 && frames < 1000) {
        host.Step();
        ++frames;
    }
    // With extraFrames 120 the answer may come at frame 121 at the earliest; with 0, at frame 1.
    EXPECT_GE(frames, mode.extraFrames + 1);
    // Long after the answer nothing more comes.
    Settle(mode.extraFrames + 30);
    // Only the sum is checked here, so in the Answer modes either handler may be the one that ran.
    // The failing modes are held to the error handler below.
    EXPECT_EQ(answers.successes + answers.errors, 1)
        << answers.successes << " successes and " << answers.errors << " errors";
    // A call that was answered must also have left the queue.
    EXPECT_EQ(backend.pendingCount(), 0u);
    if (mode.mode != LocalCloudBackend::Mode::Answer) {
        EXPECT_EQ(answers.errors, 1);
        EXPECT_EQ(CloudValue(player, "profile"), "before") << "a failed call changed the store";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCall, CloudCallUnderFault,
                         testing::Combine(testing::ValuesIn(kCalls), testing::ValuesIn(kModes)),
                         [](const auto& info) {
                             // Joins the two names, as in LinkSocial_SlowToFail. Test names must
                             // be unique and hold only letters, digits and underscores.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace MuvraTest
