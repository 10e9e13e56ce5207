/*
 * Moves or deletes the visit of one date in the listed hives and builds the French report.
 * CorrigeDates opens an edit on the box, walks the names up to the first empty field, and sorts
 * the hives by the result of ChangeOrDeleteDate. RuchesAvecVisite walks the same list without
 * changing anything, so a caller can ask before a move which hives already have a visit on the
 * target date.
 */
#include "uCorrectionDates.h"

#include "uApiBox.h"
#include "uDiversOutils.h"
#include "uTextesOutils.h"

namespace {

QString dateRapport(PackedDate d) { return PackedDateToText(d, 0, u'/'); }

} // namespace

PackedDate DateDeListe(const QString &item)
{
    // The whole text is tried first, since a date without a weekday holds blanks too: cutting "1er
    // Mars 2025" at its first blank would leave only "Mars 2025".
    const QString t = TrimText(item);
    if (const PackedDate d = TextToPackedDate(t))
        return d;
    // A weekday name in front: the date follows it.
    const qsizetype blanc = t.indexOf(QLatin1Char(' '));
    return blanc < 0 ? 0 : TextToPackedDate(TrimText(t.mid(blanc)));
}

TCorrection CorrigeDates(TOBox &box, const QString &noms, PackedDate d0, PackedDate d1, const TSuiteCorrection &autreCote)
{
    TCorrection c;
    TEdition edition(box, TChamp::Visites);
    // The box is marked whatever the dates: one notice as the correction ends, however it ends.
    struct Fin {
        TEdition &edition;
        // fin is declared after edition, so it is destroyed first: the edit is committed before
        // its own destructor runs, and nothing is given back, even on the early returns.
        ~Fin() { edition.Valide(); }
    } fin{edition};
    if (!IsValidPackedDate(d0, true))
        return c;
    // A move to no date would delete the visit.
    if (d1 != 0 && !IsValidPackedDate(d1, true))
        return c;
    QString sans, supprimees, deplacees;
    for (int i = 1; i <= 255; ++i) {
        const QString nom = ExtractField(std::uint16_t(i), noms, 0);
        if (nom.isEmpty())
            break;
        TFigure *f = box.Ruches.GetByName(nom);
        if (!f)
            continue;
        // The old visit is read out before the change, because autreCote needs it once d0 no
        // longer holds it.
        TVisite ancienne;
        ancienne.Clear(true);
        f->Visits.vGet(d0, ancienne);
        const std::uint8_t r = box.ChangeOrDeleteDate(f, d0, d1);
        if (r != 0 && autreCote)
            autreCote(*f, ancienne, d1);
        switch (r) {
        case 0: sans += nom + QLatin1Char(','); break;
        case 1: supprimees += nom + QLatin1Char(','); break;
        default: deplacees += nom + QLatin1Char(','); break;
        }
    }
    if (!sans.isEmpty())
        c.Rapport += QStringLiteral("Pas de date à modifier pour ") + DropLastChar(sans) + QStringLiteral("\r\r");
    if (!supprimees.isEmpty())
        c.Rapport += QStringLiteral("Visite du ") + dateRapport(d0) + QStringLiteral(" supprimée pour ")
                     + DropLastChar(supprimees) + QStringLiteral("\r\r");
    if (!deplacees.isEmpty())
        c.Rapport += QStringLiteral("Date modifiée (") + dateRapport(d0) + QStringLiteral(" => ") + dateRapport(d1)
                     + QStringLiteral(") pour ") + DropLastChar(deplacees);
    c.Faite = true;
    return c;
}

QString RuchesAvecVisite(const TOBox &box, const QString &noms, PackedDate d)
{
    QStringList prises;
    for (int i = 1; i <= 255; ++i) {
        const QString nom = ExtractField(std::uint16_t(i), noms, 0);
        if (nom.isEmpty())
            break;
        const TFigure *f = box.Ruches.GetByName(nom);
        if (f && f->Visits.idFromDate(d) != AucunIndex)
            prises << nom;
    }
    return prises.join(QStringLiteral(", "));
}
