#pragma once
// A map for the few keys alive at once (fingers on the glass, long tiles held): entries live in slots
// made up front and are found by a short walk, so taking and dropping keys makes no heap traffic.
// A value stays where it is until its key is erased; past its room the map grows like a vector (more
// fingers than a screen reports), which moves the values once and loses none.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

template <typename Key, typename Value, std::size_t Room>
class SmallFlatMap {
public:
    SmallFlatMap() { slots_.reserve(Room); }

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    bool contains(const Key& key) const { return find(key) != nullptr; }

    // The value under `key`, or nullptr.
    Value* find(const Key& key) {
        for (Slot& s : slots_)
            if (s.value && s.key == key) return &*s.value;
        return nullptr;
    }
    const Value* find(const Key& key) const { return const_cast<SmallFlatMap*>(this)->find(key); }

    Value& at(const Key& key) {
        if (Value* v = find(key)) return *v;
        throw std::out_of_range("SmallFlatMap::at: no such key");
    }
    const Value& at(const Key& key) const { return const_cast<SmallFlatMap*>(this)->at(key); }

    // The value under `key`; when absent, a fresh one made from `args` in a free slot.
    template <typename... Args>
    Value& try_emplace(const Key& key, Args&&... args) {
        if (Value* v = find(key)) return *v;
        Slot& s = FreeSlot();
        s.key = key;
        s.value.emplace(std::forward<Args>(args)...);
        ++count_;
        return *s.value;
    }

    Value& insert_or_assign(const Key& key, Value value) {
        if (Value* v = find(key)) return *v = std::move(value);
        return try_emplace(key, std::move(value));
    }

    // True when the key was there.
    bool erase(const Key& key) {
        for (Slot& s : slots_) {
            if (s.value && s.key == key) {
                s.value.reset();
                --count_;
                return true;
            }
        }
        return false;
    }

    // Erases every entry for which pred(key, value) holds (pred sees each entry once, before it goes)
    // and returns how many went.
    template <typename Pred>
    std::size_t erase_if(Pred pred) {
        std::size_t erased = 0;
        for (Slot& s : slots_) {
            if (s.value && pred(s.key, *s.value)) {
                s.value.reset();
                --count_;
                ++erased;
            }
        }
        return erased;
    }

    void clear() {
        for (Slot& s : slots_) s.value.reset();
        count_ = 0;
    }

private:
    struct Slot {
        Key key{};
        std::optional<Value> value;
    };

    Slot& FreeSlot() {
        for (Slot& s : slots_)
            if (!s.value) return s;
        return slots_.emplace_back();
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};
