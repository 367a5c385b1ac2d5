#include "platform/JsonWriter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace Platform::Json {

namespace {

constexpr char HEX[] = "0123456789abcdef";

char* U16Escape(char* out, uint32_t unit) {
    out[0] = '\\';
    out[1] = 'u';
    out[2] = HEX[(unit >> 12) & 0xF];
    out[3] = HEX[(unit >> 8) & 0xF];
    out[4] = HEX[(unit >> 4) & 0xF];
    out[5] = HEX[unit & 0xF];
    return out + 6;
}

int DecimalDigits(uint64_t v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// Whole numbers and short binary fractions (halves down to 1/1024ths) below 10^15 whose exact
// decimal form has at most 15 significant digits: no other decimal that short lies within half a unit
// of the value, so that form is the shortest one, and the one the library's formatter gives. Most
// numbers of a tile document (ticks, beat fractions of seconds, zeros) are of this kind. Returns null
// for any other value.
char* ShortBinaryFraction(char* out, double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < 1e15)) return nullptr;
    const double scaled = magnitude * 1024.0;  // exact: a power of two
    const auto units = static_cast<uint64_t>(scaled);
    if (static_cast<double>(units) != scaled) return nullptr;
    const uint64_t whole = units >> 10;
    // part / 1024 = odd / 2^j = odd * 5^j / 10^j: exactly j decimals.
    const auto part = static_cast<uint32_t>(units & 1023u);
    int fractionDigits = 0;
    uint64_t fraction = 0;
    if (part != 0) {
        static constexpr uint32_t POWERS_OF_FIVE[] = {1,     5,     25,     125,     625,    3125,
                                                      15625, 78125, 390625, 1953125, 9765625};
        const int twos = std::countr_zero(part);
        fractionDigits = 10 - twos;
        fraction = uint64_t{part >> twos} * POWERS_OF_FIVE[fractionDigits];
    }
    // Below 1 there are at most ten significant digits; from 1 on the whole part counts too.
    if (whole >= 100000 && DecimalDigits(whole) + fractionDigits > 15) return nullptr;
    if (std::signbit(value)) *out++ = '-';
    out = std::to_chars(out, out + 20, whole).ptr;
    *out++ = '.';
    if (fractionDigits == 0) {
        *out++ = '0';
        return out;
    }
    for (int d = fractionDigits - 1; d >= 0; --d) {
        out[d] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return out + fractionDigits;
}

// The largest magnitude that still rounds to a finite float.
constexpr double FLOAT_EDGE = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;

// A double that is what FloatAsWritten makes of a float is spelled with that float's shortest digits,
// laid out as the library lays out a number (fixed from 1e-4 up to 1e15, else with an exponent). The
// text reads back as the very same double, so this holds for a double that only happens to be one.
// Returns null for any other value.
char* FloatDigits(char* out, double value) {
    if (!(std::fabs(value) < FLOAT_EDGE)) return nullptr;
    const auto single = static_cast<float>(value);
    if (single == 0 || FloatAsWritten(single) != value) return nullptr;
    char scientific[32];
    const char* end = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(single),
                                    std::chars_format::scientific)
                          .ptr;
    // d[.ddd]e±x: the digits, then the exponent of the first one.
    char* digits = out + (std::signbit(value) ? 1 : 0);
    int count = 0;
    const char* p = scientific;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') digits[count++] = *p;
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), end, exponent);
    if (std::signbit(value)) *out = '-';
    return nlohmann::detail::dtoa_impl::format_buffer(digits, count, exponent - (count - 1), -4,
                                                      std::numeric_limits<double>::digits10);
}

// Bytes that leave the plain run: controls, '"', '\\', DEL and everything above ASCII.
constexpr bool Plain(unsigned char c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

}  // namespace

double FloatAsWritten(float value) {
    if (!std::isfinite(value)) return value;
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double nearest = value;
    const auto read = std::from_chars(text, written.ptr, nearest);
    // The decimal could in principle sit so close to the float's rounding boundary that its double
    // rounds the other way; the float's own value is kept then.
    if (read.ec != std::errc() || static_cast<float>(nearest) != value) return value;
    return nearest;
}

namespace {
struct Scratch {
    std::string text;
    bool inUse = false;
};
thread_local Scratch scratch;
// A buffer larger than this is given back after the text that needed it.
constexpr std::size_t LARGEST_KEPT = std::size_t{32} << 20;
}  // namespace

Writer::Writer(bool asciiOnly) : buffer_(&own_), asciiOnly_(asciiOnly) {
    if (!scratch.inUse) {
        scratch.inUse = true;
        borrowed_ = true;
        buffer_ = &scratch.text;
    }
    data_ = buffer_->data();
    capacity_ = buffer_->size();
}

Writer::~Writer() {
    if (!borrowed_) return;
    if (buffer_->size() > LARGEST_KEPT) std::string().swap(*buffer_);
    scratch.inUse = false;
}

std::string Writer::Take() {
    std::string text(data_, size_);
    size_ = 0;
    return text;
}

