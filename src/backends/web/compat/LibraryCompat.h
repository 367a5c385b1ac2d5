#pragma once
// What the browser build's C++ library (LLVM 14's, as Emscripten ships it) lacks of C++20 and the game
// uses: floating-point to_chars and from_chars, make_unique_for_overwrite and bit_cast. Included before every
// file of the browser build only. The shortest text that reads back as the same number is found by
// trying precisions in turn, as the standard's to_chars promises.
#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <type_traits>

namespace std {

namespace muvra_compat {

template <class T>
T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>)
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class T>
to_chars_result Write(char* first, char* last, T value, const char* format, int precision) {
    char buffer[512];
    const int n = std::snprintf(buffer, sizeof buffer, format, precision, static_cast<double>(value));
    if (n < 0 || n >= static_cast<int>(sizeof buffer) || n > last - first)
        return {last, errc::value_too_large};
    std::memcpy(first, buffer, static_cast<size_t>(n));
    return {first + n, errc()};
}

// The fewest significant digits that read back as `value`, written in scientific form or, for the
// plain call, in fixed form where that is no longer (as to_chars chooses: the shorter, fixed on a tie).
template <class T>
to_chars_result Shortest(char* first, char* last, T value, bool scientificOnly) {
    constexpr int most = std::is_same_v<T, float> ? 9 : 17;
    char scientific[64];
    int digits = 1;
    for (; digits <= most; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
        if (ReadBack<T>(scientific) == value) break;
    }
    if (digits > most) digits = most;
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, static_cast<double>(value));
    const char* out = scientific;
    char fixed[400];
    if (!scientificOnly && std::isfinite(static_cast<double>(value))) {
        const char* e = std::strchr(scientific, 'e');
        const int exponent = e ? std::atoi(e + 1) : 0;
        const int decimals = std::max(0, digits - 1 - exponent);
        std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
        if (std::strlen(fixed) <= std::strlen(scientific)) out = fixed;
    }
    const size_t n = std::strlen(out);
    if (static_cast<ptrdiff_t>(n) > last - first) return {last, errc::value_too_large};
    std::memcpy(first, out, n);
    return {first + n, errc()};
}

template <class T>
from_chars_result Read(const char* first, const char* last, T& value, chars_format format) {
    char buffer[512];
    const size_t n = static_cast<size_t>(last - first) < sizeof buffer - 1 ? static_cast<size_t>(last - first)
                                                                           : sizeof buffer - 1;
    std::memcpy(buffer, first, n);
    buffer[n] = 0;
    // from_chars takes no leading space nor plus sign, and no hexadecimal unless asked.
    if (n == 0 || buffer[0] == ' ' || buffer[0] == '+' || buffer[0] == '\t' || buffer[0] == '\n')
        return {first, errc::invalid_argument};
    if (format != chars_format::hex) {
        const char* digits = buffer[0] == '-' ? buffer + 1 : buffer;
        if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
            value = 0;
            return {first + (digits - buffer) + 1, errc()};
        }
    }
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (std::is_same_v<T, float>)
        parsed = std::strtof(buffer, &end);
    else
        parsed = std::strtod(buffer, &end);
    if (end == buffer) return {first, errc::invalid_argument};
    if (errno == ERANGE) return {first + (end - buffer), errc::result_out_of_range};
    value = parsed;
    return {first + (end - buffer), errc()};
}

}  // namespace muvra_compat

inline to_chars_result to_chars(char* first, char* last, double value) {
    return muvra_compat::Shortest(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return muvra_compat::Shortest(first, last, value, false);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    if (format == chars_format::fixed) return muvra_compat::Write(first, last, value, "%.*f", 6);
    return muvra_compat::Shortest(first, last, value, format == chars_format::scientific);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    if (format == chars_format::fixed) return muvra_compat::Write(first, last, value, "%.*f", 6);
    return muvra_compat::Shortest(first, last, value, format == chars_format::scientific);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    return muvra_compat::Write(first, last, value,
                               format == chars_format::fixed        ? "%.*f"
                               : format == chars_format::scientific ? "%.*e"
                                                                    : "%.*g",
                               precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    return to_chars(first, last, static_cast<double>(value), format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format format = chars_format::general) {
    return muvra_compat::Read(first, last, value, format);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general) {
    return muvra_compat::Read(first, last, value, format);
}

template <class T>
requires std::is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t n) {
    return unique_ptr<T>(new std::remove_extent_t<T>[n]);
}

#ifndef __cpp_lib_bit_cast
// The replay format writes floats as their exact bits.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

}  // namespace std
