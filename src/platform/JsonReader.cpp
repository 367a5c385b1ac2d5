#include "platform/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::Json {

namespace {

// Real records nest a few levels deep. Deeper text is left to the document reader, which has no such
// bound; each level costs stack here.
constexpr int DEEPEST = 256;

// Zero bytes after the text: every scan stops at the first of them (a zero byte is JSON nowhere, so
// one inside the text ends the read as well), and a scan may look up to this far ahead of its place.
constexpr std::size_t PADDING = 64;

// One level deeper for the span of a container.
class Deeper {
public:
    explicit Deeper(int& depth) : depth_(depth) { ++depth_; }
    ~Deeper() { --depth_; }
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;
    bool TooDeep() const { return depth_ > DEEPEST; }

private:
    int& depth_;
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

// A byte that may go on a number's text (the grammar of the whole run is checked where it is read).
bool InNumber(char c) {
    return IsDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

// The numbers documents are made of (a tick, an index, a time like 12.25) in one pass over the text:
// at most 19 digits and a small exponent. A whole number goes straight into 64 bits; a fraction's
// digits and its power of ten are both exact doubles, so one multiplication or division by the power
// rounds exactly as the long conversion below does. The place after the number; nullptr when the
// number is not of this kind (or not JSON), and ReadNumber decides on the whole run.
const char* ReadShortNumber(const char* at, Json::Number& out) {
    bool negative = *at == '-';
    at += negative;
    if (!IsDigit(*at)) return nullptr;
    uint64_t digits = 0;
    int count = 0;
    if (*at == '0') {
        ++at;
        count = 1;
    } else {
        do {
            digits = digits * 10 + static_cast<uint64_t>(*at - '0');
            ++count;
            ++at;
        } while (IsDigit(*at));
    }
    bool whole = true;
    int exponent = 0;
    if (*at == '.') {
        whole = false;
        ++at;
        if (!IsDigit(*at)) return nullptr;
        do {
            digits = digits * 10 + static_cast<uint64_t>(*at - '0');
            ++count;
            --exponent;
            ++at;
        } while (IsDigit(*at));
    }
    // More digits than 64 bits surely hold: the sums above may have wrapped.
    if (count > 19) return nullptr;
    if (*at == 'e' || *at == 'E') {
        whole = false;
        ++at;
        bool down = false;
        if (*at == '+' || *at == '-') down = *at++ == '-';
        if (!IsDigit(*at)) return nullptr;
        int written = 0;
        int places = 0;
        do {
            written = written * 10 + (*at - '0');
            if (++places > 4) return nullptr;
            ++at;
        } while (IsDigit(*at));
        exponent += down ? -written : written;
    }
    // A number followed by more of a number's bytes ("01", "1.2.3") is for the long way to refuse.
    if (InNumber(*at)) return nullptr;
    if (whole) {
        if (count > 18) return nullptr;
        out.kind = Json::Number::Kind::Signed;
        out.i = negative ? -static_cast<int64_t>(digits) : static_cast<int64_t>(digits);
        return at;
    }
    if (digits > (uint64_t{1} << 53) || exponent < -22 || exponent > 22) return nullptr;
    double d = static_cast<double>(digits);
    d = exponent < 0 ? d / EXACT_TENS[-exponent] : d * EXACT_TENS[exponent];
    out.kind = Json::Number::Kind::Float;
    out.d = negative ? -d : d;
    return at;
}

// A number as the document reader reads it, from its text: JSON's grammar exactly; a whole number
// (no '.', 'e' or 'E') into 64 bits where it fits, every other number into the nearest double, which
// must be finite.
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

const char* SkipSpace(const char* at) {
    while (IsSpace(*at)) ++at;
    return at;
}

// The first byte from at that a text cannot simply copy: its closing quote, a backslash, a control
// character or the first byte of a non-ASCII character. Sixteen bytes a step where the processor has
// them, as most texts and keys are a run of plain ASCII.
const char* PlainRun(const char* at) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i space = _mm_set1_epi8(0x20);
    for (;;) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        // Signed, bytes from 0x80 up are below the space too.
        __m128i stop =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                         _mm_cmplt_epi8(bytes, space));
        if (int mask = _mm_movemask_epi8(stop)) return at + __builtin_ctz(static_cast<unsigned>(mask));
        at += 16;
    }
#else
    for (;;) {
        auto c = static_cast<unsigned char>(*at);
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) return at;
        ++at;
    }
