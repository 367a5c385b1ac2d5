/*
 * Drives the message bus from outside: handlers subscribe to a message type, messages are
 * announced, and stepping the headless host lets the queue go out. Recorders write what they hear
 * into one journal, so a single comparison checks both who was called and in what order. An
 * ordinary announcement waits for a frame, while a high priority one reaches its handlers before
 * the call returns, which lets tests check a subscription without stepping. The bus is one
 * instance shared by the process, and it must be initialised and stepped once before queued
 * messages can be delivered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/MessageBus.h"
#include "support/HeadlessFixture.h"

using namespace Vantu::Utils;
using Platform::LogLevel;

namespace {

// Writes "<name>:<type number>" to a shared journal for every message it receives.
struct Recorder {
    std::string name;
    std::vector<std::string>* journal;
    // For a recorder named "a", a LifeChanged message (13) is written as "a:13".
    void OnMessage(const Message& m) {
        journal->push_back(name + ":" + std::to_string(static_cast<int>(m.messageType)));
    }
    // A second method with the same signature, so tests can tell two handlers on one object apart:
    // the same message gives "a-other:13".
    void OnOther(const Message& m) {
        journal->push_back(name + "-other:" + std::to_string(static_cast<int>(m.messageType)));
    }
};

class MessageBusTest : public MuvraTest::HeadlessTest {
protected:
    void SetUp() override {
        bus.Initialize();
        host.Step();  // the delivery routine is running and waiting for the next frame
    }
    // A reference to the shared instance, not a bus of the fixture's own.
    MessageBus& bus = MessageBus::Instance();
    std::vector<std::string> journal;
    // Both recorders write to the journal above, so entries of a and b stand in the order of
    // delivery.
    Recorder a{"a", &journal};
    Recorder b{"b", &journal};
};

using Strings = std::vector<std::string>;

}  // namespace

// The numbers have gaps, such as 35 to 201 and 1000 to 2000, so a changed or shifted enumerator
// would give a message another number without any compile error. The table pins the listed ones.
TEST(MessageBusTypeValues, KeepTheirNumbers) {
    struct Case {
        MessageBusType type;
        int value;
    };
    const Case cases[] = {{MessageBusType::NONE, 0},
                          {MessageBusType::UserDataChanged, 9},
                          {MessageBusType::LifeChanged, 13},
                          {MessageBusType::DiamondChanged, 14},
                          {MessageBusType::LanguageChanged, 23},
                          {MessageBusType::PlaySongAction, 33},
                          {MessageBusType::RewardVideoPostponeAds, 35},
                          {MessageBusType::Evt_Room_Join_Status, 201},
                          {MessageBusType::Evt_Kick_out, 209},
                          {MessageBusType::Evt_HasError, 1000},
                          {MessageBusType::Evt_Online_Disconnect, 2000},
                          {MessageBusType::StoreDataDownloaded, 2002},
                          {MessageBusType::HighestScore, 2003}};
    for (const auto& c : cases) EXPECT_EQ(static_cast<int>(c.type), c.value);
}

// Nothing may reach the journal before the step. The queue counts announcements and not distinct
// messages: one object announced twice and another announced once make 3.
TEST_F(MessageBusTest, AnnouncedMessagesWaitForTheFrameLoopAndArriveInAnnouncementOrder) {
    bus.Subscribe(MessageBusType::LifeChanged, &a, &Recorder::OnMessage);
    bus.Subscribe(MessageBusType::DiamondChanged, &a, &Recorder::OnMessage);
    static const Message lifeChanged(MessageBusType::LifeChanged);

    MessageBus::Annouce(lifeChanged);
    MessageBus::Annouce(Message(MessageBusType::DiamondChanged));
    MessageBus::Annouce(lifeChanged);  // the same held message, again
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(bus.QueuedMessageCount(), 3u);

    host.Step();
    EXPECT_EQ(journal, (Strings{"a:13", "a:14", "a:13"}));
    EXPECT_EQ(bus.QueuedMessageCount(), 0u);
}

// The life message (13) is announced first but waits in the queue, while the diamond message (14)
// is delivered inside its own call. The journal therefore reads 14 and then 13.
TEST_F(MessageBusTest, HighPriorityMessagesArriveBeforeTheCallReturnsAndAheadOfTheQueue) {
    bus.Subscribe(MessageBusType::LifeChanged, &a, &Recorder::OnMessage);
    bus.Subscribe(MessageBusType::DiamondChanged, &a, &Recorder::OnMessage);
    MessageBus::Annouce(Message(MessageBusType::LifeChanged));
    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::DiamondChanged));
    EXPECT_EQ(journal, (Strings{"a:14"}));
    host.Step();
    EXPECT_EQ(journal, (Strings{"a:14", "a:13"}));
}

TEST_F(MessageBusTest, PayloadTravelsWithTheMessage) {
    std::string received;
    // A lambda has no target and method to be identified by, so FromCallable wraps it in a handler
    // that can be subscribed.
    auto handler = MessageHandler::FromCallable(
        [&](const Message& m) { received = std::any_cast<std::string>(m.data); });
    bus.Subscribe(MessageBusType::LanguageChanged, handler);
    MessageBus::Annouce(Message(MessageBusType::LanguageChanged, std::string("Vietnamese")));
    host.Step();
    EXPECT_EQ(received, "Vietnamese");
}

// Both ways of announcing are tried with types that have no handler. The message must still leave
// the queue, or it would stay there for good, and no error is logged because having no subscriber
// is a normal case.
TEST_F(MessageBusTest, MessageOfATypeNobodySubscribedIsDeliveredWithoutEffect) {
    bus.Subscribe(MessageBusType::LifeChanged, &a, &Recorder::OnMessage);
    MessageBus::Annouce(Message(MessageBusType::HighestScore));
    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::Evt_Kick_out));
    host.Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(bus.QueuedMessageCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Subscriptions to the bus are not unique, unlike connections to a Signal. Two equal subscriptions
// give two calls, and one Unsubscribe takes away one of them, so callers have to pair the two
// calls.
TEST_F(MessageBusTest, HandlerSubscribedTwiceIsCalledTwiceAndOneUnsubscribeRemovesOne) {
    bus.Subscribe(MessageBusType::LifeChanged, &a, &Recorder::OnMessage);
    bus.Subscribe(MessageBusType::LifeChanged, &a, &Recorder::OnMessage);
    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::LifeChanged));
    EXPECT_EQ(journal, (Strings{"a:13", "a:13"}));

    bus.Unsubscribe(MessageBusType::LifeChanged, &a, &Recorder::OnMessage);
    journal.clear();
    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::LifeChanged));
    EXPECT_EQ(journal, (Strings{"a:13"}));
}

// Three handlers share one type and differ from each other in the object or in the method. After
// the removals a's other method and b are left, called in the order they subscribed.
TEST_F(MessageBusTest, HandlerIsIdentifiedByItsTargetAndMethod) {
    bus.Subscribe(MessageBusType::LifeChanged, &a, &Recorder::OnMessage);
    bus.Subscribe(MessageBusType::LifeChanged, &a, &Recorder::OnOther);
    bus.Subscribe(MessageBusType::LifeChanged, &b, &Recorder::OnMessage);

    // Neither another object's same method, nor the same object's other method, nor another type's list
    // is touched; a freshly made handler for a's OnMessage removes the one subscribed earlier.
    bus.Unsubscribe(MessageBusType::DiamondChanged, MessageHandler(&a, &Recorder::OnMessage));
    bus.Unsubscribe(MessageBusType::LifeChanged, MessageHandler(&a, &Recorder::OnMessage));
    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::LifeChanged));
    EXPECT_EQ(journal, (Strings{"a-other:13", "b:13"}));
}

// Two callables cannot be compared, so each FromCallable result has an identity of its own and
// copies of a handler share it. Whoever wants to unsubscribe a lambda later must keep the handler.
TEST_F(MessageBusTest, WrappedCallableIsRemovedByItsOwnHandlerOnly) {
    int calls = 0;
    auto count = [&](const Message&) { ++calls; };
    auto first = MessageHandler::FromCallable(count);
    auto second = MessageHandler::FromCallable(count);
    bus.Subscribe(MessageBusType::TimeLifeCountDown, first);
    bus.Subscribe(MessageBusType::TimeLifeCountDown, second);

    // A third wrapper around the same lambda equals neither of the subscribed ones, so nothing is
    // removed and the count stays 2.
    bus.Unsubscribe(MessageBusType::TimeLifeCountDown, MessageHandler::FromCallable(count));
    EXPECT_EQ(bus.HandlerCount(MessageBusType::TimeLifeCountDown), 2u);
    // The copy stands for first and removes it, which leaves second as the one handler that counts
    // the message below.
    MessageHandler copyOfFirst = first;
    bus.Unsubscribe(MessageBusType::TimeLifeCountDown, copyOfFirst);
    EXPECT_EQ(bus.HandlerCount(MessageBusType::TimeLifeCountDown), 1u);

    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::TimeLifeCountDown));
    EXPECT_EQ(calls, 1);
}

// The queue starts as 13, 10. Delivering 13 runs the relay, which appends 14 behind the waiting
// 10, and the same step goes on until the queue is empty: relay, 10, 14.
TEST_F(MessageBusTest, MessageAnnouncedDuringDeliveryQueuesBehindTheOthersAndGoesInTheSameFrame) {
    auto relay = MessageHandler::FromCallable([&](const Message&) {
        journal.push_back("relay");
        MessageBus::Annouce(Message(MessageBusType::DiamondChanged));
    });
    bus.Subscribe(MessageBusType::LifeChanged, relay);
    bus.Subscribe(MessageBusType::GameDataChanged, &a, &Recorder::OnMessage);
    bus.Subscribe(MessageBusType::DiamondChanged, &a, &Recorder::OnMessage);

    MessageBus::Annouce(Message(MessageBusType::LifeChanged));
    MessageBus::Annouce(Message(MessageBusType::GameDataChanged));
    host.Step();
    EXPECT_EQ(journal, (Strings{"relay", "a:10", "a:14"}));
}

// The handler list must not be fixed when delivery starts: b is appended while adder runs and
// still hears this message. Signal differs for removals, where a dispatch still reaches a callback
// taken out during it.
TEST_F(MessageBusTest, HandlerAddedDuringDeliveryIsReachedInTheSameDelivery) {
    auto adder = MessageHandler::FromCallable([&](const Message&) {
        journal.push_back("adder");
        bus.Subscribe(MessageBusType::LifeChanged, &b, &Recorder::OnMessage);
    });
    bus.Subscribe(MessageBusType::LifeChanged, adder);
    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::LifeChanged));
    EXPECT_EQ(journal, (Strings{"adder", "b:13"}));
}

TEST_F(MessageBusTest, HandlerThatUnsubscribesItselfDuringDeliveryIsCalledOnce) {
    // Declared before it is assigned because the lambda captures it by reference. By the time the
    // lambda runs, self holds the subscribed handler, so Unsubscribe gets the right identity.
    MessageHandler self;
    self = MessageHandler::FromCallable([&](const Message&) {
        journal.push_back("once");
        bus.Unsubscribe(MessageBusType::LifeChanged, self);
    });
    bus.Subscribe(MessageBusType::LifeChanged, self);
    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::LifeChanged));
    // The second announcement finds no handler left, so "once" is written a single time. The
    // removal during the first call must not upset the delivery in progress.
    MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::LifeChanged));
    EXPECT_EQ(journal, (Strings{"once"}));
}

TEST_F(MessageBusTest, NullMessageIsALoggedErrorNotACrash) {
    // Subscribing to NONE, whose value is 0, shows that a null message is not passed on as an
    // empty message of that type.
    bus.Subscribe(MessageBusType::NONE, &a, &Recorder::OnMessage);
    // The cast picks the pointer overload. Each of the two calls logs one error, which gives the
    // count of 2 below.
    MessageBus::Annouce(static_cast<const Message*>(nullptr));
    MessageBus::AnnouceHighPriorityMessage(static_cast<const Message*>(nullptr));
    host.Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

// Uses its own host and log instead of the fixture, because MessageBusTest initialises the bus in
// SetUp and this case needs the state before that.
TEST(MessageBusBeforeInitialize, AnnouncingIsALoggedErrorAndTheMessageIsDropped) {
    Platform::HeadlessHost host;
    MuvraTest::LogCapture log;
    std::vector<std::string> journal;
    Recorder a{"a", &journal};
    MessageBus::Instance().Subscribe(MessageBusType::LifeChanged, &a, &Recorder::OnMessage);
    MessageBus::Annouce(Message(MessageBusType::LifeChanged));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    MessageBus::Instance().Initialize();
    // One step gets the delivery routine running and the next would deliver. An empty journal
    // after both shows that the early message was dropped and not kept for later.
    host.Step(2);
    EXPECT_TRUE(journal.empty());
}

// A clock the test moves: every delivered message costs `handlerCost` seconds of real time.
struct BudgetCase {
    const char* name;
    // Seconds that the fake clock moves forward in each handler call.
    double handlerCost;
    // Messages expected in each frame except the last, which takes what remains.
    int perFullFrame;
};

class MessageBusBudget : public MessageBusTest, public testing::WithParamInterface<BudgetCase> {};

TEST_P(MessageBusBudget, ThousandQueuedMessagesGoOutAsFastAsTheFrameBudgetAllowsAndAtLeastOnePerFrame) {
    const BudgetCase& c = GetParam();
    double now = 100.0;
    // The bus reads its time from the local variable, so a frame's budget is used up by the
    // handler's simulated cost and not by the speed of the machine.
    bus.SetRealTimeSource([&] { return now; });
    int delivered = 0;
    auto costly = MessageHandler::FromCallable([&](const Message&) {
        ++delivered;
        now += c.handlerCost;
    });
    bus.Subscribe(MessageBusType::PointAdded, costly);
    for (int i = 0; i < 1000; ++i) MessageBus::Annouce(Message(MessageBusType::PointAdded));

    std::vector<int> perFrame;
    // The slowest case needs 1000 frames, one per message. The limit of 2000 ends the loop if the
    // bus stops delivering, so the test fails at the next line instead of hanging.
    while (delivered < 1000 && perFrame.size() < 2000) {
        int before = delivered;
        host.Step();
        perFrame.push_back(delivered - before);
    }
    ASSERT_EQ(delivered, 1000);
    // Rounds the division up. With 17 per frame, 1016 / 17 gives 59 frames: 58 full ones carry 986
    // messages and the last carries 14.
    const size_t frames = (1000 + c.perFullFrame - 1) / c.perFullFrame;
    ASSERT_EQ(perFrame.size(), frames);
    for (size_t i = 0; i + 1 < frames; ++i) EXPECT_EQ(perFrame[i], c.perFullFrame) << "frame " << i;
    EXPECT_EQ(perFrame.back(), 1000 - c.perFullFrame * static_cast<int>(frames - 1));
}

// The final argument names each case after its name field instead of its index. gtest accepts only
// letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    HandlerCosts, MessageBusBudget,
    testing::Values(BudgetCase{"OneMillisecond", 0.001, 17},  // 0..16 ms elapsed are under 1/60 s
                    BudgetCase{"SlowerThanAFrame", 0.02, 1},  // over budget: still one per frame
                    BudgetCase{"Free", 0.0, 1000}),           // the clock never moves: all at once
    [](const testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.name); });

namespace {
struct Screen {
    virtual ~Screen() = default;
    // Together with the virtual destructor this gives Screen a size, which pushes the Recorder
    // part of MenuBar to another address.
    int padding = 0;
};
struct MenuBar : Screen, Recorder {
    explicit MenuBar(std::vector<std::string>* j) : Recorder{"menu", j} {}
};
}  // namespace

// Subscribes through the derived pointer and unsubscribes through the base pointer. The two
// addresses differ, so a handler that compared the pointers as they were passed would not be
// found, and the count would stay 1.
TEST_F(MessageBusTest, HandlerOfABaseMethodIsTheSameThroughTheDerivedObjectOrItsBase) {
    MenuBar menu(&journal);
    bus.Subscribe(MessageBusType::DiamondChanged, &menu, &Recorder::OnMessage);
    Recorder* asRecorder = &menu;  // a different address: Recorder is the second base
    ASSERT_NE(static_cast<void*>(asRecorder), static_cast<void*>(&menu));
    bus.Unsubscribe(MessageBusType::DiamondChanged, asRecorder, &Recorder::OnMessage);
    EXPECT_EQ(bus.HandlerCount(MessageBusType::DiamondChanged), 0u);
}

namespace {

// A screen that subscribes when it is made and is destroyed without unsubscribing.
class ForgetfulScreen : public Platform::Behaviour {
public:
    // Null until MakeScreen sets it, so the handler must not run before that.
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void OnLifeChanged(const Message&) { journal->push_back(label); }
};

// The world holds the object, and the returned reference is good only until that object is
// destroyed. Journal and label are filled in before the subscription, so the first message already
// finds them.
ForgetfulScreen& MakeScreen(Platform::World& world, std::vector<std::string>& journal, std::string label) {
    auto& screen = world.CreateObject("LivesPopup").AddComponent<ForgetfulScreen>();
    screen.journal = &journal;
    screen.label = std::move(label);
    MessageBus::Instance().Subscribe(MessageBusType::LifeChanged, &screen, &ForgetfulScreen::OnLifeChanged);
    return screen;
}

}  // namespace

// Run under the asan preset, a call into the deleted screen is a reported use after free.
TEST_F(MessageBusTest, AScreenDeletedWhileMessagesWaitIsNotCalledAndTheOthersStillAre) {
    bus.Subscribe(MessageBusType::LifeChanged, &a, &Recorder::OnMessage);
    auto& popup = MakeScreen(world(), journal, "popup");
    const Message lifeChanged(MessageBusType::LifeChanged);
    MessageBus::Annouce(lifeChanged);
    MessageBus::Annouce(lifeChanged);
    // Destroys the object at once, while both messages are still in the queue and the bus still
    // has its subscription.
    world().DestroyImmediate(&popup.gameObject());  // gone with two messages queued for it

    host.Step();
    host.Step();
    EXPECT_EQ(journal, (Strings{"a:13", "a:13"}));
    // Only the recorder is counted; the deleted popup's handler no longer is.
    EXPECT_EQ(bus.HandlerCount(MessageBusType::LifeChanged), 1u);

    // Destroyed the ordinary way, at the end of a frame: the next frames deliver around it too.
    auto& menu = MakeScreen(world(), journal, "menu");
    // Destroy leaves the object in place until the end of the frame, so the step after it carries
    // out the deletion.
    world().Destroy(&menu.gameObject());
    host.Step();
    MessageBus::Annouce(lifeChanged);
    host.Step();
    // The high priority path has to pass over the deleted screen as well. With the queued message
    // before it, that makes the third and fourth "a:13".
    MessageBus::AnnouceHighPriorityMessage(lifeChanged);
    EXPECT_EQ(journal, (Strings{"a:13", "a:13", "a:13", "a:13"}));
}

TEST_F(MessageBusTest, ANewScreenUnsubscribesItselfAndNotTheHandlerOfOneDeletedBefore) {
    // Reuse of an address is likely but not certain, so the round is repeated to make it happen.
    for (int round = 0; round < 20; ++round) {
        // The allocator often hands the new screen the old one's address: its handler must not be
        // mistaken for the stale one.
        world().DestroyImmediate(&MakeScreen(world(), journal, "old").gameObject());
        auto& fresh = MakeScreen(world(), journal, "fresh");
        // If this took out the entry left by the old screen, the fresh one would stay subscribed
        // and write "fresh" on the next line.
        bus.Unsubscribe(MessageBusType::LifeChanged, &fresh, &ForgetfulScreen::OnLifeChanged);
        MessageBus::AnnouceHighPriorityMessage(Message(MessageBusType::LifeChanged));
        world().DestroyImmediate(&fresh.gameObject());
    }
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty journal.
    EXPECT_TRUE(journal.empty()) << journal.front();
    EXPECT_EQ(bus.HandlerCount(MessageBusType::LifeChanged), 0u);
}
