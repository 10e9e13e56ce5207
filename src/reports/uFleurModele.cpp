/*
 * Builds the flowering calendar's text as lists of lines, keeping no state of its own between
 * calls. The views and searches start from the same run of recent seasons, pass over those without
 * a file and turn each record into a period phrase. Season views go oldest first while searches go
 * newest first, so the direction of each loop matters. LigneAvecPollen and PollenPossible work on
 * one line of such text.
 */
#include "uFleurModele.h"

#include "uDatesOutils.h"
#include "uFloraisons.h"

#include <QtCore/QFileInfo>

const QStringList MoisFleurs = {
    QStringLiteral("Janvier"), QStringLiteral("Février"), QStringLiteral("Mars"),      QStringLiteral("Avril"),
    QStringLiteral("Mai"),     QStringLiteral("Juin"),    QStringLiteral("Juillet"),   QStringLiteral("Aout"),
    QStringLiteral("Septembre"), QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Décembre"),
};

namespace {

QString Periode(const TFloraison &f)
{
    // The end date is optional: without it the start alone is given, as an approximate date.
    if (f.fin.isEmpty())
        return QStringLiteral("autour du ") + DayMonthToText(f.debut);
    return QStringLiteral("du ") + DayMonthToText(f.debut) + QStringLiteral(" au ") + DayMonthToText(f.fin);
}

bool ExisteSaison(const QString &saison)
{
    return QFileInfo::exists(FichierFloraisons(saison));
}

} // namespace

QStringList SaisonsRecentes()
{
    QStringList s;
    const int y = CurrentYearText().toInt();
    // toInt gives 0 when the text is no number, so the list is then empty; the test also keeps the
    // lowest year, y - 4, from going negative.
    if (y > 3)
        for (int a = y; a >= y - 4; --a)
            s.append(QString::number(a));
    return s;
}

QStringList SaisonsAvecFichier()
{
    QStringList s;
    // The seasons come newest first, so prepending each one found turns the order round: files for
    // 2025 and 2023 give 2023, 2025.
    for (const QString &a : SaisonsRecentes())
        if (ExisteSaison(a))
            s.prepend(a);
    return s;
}

QStringList LitSaison(const QString &saison)
{
    if (!ExisteSaison(saison))
        return {};
    QStringList l;
    for (const QString &ligne : LignesFloraisons(saison)) {
        TFloraison f;
        // For a line starting "Acacia: " the colon is at 6, so 8 characters are kept, the blank
        // included, and the period follows directly.
        if (LitLigneFloraison(ligne, f))
            l.append(QLatin1Char(' ') + ligne.left(ligne.indexOf(QLatin1Char(':')) + 2) + Periode(f));
    }
    // Added last, so a file without a readable record still gives its season as the only line.
    l.prepend(saison);
    return l;
}

QStringList VueSaison(const QString &saison)
{
    return QStringList{QChar(0x8D) + QStringLiteral("Recherche des floraisons constatées")} + LitSaison(saison);
}

QStringList VueToutesSaisons()
{
    const QStringList saisons = SaisonsRecentes();
    if (saisons.isEmpty())
        return {};
    QStringList l{QStringLiteral("Recherche des floraisons sur la période ") + saisons.last() + QStringLiteral("..")
                  + saisons.first()};
    // Walks backwards to get the oldest season first; the index must be signed for the test i >= 0
    // to end the loop.
    for (qsizetype i = saisons.size() - 1; i >= 0; --i)
        l += LitSaison(saisons[i]);
    return l;
}

QStringList ChercheMois(int mois, const QString &nomMois)
{
    QStringList l{QStringLiteral("\tFloraisons en ") + nomMois, QString()};
    // The slash and the blank bound the number: "/1 " does not match inside "/12 ".
    const QString cle = QLatin1Char('/') + QString::number(mois) + QLatin1Char(' ');
    bool trouve = false;
    for (const QString &saison : SaisonsRecentes()) {
        if (!ExisteSaison(saison))
            continue;
        // The season is written just before its first match, so a season without one leaves no
        // heading.
        bool premier = true;
        for (const QString &ligne : LignesFloraisons(saison)) {
            if (!ligne.contains(cle))
                continue;
            if (premier)
                l.append(saison);
            premier = false;
            l.append(QLatin1Char(' ') + ligne);
            trouve = true;
        }
    }
    if (!trouve)
        l.append(QStringLiteral("Aucune référence n'a été trouvée en ") + nomMois + QStringLiteral(".."));
    return l;
}

QStringList CherchePlante(const QString &legende)
{
    // Two names are in play: p.plante is the search key, p.nom serves the displayed title and the
    // "not found" line.
    const TPlanteChoisie p = PlanteDeLegende(legende);
    // The title keeps the name as the caption shows it, up to its "(".
    const qsizetype par = p.nom.indexOf(QLatin1Char('('));
    const QString nom = par >= 0 ? p.nom.left(par) : p.nom;
    QStringList l{QStringLiteral("\tFloraisons de ") + nom, QString()};
    if (!p.couleur.isEmpty())
        l << QStringLiteral("Couleur du pollen: ") + p.couleur << QString();
    bool trouve = false;
    for (const QString &saison : SaisonsRecentes()) {
        TFloraison f;
        if (!ChercheFloraison(saison, p.plante, f))
            continue;
        l.append(QStringLiteral(" En ") + saison + QStringLiteral(", ") + Periode(f));
        trouve = true;
    }
    if (!trouve)
        l.append(QStringLiteral("Aucune référence n'a été trouvée pour ") + nom + QStringLiteral(".."));
    return l;
}

QString LigneAvecPollen(const QString &ligne, quint32 couleur)
{
    QString l = ligne;
    const qsizetype dollar = l.indexOf(QLatin1Char('$'));
    if (dollar >= 0)
        l.truncate(dollar);
    if ((couleur & 0xFFFFFF) == 0xFFFFFF)
        return l + QStringLiteral("[BLANC]");
    // Padded to six digits, so 0x12AB gives "0012AB"; the mask drops the top byte, which would
    // lengthen the text.
    return l + QStringLiteral(" $") + QStringLiteral("%1").arg(couleur & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

bool PollenPossible(const QString &ligne)
{
    // The leading blank rules out season headings and the titles that start with a tab.
    return ligne.size() >= 6 && ligne.startsWith(QLatin1Char(' '));
}
