#pragma once
// Compact JSON written straight into a string, without building a document first. The text is the
// same, byte for byte, as the compact Json::Dump of the same value, which is the JSON library's own
// dump (broken UTF-8 replaced, numbers and escapes spelled the library's way) but for one thing: a
// 32-bit float keeps its own shortest digits (12.3f is written 12.3, not as the double
// 12.300000190734863 it widens to). It goes into a document as the double nearest those digits
// (FloatAsWritten), and such a double is spelled with them. So a record written here reads back, and
// compares, exactly like one written through the document. Types it does not know are converted to a
// document one value at a time, so what it covers only decides speed, never the text.
#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Platform::Json {

class Writer;

// The double nearest the shortest decimal that reads back as `value`: the library then spells it with
// those digits, and reading it back into a float gives `value` again. NaN and infinities stay as they are.
double FloatAsWritten(float value);

namespace WriterDetail {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class Compare>
struct IsStringMap<std::map<std::string, T, Compare>> : std::true_type {};

template <class T>
concept CharLike = std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
    std::is_same_v<T, unsigned char> || std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> ||
    std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;

// Values whose document form is built here rather than by the library, because a float is in them.
template <class T>
constexpr bool HoldsFloat() {
    if constexpr (std::is_same_v<T, float>)
        return true;
    else if constexpr (IsVector<T>::value || IsArray<T>::value)
        return HoldsFloat<typename T::value_type>();
    else if constexpr (IsStringMap<T>::value)
        return HoldsFloat<typename T::mapped_type>();
    else
        return false;
}

template <class T>
concept PlainInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !CharLike<T> && sizeof(T) <= 8;

// An enum that brings its own conversion (names instead of numbers, say) is left to that conversion.
template <class E>
concept OwnConversion = requires(nlohmann::ordered_json& j, const E& e) {
    to_json(j, e);
};

template <class T>
concept Record = requires(Writer& w, const T& t) {
    MuvraWrite(w, t);
};

}  // namespace WriterDetail

class Writer {
public:
    explicit Writer(bool asciiOnly = false);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Whether T is written here rather than through a document of its own.
    template <class T>
    static constexpr bool Streams() {
        using namespace WriterDetail;
        if constexpr (std::is_same_v<T, bool> || PlainInteger<T> || std::is_same_v<T, float> ||
                      std::is_same_v<T, double> || std::is_same_v<T, std::string>)
            return true;
        else if constexpr (std::is_enum_v<T>)
            return !OwnConversion<T>;
        else if constexpr (IsVector<T>::value || IsArray<T>::value)
            return Streams<typename T::value_type>();
        else if constexpr (IsStringMap<T>::value)
            return Streams<typename T::mapped_type>();
        else
            return Record<T>;
    }

    template <class T>
    void Write(const T& value) {
        using namespace WriterDetail;
        if constexpr (std::is_same_v<T, bool>) {
            if (value)
                Put("true", 4);
            else
                Put("false", 5);
        } else if constexpr (PlainInteger<T>) {
            if constexpr (std::is_signed_v<T>)
                Integer(static_cast<int64_t>(value));
            else
                Unsigned(static_cast<uint64_t>(value));
        } else if constexpr (std::is_same_v<T, float>) {
            Float(FloatAsWritten(value));
        } else if constexpr (std::is_same_v<T, double>) {
            Float(value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            String(value);
        } else if constexpr (std::is_enum_v<T> && Streams<T>()) {
            // The library stores every enum as a signed number, whatever its underlying type.
            Integer(static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value)));
        } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
            // Its items are proxies; the library writes it as an array of booleans.
            Put('[');
            for (bool item : value) {
                Write(item);
                Put(',');
            }
            Close(']');
        } else if constexpr ((IsVector<T>::value || IsArray<T>::value) && Streams<T>()) {
            Put('[');
            for (const auto& item : value) {
                Write(item);
                Put(',');
            }
            Close(']');
        } else if constexpr (IsStringMap<T>::value && Streams<T>()) {
            Put('{');
            for (const auto& [key, item] : value) {
                String(key);
                Put(':');
                Write(item);
                Put(',');
            }
            Close('}');
        } else if constexpr (Record<T>) {
            MuvraWrite(*this, value);
        } else {
            Document(nlohmann::ordered_json(value));
        }
    }

    // For MUVRA_RECORD: key is the field's name already quoted and followed by ':'.
    void BeginObject() { Put('{'); }
    template <std::size_t N, class T>
    void Field(const char (&quotedKeyColon)[N], const T& value) {
        Put(quotedKeyColon, N - 1);
        Write(value);
        Put(',');
    }
    void EndObject() { Close('}'); }

    void Integer(int64_t value);
    void Unsigned(uint64_t value);
    void Float(double value);  // NaN and infinities are written as null
    // A document's compact text, as Json::Dump gives it.
    void String(std::string_view text);
    void Document(const nlohmann::ordered_json& value);

    std::string_view Text() const { return {data_, size_}; }
    // The text so far, in a string of its own; the writer starts over empty.
    std::string Take();

    // A field name goes out as it stands: it must need no escaping in either mode.
    template <std::size_t N>
    static consteval bool PlainKey(const char (&name)[N]) {
        for (std::size_t i = 0; i + 1 < N; ++i) {
            const auto c = static_cast<unsigned char>(name[i]);
            if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') return false;
        }
        return true;
    }

private:
    // The text is written into a buffer kept per thread from one text to the next (or into one of its
    // own when another writer of the thread holds that one): a long document then neither grows a
    // string step by step nor touches fresh memory more than once.
    char* Room(std::size_t bytes) {
        if (capacity_ - size_ < bytes) Grow(bytes);
        return data_ + size_;
    }
    void Grow(std::size_t bytes);
    void Put(char c) {
        *Room(1) = c;
        ++size_;
    }
    void Put(const char* bytes, std::size_t count) {
        std::memcpy(Room(count), bytes, count);
        size_ += count;
    }

    // Every value is followed by a ',' until its container ends: the last one becomes the closing mark.
    void Close(char mark) {
        if (data_[size_ - 1] == ',')
            data_[size_ - 1] = mark;
        else
            Put(mark);
    }

    std::string own_;
    std::string* buffer_;
    char* data_;
    std::size_t capacity_;
    std::size_t size_ = 0;
    bool asciiOnly_;
    bool borrowed_ = false;
};

}  // namespace Platform::Json
