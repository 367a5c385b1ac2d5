// The message bus under load: queued announcements delivered by the frame loop, the immediate path,
// and screens subscribing and unsubscribing. The first two report items in one unit: handler calls
// (one message to ten handlers is ten), counted by the handlers themselves.
#include <benchmark/benchmark.h>

#include "backends/headless/HeadlessHost.h"
#include "events/MessageBus.h"

using namespace Vantu::Utils;

namespace {

struct Counter {
    int64_t seen = 0;
    void OnMessage(const Message&) { ++seen; }
};

template <size_t N>
int64_t HandlerCalls(const Counter (&counters)[N]) {
    int64_t calls = 0;
    for (const auto& c : counters) calls += c.seen;
    return calls;
}

// Announces `n` messages to 10 handlers of one type and steps frames until all are delivered.
void QueuedDelivery(benchmark::State& state) {
    Platform::HeadlessHost host;
    MessageBus& bus = MessageBus::Instance();
    bus.Initialize();
    Counter counters[10];
    for (auto& c : counters) bus.Subscribe(MessageBusType::LifeChanged, &c, &Counter::OnMessage);
    static const Message lifeChanged(MessageBusType::LifeChanged);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) MessageBus::Annouce(lifeChanged);
        while (bus.QueuedMessageCount() > 0) host.Step();
    }
    state.SetItemsProcessed(HandlerCalls(counters));
    state.SetLabel("items: handler calls");
    for (auto& c : counters) bus.Unsubscribe(MessageBusType::LifeChanged, &c, &Counter::OnMessage);
}
BENCHMARK(QueuedDelivery)->Arg(25)->Arg(1000);

// One message to 20 handlers, delivered at once.
void ImmediateDispatch(benchmark::State& state) {
    Platform::HeadlessHost host;
    MessageBus& bus = MessageBus::Instance();
    Counter counters[20];
    for (auto& c : counters) bus.Subscribe(MessageBusType::DiamondChanged, &c, &Counter::OnMessage);
    const Message diamondChanged(MessageBusType::DiamondChanged);
    for (auto _ : state) MessageBus::AnnouceHighPriorityMessage(diamondChanged);
    state.SetItemsProcessed(HandlerCalls(counters));
    state.SetLabel("items: handler calls");
    for (auto& c : counters) bus.Unsubscribe(MessageBusType::DiamondChanged, &c, &Counter::OnMessage);
}
BENCHMARK(ImmediateDispatch);

// 20 screens subscribe, then unsubscribe; items are subscriptions made and removed.
void SubscribeUnsubscribe(benchmark::State& state) {
    Platform::HeadlessHost host;
    MessageBus& bus = MessageBus::Instance();
    Counter screens[20];
    for (auto _ : state) {
        for (auto& s : screens) bus.Subscribe(MessageBusType::TimeLifeCountDown, &s, &Counter::OnMessage);
        for (auto& s : screens) bus.Unsubscribe(MessageBusType::TimeLifeCountDown, &s, &Counter::OnMessage);
    }
    state.SetItemsProcessed(state.iterations() * 20);
    state.SetLabel("items: subscriptions");
}
BENCHMARK(SubscribeUnsubscribe);

}  // namespace

BENCHMARK_MAIN();
