/*
 * Lays a list of actions out on the calendar and reads the result back. LitActions yields one text
 * per day, whose position is its distance from the first day; TraceAgenda places these texts from
 * dmin on and gathers the runs of free days as it goes, which JoursLibres then trims for display.
 * RelitAgenda and LitPeriode recover the day texts and the period, so they depend on the exact
 * layout: the period on the second line, the colon as seventh character of a date line. Within a
 * day text, "|" stands for a line break.
 */
#include "uAgendaModele.h"

#include "uTextesOutils.h"

#include <QtCore/QDate>

#include <stdexcept>

namespace {

const QString kSept = QStringLiteral("       ");

QString JourMois(PackedDate d)
{
    return PackedDateToText(d, 4);
}

// The rest of a line after its first word (from the blank or tab that ends it).
QString ApresPremierMot(const QString &ligne)
{
    // The blank itself is kept, because TraceAgenda puts this text straight after the colon of the
    // date line.
    for (qsizetype i = 0; i < ligne.size(); ++i)
        if (ligne[i] == QLatin1Char(' ') || ligne[i] == QLatin1Char('\t'))
            return ligne.mid(i);
    return QString();
}

// A month line, as laid out ("=Juin") or as the pane shows and saves it ("Juin ").
bool EstLigneMois(const QString &l)
{
    const QString t = l.startsWith(QLatin1Char('=')) ? l.mid(1).trimmed() : l.trimmed();
    for (int m = 1; m <= 12; ++m)
        if (t == MonthName(std::uint8_t(m)))
            return true;
    return false;
}

// A run of free days: "   le d" or "   du a au b".
QString Libres(int de, int a)
{
    if (de == a)
        return QStringLiteral("   le ") + QString::number(a);
    // JoursLibres cuts this text by position, so the three leading blanks and the place of the
    // first number must not change.
    return QStringLiteral("   du ") + QString::number(de) + QStringLiteral(" au ") + QString::number(a);
}

} // namespace

TLectureActions LitActions(const QStringList &lignes)
{
    TLectureActions r;
    int precedent = 0;
    bool premier = true;
    for (const QString &ligne : lignes) {
        if (ligne.startsWith(QLatin1Char('J'))) {
            int n = 0;
            try {
                n = AgendaDayOffset(ligne);
            } catch (const std::exception &e) {
                r.message = QString::fromStdString(e.what()) + QStringLiteral(":\r") + ligne;
                r.genre = 3;
                r.jours.clear();
                return r;
            }
            if (!premier) {
                // The first "J" line sets the origin whatever its number. After it, a gap of g
                // days adds g - 1 empty texts: J3 followed by J6 adds two, which keeps position
                // and day in step.
                const int g = n - precedent;
                if (g == 0 || g < 0) {
                    r.message = g == 0 ? QStringLiteral("2 dates identiques:\r") + ligne
                                       : QStringLiteral("Mauvaise chronologie: retour arrière dans le temps:\r") + ligne;
                    r.genre = g == 0 ? 2 : 3;
                    r.jours.clear();
                    return r;
                }
                for (int k = 1; k < g; ++k)
                    r.jours.append(QString());
            }
            premier = false;
            precedent = n;
            r.jours.append(ApresPremierMot(ligne));
        } else if (!premier) {
            // Other lines get seven blanks, the width of a date line's prefix, so that they align
            // under the day's text. Lines before the first "J" line belong to no day and are
            // ignored.
            const bool sansRetrait = ligne.startsWith(QLatin1Char('\t')) || ligne.startsWith(QLatin1Char('G'));
            r.jours.last() += QLatin1Char('|') + (sansRetrait ? QString() : kSept) + ligne.trimmed();
        }
    }
    // A final empty line of the list leaves an empty action on the last day: drop it.
    if (!r.jours.isEmpty()) {
        // Without this, a day holding nothing else would keep "|" and blanks, and TraceAgenda,
        // which tests for an empty text, would not count it as free.
        QString &der = r.jours.last();
        const qsizetype barre = der.lastIndexOf(QLatin1Char('|'));
        if (barre >= 0 && der.mid(barre + 1).trimmed().isEmpty())
            der.truncate(barre);
    }
    r.ok = true;
    return r;
}

