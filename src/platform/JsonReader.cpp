#include "platform/JsonReader.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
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

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Powers of ten a double holds exactly.
constexpr double EXACT_TENS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The numbers documents are made of (a tick, an index, a time like 12.25) in one pass over the text:
// at most 19 digits and a small exponent. A whole number goes straight into 64 bits; a fraction's
// digits and its power of ten are both exact doubles, so one multiplication or division by the power
// rounds exactly as the long conversion below does. False: the number is not of this kind (or not
// JSON), and ReadNumber decides.
bool ReadShortNumber(std::string_view token, Json::Number& out) {
    const char* at = token.data();
    const char* end = at + token.size();
    bool negative = false;
    if (at < end && *at == '-') {
        negative = true;
        ++at;
    }
    if (at == end || !IsDigit(*at)) return false;
    uint64_t digits = 0;
    int count = 0;
    if (*at == '0') {
        ++at;
        count = 1;
    } else {
        while (at < end && IsDigit(*at)) {
            digits = digits * 10 + static_cast<uint64_t>(*at - '0');
            ++count;
            ++at;
        }
    }
    bool whole = true;
    int exponent = 0;
    if (at < end && *at == '.') {
        whole = false;
        ++at;
        if (at == end || !IsDigit(*at)) return false;
        while (at < end && IsDigit(*at)) {
            digits = digits * 10 + static_cast<uint64_t>(*at - '0');
            ++count;
            --exponent;
            ++at;
        }
    }
    // More digits than 64 bits surely hold: the sums above may have wrapped.
    if (count > 19) return false;
    if (at < end && (*at == 'e' || *at == 'E')) {
        whole = false;
        ++at;
        bool down = false;
        if (at < end && (*at == '+' || *at == '-')) down = *at++ == '-';
        if (at == end || !IsDigit(*at)) return false;
        int written = 0;
        int places = 0;
        while (at < end && IsDigit(*at)) {
            written = written * 10 + (*at - '0');
            if (++places > 4) return false;
            ++at;
        }
        exponent += down ? -written : written;
    }
    while (at < end && IsSpace(*at)) ++at;
    if (at != end) return false;
    if (whole) {
        if (count > 18) return false;
        out.kind = Json::Number::Kind::Signed;
        out.i = negative ? -static_cast<int64_t>(digits) : static_cast<int64_t>(digits);
        return true;
    }
    if (digits > (uint64_t{1} << 53) || exponent < -22 || exponent > 22) return false;
    double d = static_cast<double>(digits);
    d = exponent < 0 ? d / EXACT_TENS[-exponent] : d * EXACT_TENS[exponent];
    out.kind = Json::Number::Kind::Float;
    out.d = negative ? -d : d;
    return true;
}

// A number as the document reader reads it, from its text: JSON's grammar exactly; a whole number
// (no '.', 'e' or 'E') into 64 bits where it fits, every other number into the nearest double, which
// must be finite. The walker only finds where the number lies: its own conversion of long numbers
// cannot be trusted here.
bool ReadNumber(std::string_view token, Json::Number& out) {
    while (!token.empty() &&
           (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
        token.remove_suffix(1);
    const char* p = token.data();
    const char* end = p + token.size();
    const char* at = p;
    bool whole = true;
    if (at < end && *at == '-') ++at;
    if (at == end || !IsDigit(*at)) return false;
    if (*at == '0')
        ++at;
    else
        while (at < end && IsDigit(*at)) ++at;
    if (at < end && *at == '.') {
        whole = false;
        ++at;
        if (at == end || !IsDigit(*at)) return false;
        while (at < end && IsDigit(*at)) ++at;
    }
    if (at < end && (*at == 'e' || *at == 'E')) {
        whole = false;
        ++at;
        if (at < end && (*at == '+' || *at == '-')) ++at;
        if (at == end || !IsDigit(*at)) return false;
        while (at < end && IsDigit(*at)) ++at;
    }
    if (at != end) return false;
    if (whole) {
        if (*p == '-') {
            int64_t i = 0;
            if (auto r = std::from_chars(p, end, i); r.ec == std::errc() && r.ptr == end) {
                out.kind = Json::Number::Kind::Signed;
                out.i = i;
                return true;
            }
        } else {
            uint64_t u = 0;
            if (auto r = std::from_chars(p, end, u); r.ec == std::errc() && r.ptr == end) {
                if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                    out.kind = Json::Number::Kind::Signed;
                    out.i = static_cast<int64_t>(u);
                } else {
                    out.kind = Json::Number::Kind::Unsigned;
                    out.u = u;
                }
                return true;
            }
        }
        // Too large for 64 bits: a double, as below.
    }
    out.kind = Json::Number::Kind::Float;
    auto r = std::from_chars(p, end, out.d);
    if (r.ec == std::errc() && r.ptr == end) return std::isfinite(out.d);
    if (r.ec != std::errc::result_out_of_range) return false;
    // Beyond a double's range either way: the document reader's own conversion settles it (a number
    // too small reads as zero, one too large is refused).
    std::string copy(token);
    out.d = std::strtod(copy.c_str(), nullptr);
    return std::isfinite(out.d);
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
    // Most values are not null: their first byte says so without the walker's check.
    std::string_view token = Current(state_).raw_json_token();
    if (token.empty() || token[0] != 'n') return false;
    bool isNull = false;
    return !Current(state_).is_null().get(isNull) && isNull;
}

bool Reader::Bool(bool& out) {
    return !Current(state_).get_bool().get(out);
}

bool Reader::Number(Json::Number& out) {
    // A number starts with its sign or a digit; the walker has not looked further.
    std::string_view token = Current(state_).raw_json_token();
    if (token.empty() || !(token[0] == '-' || IsDigit(token[0]))) return false;
    if (!ReadShortNumber(token, out) && !ReadNumber(token, out)) return false;
    double d = AsDouble(out);
    return d >= -limits_.largestNumber && d <= limits_.largestNumber;
}

// The length of a text's contents when it holds no escape (the walker has already checked its bytes
// and found where it ends); npos when it has one and must be read through the walker's unescaping.
std::size_t PlainLength(const char* contents) {
    const char* at = contents;
    while (*at != '"' && *at != '\\') ++at;
    return *at == '"' ? static_cast<std::size_t>(at - contents) : std::string_view::npos;
}

bool Reader::String(std::string& out) {
    od::value& value = Current(state_);
    std::string_view token = value.raw_json_token();
    if (!token.empty() && token[0] == '"') {
        // Most texts have no escape: their bytes go straight into the field, with no copy between.
        std::size_t length = PlainLength(token.data() + 1);
        if (length != std::string_view::npos) {
            od::raw_json_string raw;
            if (value.get_raw_json_string().get(raw)) return false;
            out.assign(token.data() + 1, length);
            return true;
        }
    }
    std::string_view text;
    if (value.get_string().get(text)) return false;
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
        // A key without escapes is read where it lies, as most are.
        std::string_view name;
        const char* raw = field.key().raw();
        if (std::size_t length = PlainLength(raw); length != std::string_view::npos)
            name = std::string_view(raw, length);
        else if (field.unescaped_key().get(name))
            return false;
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
