#pragma once
// Takes a fuzz input apart into the values a target needs, front to back. An input that runs out reads
// zeros and empty texts, so every input is a whole run and short inputs stay meaningful.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace MuvraFuzz {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    bool empty() const { return at_ >= size_; }

    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

    template <class T>
    T Whole() {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (auto& b : bytes) b = Byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    // Any eight bytes as a double: NaN, infinities and subnormals included.
    double AnyDouble() { return Whole<double>(); }

    // A text of up to `longest` bytes, its length in the first byte.
    std::string Text(size_t longest = 255) {
        size_t length = Byte();
        if (length > longest) length %= longest + 1;
        length = std::min(length, size_ - std::min(at_, size_));
        std::string text(reinterpret_cast<const char*>(data_) + at_, length);
        at_ += length;
        return text;
    }

    // What is left, as text.
    std::string_view Rest() {
        if (at_ >= size_) return {};
        std::string_view rest(reinterpret_cast<const char*>(data_) + at_, size_ - at_);
        at_ = size_;
        return rest;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace MuvraFuzz