QString LigneDate(PackedDate d)
{
    // Padding the day to two characters keeps the colon in seventh place for the 5th as for the
    // 15th; EstLigneDate and the reading back rely on it.
    QString jour = QString::number(PackedToDate(d).day());
    PadRight(jour, 2);
    return WeekdayName(d, 1) + QLatin1Char(' ') + jour + QLatin1Char(':');
}

bool EstLigneDate(const QString &ligne)
{
    // The length is tested first so that the two index accesses stay in range.
    return ligne.size() >= 7 && ligne[6] == QLatin1Char(':') && ligne[3] == QLatin1Char(' ');
}

bool EstLigneDateNue(const QString &ligne)
{
    return ligne.size() == 7 && EstLigneDate(ligne);
}

TAgendaTrace TraceAgenda(const QStringList &jours, PackedDate dmin, PackedDate dmax)
{
    TAgendaTrace t;
    QString texte = QStringLiteral("\t\t\tAgenda apicole personnel\r\n                    pour la période du ") + JourMois(dmin)
        + QStringLiteral(" au ") + JourMois(dmax) + QLatin1Char(' ') + CurrentYearText() + QStringLiteral(".\r\n\r\n");
    t.sansAction = jours.isEmpty();
    const QDate debut = PackedToDate(dmin);
    const QDate fin = PackedToDate(dmax);
    // Counts the days since dmin and serves as index into jours, so the first text falls on dmin
    // whatever number its "J" line had.
    int k = 0;
    int libreDe = 0; // first day of the open run of free days (0 = none)
    for (QDate d = debut; d <= fin; d = d.addDays(1), ++k) {
        if (d == debut || d.day() == 1) {
            texte += QLatin1Char('=') + MonthName(std::uint8_t(d.month())) + QStringLiteral("\r\n");
            t.libres.append(QLatin1Char(':') + MonthName(std::uint8_t(d.month())));
        }
        texte += LigneDate(DateToPacked(d));
        // Days beyond the end of the list get a bare date line but do not count as free, so the
        // free-days calendar stops with the last text.
        if (k < jours.size()) {
            texte += jours[k];
            if (jours[k].isEmpty()) {
                if (libreDe == 0)
                    libreDe = d.day();
            } else if (libreDe != 0) {
                // Stays within the month: runs are closed at each month end, so an open one began
                // on an earlier day of this month.
                const int dernier = d.day() - 1;
                t.libres.append(Libres(libreDe, dernier));
                libreDe = 0;
            }
            // Closing at the month end keeps each run under its own month line: free days from 28
            // June to 2 July give "   du 28 au 30", then, below July, "   du 1 au 2".
            const bool finMois = d.day() == d.daysInMonth() || d == fin || k + 1 == jours.size();
            if (libreDe != 0 && finMois) {
                t.libres.append(Libres(libreDe, d.day()));
                libreDe = 0;
            }
        }
        texte += QStringLiteral("\r\n");
    }
    // Here k is the number of days laid out, so the texts from k on found no date. Only the first
    // line of each is reported.
    for (int j = k; j < jours.size(); ++j)
        if (!jours[j].trimmed().isEmpty())
            t.horsPeriode.append(jours[j].section(QLatin1Char('|'), 0, 0).trimmed());
    texte += QLatin1Char('}');
    // Done on the whole text at the end, once the day texts have been examined; a "|", "{" or "}"
    // typed in an action is therefore treated as a mark too.
    texte.replace(QLatin1Char('|'), QStringLiteral("\r\n"));
    texte.replace(QLatin1Char('{'), QLatin1Char('.'));
    texte.remove(QLatin1Char('}'));
    t.lignes = SplitLines(texte);
    if (texte.endsWith(QLatin1Char('\n')))
        t.lignes.append(QString());
    return t;
}

QStringList RelitAgenda(const QStringList &lignes)
{
    QStringList jours;
    bool dansJour = false;
    // Skips the title and the period line, which LitPeriode reads.
    for (int i = 2; i < lignes.size(); ++i) {
        const QString &l = lignes[i];
        if (l.contains(QStringLiteral("------- légende")))
            break;
        if (EstLigneDate(l)) {
            // Each date line opens a new text, so a position equals a day offset only if the
            // agenda still has one date line per day.
            jours.append(l.mid(7));
            dansJour = true;
        } else if (dansJour && !l.isEmpty() && !l.startsWith(QLatin1Char(':')) && !EstLigneMois(l)) {
            jours.last() += QLatin1Char('|') + l;
        }
    }
    return jours;
}

