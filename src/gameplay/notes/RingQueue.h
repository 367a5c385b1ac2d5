/*
 * Keeps items in a vector used as a circle, with head_ marking the oldest and count_ telling how
 * many follow it. Pushing writes just past the last item and popping moves head_ on, both wrapping
 * at the end of the ring. When the ring is full, Grow doubles it, and it does not shrink
 * afterwards.
 */
#pragma once
// A first-in first-out queue on one ring of slots: once it has held its largest number of items,
// pushing and taking make no heap traffic (a deque frees and takes a block every few dozen items).
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

// T must be default-constructible, because free slots hold a T{}.
template <typename T>
class RingQueue {
public:
    // A room of 0 becomes 1, since indexing divides by the ring size and Grow doubles it.
    explicit RingQueue(std::size_t room = 16) : ring_(room ? room : 1) {}

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    // front, back and pop_front need a non-empty queue; none of them checks.
    T& front() { return ring_[head_]; }
    const T& front() const { return ring_[head_]; }
    T& back() { return (*this)[count_ - 1]; }
    const T& back() const { return (*this)[count_ - 1]; }
    T& operator[](std::size_t i) { return ring_[(head_ + i) % ring_.size()]; }
    const T& operator[](std::size_t i) const { return ring_[(head_ + i) % ring_.size()]; }

    void push_back(T value) {
        if (count_ == ring_.size()) Grow();
        // With 4 slots, head_ 3 and 2 items, the new item goes to slot (3 + 2) % 4 = 1.
        ring_[(head_ + count_) % ring_.size()] = std::move(value);
        ++count_;
    }
    void pop_front() {
        // Overwriting the slot releases whatever the item held now, not when the slot is next
        // used.
        ring_[head_] = T{};
        head_ = (head_ + 1) % ring_.size();
        --count_;
    }
    void clear() {
        while (!empty()) pop_front();
        head_ = 0;
    }

    template <typename Q, typename V>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = V*;
        using reference = V&;
        Iterator(Q* q, std::size_t i) : q_(q), i_(i) {}
        // The position counts from the front, so a pop during a walk shifts which item it names.
        V& operator*() const { return (*q_)[i_]; }
        V* operator->() const { return &(*q_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++i_;
            return before;
        }
        bool operator==(const Iterator& o) const { return i_ == o.i_ && q_ == o.q_; }

    private:
        Q* q_;
        std::size_t i_;
    };
    using iterator = Iterator<RingQueue, T>;
    using const_iterator = Iterator<const RingQueue, const T>;
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, count_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count_}; }

private:
    void Grow() {
        std::vector<T> bigger(ring_.size() * 2);
        // Items are copied out in queue order, oldest at 0, which is why head_ returns to 0.
        // References to items taken earlier are no longer valid.
        for (std::size_t i = 0; i < count_; ++i) bigger[i] = std::move((*this)[i]);
        ring_ = std::move(bigger);
        head_ = 0;
    }

    std::vector<T> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};
