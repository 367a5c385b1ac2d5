#pragma once
// A broken property ends the run where it was found, saying which check it was.
#include <cstdio>
#include <cstdlib>

#define FUZZ_FAIL()                                                             \
    do {                                                                        \
        std::fprintf(stderr, "broken property at %s:%d\n", __FILE__, __LINE__); \
        std::abort();                                                           \
    } while (0)
