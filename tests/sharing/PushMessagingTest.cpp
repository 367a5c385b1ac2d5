// Push registration over the embedded service: the start-up's lines, what a message writes to the
// debug log line by line, the token kept out of every log, the handlers unhooked with the component;
// and the debug log's limit, kept by dropping whole lines.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "backends/local/EmbeddedPushService.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "reporting/push/FirebaseCloudMessaging.h"
#include "reporting/push/PushDebugLog.h"
#include "support/CaseName.h"
#include "support/HeadlessFixture.h"

using namespace Platform;
using Vantu::Keyfall::FirebaseCloudMessaging;
using Vantu::Keyfall::PushDebugLog;
using Lines = std::vector<std::string>;

namespace {

// Checks push registration from start-up to teardown, and the size limit of the debug log it
// writes to. Start installs the embedded service, adds the component and runs one frame for the
// answers; after that, tests deliver messages or destroy the component and read the results.
// SplitLines turns the log text into a list, so the order and the exact wording are compared
// together. The component asks for its service as soon as it is added, so a service must be
// installed before that.
Lines SplitLines(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class PushRegistration : public MuvraTest::HeadlessTest {
protected:
    FirebaseCloudMessaging& Start() {
        world().Service<PushMessagingSlot>().Install(push);
        auto& fcm = world().CreateObject("push").AddComponent<FirebaseCloudMessaging>();
        host.Step();  // the service answers on the next frame
        return fcm;
    }
    // Shared with the world's slot once installed; the test keeps its own pointer to deliver
    // messages and to read what the component asked for.
    std::shared_ptr<EmbeddedPushService> push = std::make_shared<EmbeddedPushService>(world());
};

TEST_F(PushRegistration, StartsUpSubscribesAsksAndNeverLogsTheToken) {
    int raised = 0;
    struct Counter {
        int* n;
        void Raise() { ++*n; }
    } counter{&raised};
    // Connected before Start because the event is raised during start-up. It is static and the
    // counter is a local, so it is disconnected again; otherwise it would keep a pointer to an
    // object that is gone.
    FirebaseCloudMessaging::OnFirebaseSdkIntialized.Connect(&counter, &Counter::Raise);
    FirebaseCloudMessaging& fcm = Start();
    FirebaseCloudMessaging::OnFirebaseSdkIntialized.Disconnect(&counter, &Counter::Raise);

    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(fcm.isFirebaseInitialized);
    EXPECT_EQ(fcm.dependencyStatus, DependencyStatus::Available);
    EXPECT_EQ(push->topics(), Lines{"TestTopic"});
    EXPECT_TRUE(push->permissionAsked());
    EXPECT_EQ(SplitLines(fcm.logText()),
              (Lines{"Firebase Messaging Initialized", "FireBase Dependencies resolved",
                     "SubscribeAsync completed", "RequestPermissionAsync completed"}));
    // An empty token would be found in any line and make the loop below fail for the wrong reason.
    ASSERT_FALSE(push->token().empty());
    for (const auto& line : log.lines)
        EXPECT_EQ(line.text.find(push->token()), std::string::npos) << line.text;
}

TEST_F(PushRegistration, AMessageIsLoggedLineByLine) {
    FirebaseCloudMessaging& fcm = Start();
    // The start-up has already written lines, so their number is kept and only what follows them
    // is compared.
    const size_t before = SplitLines(fcm.logText()).size();
    PushMessage message;
    message.notification = PushNotification{"New songs", "Three songs are waiting", std::string("news")};
    message.from = "/topics/TestTopic";
    message.link = "https://muvra.example/songs";
    message.data = {{"song", "moonlight"}, {"reward", "5"}};
    // Deliver returns how many handlers took the message, so 1 shows that the component is hooked
    // up.
    ASSERT_EQ(push->Deliver(message), 1);

    Lines lines = SplitLines(fcm.logText());
    Lines added(lines.begin() + static_cast<long>(before), lines.end());
    EXPECT_EQ(added,
              (Lines{"Received a new message", "title: New songs", "body: Three songs are waiting",
                     "android channel_id: news", "from: /topics/TestTopic",
                     "link: https://muvra.example/songs", "data:", "  song: moonlight", "  reward: 5"}));
    EXPECT_TRUE(log.Contains("  reward: 5"));
}

// Parts that are missing leave no line at all, neither an empty "title:" nor a bare "data:"
// heading.
TEST_F(PushRegistration, AMessageWithoutPartsLogsOnlyItsArrival) {
    FirebaseCloudMessaging& fcm = Start();
    const size_t before = SplitLines(fcm.logText()).size();
    push->Deliver(PushMessage{});
    Lines lines = SplitLines(fcm.logText());
    EXPECT_EQ(Lines(lines.begin() + static_cast<long>(before), lines.end()), Lines{"Received a new message"});
}

TEST_F(PushRegistration, AnAnswerAfterTheComponentIsGoneIsDropped) {
    world().Service<PushMessagingSlot>().Install(push);
    auto& fcm = world().CreateObject("push").AddComponent<FirebaseCloudMessaging>();
    // Start is not used here because it runs the frame that brings the answers. The component is
    // destroyed first, so the answer arrives with nobody to take it and must not touch the
    // destroyed object.
    world().DestroyImmediate(&fcm.gameObject());
    host.Step();
    EXPECT_FALSE(log.Contains("SubscribeAsync completed"));
}

// The service outlives the component here, so a handler left behind would be called for a
// destroyed object. The count falls from 1 to 0, and a later message reaches nobody.
TEST_F(PushRegistration, TheDestroyedComponentIsUnhooked) {
    FirebaseCloudMessaging& fcm = Start();
    EXPECT_EQ(push->handlerCount(), 1);
    world().DestroyImmediate(&fcm.gameObject());
    EXPECT_EQ(push->handlerCount(), 0);
    EXPECT_EQ(push->Deliver(PushMessage{}), 0);
}

TEST_F(PushRegistration, AnUnavailableServiceIsAnErrorAndNothingElse) {
    // No service installed: the World's own answers that it is not there.
    auto& fcm = world().CreateObject("push").AddComponent<FirebaseCloudMessaging>();
    // No frame is needed, as the refusal comes while the component is being added. It goes to the
    // general log as a single error, and the component's own log stays empty.
    EXPECT_FALSE(fcm.isFirebaseInitialized);
    EXPECT_EQ(fcm.logText(), "");
    EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableOther"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(PushRegistration, TogglingTokenRegistrationIsLogged) {
    FirebaseCloudMessaging& fcm = Start();
    // Registration starts out enabled, so the first call reports False and the second True. Only
    // the last line is compared, because the start-up lines stand before it.
    fcm.ToggleTokenOnInit();
    EXPECT_FALSE(push->tokenRegistrationOnInitEnabled());
    EXPECT_EQ(SplitLines(fcm.logText()).back(), "Set TokenRegistrationOnInitEnabled to False");
    fcm.ToggleTokenOnInit();
    EXPECT_EQ(SplitLines(fcm.logText()).back(), "Set TokenRegistrationOnInitEnabled to True");
}

struct TaskCase {
    const char* description;
    PushTask task;
    // The value LogTaskCompletion must return: true only for the completed task, false for the
    // canceled and the faulted one.
    bool completed;
    Lines lines;
};

class PushTaskReport : public PushRegistration, public testing::WithParamInterface<TaskCase> {};

TEST_P(PushTaskReport, WritesHowTheTaskEnded) {
    const TaskCase& c = GetParam();
    // Added without a service, so the start-up lines are not written and the log holds the task's
    // report alone.
    auto& fcm = world().CreateObject("push").AddComponent<FirebaseCloudMessaging>();
    EXPECT_EQ(fcm.LogTaskCompletion(c.task, "SubscribeAsync"), c.completed);
    EXPECT_EQ(SplitLines(fcm.logText()), c.lines);
}

// In the faulted case a service error is written with its code, as in "Error.14: topic refused",
// while the other error gives only its message and its code of 0 is not shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, PushTaskReport,
    testing::Values(
        TaskCase{"completed", {PushTask::State::Completed, {}}, true, {"SubscribeAsync completed"}},
        TaskCase{"canceled", {PushTask::State::Canceled, {}}, false, {"SubscribeAsync canceled."}},
        TaskCase{"faulted with a service error and another",
                 {PushTask::State::Faulted, {{true, 14, "topic refused"}, {false, 0, "no network"}}},
                 false,
                 {"SubscribeAsync encounted an error.", "Error.14: topic refused", "no network"}}),
    [](const auto& info) { return MuvraTest::CaseName(info.param.description); });

TEST(PushDebugLogLimit, DropsWholeLinesFromTheStartUntilItFits) {
    PushDebugLog debugLog;
    const std::string body(99, 'x');
    // Numbering from 1000 keeps the prefix at four digits, so the lines are equally long: 4 + 99 +
    // 1 = 104. 157 of them take 16328 characters and one more would make 16432, over the limit.
    // 200 - 157 = 43 are dropped, which makes 1043 the oldest one left.
    for (int i = 0; i < 200; ++i) debugLog.DebugLog(std::to_string(1000 + i) + body);  // 104 with the break

    const std::string& text = debugLog.text();
    EXPECT_LE(text.size(), PushDebugLog::MAX_LOG_SIZE);
    // 16382 holds 157 whole lines of 104: the oldest 43 are gone, and nothing of them is left.
    Lines lines = SplitLines(text);
    ASSERT_EQ(lines.size(), 157u);
    EXPECT_EQ(lines.front(), "1043" + body);
    EXPECT_EQ(lines.back(), "1199" + body);
    EXPECT_EQ(text.size(), 157u * 104u);
}

// Whole lines are dropped from the start until the text fits, so "short" goes first and then the
// long line itself, which is not cut to size. The log must still take new lines afterwards.
TEST(PushDebugLogLimit, ALineLongerThanTheLimitLeavesNothing) {
    PushDebugLog debugLog;
    debugLog.DebugLog("short");
    debugLog.DebugLog(std::string(PushDebugLog::MAX_LOG_SIZE + 5, 'y'));
    EXPECT_EQ(debugLog.text(), "");
    debugLog.DebugLog("after");
    EXPECT_EQ(debugLog.text(), "after\n");
}

}  // namespace
