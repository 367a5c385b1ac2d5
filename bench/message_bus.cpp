// The message bus under load: queued announcements delivered by the frame loop, and the immediate path.
#include <benchmark/benchmark.h>

#include "backends/headless/HeadlessHost.h"
#include "core/events/MessageBus.h"

using namespace Vantu::Utils;

namespace {

struct Counter {
    int64_t seen = 0;
    void OnMessage(const Message&) { ++seen; }
};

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
    state.SetItemsProcessed(state.iterations() * n);
    benchmark::DoNotOptimize(counters[0].seen);
}
BENCHMARK(QueuedDelivery)->Arg(25)->Arg(1000);

void ImmediateDispatch(benchmark::State& state) {
    Platform::HeadlessHost host;
    MessageBus& bus = MessageBus::Instance();
    Counter counters[20];
    for (auto& c : counters) bus.Subscribe(MessageBusType::DiamondChanged, &c, &Counter::OnMessage);
    const Message diamondChanged(MessageBusType::DiamondChanged);
    for (auto _ : state) MessageBus::AnnouceHighPriorityMessage(diamondChanged);
    state.SetItemsProcessed(state.iterations() * 20);
    benchmark::DoNotOptimize(counters[0].seen);
}
BENCHMARK(ImmediateDispatch);

void SubscribeUnsubscribe(benchmark::State& state) {
    Platform::HeadlessHost host;
    MessageBus& bus = MessageBus::Instance();
    Counter screens[20];
    for (auto _ : state) {
        for (auto& s : screens) bus.Subscribe(MessageBusType::TimeLifeCountDown, &s, &Counter::OnMessage);
        for (auto& s : screens) bus.Unsubscribe(MessageBusType::TimeLifeCountDown, &s, &Counter::OnMessage);
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(SubscribeUnsubscribe);

}  // namespace

BENCHMARK_MAIN();
