/*
 * Builds and filters plain text for the form, with no window and no state kept between calls.
 * Callers pass mode letters, names, dates or whole texts and get a new value back. Nothing here
 * opens a file: CheminRemarques only gives the path, and LitMenuRemarques expects the content
 * already read.
 */
#include "uVisitOuverture.h"

#include "uDatesOutils.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"

#include <QtCore/QRegularExpression>

QString CaptionVisite(char mode, const QString &rucher, const QString &ruche, PackedDate Dat)
{
    const QString r = u'"' + rucher + QStringLiteral("\" - ");
    // Modes 'c' and 'o', which use this suffix, take Dat as a plain year and not as a packed date:
    // 24 and 2024 both give " en 2024", and 0 leaves the year out.
    const QString an = Dat != 0 ? QString(QStringLiteral(" en 20") + QStringLiteral("%1").arg(Dat % 100, 2, 10, QLatin1Char('0')))
                                : QString();
    switch (mode) {
    case 'e': return r + QStringLiteral("Visite de ") + ruche;
    case 'h': return r + QStringLiteral("Historique de ") + ruche;
    case 'c': return QStringLiteral("Historique du rucher \"") + rucher + u'"' + an;
    case 'd':
        return QStringLiteral("Visite du rucher \"") + rucher + QStringLiteral("\" le ") + WeekdayDateText(Dat, 0, u'/', false, 0);
    case 'f': return r + QStringLiteral("Visite de ") + ruche + u' ' + WeekdayDateText(Dat, 0, u'/', false, 0);
    case 'l': return QStringLiteral("Liste des infoBulles de ") + rucher;
    case 'o': return QStringLiteral("Suivi sanitaire lié au mouvement de cadres dans \"") + rucher + u'"' + an;
    default: return QString();
    }
}

QString RetireHaussesDuJour(const QString &hausses, PackedDate Dat)
{
    if (!IsValidPackedDate(Dat))
        return hausses;
    // The day sits in the low five bits and the month in the next four: 1 May ends in 5 * 32 + 1 =
    // 161, which gives back 1 and 5.
    const int jour = Dat & 0x1F;
    const int mois = (Dat >> 5) & 0x0F;
    const int an = PackedYearText(Dat).toInt();
    // Day, month and year as whole numbers: a line of the same day of another year, or one
    // without its year, stays.
    const QRegularExpression date(QStringLiteral("(?<![0-9/])0*%1/0*%2/(%3|%4)(?![0-9])")
                                      .arg(jour)
                                      .arg(mois)
                                      .arg(an)
                                      .arg(an % 100, 2, 10, QLatin1Char('0')));
    QStringList garde;
    // Only CR LF separates lines, so a text with bare LF counts as one line and a match would drop
    // it whole. Empty pieces are kept, so a final line break survives the join.
    const QStringList lignes = hausses.split(QStringLiteral("\r\n"));
    for (const QString &l : lignes)
        if (!date.match(l).hasMatch())
            garde << l;
    return garde.join(QStringLiteral("\r\n"));
}

TMenuRemarques LitMenuRemarques(const QString &texte)
{
    TMenuRemarques m;
    for (const QString &l : SplitLines(texte)) {
        // Tested before the indent, otherwise a line of blanks would become an empty sub-item. The
        // star counts only in the first column.
        if (l.trimmed().isEmpty() || l.startsWith(u'*'))
            continue;
        if (l.startsWith(u' ') || l.startsWith(u'\t')) {
            // An indented line ahead of the first heading has no owner and is dropped.
            if (!m.rubriques.isEmpty())
                m.rubriques.last().textes << l.trimmed();
        } else {
            m.rubriques.append({l, {}});
        }
    }
    return m;
}

QString CheminRemarques()
{
    // No separator is added here, so DossierDonnees has to end with one.
    return DossierDonnees + QStringLiteral("Modèles/Remarques.txt");
}

QString SansCaracteres(const QString &s, QStringView refus)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s)
        if (!refus.contains(c))
            r += c;
    return r;
}

QString TexteExempleRemarques()
{
    return QStringLiteral("Placer vos remarques ici.\r\n\r\nCliquer droit pour menu\r\n\r\n{Approcher le pointeur pour effacer ce texte}");
}

// The colon after the first word is in CarsRefusesMemo, so SansCaracteres with that set would
// alter this text.
QString TexteExempleDestCR()
{
    return QStringLiteral("Exemples:\r\n\r\n12/5 3 CR dans R1,R2,R3 du rucher Bois\r\n15/5 2 CR vendues à M. Martin\r\n"
                          "22/5 4 remèrage de R4,R5,R6\r\n\r\n{Approcher le pointeur\r\n pour effacer ce texte}");
}
