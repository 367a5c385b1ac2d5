/*
 * Pairs each Put function with a Reader method that undoes it. Reads pass through Need, which
 * checks the bytes left and refuses once an error is set, so a caller can read several fields in a
 * row and test ok() afterwards; failed reads yield zero or empty values until then.
 */
#pragma once
// The replay file's numbers on the wire: LEB128 varints, zigzag for signed values, floats by their
// IEEE bits little endian. The writer appends to a string (reserved by its owner, so a frame's step
// does not allocate); the reader stops at the first byte that does not fit and remembers why.
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Vantu::Keyfall::ReplayWire {

// Seven bits per byte, lowest first, with the top bit meaning more follow: 300 becomes AC 02.
inline void PutVarint(std::string& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}
inline uint64_t Zigzag(int64_t v) {
    // The right shift spreads the sign over all bits, so small negatives stay short: -3 becomes 5,
    // and 3 becomes 6.
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
inline int64_t Unzigzag(uint64_t v) {
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}
inline void PutSigned(std::string& out, int64_t v) {
    PutVarint(out, Zigzag(v));
}
inline void PutFixed(std::string& out, uint64_t bits, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
}
inline void PutFloat(std::string& out, float f) {
    PutFixed(out, std::bit_cast<uint32_t>(f), 4);
}
inline void PutDouble(std::string& out, double d) {
    PutFixed(out, std::bit_cast<uint64_t>(d), 8);
}
inline void PutString(std::string& out, std::string_view s) {
    PutVarint(out, s.size());
    out.append(s);
}

// FNV-1a, 32 and 64 bits.
inline uint32_t Fnv32(std::string_view bytes) {
    uint32_t h = 2166136261u;
    // Unsigned char keeps bytes above 0x7F from being sign-extended into the hash; the product
    // wraps at 32 bits by design.
    for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
    return h;
}
inline uint64_t Fnv64(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool ok() const { return error_ == nullptr; }
    const char* error() const { return error_; }
    bool atEnd() const { return at_ >= bytes_.size(); }
    size_t offset() const { return at_; }
    void Fail(const char* why) {
        // The first reason stays, as later failures merely follow from it.
        if (!error_) error_ = why;
    }

    uint8_t Byte() {
        if (!Need(1)) return 0;
        return static_cast<uint8_t>(bytes_[at_++]);
    }
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!Need(1)) return 0;
            const auto b = static_cast<uint8_t>(bytes_[at_++]);
            // Nine bytes hold 63 bits, so a tenth may add only one: a value above 1 would overflow
            // or ask for an eleventh byte.
            if (shift == 63 && b > 1) break;
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail("a number runs past 64 bits");
        return 0;
    }
    int64_t Signed() { return Unzigzag(Varint()); }
    // A varint that must fit [lo, hi]; `what` names it in the message.
    int64_t Ranged(int64_t lo, int64_t hi, const char* what) {
        const int64_t v = Signed();
        // An out-of-range value is still returned, so the caller has to check ok() before using
        // it.
        if (ok() && (v < lo || v > hi)) Fail(what);
        return v;
    }
    uint64_t Fixed(int bytes) {
        if (!Need(static_cast<size_t>(bytes))) return 0;
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[at_++])) << (8 * i);
        return v;
    }
    float Float() { return std::bit_cast<float>(static_cast<uint32_t>(Fixed(4))); }
    double Double() { return std::bit_cast<double>(Fixed(8)); }
    std::string String(size_t maxLength) {
        const uint64_t n = Varint();
        if (!ok()) return {};
        // The length is checked as 64 bits before it is narrowed to size_t or any text is
        // allocated.
        if (n > maxLength) {
            Fail("a text is longer than a replay holds");
            return {};
        }
        if (!Need(static_cast<size_t>(n))) return {};
        std::string s(bytes_.substr(at_, static_cast<size_t>(n)));
        at_ += static_cast<size_t>(n);
        return s;
    }

private:
    bool Need(size_t n) {
        if (!ok()) return false;
        // at_ does not pass the size, so this subtraction cannot wrap, whereas at_ + n could for a
        // huge n.
        if (bytes_.size() - at_ < n) {
            Fail("the replay is cut short");
            return false;
        }
        return true;
    }
    std::string_view bytes_;
    size_t at_ = 0;
    const char* error_ = nullptr;
};

}  // namespace Vantu::Keyfall::ReplayWire
