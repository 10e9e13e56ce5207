#pragma once
// What every fuzz target shares: a broken property ends the run where the fuzzer sees it.
#include <cstdlib>

inline void check(bool ok)
{
    if (!ok)
        std::abort();
}
