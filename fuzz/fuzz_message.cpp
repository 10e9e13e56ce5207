// The pasted visit message's decoder, and the correction of the names it does not know. The
// first byte picks how the bytes become text. Whatever is accepted must hold in-range bytes and
// words, real dates and hives of the apiary (each group at least one); whatever is refused must
// say why and hand nothing over.
#include "FuzzTelephone.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uImportModele.h"
#include "uVisitSaisie.h"

#include <cstddef>
#include <cstdint>

namespace {
const QStringList kRuches = {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("N3"), QStringLiteral("R12")};

bool octet(std::uint8_t b, int max, bool haut = false)
{
    return b == 255 || (haut ? (b & 0x7F) : b) <= max;
}

void verifie(const TMessageImport &m)
{
    if (!m.Ok) {
        check(!m.Erreur.isEmpty() && m.Groupes.empty());
        return;
    }
    check(!m.Coordonnees || (m.Lat >= -90 && m.Lat <= 90 && m.Long >= -180 && m.Long <= 180));
    for (const TGroupeImport &g : m.Groupes) {
        check(!g.Ruches.isEmpty());
        for (const QString &n : g.Ruches)
            check(kRuches.contains(n));
        const auto &db = g.Visite.VisData.db;
        const auto &dw = g.Visite.VisData.dw;
        check(IsValidPackedDate(dw[dwDate]));
        check(octet(db[dbGauche], 11) && (db[dbGauche] == 255 || db[dbGauche] >= 1));
        check(octet(db[dbDroit], 12) && (db[dbDroit] == 255 || db[dbDroit] >= 3));
        check(octet(db[dbCCvus], 18) && octet(db[dbCPvus], 12) && octet(db[dbCCenlev], 12, true)
              && octet(db[dbPopu], 5) && octet(db[dbComport], 6) && octet(db[dbMouv], 10)
              && octet(db[dbMaladie], 5, true) && octet(db[dbMedic], 20) && octet(db[dbHausse], 8, true)
              && octet(db[dbGAR], 3) && octet(db[dbTemp], 127, true) && octet(db[dbNourSuc], 9)
              && octet(db[dbCiel], 4) && octet(db[dbVent], 5) && octet(db[dbSol], 5));
        check((dw[dwDoseTrait] & 0xFF00) == 0 && (dw[dwRecMiel] & 0xFF00) == 0 && (dw[dwNourQuant] & 0xFF00) == 0);
        check(dw[dwNum] != 0xFFFF && (dw[dwPoids] & 0xFF) != 255);
        check(!TexteTropLong(g.Visite));
        const QString texte = g.Visite.Pool + g.Visite.Rem;
        check(!g.Visite.Rem.contains(QChar(0xA3)) && !g.Visite.Rem.contains(u'~'));
        for (QChar c : texte)
            check(c.unicode() >= 32);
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
    QString t = TexteFuzz(data, size, 1);
    VerifieMessage(t);
    const TMessageImport m = DecodeMessage(t, kRuches);
    verifie(m);
    // Each unknown name corrected to a hive still free, as the window does, decodes again.
    if (m.Ok && !m.Inconnues.empty()) {
        const QStringList restantes = RuchesRestantes(m, kRuches);
        if (!restantes.isEmpty() && CorrigeNom(t, m.Inconnues.front(), restantes.front(), restantes))
            verifie(DecodeMessage(t, kRuches));
    }
    return 0;
}
