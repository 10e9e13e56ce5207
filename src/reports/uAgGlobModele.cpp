/*
 * Turns a dated source text into agenda lines in a single pass, and shifts the day counts of such
 * a text by one day. The first useful line must open with a full date; the first word of each
 * later line decides whether it is a new date, a number of days after the last explicit date, or a
 * further action. ConstruitAgendaGlobal writes its days through Ecrivain, which adds the month
 * headings and so needs them in rising order. The build and the shift both stop at the first fault
 * and report its line and word in the result.
 */
#include "uAgGlobModele.h"

#include "uRucherOutils.h"
#include "uTextesOutils.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>

namespace {

QString PremierMot(const QString &ligne)
{
    static const QRegularExpression sep(QStringLiteral("[ \t]+"));
    return ligne.trimmed().section(sep, 0, 0);
}

QString ApresPremierMot(const QString &ligne)
{
    const QString t = ligne.trimmed();
    static const QRegularExpression sep(QStringLiteral("[ \t]"));
    const qsizetype p = t.indexOf(sep);
    // A lone word has nothing after it: "12/3" gives an empty action, "12/3  Visite" gives
    // "Visite".
    return p < 0 ? QString() : t.mid(p).trimmed();
}

bool EstNombre(const QString &mot)
{
    return !mot.isEmpty() && AllDigits(mot);
}

// Writes the day lines of an agenda, with a month heading at each new (year, month).
class Ecrivain {
public:
    explicit Ecrivain(QStringList &lignes) : m_lignes(lignes) {}
    void jour(const QDate &d, const QString &action)
    {
        // Year and month form one key, so December 2023 (24288) and January 2024 (24289) differ,
        // as does the same month of another year. The initial 0 matches no real month, which gives
        // the first day its heading.
        const int cle = d.year() * 12 + d.month();
        if (cle != m_mois) {
            m_lignes.append(QStringLiteral("===== ") + MonthName(std::uint8_t(d.month())) + QStringLiteral(" ==="));
            m_mois = cle;
        }
        QString l = WeekdayName(DateToPacked(d), 1) + QLatin1Char(' ') + PadNumLeft(2, std::uint16_t(d.day()));
        if (!action.isEmpty())
            l += QLatin1Char(' ') + action;
        m_lignes.append(l);
    }

private:
    QStringList &m_lignes;
    int m_mois = 0;
};

} // namespace

bool EstCommentaireAgGlob(const QString &ligne)
{
    // Only a "*" in the very first column marks a comment; " * note" counts as a useful line.
    return ligne.trimmed().isEmpty() || ligne.startsWith(QLatin1Char('*'));
}

int PremLigneUtile(const QStringList &lignes)
{
    for (int i = 0; i < lignes.size(); ++i)
        if (!EstCommentaireAgGlob(lignes[i]))
            return i;
    return -1;
}

QString CaptionAgGlob(const QString &nf, PackedDate dat)
{
    QString c = QStringLiteral("Agenda apicole");
    if (!nf.isEmpty())
        c += QStringLiteral(": ") + nf;
    // The two-digit year sits above the low nine bits of the packed date; 5 is padded to give "en
    // 2005".
    if (dat != 0)
        c += QStringLiteral(" en 20") + QStringLiteral("%1").arg(dat >> 9, 2, 10, QLatin1Char('0'));
    return c;
}