void Writer::Grow(std::size_t bytes) {
    buffer_->resize(std::max({capacity_ * 2, size_ + bytes, std::size_t{1024}}));
    data_ = buffer_->data();
    capacity_ = buffer_->size();
}

void Writer::Integer(int64_t value) {
    char* out = Room(24);
    size_ += static_cast<std::size_t>(std::to_chars(out, out + 24, value).ptr - out);
}

void Writer::Unsigned(uint64_t value) {
    char* out = Room(24);
    size_ += static_cast<std::size_t>(std::to_chars(out, out + 24, value).ptr - out);
}

void Writer::Float(double value) {
    if (!std::isfinite(value)) {
        Put("null", 4);
        return;
    }
    char* out = Room(64);
    char* end = ShortBinaryFraction(out, value);
    if (!end) end = FloatDigits(out, value);
    // Otherwise the library's own formatter, the one its dump uses (not always the shortest spelling).
    if (!end) end = nlohmann::detail::to_chars(out, out + 64, value);
    size_ += static_cast<std::size_t>(end - out);
}

// Escapes like the library's dump with error_handler_t::replace: a sequence that stops being UTF-8
// becomes one U+FFFD, and the byte that broke it is read again as the start of what follows; a
// sequence cut off by the end of the text becomes one U+FFFD too.
void Writer::String(std::string_view s) {
    Put('"');
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    auto replacement = [&] {
        if (asciiOnly_)
            Put("\\ufffd", 6);
        else
            Put("\xEF\xBF\xBD", 3);
    };
    while (i < n) {
        std::size_t run = i;
        while (run < n && Plain(bytes[run])) ++run;
        Put(s.data() + i, run - i);
        i = run;
        if (i == n) break;

        const unsigned char c = bytes[i];
        if (c < 0x80) {
            switch (c) {
                case '\b':
                    Put("\\b", 2);
                    break;
                case '\t':
                    Put("\\t", 2);
                    break;
                case '\n':
                    Put("\\n", 2);
                    break;
                case '\f':
                    Put("\\f", 2);
                    break;
                case '\r':
                    Put("\\r", 2);
                    break;
                case '"':
                    Put("\\\"", 2);
                    break;
                case '\\':
                    Put("\\\\", 2);
                    break;
                default:
                    if (c == 0x7F && !asciiOnly_) {
                        Put(static_cast<char>(c));
                    } else {
                        char* out = Room(6);
                        size_ += static_cast<std::size_t>(U16Escape(out, c) - out);
                    }
            }
            ++i;
            continue;
        }

        // A lead byte: how long its sequence is and which range its second byte must fall in
        // (no overlong forms, no surrogates, nothing past U+10FFFF).
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;
        uint32_t codepoint;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            codepoint = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            codepoint = c & 0x0Fu;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            codepoint = c & 0x07u;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            replacement();  // a byte that starts nothing
            ++i;
            continue;
        }
        std::size_t k = 1;
        for (; k < length; ++k) {
            if (i + k >= n) break;
            const unsigned char b = bytes[i + k];
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) break;
            codepoint = (codepoint << 6) | (b & 0x3Fu);
        }
        if (k < length) {
            replacement();
            if (i + k >= n) break;  // cut off by the end of the text
            i += k;                 // the breaking byte starts over
            continue;
        }
        if (asciiOnly_) {
            char* out = Room(12);
            if (codepoint <= 0xFFFF) {
                out = U16Escape(out, codepoint);
            } else {
                out = U16Escape(out, 0xD7C0u + (codepoint >> 10));
                out = U16Escape(out, 0xDC00u + (codepoint & 0x3FFu));
            }
            size_ = static_cast<std::size_t>(out - data_);
        } else {
            Put(s.data() + i, length);
        }
        i += length;
    }
    Put('"');
}

void Writer::Document(const nlohmann::ordered_json& value) {
    using Type = nlohmann::ordered_json::value_t;
    switch (value.type()) {
        case Type::null:
            Put("null", 4);
            return;
        case Type::boolean:
            Write(value.get<bool>());
            return;
        case Type::number_integer:
            Integer(value.get<int64_t>());
            return;
        case Type::number_unsigned:
            Unsigned(value.get<uint64_t>());
            return;
        case Type::number_float:
            Float(value.get<double>());
            return;
        case Type::string:
            String(value.get_ref<const std::string&>());
            return;
        case Type::array:
            Put('[');
            for (const auto& item : value) {
                Document(item);
                Put(',');
            }
            Close(']');
            return;
        case Type::object:
            Put('{');
            for (auto it = value.begin(); it != value.end(); ++it) {
                String(it.key());
                Put(':');
                Document(it.value());
                Put(',');
            }
            Close('}');
            return;
        default:
            break;  // binary and discarded values: as the library writes them
    }
    const std::string text =
        value.dump(-1, ' ', asciiOnly_, nlohmann::ordered_json::error_handler_t::replace);
    Put(text.data(), text.size());
}

}  // namespace Platform::Json
