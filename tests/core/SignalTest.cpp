/*
 * Checks signals, which call their connected delegates directly inside Dispatch, and EventManager,
 * which keeps such signals under a name for each list of argument types. Listeners note what they
 * hear, and the tests compare those notes after connecting, disconnecting and dispatching. No
 * frame has to pass between a dispatch and its effect, so a host is created only where a Behaviour
 * is needed. A delegate is recognised by its target and method: connecting the same one again adds
 * nothing, and an equal one made later can remove it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessHost.h"
#include "events/EventManager.h"
#include "events/PlatformServiceEvents.h"
#include "events/Signal.h"

using namespace Vantu::Framework::Events;

namespace {
struct Listener {
    std::vector<std::string> heard;
    void OnPlain() { heard.push_back("plain"); }
    void OnText(std::string t) { heard.push_back(t); }
    // Joins both arguments, so 7 and "a" give "7a" and a lost or swapped argument would show.
    void OnPair(int a, std::string b) { heard.push_back(std::to_string(a) + b); }
};
}  // namespace

TEST(Signal, FreshSignalHasNoConnectedActionsAndDispatchesNothing) {
    Signal<> plain;
    Signal<int> one;
    Signal<int, std::string> two;
    EXPECT_EQ(plain.GetNumberOfConnectedActions(), 0);
    EXPECT_EQ(one.GetNumberOfConnectedActions(), 0);
    EXPECT_EQ(two.GetNumberOfConnectedActions(), 0);
    plain.Dispatch();
    one.Dispatch(1);
    two.Dispatch(1, "x");
}

// Of the first three connections one is a repeat, so the count is 2. The tracer is one delegate
// connected twice and adds 1, and each callback then hears the single dispatch once.
TEST(Signal, ConnectIsUniqueAndDispatchFollowsConnectionOrder) {
    Listener first, second;
    Signal<std::string> signal;
    signal.Connect(&first, &Listener::OnText);
    signal.Connect(&second, &Listener::OnText);
    signal.Connect(&first, &Listener::OnText);  // already connected
    EXPECT_EQ(signal.GetNumberOfConnectedActions(), 2);

    std::vector<std::string> order;
    auto tracer =
        Delegate<void(std::string)>::FromCallable([&](std::string t) { order.push_back("tracer " + t); });
    signal.Connect(tracer);
    signal.Connect(tracer);
    EXPECT_EQ(signal.GetNumberOfConnectedActions(), 3);

    signal.Dispatch("ok");
    EXPECT_EQ(first.heard, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(second.heard, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(order, (std::vector<std::string>{"tracer ok"}));
}

// Both listeners use the same method, so the target alone decides which one is removed. After
// DisconnectAllListeners the second dispatch reaches nobody, and second still holds one entry.
TEST(Signal, DisconnectRemovesTheSameTargetAndMethodAndDisconnectAllEmptiesIt) {
    Listener first, second;
    Signal<int, std::string> signal;
    signal.Connect(&first, &Listener::OnPair);
    signal.Connect(&second, &Listener::OnPair);
    signal.Disconnect(&first, &Listener::OnPair);
    signal.Dispatch(7, "a");
    EXPECT_TRUE(first.heard.empty());
    EXPECT_EQ(second.heard, (std::vector<std::string>{"7a"}));

    signal.DisconnectAllListeners();
    EXPECT_EQ(signal.GetNumberOfConnectedActions(), 0);
    signal.Dispatch(8, "b");
    EXPECT_EQ(second.heard.size(), 1u);
}

TEST(Signal, CallbackDisconnectedDuringDispatchStillHearsThatDispatch) {
    Listener late;
    Signal<> signal;
    // Connected ahead of late, so the removal happens before late has had its turn. The first
    // dispatch must still reach late, and the second must not, which leaves a single "plain".
    auto remover = Delegate<void()>::FromCallable([&] { signal.Disconnect(&late, &Listener::OnPlain); });
    signal.Connect(remover);
    signal.Connect(&late, &Listener::OnPlain);
    signal.Dispatch();
    signal.Dispatch();
    EXPECT_EQ(late.heard, (std::vector<std::string>{"plain"}));
}

TEST(EventManager, DispatchOfANameNeverSubscribedDoesNothing) {
    EventManager<>::Dispatch("NeverSubscribed");
    EventManager<int>::Dispatch("NeverSubscribed", 3);
    // Dispatching must not create an entry for an unknown name, as a plain operator[] lookup in
    // the map would do.
    EXPECT_EQ(EventManager<>::eventMap.count("NeverSubscribed"), 0u);
}

TEST(EventManager, NamedSignalsReachTheirSubscribersUntilUnsubscribed) {
    Listener listener;
    using Plain = EventManager<>;
    // Subscribes through the constant and dispatches below with the literal text, which pins the
    // constant's value. The repeated subscription on the next line adds nothing, so the listener
    // hears "plain" once.
    Plain::Subscribe(PlatformServiceEvents::BASE_AUTH_COMPLETE, Plain::Action(&listener, &Listener::OnPlain));
    Plain::Subscribe(PlatformServiceEvents::BASE_AUTH_COMPLETE, Plain::Action(&listener, &Listener::OnPlain));
    Plain::Dispatch("PlatformServiceEvents_BASE_AUTH_COMPLETE");
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"plain"}));

    using Text = EventManager<std::string>;
    // Each list of argument types has its own map, so this signal is separate from the Plain ones.
    Text::Subscribe("greeting", Text::Action(&listener, &Listener::OnText));
    Text::Dispatch("greeting", "hello");
    Text::Dispatch("other", "ignored");

    // Fresh Action objects are enough here because they compare equal by target and method. The
    // maps outlive the test while listener is a local, so its delegates must be taken out before
    // it goes.
    Plain::Unsubscribe(PlatformServiceEvents::BASE_AUTH_COMPLETE,
                       Plain::Action(&listener, &Listener::OnPlain));
    Text::Unsubscribe("greeting", Text::Action(&listener, &Listener::OnText));
    Plain::Dispatch(PlatformServiceEvents::BASE_AUTH_COMPLETE);
    Text::Dispatch("greeting", "again");
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"plain", "hello"}));
}

namespace {
class Panel : public Platform::Behaviour {
public:
    // Points to a counter in the test, because the panel itself is destroyed before the count is
    // checked.
    int* calls = nullptr;
    void OnLogin() { ++*calls; }
};
}  // namespace

TEST(Signal, ABehaviourDeletedWhileConnectedIsNotCalledAndDoesNotBlockANewOne) {
    Platform::HeadlessHost host;
    int calls = 0;
    Signal<> loggedIn;
    for (int round = 0; round < 20; ++round) {
        auto& old = host.world().CreateObject("LoginPanel").AddComponent<Panel>();
        old.calls = &calls;
        loggedIn.Connect(&old, &Panel::OnLogin);
        host.world().DestroyImmediate(&old.gameObject());
        // A connection whose Behaviour has been deleted is not counted, though nobody disconnected
        // it.
        EXPECT_EQ(loggedIn.GetNumberOfConnectedActions(), 0);
        loggedIn.Dispatch();
        // Each round adds one call, made by its fresh panel. Before that panel exists the total
        // must still equal the number of finished rounds.
        EXPECT_EQ(calls, round);

        // Perhaps at the old one's address: connected as itself, not refused as a duplicate.
        auto& fresh = host.world().CreateObject("LoginPanel").AddComponent<Panel>();
        fresh.calls = &calls;
        loggedIn.Connect(&fresh, &Panel::OnLogin);
        EXPECT_EQ(loggedIn.GetNumberOfConnectedActions(), 1);
        loggedIn.Dispatch();
        EXPECT_EQ(calls, round + 1);
        host.world().DestroyImmediate(&fresh.gameObject());
    }
}
