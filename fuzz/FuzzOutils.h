#pragma once
// What every fuzz target shares: a broken property ends the run where the fuzzer sees it, naming
// the line of the property (optimised builds fold the stack frames of the checks together).
#include <cstdio>
#include <cstdlib>

inline void check(bool ok, int ligne = __builtin_LINE())
{
    if (!ok) {
        std::fprintf(stderr, "property broken at line %d\n", ligne);
        std::abort();
    }
}
