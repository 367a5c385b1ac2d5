#pragma once
// The process-wide message bus. Announcements are queued and delivered from the frame loop under a
// real-time budget per frame; the high-priority path delivers before it returns.
//
//   MessageBus::Instance().Subscribe(MessageBusType::LifeChanged, this, &Menu::OnLifeChanged);
//   MessageBus::Annouce(MSG_LIFE_CHANGED);
//   MessageBus::Instance().Unsubscribe(MessageBusType::LifeChanged, this, &Menu::OnLifeChanged);
#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "events/Delegate.h"
#include "events/Message.h"
#include "events/MessageBusType.h"
#include "events/MessageQueue.h"
#include "platform/core/MonoSingleton.h"
#include "platform/core/Routine.h"

namespace Vantu::Utils {

using MessageHandler = Framework::Events::Delegate<void(const Message&)>;

class MessageBus : public Platform::MonoSingleton<MessageBus> {
public:
    static constexpr float MAX_FRAME_TIME = 1.0f / 60.0f;
    static constexpr size_t LISTENER_TYPES_CAPACITY = 50;
    static constexpr size_t HANDLERS_PER_TYPE_CAPACITY = 20;
    static constexpr size_t QUEUE_CAPACITY = 25;

    MessageBus();

    // Creates the queue and starts the delivery routine. Called once by the start-up pipeline, before
    // anything is announced.
    void Initialize();
    bool IsInitialized() const { return normalMSGs.has_value(); }

    // No duplicate check: a handler subscribed twice is called twice.
    void Subscribe(MessageBusType type, MessageHandler handler);
    template <class T, class C>
    void Subscribe(MessageBusType type, T* target, void (C::*method)(const Message&)) {
        Subscribe(type, MessageHandler(target, method));
    }
    // Removes the first handler equal to `handler` (same target and method).
    void Unsubscribe(MessageBusType type, const MessageHandler& handler);
    template <class T, class C>
    void Unsubscribe(MessageBusType type, T* target, void (C::*method)(const Message&)) {
        Unsubscribe(type, MessageHandler(target, method));
    }

    void SendMessage(const Message& message, bool immidiately);
    void SendMessage(const Message* message, bool immidiately);
    // Delivers to the handlers of the message's type now; handlers added meanwhile are reached too.
    void DispatchMessage(const Message& message);
    void DispatchMessage(const Message* message);

    // Queued: delivered from the frame loop, never before the call returns.
    static void Annouce(const Message& message);
    static void Annouce(const Message* message);
    // Delivered before the call returns, ahead of anything still queued.
    static void AnnouceHighPriorityMessage(const Message& message);
    static void AnnouceHighPriorityMessage(const Message* message);

    // The clock that the per-frame budget is measured with, in seconds (a steady clock by default).
    // The frame clock cannot serve: it stands still within a frame.
    using RealTimeSource = std::function<double()>;
    void SetRealTimeSource(RealTimeSource source);
    double RealTimeNow() const;

    size_t QueuedMessageCount() const { return normalMSGs ? normalMSGs->size() : 0; }
    size_t HandlerCount(MessageBusType type) const;

    Platform::RoutineHandle timer;  // the delivery routine
    double lastBreakTime = 0;       // when this frame's delivery began, by the budget clock

private:
    Platform::Routine ProcessMessage();

    std::unordered_map<MessageBusType, std::vector<MessageHandler>> listeners;
    std::optional<MessageQueue> normalMSGs;
    RealTimeSource realTime;
};

}  // namespace Vantu::Utils
