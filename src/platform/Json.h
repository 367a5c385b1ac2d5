#pragma once
// JSON records by field name. A record lists its fields once with MUVRA_RECORD; that list is the key
// order when writing. Reading: an absent (or null) key keeps the field's default; a value of the wrong
// type makes the whole read fail with a message, and never throws past FromText.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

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

template <class T>
std::string ToText(const T& record, int indent = -1, bool asciiOnly = false) {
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

#define MUVRA_JSON_TO_(f) muvra_j[#f] = muvra_t.f;
#define MUVRA_JSON_FROM_(f)                                         \
    {                                                               \
        auto muvra_it = muvra_j.find(#f);                           \
        if (muvra_it != muvra_j.end() && !muvra_it->is_null()) muvra_it->get_to(muvra_t.f); \
    }

// Inside a record's class body: MUVRA_RECORD(SongTileData, BPM, tickPerQuarterNote, ...)
#define MUVRA_RECORD(Type, ...)                                                  \
    template <class MuvraJson>                                                   \
    friend void to_json(MuvraJson& muvra_j, const Type& muvra_t) {               \
        muvra_j = MuvraJson::object();                                           \
        MUVRA_FOR_EACH(MUVRA_JSON_TO_, __VA_ARGS__)                              \
    }                                                                            \
    template <class MuvraJson>                                                   \
    friend void from_json(const MuvraJson& muvra_j, Type& muvra_t) {             \
        if (!muvra_j.is_object())                                                \
            throw std::runtime_error(std::string(#Type " must be a JSON object")); \
        MUVRA_FOR_EACH(MUVRA_JSON_FROM_, __VA_ARGS__)                            \
    }
