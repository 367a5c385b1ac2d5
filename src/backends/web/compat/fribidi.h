#pragma once
// The few FriBidi calls of the text runs, for the browser build, which has no FriBidi: every letter is
// given the paragraph's left-to-right level, so a line's runs stand in the order they are stored. The
// page ships only the Latin faces, in which that order is the reading order.
#include <cstdint>

typedef uint32_t FriBidiChar;
typedef int FriBidiStrIndex;
typedef uint32_t FriBidiCharType;
typedef uint32_t FriBidiParType;
typedef uint32_t FriBidiBracketType;
typedef signed char FriBidiLevel;

#define FRIBIDI_PAR_ON 0x00000040u

inline void fribidi_get_bidi_types(const FriBidiChar*, FriBidiStrIndex n, FriBidiCharType* types) {
    for (FriBidiStrIndex i = 0; i < n; ++i) types[i] = 0;
}

inline void fribidi_get_bracket_types(const FriBidiChar*, FriBidiStrIndex n, const FriBidiCharType*,
                                      FriBidiBracketType* brackets) {
    for (FriBidiStrIndex i = 0; i < n; ++i) brackets[i] = 0;
}

inline FriBidiLevel fribidi_get_par_embedding_levels_ex(const FriBidiCharType*, const FriBidiBracketType*,
                                                        FriBidiStrIndex n, FriBidiParType*,
                                                        FriBidiLevel* levels) {
    for (FriBidiStrIndex i = 0; i < n; ++i) levels[i] = 0;
    return 1;
}
