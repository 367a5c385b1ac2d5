#pragma once
// A JSON number as the text spells it, and whether it fits a field: one rule for both readers.
#include <cstdint>
#include <limits>
#include <type_traits>

namespace Platform::Json {

struct Number {
    enum class Kind { Signed, Unsigned, Float };
    Kind kind = Kind::Signed;
    int64_t i = 0;   // Signed: a whole number that fits int64 (the text had no '.', 'e' or 'E')
    uint64_t u = 0;  // Unsigned: a whole number above int64's range that fits uint64
    double d = 0;    // Float: every other number, finite
};

enum class NumberFit { Fits, OutOfRange };

// A number into an integer, floating or enum field. Floats go into integers by dropping the fraction,
// within the integer's range; a float field takes any number that does not round to infinity.
template <class T>
NumberFit ConvertNumber(const Number& n, T& out) {
    if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (ConvertNumber(n, raw) != NumberFit::Fits) return NumberFit::OutOfRange;
        out = static_cast<T>(raw);
        return NumberFit::Fits;
    } else if constexpr (std::is_integral_v<T>) {
        switch (n.kind) {
            case Number::Kind::Float: {
                // The largest 64-bit value has no double: it rounds up to 2^64 (or 2^63), which does not fit.
                constexpr double BEYOND =
                    std::is_signed_v<T> ? -static_cast<double>(std::numeric_limits<T>::min())
                                        : 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
                if (!(n.d >= static_cast<double>(std::numeric_limits<T>::min()) &&
                      n.d <= static_cast<double>(std::numeric_limits<T>::max()) && n.d < BEYOND))
                    return NumberFit::OutOfRange;
                out = static_cast<T>(n.d);
                return NumberFit::Fits;
            }
            case Number::Kind::Unsigned:
                if (n.u > static_cast<uint64_t>(std::numeric_limits<T>::max())) return NumberFit::OutOfRange;
                out = static_cast<T>(n.u);
                return NumberFit::Fits;
            case Number::Kind::Signed:
                if (n.i < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    (n.i > 0 &&
                     static_cast<uint64_t>(n.i) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                    return NumberFit::OutOfRange;
                out = static_cast<T>(n.i);
                return NumberFit::Fits;
        }
        return NumberFit::OutOfRange;
    } else {
        static_assert(std::is_floating_point_v<T>);
        double d = n.kind == Number::Kind::Float      ? n.d
                   : n.kind == Number::Kind::Unsigned ? static_cast<double>(n.u)
                                                      : static_cast<double>(n.i);
        // A float is out of range once it would round to infinity: the shortest text of the largest
        // float (3.4028235e+38) reads as a double a little above it, and must still read.
        constexpr double FLOAT_EDGE = static_cast<double>(std::numeric_limits<float>::max()) + 0x1p103;
        if (std::is_same_v<T, float> && !(d < FLOAT_EDGE && d > -FLOAT_EDGE)) return NumberFit::OutOfRange;
        out = static_cast<T>(d);
        return NumberFit::Fits;
    }
}

// The double a number stands for (for limits on every number of a text).
inline double AsDouble(const Number& n) {
    return n.kind == Number::Kind::Float      ? n.d
           : n.kind == Number::Kind::Unsigned ? static_cast<double>(n.u)
                                              : static_cast<double>(n.i);
}

}  // namespace Platform::Json
