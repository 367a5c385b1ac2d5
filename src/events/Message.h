#pragma once
// One notification on the bus. Publishers often keep one Message and announce it again and again, so
// handlers treat it as read-only.
#include <any>
#include <utility>

#include "events/MessageBusType.h"

namespace Vantu::Utils {

class Message {
public:
    Message() = default;
    explicit Message(MessageBusType type) : messageType(type) {}
    Message(MessageBusType type, std::any payload) : messageType(type), data(std::move(payload)) {}

    MessageBusType messageType = MessageBusType::NONE;
    std::any data;  // what it holds is agreed between the publisher and the handlers of the type
};

}  // namespace Vantu::Utils
