/*
 * Builds the French texts shown for hives and apiaries, reading the objects without changing them.
 * Captions with two parts are joined by a backquote, QChar(96): CaptionAtelier and CaptionRucher
 * write it and BulleNoeud splits on it, so the three must change together. The longer texts use
 * carriage returns for lines and tabs for columns.
 */
#include "uTextesRuchers.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uReglages.h"
#include "uRucheTextes.h"

namespace {

QString Guillemets(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
// 0 and 1 both take the singular, as French does.
QString pluriel(int n) { return n >= 2 ? QStringLiteral("s") : QString(); }

} // namespace

QString TexteBulleRuche(const TFigure &f)
{
    QString t = InfoReine(f, QStringLiteral(","));
    if (!t.isEmpty())
        t.prepend(QStringLiteral(". "));
    // The text is put together backwards: the queen's part comes first, its separator is prepended
    // only if there is one, then the dates go in front.
    t.prepend(f.Visits.ListeDates(QLatin1Char(' '), 0, 2));
    // Index 0 adds nothing, and the size test keeps an index beyond the legend table from being
    // read.
    if (f.idRempliss != 0 && f.idRempliss < ReglagesFenetres.legendeRemplissage.size())
        t += ReglagesFenetres.legendeRemplissage[f.idRempliss].mid(7) + QStringLiteral(" .");
    return t;
}

QString TexteDatesRuche(const TFigure &f)
{
    return QStringLiteral("Dates de visite de ") + f.NomR + QStringLiteral(":\r\r") + f.Visits.ListeDates(QLatin1Char('\r'), 1, 1);
}

QString TexteDatesRucher(const TOBox &box)
{
    return QStringLiteral("Liste des dates de visite du rucher ") + Guillemets(box.Nom) + QStringLiteral("\r\r")
           + box.DatesVisit.ListeDates(QStringLiteral(",  "), 255);
}

QString TexteModifications(const TOBox &box)
{
    if (box.Modif.Count() == 0)
        return QString();
    QString t = QStringLiteral("\tModification de ") + Guillemets(box.Nom) + QStringLiteral("\r\r");
    QString an;
    for (std::uint16_t i = 0; i < box.Modif.Count(); ++i) {
        const TModif m = box.Modif.vGet(i);
        if (m.Dat.isEmpty())
            continue;
        const QStringList mots = m.LaDate.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // value() gives an empty string when a word is missing, where indexing would fail. "3 mai
        // 2020" puts "3 mai" on the line and 2020 in the heading, written only when the year
        // differs from the previous entry's.
        const QString annee = mots.value(2);
        if (annee != an) {
            t += QStringLiteral("\r //") + annee + QStringLiteral("\r");
            an = annee;
        }
        t += mots.value(0) + QLatin1Char(' ') + mots.value(1) + QStringLiteral("\t ") + m.Ruche + QLatin1Char('\t') + m.Act
             + QLatin1Char('\r');
    }
    return t;
}

QString CaptionAtelier(const TOBox &box)
{
    const int r = box.Ruches.CountByType('R');
    const int t = box.Ruches.CountByType('T');
    return QStringLiteral("Atelier") + QChar(96) + QString(6, u' ') + QString::number(r) + QStringLiteral(" ruche") + pluriel(r)
           + QStringLiteral(", ") + QString::number(t) + QStringLiteral(" ruchette") + pluriel(t) + QStringLiteral(" en réserve");
}

QString CaptionRucher(const TOBox &box, const QString &nom)
{
    if (!IsValidPackedDate(box.DepuisLe))
        return nom;
    // The padding grows with the name, in whole numbers: 16 letters give 5 + 8 = 13 spaces, 10
    // letters give 3 + 8 = 11.
    return nom + QChar(96) + QString(int(nom.size()) * 5 / 16 + 8, u' ') + QStringLiteral("modifié le ")
           + PackedDateToText(box.DepuisLe, 0, QLatin1Char('/'));
}

QString BulleNoeud(const QString &caption)
{
    // simplified() collapses the padding, so the two parts end up separated by a comma and one
    // space. A caption without a backquote, such as an undated apiary's, takes the path below.
    const qsizetype accent = caption.indexOf(QChar(96));
    if (accent >= 0)
        return caption.left(accent).simplified() + QStringLiteral(", ") + caption.mid(accent + 1).simplified();
    const QString t = caption.simplified();
    // A queen line starts with a mark that is not drawn.
    return t.startsWith(u'.') ? t.mid(1).trimmed() : t;
}

QString CaptionRuche(const TFigure &f)
{
    QString c = f.NomR + QStringLiteral("   ");
    const int h = f.getP4(3, 0);
    // Values outside 1 to 14 are left out, here and for the grids.
    if (h >= 1 && h <= 14)
        c += QString::number(h) + QStringLiteral(" hausse") + pluriel(h) + QLatin1Char(',');
    const int g = f.getP4(7, 0);
    if (g >= 1 && g <= 14)
        c += QString::number(g) + QStringLiteral(" grille") + pluriel(g) + QStringLiteral(" à reine,");
    switch (f.PropRuche[ppNourrisseur]) {
    case 1: c += QStringLiteral(" nourisseur cadre"); break;
    case 2: c += QStringLiteral(" nourisseur couvre-cadres"); break;
    case 3: c += QStringLiteral(" nourisseur d'entrée"); break;
    default: break;
    }
    // The comma separates a part from the next one; "2 hausses," with nothing after it loses it.
    if (c.endsWith(QLatin1Char(',')))
        c.chop(1);
    return c;
}

bool LigneReine(const TFigure &f, QString &caption)
{
    const int etat = f.Reine[3];
    // States 5, 8 and above give no line and leave caption untouched; 0 to 4, 6 and 7 give one.
    if (etat >= 5 && etat != 6 && etat != 7)
        return false;
    caption = QStringLiteral(".") + QString(19, u' ') + InfoReine(f, QStringLiteral(" ")).mid(5);
    return true;
}

QString CaptionAtelierVide()
{
    // A temporary box goes through the same function, so the wording cannot drift from that of a
    // loaded workshop.
    TOBox vide;
    return CaptionAtelier(vide);
}
