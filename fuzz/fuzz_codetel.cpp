// The phone TCP link's decoders: the answer listing the phone's visits and one visit's code.
// The first byte picks the reader and how the bytes become text. Whatever is accepted must be in
// range for the inputs it fills; whatever is refused must say why and hand over nothing but the
// hives named before a hive the apiary lacks.
#include "FuzzTelephone.h"
#include "uDicoVisite.h"
#include "uMelvMobilModele.h"
#include "uVisiStack.h"
#include "uVisitSaisie.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {
const std::vector<TRucheTel> &ruches()
{
    static const std::vector<TRucheTel> r = {
        {QStringLiteral("R1"), 10, 9}, {QStringLiteral("R2"), 6, 9}, {QStringLiteral("N3"), 5, 5}, {QStringLiteral("R12"), 12, 12}};
    return r;
}

bool dans(int v, int count)
{
    return v >= -1 && v < count;
}

void liste(const QString &t)
{
    const TListeTel l = DecodeListeTel(t);
    if (!l.Ok) {
        check(!l.Erreur.isEmpty() && l.Visites.empty());
        return;
    }
    for (const TVisiteTel &v : l.Visites) {
        // A refused date refuses its visit alone, which keeps its place in the list.
        check((v.Date != 0) == v.Refus.isEmpty());
        check(v.DateTexte.size() == 10 && !v.Rucher.trimmed().isEmpty() && v.Code.endsWith(u'}'));
        LigneVisiteTel(1, v);
    }
    TexteListeTel(l, QStringLiteral("Acquérir une visite"), false);
}

void code(const QString &t)
{
    const TCodeTel c = DecodeCodeTel(t, ruches());
    if (!c.Ok) {
        // Only a hive the apiary lacks leaves the hives named before it.
        check(!c.Erreur.isEmpty() && (c.Ruches.empty() || c.Erreur.startsWith(QStringLiteral("Ruche \""))));
    } else {
        check(!c.Ruches.empty());
    }
    for (const TRucheDecodee &r : c.Ruches) {
        const TVisitInput &s = r.Saisie;
        check(std::any_of(ruches().begin(), ruches().end(), [&](const TRucheTel &h) { return h.Nom == r.Nom; }));
        check(dans(s.Maladie, ItemsMaladie.Count()) && dans(s.GAR, ItemsGAR.Count()) && dans(s.Medic, ItemsMedic.Count())
              && dans(s.TailleEN, ItemsTailleEN.Count()) && dans(s.PrimSec, ItemsPrimSec.Count())
              && dans(s.ProvEN, ItemsProvEN.Count()) && dans(s.Popu, ItemsPopu.Count())
              && dans(s.Comport, ItemsComport.Count()) && dans(s.Mouv, ItemsMouv.Count()) && dans(s.Corps, 8)
              && dans(s.Droit, 13) && dans(s.Gauche, 12) && dans(s.CCgauf, 13) && dans(s.Construits, 13)
              && dans(s.CCvus, ItemsCCvus.Count()) && dans(s.CPvus, ItemsCPvus.Count()) && dans(s.CCajout, 13)
              && dans(s.CCenlev, 13) && dans(s.CPajout, 13) && dans(s.CPenlev, 13) && dans(s.NourSuc, ItemsNourSuc.Count())
              && dans(s.CadresOccupes, 13) && dans(s.Hausse, ItemsHausse.Count()));
        check(s.CouvBox < (1u << ItemsCouvBox.Count()) && s.Mortes < (1u << ItemsMortes.Count())
              && s.RnBox < (1u << ItemsRnBox.Count()));
        if (!s.Temp.isEmpty()) {
            bool ok = false;
            const int temp = s.Temp.toInt(&ok);
            check(ok && temp >= -127 && temp <= 127);
        }
        for (const QString &p : s.Plans)
            check(p.size() <= 12);
        for (QChar tag : r.Transferts)
            check(QStringView(u"ACMB").contains(tag));
        TVisite v;
        Encode(s, v);
        check(v.VisData.dw[0] == 0);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    InitialiseDecodeurs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QString t = TexteFuzz(data, size, 2);
    if (data[0] & 1)
        liste(t);
    else
        code(t);
    return 0;
}