QStringList EnleveLignesInutiles(const QStringList &lignes)
{
    QStringList r;
    if (!lignes.isEmpty())
        r.append(lignes[0]);
    int i = 1;
    while (i < lignes.size()) {
        int j = i;
        while (j < lignes.size() && EstLigneDateNue(lignes[j]))
            ++j;
        const int k = j - i;
        // Five bare lines for days 1 to 5 become day 1, "------- 5 jours", day 2, day 5. A shorter
        // run is copied line by line; what remains of it is measured again but can only be
        // shorter.
        if (k >= 4) {
            r << lignes[i] << QStringLiteral("------- ") + QString::number(k) + QStringLiteral(" jours") << lignes[i + 1]
              << lignes[j - 1];
            i = j;
        } else {
            r.append(lignes[i]);
            ++i;
        }
    }
    return r;
}

QStringList JoursLibres(const QStringList &libres)
{
    QStringList l = libres;
    // "du 1 au 3" also matches "du 1 au 30" and "du 1 au 31", so free months at the end go, then
    // their month lines. With "   du 12 au 30" left as last line, the result is "   A partir du
    // 12".
    while (!l.isEmpty() && (l.last().startsWith(QLatin1Char(':')) || l.last().contains(QStringLiteral("du 1 au 3"))))
        l.removeLast();
    if (!l.isEmpty())
        l.last() = QStringLiteral("   A partir ") + l.last().mid(3, 5);
    return QStringList{QStringLiteral("\tCalendrier des jours libres"), QString()} + l;
}

QStringList Legende(const QStringList &actions)
{
    QStringList l{QStringLiteral("*------- légende -------")};
    // Empty lines count towards the eleven although they add nothing.
    for (int i = 0; i < actions.size() && i < 11; ++i) {
        const QString &a = actions[i];
        // A colon exempts the line: "Gants: deux" is kept, while "J12 Visite" ends the legend.
        if (!a.contains(QLatin1Char(':')) && (a.startsWith(QLatin1Char('G')) || a.startsWith(QLatin1Char('J'))))
            break;
        if (!a.trimmed().isEmpty())
            l.append(QLatin1Char('(') + a.trimmed() + QLatin1Char(')'));
    }
    return l;
}

QStringList TronqueFin(const QStringList &lignes)
{
    QStringList l = lignes;
    // A bare date line has seven characters and goes, while an action behind seven blanks has at
    // least eight and stays. Month names can be longer, hence their own test.
    while (!l.isEmpty() && (l.last().size() < 8 || l.last().startsWith(QLatin1Char(':')) || EstLigneMois(l.last())))
        l.removeLast();
    return l;
}

QStringList AjouteLegende(const QStringList &lignes, const QStringList &legende)
{
    // The heading made by Legende contains this word, so a second call adds nothing.
    for (const QString &l : lignes)
        if (l.contains(QStringLiteral("légende")))
            return lignes;
    if (legende.isEmpty())
        return lignes;
    return lignes + QStringList{QString()} + legende;
}

bool LitPeriode(const QStringList &lignes, PackedDate &dmin, PackedDate &dmax)
{
    // A list of fewer than two lines gives an empty string here, and so false below.
    const QString l = lignes.value(1);
    const qsizetype p1 = l.indexOf(QLatin1Char('/'));
    if (p1 < 0)
        return false;
    const qsizetype p2 = l.indexOf(QLatin1Char('/'), p1 + 1);
    if (p2 < 0)
        return false;
    // Takes up to two characters before the slash and two after it: "du 9/10" gives " 9/10",
    // trimmed to "9/10". The year on the line is not read; the current one is used.
    const PackedDate a = TextToPackedDate(l.mid(std::max<qsizetype>(0, p1 - 2), 5).trimmed() + QLatin1Char('/') + CurrentYearText());
    const PackedDate b = TextToPackedDate(l.mid(p2 - 2, 5).trimmed() + QLatin1Char('/') + CurrentYearText());
    if (a == 0 || b == 0)
        return false;
    // Both dates are assigned only once both are readable, so the caller's values survive a
    // failure.
    dmin = a;
    dmax = b;
    return true;
}
