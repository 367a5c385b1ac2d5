#pragma once
// Records read straight from JSON text, without building a document: the text is walked once and each
// value lands in its field as it is met. The rules are the document reader's, to the letter (see
// Json.h): an absent or null key keeps the field's default, a value of the wrong type or a number that
// does not fit its field fails the read, the whole text must be JSON (keys nobody reads included).
// A text it does not take (not JSON, a wrong value, but also a key given twice or nesting deeper than
// the walker goes, which the document reader may still take) FromText hands to the document reader,
// for the same verdict and its message.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/JsonNumber.h"

namespace Platform::Json {

class Reader;

namespace ReaderDetail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class Compare>
struct IsStringMap<std::map<std::string, T, Compare>> : std::true_type {};

// A key against a field name, inline: names are short, and most keys match the name tried first.
template <class Word>
Word LoadWord(const char* at) {
    Word w;
    std::memcpy(&w, at, sizeof w);
    return w;
}

// A key against a field name, inline: names are short, and most keys match the name tried first.
// Longer names are compared as two overlapping words, without a loop.
#if defined(__GNUC__)
[[gnu::always_inline]]
#endif
inline bool
SameName(std::string_view name, std::string_view key) {
    std::size_t n = name.size();
    if (n != key.size()) return false;
    const char* a = name.data();
    const char* b = key.data();
    if (n >= 8) {
        if (n > 16) return std::memcmp(a, b, n) == 0;
        return ((LoadWord<uint64_t>(a) ^ LoadWord<uint64_t>(b)) |
                (LoadWord<uint64_t>(a + n - 8) ^ LoadWord<uint64_t>(b + n - 8))) == 0;
    }
    if (n >= 4)
        return ((LoadWord<uint32_t>(a) ^ LoadWord<uint32_t>(b)) |
                (LoadWord<uint32_t>(a + n - 4) ^ LoadWord<uint32_t>(b + n - 4))) == 0;
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

template <class T>
concept Record = requires(Reader& r, T& t) {
    MuvraRead(r, t);
};

// A call back into the caller's code without a std::function's allocation.
template <class Signature>
class FunctionRef;
template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
    FunctionRef(F& f)
        : object_(&f), call_([](void* o, Args... args) -> R {
              return (*static_cast<F*>(o))(std::forward<Args>(args)...);
          }) {}
    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

private:
    void* object_;
    R (*call_)(void*, Args...);
};

}  // namespace ReaderDetail

struct ReadLimits {
    // Every number of the text, read or not, must lie within ±largestNumber.
    double largestNumber = std::numeric_limits<double>::infinity();
};

class Reader {
public:
    // What a key's callback did with the key's value.
    enum class Key { Taken, Ignored, Stop };

    // Walks text; read is called once on the whole text's value. True when the whole text is JSON and
    // read took it.
    static bool Walk(std::string_view text, const ReadLimits& limits,
                     ReaderDetail::FunctionRef<bool(Reader&)> read);

    // The value at hand, read as a kind of value. Each returns false when the value is something else
    // or not well formed; the walk then fails.
    bool Null();  // true (and consumed) when the value is null; false leaves it as it is
    bool Bool(bool& out);
    bool Number(Json::Number& out);
    bool String(std::string& out);
    // An object: key is called for each key in text order, its value at hand. A key it ignores is
    // checked and passed over; Stop ends the walk as failed.
    bool Object(ReaderDetail::FunctionRef<Key(std::string_view)> key);
    // An array: item is called for each item, the item at hand; false ends the walk as failed.
    bool Array(ReaderDetail::FunctionRef<bool()> item);

    // For MUVRA_RECORD: the object's keys against the record's field names. Field names come in the
    // order fields were declared, which is the order they are written in: the next name is tried first.
    template <std::size_t N, class F>
    bool Fields(const std::string_view (&names)[N], F&& field) {
        static_assert(N <= 256, "a record holds at most 256 fields");
        bool seen[N] = {};
        std::size_t next = 0;
        auto onKey = [&](std::string_view key) -> Key {
            std::size_t index = N;
            if (next < N && ReaderDetail::SameName(names[next], key)) {
                index = next;
            } else {
                for (std::size_t i = 0; i < N; ++i)
                    if (ReaderDetail::SameName(names[i], key)) {
                        index = i;
                        break;
                    }
            }
            if (index == N) return Key::Ignored;
            next = index + 1;
            if (seen[index]) {
                // The document keeps the last of equal keys; reading the first already could not be undone.
                return Key::Stop;
            }
            seen[index] = true;
            if (Null()) return Key::Taken;
            return field(index) ? Key::Taken : Key::Stop;
        };
        return Object(onKey);
    }

    template <class T>
    bool Value(T& out);

private:
    // at: the text's first value, in a copy with zero bytes after its end (see JsonReader.cpp).
    explicit Reader(const char* at, const ReadLimits& limits) : at_(at), limits_(limits) {}
    bool Skip();
    template <class T>
    bool Element(T& out);

    const char* at_;  // the value at hand, white space before it passed over
    int depth_ = 0;
    ReadLimits limits_;
};

// Asked before every field's value: told by the first bytes, where the value lies.
inline bool Reader::Null() {
    if (at_[0] != 'n' || at_[1] != 'u' || at_[2] != 'l' || at_[3] != 'l') return false;
    at_ += 4;
    return true;
}

// Reads the value at hand into out by out's type; false when it does not fit.
template <class T>
bool Reader::Value(T& out) {
    using namespace ReaderDetail;
    if constexpr (std::is_same_v<T, bool>) {
        return Bool(out);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        Json::Number number;
        return Number(number) && ConvertNumber(number, out) == NumberFit::Fits;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return String(out);
    } else if constexpr (IsVector<T>::value) {
        T items;
        auto item = [&]() -> bool {
            if constexpr (std::is_same_v<T, std::vector<bool>>) {
                bool b = false;
                if (!Bool(b)) return false;
                items.push_back(b);
                return true;
            } else {
                items.emplace_back();
                return Element(items.back());
            }
        };
        if (!Array(item)) return false;
        out = std::move(items);
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        T items;
        auto onKey = [&](std::string_view key) -> Key {
            typename T::mapped_type item{};
            if (!Element(item)) return Key::Stop;
            // The database and other maps are written in key order: each key then goes in at the end,
            // and the whole map is read in linear time.
            if (items.empty() || items.rbegin()->first < key) {
                items.emplace_hint(items.end(), std::string(key), std::move(item));
                return Key::Taken;
            }
            if (!items.emplace(std::string(key), std::move(item)).second) {
                // The document keeps the last of equal keys, even after one that does not read.
                return Key::Stop;
            }
            return Key::Taken;
        };
        if (!Object(onKey)) return false;
        out = std::move(items);
        return true;
    } else if constexpr (Record<T>) {
        return MuvraRead(*this, out);
    } else {
        // A type only the document reader knows.
        return false;
    }
}

// An item of an array or a map: null is no number, text or record there.
template <class T>
bool Reader::Element(T& out) {
    if (Null()) return false;
    return Value(out);
}

}  // namespace Platform::Json
