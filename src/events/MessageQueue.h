#pragma once
// First-in first-out queue of messages on a ring buffer, so a preallocated capacity really holds and
// a steady trickle of announcements never allocates.
#include <cstddef>
#include <utility>
#include <vector>

#include "events/Message.h"

namespace Vantu::Utils {

class MessageQueue {
public:
    explicit MessageQueue(size_t capacity = 25) : slots_(capacity ? capacity : 1) {}

    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    size_t capacity() const { return slots_.size(); }

    void Enqueue(const Message& message) {
        if (count_ == slots_.size()) Grow();
        slots_[(head_ + count_) % slots_.size()] = message;
        ++count_;
    }
    Message Dequeue() {
        Message m = std::move(slots_[head_]);
        slots_[head_] = Message();
        head_ = (head_ + 1) % slots_.size();
        --count_;
        return m;
    }

private:
    void Grow() {
        std::vector<Message> bigger(slots_.size() * 2);
        for (size_t i = 0; i < count_; ++i) bigger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
        slots_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<Message> slots_;
    size_t head_ = 0;
    size_t count_ = 0;
};

}  // namespace Vantu::Utils
