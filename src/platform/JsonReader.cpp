#include "platform/JsonReader.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace Platform::Json {

namespace {

namespace od = simdjson::ondemand;

// Real records nest a few levels deep. Deeper text is left to the document reader, which has no such
// bound: the walker does not check its own (it would overrun it) and each level costs stack here.
constexpr int DEEPEST = 256;

struct WalkState {
    od::value* current = nullptr;
    int depth = 0;
};

// One level deeper for the span of a container.
class Deeper {
public:
    explicit Deeper(void* state) : state_(static_cast<WalkState*>(state)) { ++state_->depth; }
    ~Deeper() { --state_->depth; }
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;
    bool TooDeep() const { return state_->depth > DEEPEST; }

private:
    WalkState* state_;
};

od::value& Current(void* state) {
    return *static_cast<WalkState*>(state)->current;
}

// Sets the value at hand for the span of one call.
class AtHand {
public:
    AtHand(void* state, od::value& value) : state_(static_cast<WalkState*>(state)), before_(state_->current) {
        state_->current = &value;
    }
    ~AtHand() { state_->current = before_; }
    AtHand(const AtHand&) = delete;
    AtHand& operator=(const AtHand&) = delete;

private:
    WalkState* state_;
    od::value* before_;
};

// A whole number too large for 64 bits: the document reader takes it as the nearest double.
bool LargeWholeNumber(std::string_view token, double& out) {
    while (!token.empty() &&
           (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
        token.remove_suffix(1);
    std::string_view digits = token;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    if (digits.size() < 19 || digits.front() == '0') return false;
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
    return ec == std::errc() && end == token.data() + token.size() && std::isfinite(out);
}

// The text with room after it that the walker reads ahead into, kept per thread from one text to the
// next.
struct PaddedCopy {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;

    const char* Hold(std::string_view text) {
        std::size_t needed = text.size() + simdjson::SIMDJSON_PADDING;
        if (needed > capacity) {
            capacity = needed + needed / 4;
            bytes = std::make_unique_for_overwrite<char[]>(capacity);
        }
        std::memcpy(bytes.get(), text.data(), text.size());
        std::memset(bytes.get() + text.size(), 0, simdjson::SIMDJSON_PADDING);
        return bytes.get();
    }
};

}  // namespace

bool Reader::Walk(std::string_view text, const ReadLimits& limits,
                  ReaderDetail::FunctionRef<bool(Reader&)> read) {
    // The document reader passes over a byte order mark at the very start.
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
    thread_local od::parser parser;
    thread_local PaddedCopy copy;
    // A walk may read a text while another is being read on the same thread (a record that reads one
    // of its own); the inner one gets a parser and a copy of its own.
    thread_local bool busy = false;
    std::unique_ptr<od::parser> ownParser;
    std::unique_ptr<PaddedCopy> ownCopy;
    od::parser* useParser = &parser;
    PaddedCopy* useCopy = &copy;
    if (busy) {
        ownParser = std::make_unique<od::parser>();
        ownCopy = std::make_unique<PaddedCopy>();
        useParser = ownParser.get();
        useCopy = ownCopy.get();
    }
    struct Busy {
        bool& flag;
        bool was;
        ~Busy() { flag = was; }
    } keep{busy, busy};
    busy = true;

    const char* bytes = useCopy->Hold(text);
    od::document document;
    if (useParser->iterate(bytes, text.size(), useCopy->capacity).get(document)) return false;
    od::value root;
    if (document.get_value().get(root)) return false;
    WalkState state;
    Reader reader(&state, limits);
    {
        AtHand at(&state, root);
        if (!read(reader)) return false;
    }
    // Nothing but white space may follow the value.
    const char* after = nullptr;
    return document.current_location().get(after) == simdjson::OUT_OF_BOUNDS;
}

bool Reader::Null() {
    bool isNull = false;
    return !Current(state_).is_null().get(isNull) && isNull;
}

bool Reader::Bool(bool& out) {
    return !Current(state_).get_bool().get(out);
}

bool Reader::Number(Json::Number& out) {
    od::value& value = Current(state_);
    od::number number;
    auto error = value.get_number().get(number);
    if (error == simdjson::NUMBER_ERROR) {
        std::string_view token = value.raw_json_token();
        double d = 0;
        if (!LargeWholeNumber(token, d)) return false;
        out.kind = Json::Number::Kind::Float;
        out.d = d;
    } else if (error) {
        return false;
    } else {
        switch (number.get_number_type()) {
            case od::number_type::signed_integer:
                out.kind = Json::Number::Kind::Signed;
                out.i = number.get_int64();
                break;
            case od::number_type::unsigned_integer:
                out.kind = Json::Number::Kind::Unsigned;
                out.u = number.get_uint64();
                break;
            default:
                out.kind = Json::Number::Kind::Float;
                out.d = number.get_double();
                if (!std::isfinite(out.d)) return false;
                break;
        }
    }
    double d = AsDouble(out);
    return d >= -limits_.largestNumber && d <= limits_.largestNumber;
}

bool Reader::String(std::string& out) {
    std::string_view text;
    if (Current(state_).get_string().get(text)) return false;
    out.assign(text.data(), text.size());
    return true;
}

bool Reader::Object(ReaderDetail::FunctionRef<Key(std::string_view)> key) {
    Deeper deeper(state_);
    if (deeper.TooDeep()) return false;
    od::object object;
    if (Current(state_).get_object().get(object)) return false;
    for (auto item : object) {
        od::field field;
        if (std::move(item).get(field)) return false;
        std::string_view name;
        if (field.unescaped_key().get(name)) return false;
        od::value& value = field.value();
        AtHand at(state_, value);
        switch (key(name)) {
            case Key::Taken:
                break;
            case Key::Ignored:
                if (!Skip()) return false;
                break;
            case Key::Stop:
                return false;
        }
    }
    return true;
}

bool Reader::Array(ReaderDetail::FunctionRef<bool()> item) {
    Deeper deeper(state_);
    if (deeper.TooDeep()) return false;
    od::array array;
    if (Current(state_).get_array().get(array)) return false;
    for (auto element : array) {
        od::value value;
        if (std::move(element).get(value)) return false;
        AtHand at(state_, value);
        if (!item()) return false;
    }
    return true;
}

// A value nobody reads must still be JSON, with its numbers within the limits.
bool Reader::Skip() {
    od::json_type type;
    if (Current(state_).type().get(type)) return false;
    switch (type) {
        case od::json_type::object: {
            auto ignore = [](std::string_view) { return Key::Ignored; };
            return Object(ignore);
        }
        case od::json_type::array: {
            auto skip = [this]() { return Skip(); };
            return Array(skip);
        }
        case od::json_type::number: {
            Json::Number number;
            return Number(number);
        }
        case od::json_type::string: {
            std::string_view text;
            return !Current(state_).get_string().get(text);
        }
        case od::json_type::boolean: {
            bool b = false;
            return Bool(b);
        }
        case od::json_type::null:
            return Null();
    }
    return false;
}

}  // namespace Platform::Json
