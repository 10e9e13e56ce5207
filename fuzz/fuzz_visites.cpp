// Readers of a hive's visit list in every format version, and of the apiary's visit-date list
// and movement log. The first byte picks the version (1..17); the rest is the stream.
// Whatever reads back whole must write and read back to the same records.
#include "FuzzOutils.h"
#include "uBinStream.h"
#include "uDicoVisite.h"
#include "uVisiStack.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
void visites(const QByteArray &data, std::uint8_t version)
{
    TVisiStack l;
    TBinReader r(data);
    if (!l.LoadFromStream(r, version)) {
        check(r.failed() && l.Count() == 0);
        return;
    }
    TVisite v;
    for (std::uint16_t i = 0; i < l.Count(); ++i) {
        check(l.vGet(i, v) == i);
        for (QChar c : {u'A', u'B', u'C', u'D', u'E', u'G', u'M', u'N', u'P'})
            v.GetToken(c);
        l.Modifies(i);
    }
    for (std::uint8_t q = 0; q <= 4; ++q)
        l.Last(q);
    l.PlanPrecedent(3, TFormePlan{});

    QByteArray out;
    TBinWriter w(out);
    l.SaveToStream(w);
    TVisiStack relue;
    TBinReader r2(out);
    check(relue.LoadFromStream(r2, 17) && r2.atEnd() && relue.Count() == l.Count());
    for (std::size_t i = 0; i < l.Items.size(); ++i) {
        const TVisData &a = l.Items[i];
        const TVisData &b = relue.Items[i];
        check(a.db == b.db && a.dw == b.dw && a.ds1 == b.ds1 && a.ds2 == b.ds2);
    }
}

void listes(const QByteArray &data)
{
    TBinReader r(data);
    TDateStack dates;
    TModiStack modifs;
    if (dates.LoadFromStream(r) && modifs.LoadFromStream(r)) {
        check(modifs.slm.size() == modifs.Count() && modifs.Actions.size() == modifs.Count());
        for (std::uint16_t i = 0; i < modifs.Count(); ++i)
            modifs.vGet(i);
        dates.ListeDates(QStringLiteral("\r"), 255);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray stream(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] == 0xFF)
        listes(stream);
    else
        visites(stream, std::uint8_t(data[0] % 17 + 1));
    return 0;
}
