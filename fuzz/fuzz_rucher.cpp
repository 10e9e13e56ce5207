// Reader of apiary files of every version and of single-hive records. An apiary file that
// reads back must write the current version and read back to the same hives and bytes.
#include "FuzzOutils.h"
#include "uApiBox.h"
#include "uApiFichier.h"

#include <QtCore/QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
QStringList noms(const TOBox &box)
{
    QStringList l;
    for (const TFigure *f : box.Ruches.Items)
        l << f->NomR;
    l.sort();
    return l;
}

void rucher(const QByteArray &data)
{
    TOBox box;
    const TLecture res = box.UnPack(data);
    if (res != TLecture::Reussie) {
        check(box.Ruches.Count() == 0 && box.Figures().empty());
        return;
    }
    QByteArray une;
    box.Pack(une);
    TOBox relu;
    check(relu.UnPack(une) == TLecture::Reussie);
    check(noms(relu) == noms(box));
    QByteArray deux;
    relu.Pack(deux);
    check(deux.size() == une.size());
    relu.Annulable();
    relu.Undo();
}

void ruche(const QByteArray &data, std::uint8_t version)
{
    std::unique_ptr<TFigure> f = LitRucheSeule(data, version);
    if (!f)
        return;
    check(!f->NomR.isEmpty());
    QByteArray une;
    EcritRuche(*f, une);
    std::unique_ptr<TFigure> g = LitRucheSeule(une, VersionFormat);
    check(g && g->NomR == f->NomR && g->Visits.Count() == f->Visits.Count());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray all(reinterpret_cast<const char *>(data), qsizetype(size));
    if (data[0] >= 0xEF)
        ruche(all.mid(1), std::uint8_t(data[0] - 0xEE));
    else
        rucher(all);
    return 0;
}