#endif
}

// The length of the well-formed UTF-8 character at at (first byte from 0x80 up), or 0: no overlong
// forms, no surrogates, nothing above U+10FFFF, as the document reader holds texts to.
std::size_t Utf8Length(const char* at) {
    auto byte = [at](int i) { return static_cast<unsigned char>(at[i]); };
    auto follows = [&](int i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return byte(i) >= low && byte(i) <= high;
    };
    unsigned char first = byte(0);
    if (first >= 0xC2 && first <= 0xDF) return follows(1) ? 2 : 0;
    if (first == 0xE0) return follows(1, 0xA0) && follows(2) ? 3 : 0;
    if ((first >= 0xE1 && first <= 0xEC) || first == 0xEE || first == 0xEF)
        return follows(1) && follows(2) ? 3 : 0;
    if (first == 0xED) return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;
    if (first == 0xF0) return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
    if (first >= 0xF1 && first <= 0xF3) return follows(1) && follows(2) && follows(3) ? 4 : 0;
    if (first == 0xF4) return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
    return 0;
}

// Four hex digits of a \u escape; false when they are not.
bool ReadHex(const char* at, unsigned& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
        char c = at[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        out = out * 16 + digit;
    }
    return true;
}

void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A text from just after its opening quote into out, escapes undone (a \u pair of surrogates as the
// one character it stands for; a surrogate without its other half is no text). The place after the
// closing quote, or nullptr when the text is not well formed.
const char* ReadText(const char* at, std::string& out) {
    out.clear();
    for (;;) {
        const char* plain = PlainRun(at);
        out.append(at, static_cast<std::size_t>(plain - at));
        at = plain;
        auto c = static_cast<unsigned char>(*at);
        if (c == '"') return at + 1;
        if (c >= 0x80) {
            std::size_t length = Utf8Length(at);
            if (length == 0) return nullptr;
            out.append(at, length);
            at += length;
            continue;
        }
        if (c != '\\') return nullptr;  // a control character (or the end of the text)
        char escaped = at[1];
        at += 2;
        switch (escaped) {
            case '"':
            case '\\':
            case '/':
                out += escaped;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned code = 0;
                if (!ReadHex(at, code)) return nullptr;
                at += 4;
                if (code >= 0xDC00 && code <= 0xDFFF) return nullptr;
                if (code >= 0xD800 && code <= 0xDBFF) {
                    unsigned low = 0;
                    if (at[0] != '\\' || at[1] != 'u' || !ReadHex(at + 2, low) || low < 0xDC00 ||
                        low > 0xDFFF)
                        return nullptr;
                    at += 6;
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, code);
                break;
            }
            default:
                return nullptr;
        }
    }
}

// The text with zero bytes after it, kept per thread from one text to the next.
struct PaddedCopy {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;

    const char* Hold(std::string_view text) {
        std::size_t needed = text.size() + PADDING;
        if (needed > capacity) {
            capacity = needed + needed / 4;
            bytes = std::make_unique_for_overwrite<char[]>(capacity);
        }
        // (an empty view may hold no pointer at all, which memcpy may not be handed even for 0 bytes)
        if (!text.empty()) std::memcpy(bytes.get(), text.data(), text.size());
        std::memset(bytes.get() + text.size(), 0, PADDING);
        return bytes.get();
    }
};

}  // namespace

bool Reader::Walk(std::string_view text, const ReadLimits& limits,
                  ReaderDetail::FunctionRef<bool(Reader&)> read) {
    // The document reader passes over a byte order mark at the very start.
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) text.remove_prefix(3);
    thread_local PaddedCopy copy;
    // A walk may read a text while another is being read on the same thread (a record that reads one
    // of its own); the inner one gets a copy of its own.
    thread_local bool busy = false;
    std::unique_ptr<PaddedCopy> ownCopy;
    PaddedCopy* useCopy = &copy;
    if (busy) {
        ownCopy = std::make_unique<PaddedCopy>();
        useCopy = ownCopy.get();
    }
    struct Busy {
        bool& flag;
        bool was;
        ~Busy() { flag = was; }
    } keep{busy, busy};
    busy = true;

    const char* bytes = useCopy->Hold(text);
    Reader reader(SkipSpace(bytes), limits);
    if (!read(reader)) return false;
    // Nothing but white space may follow the value.
    return SkipSpace(reader.at_) == bytes + text.size();
}

