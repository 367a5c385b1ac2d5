#pragma once
// JSON records by field name. A record lists its fields once with MUVRA_RECORD; that list is the key
// order when writing. Reading: an absent (or null) key keeps the field's default; a value of the wrong
// type makes the whole read fail with a message, and never throws past FromText.
#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/JsonWriter.h"

namespace Platform::Json {

using Value = nlohmann::ordered_json;

// Parses text; nullopt (and a message in *error) when it is not JSON.
std::optional<Value> Parse(std::string_view text, std::string* error = nullptr);

// Reads a record from text into out. On failure out is left as it was and *error says why.
template <class T>
bool FromText(std::string_view text, T& out, std::string* error = nullptr) {
    auto value = Parse(text, error);
    if (!value) return false;
    try {
        T read = out;
        from_json(*value, read);
        out = std::move(read);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

template <class T>
bool FromValue(const Value& value, T& out, std::string* error = nullptr) {
    try {
        T read = out;
        from_json(value, read);
        out = std::move(read);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

// Writes text. asciiOnly escapes every non-ASCII character as \uXXXX so the text stays 7-bit but whole.
std::string Dump(const Value& value, int indent = -1, bool asciiOnly = false);

// Reads one field. Numbers are range-checked: a value that does not fit the field (5e27 into an int)
// is a read failure, not undefined behaviour inside the JSON library.
template <class J, class T>
void ReadField(const J& value, const char* name, T& out) {
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (!value.is_number()) throw std::runtime_error(std::string("field ") + name + " must be a number");
        if (value.is_number_float()) {
            double d = value.template get<double>();
            if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                  d <= static_cast<double>(std::numeric_limits<T>::max())))
                throw std::runtime_error(std::string("field ") + name + " is out of range");
            out = static_cast<T>(d);
        } else if (value.is_number_unsigned()) {
            auto u = value.template get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                throw std::runtime_error(std::string("field ") + name + " is out of range");
            out = static_cast<T>(u);
        } else {
            auto i = value.template get<int64_t>();
            if (i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (i > 0 && static_cast<uint64_t>(i) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                throw std::runtime_error(std::string("field ") + name + " is out of range");
            out = static_cast<T>(i);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) throw std::runtime_error(std::string("field ") + name + " must be a number");
        double d = value.template get<double>();
        // A float is out of range once it would round to infinity: the shortest text of the largest
        // float (3.4028235e+38) reads as a double a little above it, and must still read.
        constexpr double FLOAT_EDGE = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
        if (std::is_same_v<T, float> && !(d < FLOAT_EDGE && d > -FLOAT_EDGE))
            throw std::runtime_error(std::string("field ") + name + " is out of range");
        out = static_cast<T>(d);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadField(value, name, raw);
        out = static_cast<T>(raw);
    } else {
        value.get_to(out);
    }
}

// Puts a field's value into a document: floats (also in arrays and text-keyed maps) as FloatAsWritten
// gives them, so the document's text is the Writer's; everything else as the library converts it.
template <class J, class T>
void ToDocument(J& out, const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        out = FloatAsWritten(value);
    } else if constexpr (WriterDetail::HoldsFloat<T>() && WriterDetail::IsStringMap<T>::value) {
        out = J::object();
        for (const auto& [key, item] : value) ToDocument(out[key], item);
    } else if constexpr (WriterDetail::HoldsFloat<T>()) {
        out = J::array();
        for (const auto& item : value) {
            J element;
            ToDocument(element, item);
            out.push_back(std::move(element));
        }
    } else {
        out = value;
    }
}

// Compact text of a record is written straight out (see Writer); indented text goes through a document.
// Both give the very bytes the document's dump gives.
template <class T>
std::string ToText(const T& record, int indent = -1, bool asciiOnly = false) {
    if constexpr (WriterDetail::Record<T>) {
        if (indent < 0) {
            Writer writer(asciiOnly);
            writer.Write(record);
            return writer.Take();
        }
    }
    Value v;
    to_json(v, record);
    return Dump(v, indent, asciiOnly);
}

}  // namespace Platform::Json

// A for-each over up to 256 macro arguments, on C++20's __VA_OPT__.
#define MUVRA_PARENS ()
#define MUVRA_EXPAND(...) MUVRA_EXPAND4(MUVRA_EXPAND4(MUVRA_EXPAND4(MUVRA_EXPAND4(__VA_ARGS__))))
#define MUVRA_EXPAND4(...) MUVRA_EXPAND3(MUVRA_EXPAND3(MUVRA_EXPAND3(MUVRA_EXPAND3(__VA_ARGS__))))
#define MUVRA_EXPAND3(...) MUVRA_EXPAND2(MUVRA_EXPAND2(MUVRA_EXPAND2(MUVRA_EXPAND2(__VA_ARGS__))))
#define MUVRA_EXPAND2(...) MUVRA_EXPAND1(MUVRA_EXPAND1(MUVRA_EXPAND1(MUVRA_EXPAND1(__VA_ARGS__))))
#define MUVRA_EXPAND1(...) __VA_ARGS__
#define MUVRA_FOR_EACH(macro, ...) __VA_OPT__(MUVRA_EXPAND(MUVRA_FOR_EACH_HELPER(macro, __VA_ARGS__)))
#define MUVRA_FOR_EACH_HELPER(macro, a1, ...) \
    macro(a1) __VA_OPT__(MUVRA_FOR_EACH_AGAIN MUVRA_PARENS(macro, __VA_ARGS__))
#define MUVRA_FOR_EACH_AGAIN() MUVRA_FOR_EACH_HELPER

#define MUVRA_JSON_TO_(f) ::Platform::Json::ToDocument(muvra_j[#f], muvra_t.f);
#define MUVRA_JSON_WRITE_(f)                                                                   \
    static_assert(::Platform::Json::Writer::PlainKey(#f), "a field name must be plain ASCII"); \
    muvra_w.Field("\"" #f "\":", muvra_t.f);
#define MUVRA_JSON_FROM_(f)                                        \
    {                                                              \
        auto muvra_it = muvra_j.find(#f);                          \
        if (muvra_it != muvra_j.end() && !muvra_it->is_null())     \
            ::Platform::Json::ReadField(*muvra_it, #f, muvra_t.f); \
    }

// Inside a record's class body: MUVRA_RECORD(SongTileData, BPM, tickPerQuarterNote, ...)
#define MUVRA_RECORD(Type, ...)                                                                          \
    template <class MuvraJson>                                                                           \
    friend void to_json(MuvraJson& muvra_j, const Type& muvra_t) {                                       \
        muvra_j = MuvraJson::object();                                                                   \
        MUVRA_FOR_EACH(MUVRA_JSON_TO_, __VA_ARGS__)                                                      \
    }                                                                                                    \
    template <class MuvraJson>                                                                           \
    friend void from_json(const MuvraJson& muvra_j, Type& muvra_t) {                                     \
        if (!muvra_j.is_object()) throw std::runtime_error(std::string(#Type " must be a JSON object")); \
        MUVRA_FOR_EACH(MUVRA_JSON_FROM_, __VA_ARGS__)                                                    \
    }                                                                                                    \
    friend void MuvraWrite(::Platform::Json::Writer& muvra_w, const Type& muvra_t) {                     \
        muvra_w.BeginObject();                                                                           \
        MUVRA_FOR_EACH(MUVRA_JSON_WRITE_, __VA_ARGS__)                                                   \
        muvra_w.EndObject();                                                                             \
    }
