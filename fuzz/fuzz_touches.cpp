// The key-script parser: any text, raw or not. Waits are never negative and every error
// carries the message its box shows.
#include "FuzzOutils.h"
#include "uEnvoiTouches.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool raw = data[0] & 1;
    const QString keys = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    const TKeyScript s = ParseKeys(keys, raw);
    for (const TKeyAction &a : s.actions) {
        check(a.kind != TKeyAction::Wait || a.ms >= 0);
        check(a.kind != TKeyAction::Error || !a.text.isEmpty());
    }
    return 0;
}