bool Reader::Bool(bool& out) {
    const char* at = at_;
    if (at[0] == 't' && at[1] == 'r' && at[2] == 'u' && at[3] == 'e') {
        out = true;
        at_ = at + 4;
        return true;
    }
    if (at[0] == 'f' && at[1] == 'a' && at[2] == 'l' && at[3] == 's' && at[4] == 'e') {
        out = false;
        at_ = at + 5;
        return true;
    }
    return false;
}

bool Reader::Number(Json::Number& out) {
    const char* at = at_;
    // A number starts with its sign or a digit and runs over the bytes a number may hold; the
    // grammar of that run is ReadShortNumber's, or ReadNumber's for the rare long one.
    if (!(*at == '-' || IsDigit(*at))) return false;
    const char* after = ReadShortNumber(at, out);
    if (!after) {
        after = at + 1;
        while (InNumber(*after)) ++after;
        if (!ReadNumber(std::string_view(at, static_cast<std::size_t>(after - at)), out)) return false;
    }
    at_ = after;
    double d = AsDouble(out);
    return d >= -limits_.largestNumber && d <= limits_.largestNumber;
}

bool Reader::String(std::string& out) {
    if (*at_ != '"') return false;
    const char* contents = at_ + 1;
    const char* plain = PlainRun(contents);
    if (*plain == '"') {
        // Most texts have no escape and no character beyond ASCII: their bytes go straight in.
        out.assign(contents, static_cast<std::size_t>(plain - contents));
        at_ = plain + 1;
        return true;
    }
    const char* after = ReadText(contents, out);
    if (!after) return false;
    at_ = after;
    return true;
}

bool Reader::Object(ReaderDetail::FunctionRef<Key(std::string_view)> key) {
    Deeper deeper(depth_);
    if (deeper.TooDeep()) return false;
    const char* at = at_;
    if (*at != '{') return false;
    at = SkipSpace(at + 1);
    if (*at == '}') {
        at_ = at + 1;
        return true;
    }
    std::string unescaped;  // a key with escapes, held while its value is read
    for (;;) {
        if (*at != '"') return false;
        const char* contents = at + 1;
        const char* plain = PlainRun(contents);
        std::string_view name;
        if (*plain == '"') {
            // A key without escapes is read where it lies, as nearly all are.
            name = std::string_view(contents, static_cast<std::size_t>(plain - contents));
            at = plain + 1;
        } else {
            at = ReadText(contents, unescaped);
            if (!at) return false;
            name = unescaped;
        }
        at = SkipSpace(at);
        if (*at != ':') return false;
        at_ = SkipSpace(at + 1);
        switch (key(name)) {
            case Key::Taken:
                break;
            case Key::Ignored:
                if (!Skip()) return false;
                break;
            case Key::Stop:
                return false;
        }
        at = SkipSpace(at_);
        if (*at == ',') {
            at = SkipSpace(at + 1);
            continue;
        }
        if (*at != '}') return false;
        at_ = at + 1;
        return true;
    }
}

bool Reader::Array(ReaderDetail::FunctionRef<bool()> item) {
    Deeper deeper(depth_);
    if (deeper.TooDeep()) return false;
    const char* at = at_;
    if (*at != '[') return false;
    at = SkipSpace(at + 1);
    if (*at == ']') {
        at_ = at + 1;
        return true;
    }
    for (;;) {
        at_ = at;
        if (!item()) return false;
        at = SkipSpace(at_);
        if (*at == ',') {
            at = SkipSpace(at + 1);
            continue;
        }
        if (*at != ']') return false;
        at_ = at + 1;
        return true;
    }
}

// A value nobody reads must still be JSON, with its numbers within the limits.
bool Reader::Skip() {
    switch (*at_) {
        case '{': {
            auto ignore = [](std::string_view) { return Key::Ignored; };
            return Object(ignore);
        }
        case '[': {
            auto skip = [this]() { return Skip(); };
            return Array(skip);
        }
        case '"': {
            std::string text;
            return String(text);
        }
        case 't':
        case 'f': {
            bool b = false;
            return Bool(b);
        }
        case 'n':
            return Null();
        default: {
            Json::Number number;
            return Number(number);
        }
    }
}

}  // namespace Platform::Json
