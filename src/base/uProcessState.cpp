/*
 * Keeps the reset functions in a function-local static, built on first use, whichever unit
 * registers first.
 */
#include "uProcessState.h"

#include <vector>

namespace ProcessState {
namespace {
std::vector<ResetFn> &resets()
{
    static std::vector<ResetFn> list;
    return list;
}
} // namespace

Registration::Registration(ResetFn fn)
{
    resets().push_back(fn);
}

void ResetAll()
{
    for (ResetFn fn : resets())
        fn();
}

} // namespace ProcessState
