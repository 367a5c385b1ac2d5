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

#include "platform/JsonNumber.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"

namespace Platform::Json {

using Value = nlohmann::ordered_json;

// Parses text; nullopt (and a message in *error) when it is not JSON.
std::optional<Value> Parse(std::string_view text, std::string* error = nullptr);

// Reads a record from the text through a document (the reader every other one is held to). On failure
// out is left as it was and *error says why.
template <class T>
bool FromTree(std::string_view text, T& out, std::string* error = nullptr) {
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

// Reads a record straight from the text (see JsonReader.h). True: out holds the record; false: out may
// hold part of one.
template <class T>
bool ReadStream(std::string_view text, T& out, const ReadLimits& limits = {}) {
    auto read = [&out](Reader& reader) { return reader.Value(out); };
    return Reader::Walk(text, limits, read);
}

// Reads a record from text into out. On failure out is left as it was and *error says why: a text the
// straight reader does not take is read again through a document, for the same verdict and its message.
template <class T>
bool FromText(std::string_view text, T& out, std::string* error = nullptr) {
    if constexpr (ReaderDetail::Record<T>) {
        T read = out;
        if (ReadStream(text, read)) {
            out = std::move(read);
            return true;
        }
    }
    return FromTree(text, out, error);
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

// The number a document holds, as the text spelled it.
template <class J>
Number NumberOf(const J& value) {
    Number n;
    if (value.is_number_float()) {
        n.kind = Number::Kind::Float;
        n.d = value.template get<double>();
    } else if (value.is_number_unsigned()) {
        auto u = value.template get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            n.i = static_cast<int64_t>(u);
        } else {
            n.kind = Number::Kind::Unsigned;
            n.u = u;
        }
    } else {
        n.i = value.template get<int64_t>();
    }
    return n;
}

// Reads one field. Numbers are range-checked: a value that does not fit the field (5e27 into an int)
// is a read failure, not undefined behaviour inside the JSON library. The items of lists and maps are
// held to the same rules as fields, and a failure names the field.
template <class J, class T>
void ReadField(const J& value, const char* name, T& out) {
    using ReaderDetail::IsStringMap;
    using ReaderDetail::IsVector;
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean())
            throw std::runtime_error(std::string("field ") + name + " must be true or false");
        out = value.template get<bool>();
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        if (!value.is_number()) throw std::runtime_error(std::string("field ") + name + " must be a number");
        if (ConvertNumber(NumberOf(value), out) != NumberFit::Fits)
            throw std::runtime_error(std::string("field ") + name + " is out of range");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) throw std::runtime_error(std::string("field ") + name + " must be a text");
        out = value.template get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) throw std::runtime_error(std::string("field ") + name + " must be a list");
        T items;
        for (const auto& item : value) {
            typename T::value_type read{};
            if (item.is_null()) throw std::runtime_error(std::string("field ") + name + " holds a null");
            ReadField(item, name, read);
            items.push_back(std::move(read));
        }
        out = std::move(items);
    } else if constexpr (IsStringMap<T>::value) {
        if (!value.is_object()) throw std::runtime_error(std::string("field ") + name + " must be an object");
        T items;
        for (auto it = value.begin(); it != value.end(); ++it) {
            typename T::mapped_type read{};
            if (it->is_null()) throw std::runtime_error(std::string("field ") + name + " holds a null");
            ReadField(*it, name, read);
            items.emplace(it.key(), std::move(read));
        }
        out = std::move(items);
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
#define MUVRA_JSON_NAME_(f) std::string_view(#f),
#define MUVRA_JSON_READ_(f) \
    if (muvra_index == muvra_at++) return muvra_r.Value(muvra_t.f);
#define MUVRA_JSON_FROM_(f)                                        \
    {                                                              \
        auto muvra_it = muvra_j.find(#f);                          \
        if (muvra_it != muvra_j.end() && !muvra_it->is_null())     \
            ::Platform::Json::ReadField(*muvra_it, #f, muvra_t.f); \
    }

// Inside a record's class body: MUVRA_RECORD(SongTileData, BPM, tickPerQuarterNote, ...)
#define MUVRA_RECORD(Type, ...)                                                                            \
    template <class MuvraJson>                                                                             \
    friend void to_json(MuvraJson& muvra_j, const Type& muvra_t) {                                         \
        muvra_j = MuvraJson::object();                                                                     \
        MUVRA_FOR_EACH(MUVRA_JSON_TO_, __VA_ARGS__)                                                        \
    }                                                                                                      \
    template <class MuvraJson>                                                                             \
    friend void from_json(const MuvraJson& muvra_j, Type& muvra_t) {                                       \
        if (!muvra_j.is_object()) throw std::runtime_error(std::string(#Type " must be a JSON object"));   \
        MUVRA_FOR_EACH(MUVRA_JSON_FROM_, __VA_ARGS__)                                                      \
    }                                                                                                      \
    friend bool MuvraRead(::Platform::Json::Reader& muvra_r, Type& muvra_t) {                              \
        static constexpr std::string_view muvra_names[] = {MUVRA_FOR_EACH(MUVRA_JSON_NAME_, __VA_ARGS__)}; \
        auto muvra_field = [&](std::size_t muvra_index) -> bool {                                          \
            std::size_t muvra_at = 0;                                                                      \
            MUVRA_FOR_EACH(MUVRA_JSON_READ_, __VA_ARGS__)                                                  \
            return false;                                                                                  \
        };                                                                                                 \
        return muvra_r.Fields(muvra_names, muvra_field);                                                   \
    }                                                                                                      \
    friend void MuvraWrite(::Platform::Json::Writer& muvra_w, const Type& muvra_t) {                       \
        muvra_w.BeginObject();                                                                             \
        MUVRA_FOR_EACH(MUVRA_JSON_WRITE_, __VA_ARGS__)                                                     \
        muvra_w.EndObject();                                                                               \
    }
