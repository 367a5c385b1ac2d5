#include "events/MessageBus.h"

#include <chrono>
#include <string>

#include "platform/Log.h"

namespace Vantu::Utils {

namespace {
double SteadySeconds() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

MessageBus::MessageBus() {
    listeners.reserve(LISTENER_TYPES_CAPACITY);
}

void MessageBus::Initialize() {
    if (normalMSGs) {
        Platform::Log::Warning("MessageBus: Initialize called again; the bus is already running");
        return;
    }
    normalMSGs.emplace(QUEUE_CAPACITY);
    timer = StartCoroutine(ProcessMessage());
}

namespace {
// Handlers of behaviours deleted without unsubscribing. Also keeps a new object that happens to sit
// at a deleted one's address from being taken for it.
void DropExpired(std::vector<MessageHandler>& list) {
    std::erase_if(list, [](const MessageHandler& h) { return h.expired(); });
}
}  // namespace

void MessageBus::Subscribe(MessageBusType type, MessageHandler handler) {
    auto& list = listeners[type];
    if (list.capacity() == 0) list.reserve(HANDLERS_PER_TYPE_CAPACITY);
    DropExpired(list);
    list.push_back(std::move(handler));
}

void MessageBus::Unsubscribe(MessageBusType type, const MessageHandler& handler) {
    auto it = listeners.find(type);
    if (it == listeners.end()) return;
    auto& list = it->second;
    DropExpired(list);
    for (auto h = list.begin(); h != list.end(); ++h) {
        if (*h == handler) {
            list.erase(h);
            return;
        }
    }
}

void MessageBus::SendMessage(const Message& message, bool immidiately) {
    if (immidiately) {
        DispatchMessage(message);
        return;
    }
    if (!normalMSGs) {
        Platform::Log::Error("MessageBus: message " + std::to_string(static_cast<int>(message.messageType)) +
                             " announced before Initialize; dropped");
        return;
    }
    normalMSGs->Enqueue(message);
}

void MessageBus::SendMessage(const Message* message, bool immidiately) {
    if (!message) {
        Platform::Log::Error("MessageBus: cannot send a null message");
        return;
    }
    SendMessage(*message, immidiately);
}

void MessageBus::DispatchMessage(const Message& message) {
    auto it = listeners.find(message.messageType);
    if (it == listeners.end()) return;
    // The map never drops a key, so this list stays put while handlers subscribe to other types.
    const auto& list = it->second;
    for (size_t i = 0; i < list.size(); ++i) {
        // An expired handler is skipped here and dropped by the next change to the list, so no index
        // of a delivery under way moves.
        if (!list[i] || list[i].expired()) continue;
        // A copy: the handler may subscribe or unsubscribe and move the list under itself.
        MessageHandler handler = list[i];
        handler(message);
    }
}

void MessageBus::DispatchMessage(const Message* message) {
    if (!message) {
        Platform::Log::Error("MessageBus: cannot dispatch a null message");
        return;
    }
    DispatchMessage(*message);
}

void MessageBus::Annouce(const Message& message) {
    Instance().SendMessage(message, false);
}
void MessageBus::Annouce(const Message* message) {
    Instance().SendMessage(message, false);
}
void MessageBus::AnnouceHighPriorityMessage(const Message& message) {
    Instance().DispatchMessage(message);
}
void MessageBus::AnnouceHighPriorityMessage(const Message* message) {
    Instance().DispatchMessage(message);
}

void MessageBus::SetRealTimeSource(RealTimeSource source) {
    realTime = std::move(source);
}

double MessageBus::RealTimeNow() const {
    return realTime ? realTime() : SteadySeconds();
}

size_t MessageBus::HandlerCount(MessageBusType type) const {
    auto it = listeners.find(type);
    if (it == listeners.end()) return 0;
    size_t live = 0;
    for (const auto& h : it->second) live += !h.expired();
    return live;
}

Platform::Routine MessageBus::ProcessMessage() {
    for (;;) {
        lastBreakTime = RealTimeNow();
        // The budget is tested before each message, but the first one of a frame always goes: a
        // stalled clock read must not starve the queue.
        bool first = true;
        while (!normalMSGs->empty() && (first || RealTimeNow() - lastBreakTime < MAX_FRAME_TIME)) {
            first = false;
            Message message = normalMSGs->Dequeue();
            DispatchMessage(message);
        }
        co_await Platform::NextFrame();
    }
}

}  // namespace Vantu::Utils