TAgGlobResultat ConstruitAgendaGlobal(const QStringList &source, const TAgGlobOptions &options)
{
    TAgGlobResultat r;
    r.caption = CaptionAgGlob(options.nomSource, 0);
    const int premiere = PremLigneUtile(source);
    const QString mot0 = premiere < 0 ? QString() : PremierMot(source[premiere]);
    // The first date must carry its year, since later dates borrow it: "12/3" has one slash,
    // becomes 0 and ends in the error box.
    const PackedDate d0 = mot0.count(QLatin1Char('/')) == 2 ? TextToPackedDate(mot0) : 0;
    if (premiere < 0 || d0 == 0 || !IsValidPackedDate(d0)) {
        const PackedDate auj = TodayPacked();
        r.ligneErreur = premiere;
        r.motErreur = mot0;
        r.boiteErreur = premiere < 0
            ? QStringLiteral("Le texte source ne contient aucune ligne utile\r\rImpossible de continuer")
            : QStringLiteral("Ligne ") + QString::number(premiere + 1) + QStringLiteral(": Le premier mot doit être une\r")
                + QStringLiteral("date valide de la forme \"jour/mois/année\"\r\r") + QStringLiteral("Exemple: ")
                + PackedDateToText(auj, 0, QLatin1Char('/'), true) + QStringLiteral("  ou  ") + PackedDateToText(auj, 5)
                + QStringLiteral("\r\rImpossible de continuer");
        return r;
    }
    r.caption = CaptionAgGlob(options.nomSource, d0);
    // A reference to r.lignes itself, so when erreur replaces that list, everything already
    // written goes, title included.
    QStringList &out = r.lignes;
    if (options.avecTitre)
        out.append(QLatin1Char('\t') + r.caption);
    Ecrivain ecrit(out);
    QDate base = PackedToDate(d0); // the last explicit date
    ecrit.jour(base, ApresPremierMot(source[premiere]));
    // Serves both as the lower limit for explicit dates and as the start of the filling, so no day
    // is written twice.
    QDate suivant = base.addDays(1); // the first day not written yet
    int delaiMax = 0;

    auto erreur = [&](int i, const QString &mot) {
        r.lignes = {QStringLiteral("£Erreur ligne ") + QString::number(i + 1) + QStringLiteral(": Mauvaise date ( ") + mot
                        + QStringLiteral(" )"),
                    QString(), QStringLiteral(";Les dates et décalages doivent être dans l'ordre croissant")};
        r.ligneErreur = i;
        r.motErreur = mot;
    };
    auto jusqua = [&](const QDate &d) {
        // Stops on the eve of d; the main loop then writes d with its action and moves suivant
        // past it.
        if (options.toutesDates)
            for (; suivant < d; suivant = suivant.addDays(1))
                ecrit.jour(suivant, QString());
    };

    for (int i = premiere + 1; i < source.size(); ++i) {
        const QString &ligne = source[i];
        if (EstCommentaireAgGlob(ligne))
            continue;
        const QString mot = PremierMot(ligne);
        QDate d;
        if (mot.contains(QLatin1Char('/'))) {
            const QStringList parts = mot.split(QLatin1Char('/'));
            bool okJ = false, okM = false;
            const int jour = parts[0].toInt(&okJ);
            const int mois = parts.value(1).toInt(&okM);
            if (!okJ || !okM || jour < 1 || jour > 31 || mois < 1 || mois > 12) {
                erreur(i, mot);
                return r;
            }
            if (parts.size() > 2)
                r.avertissements.append(QStringLiteral("Ligne ") + QString::number(i + 1)
                                        + QStringLiteral(", L'année précisée n'est pas prise en compte ( ") + mot
                                        + QStringLiteral(" )"));
            // The year is that of base, so explicit dates stay in the year of the first date,
            // while a delay may run into the next. The test on suivant also refuses the day just
            // written: a second 10/3 after 10/3 is an error.
            d = QDate(base.year(), mois, jour);
            if (!d.isValid() || d < suivant) {
                erreur(i, mot);
                return r;
            }
            jusqua(d);
            base = d;
            delaiMax = 0;
        } else if (EstNombre(mot)) {
            const int delai = mot.toInt();
            // Delays count from base, not from one another: after 10/3, the delays 5 and 12 give
            // 15/3 and 22/3. They must rise strictly, so 0 is refused, as is a number too large
            // for an int, which toInt turns into 0.
            if (delai <= delaiMax) {
                erreur(i, mot);
                return r;
            }
            d = base.addDays(delai);
            jusqua(d);
            delaiMax = delai;
        } else if (!mot.isEmpty() && mot[0].isDigit()) {
            // A word such as "12j" begins like a delay without being one; it stops the build
            // instead of passing for a further action.
            erreur(i, mot);
            return r;
        } else {
            out.append(QStringLiteral("       ") + ligne.trimmed());
            continue;
        }
        ecrit.jour(d, ApresPremierMot(ligne));
        suivant = d.addDays(1);
    }
    r.ok = true;
    return r;
}

TAgGlobDecalage DecaleDelais(const QStringList &source, int depuis, int sens)
{
    TAgGlobDecalage r;
    QStringList l = source;
    for (int i = std::max(0, depuis); i < l.size(); ++i) {
        const QString &ligne = l[i];
        if (EstCommentaireAgGlob(ligne))
            continue;
        const qsizetype barre = ligne.indexOf(QLatin1Char('/'));
        // A slash in second or third position marks a date such as 5/3 or 12/3. The delays after
        // it count from that date, so they keep their values.
        if (barre == 1 || barre == 2)
            break;
        const QString mot = PremierMot(ligne);
        if (!EstNombre(mot))
            continue;
        const int b = mot.toInt();
        if ((sens < 0 && b <= 1) || (sens > 0 && b >= 366)) {
            r.ligneErreur = i;
            r.motErreur = mot;
            r.boiteErreur = QStringLiteral("Ligne ") + QString::number(i + 1)
                + QStringLiteral(": Impossible de modifier le décalage de date \" ") + mot
                + QStringLiteral(" \"\r\rImpossible de continuer");
            // All or nothing: the untouched source is returned even if earlier lines were already
            // shifted, and modifiees is emptied to match.
            r.lignes = source;
            r.modifiees.clear();
            return r;
        }
        QString n = QString::number(b + sens);
        PadRight(n, 4);
        // Rebuilding the line drops its former indentation and spacing: "  7  Visite" moved by +1
        // becomes "8   Visite".
        l[i] = n + ApresPremierMot(ligne);
        r.modifiees.append(i);
    }
    r.ok = true;
    r.lignes = l;
    return r;
}

quint32 CouleurAnnee(const QStringList &source)
{
    const int i = PremLigneUtile(source);
    const QString mot = i < 0 ? QString() : PremierMot(source[i]);
    if (mot.isEmpty())
        return 0x808080;
    // Only the last two characters matter here, without a check of the date: 12/3/24 gives 24 % 5
    // = 4. A word that does not end in two digits gets the magenta below.
    const QString yy = mot.right(2);
    if (yy.size() == 2 && yy[0].isDigit() && yy[1].isDigit())
        return CouleursReine[yy.toInt() % 5];
    return 0xFF00FF;
}

bool RemplacementPossible(const QString &selection)
{
    return selection.size() >= 2 && selection.size() <= 64 && !selection.contains(QLatin1Char(' '));
}
