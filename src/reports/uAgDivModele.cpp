/*
 * Turns a text of colony divisions into a dated work agenda. run() reads the lines in order: a
 * dated line starts a division, and planifie() follows it with the undated lines below that divide
 * its targets again. genere() spreads the tasks of one division over days counted from the first
 * date, and ecrit() then prints those days as lines grouped by month. The lists of emptied and
 * queen-holding colonies are shared by these steps and fill up as names are read, so the order of
 * the calls matters.
 */
#include "uAgDivModele.h"

#include "uTextesOutils.h"

#include <QtCore/QDate>
#include <QtCore/QRegularExpression>

// AgDivTraiterPossible goes by position in this list, so the order and the first five places
// matter.
const QStringList AgDivJours = {QStringLiteral("2"), QStringLiteral("3"),  QStringLiteral("4"), QStringLiteral("5"),
                                QStringLiteral("6"), QStringLiteral("10"), QStringLiteral("11")};
// genere() looks for the word "oeufs" in the chosen text to set the start of production.
const QStringList AgDivProvCR = {QStringLiteral("par greffage"), QStringLiteral("avec une bande d'oeufs"),
                                 QStringLiteral("avec une bande de jeunes larves")};

bool AgDivTraiterPossible(const QString &jours)
{
    // 2 to 6 give true; 10 and 11, and a text not in the list (index -1), give false.
    const int i = AgDivJours.indexOf(jours);
    return i >= 0 && i < 5;
}

QStringList AgDivSourceDivision14()
{
    return {QStringLiteral("28/4 -R1 T1 +T2 T3"), QStringLiteral("T2 T4")};
}

QStringList AgDivSourceCourant()
{
    return {QStringLiteral("* Produire 8 reines depuis miniplus 3 éléments"),
            QString(),
            QStringLiteral("*1ere division de la souche M0 le 15 avril"),
            QStringLiteral("15/4 M0 M1 M2"),
            QString(),
            QStringLiteral("*Les nucs produits sont divisés à leur tour"),
            QStringLiteral("M1 M3 M4"),
            QStringLiteral("M2 M5 M6"),
            QString(),
            QStringLiteral("*La souche M0 est redivisée le 20 mai"),
            QStringLiteral("20/5 M0 M7 M8")};
}

QString AgDivNomPropose(const QString &evol)
{
    QString s = evol;
    // From "1 -> 4" the ">" goes first, then the spaces, which leaves "1-4" and the name
    // Division_1-4.div.
    const qsizetype p = s.indexOf(QLatin1Char('>'));
    if (p >= 0)
        s.remove(p, 1);
    s.remove(QLatin1Char(' '));
    return QStringLiteral("Division_") + s + QStringLiteral(".div");
}

namespace {

QStringList Mots(const QString &s)
{
    static const QRegularExpression sep(QStringLiteral("[ \t]+"));
    return s.trimmed().split(sep, Qt::SkipEmptyParts);
}

bool Dans(const QString &liste, const QString &nom)
{
    // Works on lists that begin with a space and have one after each name, so M1 is not found in "
    // M10 ".
    return liste.contains(QLatin1Char(' ') + nom + QLatin1Char(' '));
}

class Planificateur {
public:
    Planificateur(const QStringList &source, const TAgDivOptions &o, TAgDivResultat &r) : m_src(source), m_o(o), m_r(r) {}

    void run();

private:
    // The name without its prefix; "+" puts it in the queen list, "-" in the emptied list.
    QString prefixe(const QString &mot)
    {
        // A name is added once, so reading the same word again, as planifie() and genere() do,
        // leaves the lists unchanged.
        if (mot.startsWith(QLatin1Char('+'))) {
            if (!Dans(m_reines, mot.mid(1)))
                m_reines += mot.mid(1) + QLatin1Char(' ');
            return mot.mid(1);
        }
        if (mot.startsWith(QLatin1Char('-'))) {
            if (!Dans(m_vides, mot.mid(1)))
                m_vides += mot.mid(1) + QLatin1Char(' ');
            return mot.mid(1);
        }
        return mot;
    }
    // k is the day counted from the first date and can be negative. A later text for the same day
    // is joined with a space, unless it equals all that the day holds so far.
    void ajoute(int k, const QString &texte)
    {
        auto it = m_r.jours.find(k);
        if (it == m_r.jours.end())
            m_r.jours[k] = texte.trimmed();
        else if (it->second != texte)
            it->second += QLatin1Char(' ') + texte;
    }
    // Replaces the agenda by the message; m_erreur then keeps run() from reaching ecrit().
    void erreur(const QString &message)
    {
        m_r.agenda = {QString(), QStringLiteral(".Erreur:"), QLatin1Char('.') + message + QLatin1Char('.')};
        m_r.ligneErreur = m_ligne;
        m_erreur = true;
    }
    bool planifie(int i, const QStringList &mots, int d);
    void genere(const QStringList &mots, int d);
    void ecrit();

    const QStringList &m_src;
    const TAgDivOptions &m_o;
    TAgDivResultat &m_r;
    bool m_erreur = false;
    int m_ligne = 0;
    int m_J = 0;
    int m_delaiReine = 0;
    int m_delaiOrph = 0;
    int m_seuil = 30;
    // Both lists start as one space because Dans() looks for a space before the name.
    QString m_vides = QStringLiteral(" ");
    QString m_reines = QStringLiteral(" ");
};

void Planificateur::run()
{
    m_J = m_o.jours.toInt();
    bool okR = false, okO = false;
    m_delaiReine = m_o.delaiReine.trimmed().toInt(&okR);
    m_delaiOrph = m_o.delaiOrph.trimmed().toInt(&okO);
    if (!okR || !okO) {
        const QString t = okR ? m_o.delaiOrph : m_o.delaiReine;
        m_r.boiteErreur = QStringLiteral("« %1 » n'est pas un nombre entier valide").arg(t);
        return;
    }
    int d = 0;
    for (int i = 0; i < m_src.size() && !m_erreur; ++i) {
        m_ligne = i;
        const QString ligne = m_src[i].trimmed();
        if (ligne.size() > 3 && ligne[0] >= QLatin1Char('1') && ligne[0] <= QLatin1Char('9')) {
            const QStringList mots = Mots(ligne);
            PackedDate date = TextToPackedDate(mots[0] + QLatin1Char('/') + CurrentYearText());
            if (date == 0) {
                erreur(QStringLiteral("Date incorrecte: ") + mots[0]);
                break;
            }
            // A date before the first one is taken as next year's: 512 is one year in the packed
            // form, so 10/1 after a first date of 15/12 becomes day 26.
            if (m_r.premiereDate != 0 && date < m_r.premiereDate)
                date = PackedDate(date + 512);
            if (m_r.premiereDate != 0)
                d = int(DaysBetweenPacked(date, m_r.premiereDate));
            else
                m_r.premiereDate = date;
            const QString souche = mots.value(1);
            const QString nom = souche.startsWith(QLatin1Char('+')) || souche.startsWith(QLatin1Char('-')) ? souche.mid(1) : souche;
            // Tested before prefixe() records the "-" of this very line: in "28/4 -R1 T1" R1 can
            // still be divided, but a later dated line with R1 as its source is refused.
            if (Dans(m_vides, nom)) {
                erreur(QStringLiteral("Utilisation d'une ruche(tte) vidée comme souche: ") + souche);
                break;
            }
            prefixe(souche);
            if (!nom.isEmpty() && !Dans(m_r.souchLab, nom))
                m_r.souchLab += nom + QLatin1Char(' ');
            if (!planifie(i, mots.mid(1), d))
                break;
        } else if (!ligne.isEmpty() && ligne[0] >= QLatin1Char('A') && ligne[0] <= QLatin1Char('Z')) {
            // An undated line is only checked here; any tasks it has were made by planifie() for a
            // dated line above.
            QString nom = Mots(ligne).value(0);
            if (nom.startsWith(QLatin1Char('+')) || nom.startsWith(QLatin1Char('-')))
                nom = nom.mid(1);
            if (Dans(m_vides, nom)) {
                erreur(nom + QStringLiteral(" est vide"));
                break;
            }
        }
    }
    if (m_erreur)
        return;
    if (m_r.premiereDate == 0) {
        erreur(QStringLiteral("Aucune date n'est précisée"));
        return;
    }
    ecrit();
    QString nuc = m_r.nucLab;
    nuc.remove(QLatin1Char('\n'));
    const int n = CountWords(m_r.souchLab);
    // Sources plus new colonies minus emptied ones: the sample of AgDivSourceDivision14 has source
    // R1, new colonies T1 to T4 and R1 emptied, so "1 -> 4".
    m_r.evol = QString::number(n) + QStringLiteral(" -> ") + QString::number(n + CountWords(nuc) - CountWords(m_vides));
    m_r.ok = true;
}

bool Planificateur::planifie(int i, const QStringList &mots, int d)
{
    if (m_erreur)
        return false;
    if (mots.size() < 2) {
        erreur(QStringLiteral("Pas assez de colonies pour la division"));
        return false;
    }
    QStringList division = mots;
    if (division[0].startsWith(QLatin1Char('+')) || division[0].startsWith(QLatin1Char('-')))
        division[0] = division[0].mid(1);
    // Must precede the loop: it records the "+" of the targets, which decides the delay below.
    genere(division, d);
    QStringList cibles;
    for (int t = 1; t < division.size() && t <= 4; ++t)
        cibles.append(division[t].startsWith(QLatin1Char('+')) || division[t].startsWith(QLatin1Char('-')) ? division[t].mid(1)
                                                                                                            : division[t]);
    for (int j = i + 1; j < m_src.size(); ++j) {
        const QString ligne = m_src[j].trimmed();
        if (ligne.isEmpty() || ligne.startsWith(QLatin1Char('*')))
            continue;
        QStringList redivision = Mots(ligne);
        // Also records a "-" here, so that genere() reports this colony as emptied.
        const QString r = prefixe(redivision[0]);
        if (!cibles.contains(r))
            continue;
        redivision[0] = r;
        if (redivision.size() < 2)
            continue;
        // A target that received a queen waits delaiReine days, a queenless one delaiOrph: with 20
        // and 40, T2 given as +T2 on day 0 is divided on day 20.
        genere(redivision, d + (Dans(m_reines, r) ? m_delaiReine : m_delaiOrph));
    }
    return true;
}

void Planificateur::genere(const QStringList &mots, int d)
{
    const QString S = mots[0];
    QStringList cibles;
    for (int t = 1; t < mots.size() && t <= 4; ++t)
        cibles.append(prefixe(mots[t]));
    const QString T = cibles.join(QLatin1Char(' '));
    if (m_o.cxJ) {
        ajoute(d - 8, QStringLiteral("Isoler reine de ") + S);
        // The cells go in on d + 1, so production starts m_J days before that, or two days sooner
        // still with eggs: for d 0 and m_J 10, day -9 or day -11.
        ajoute(m_o.provCR.contains(QStringLiteral("oeufs")) ? d - 1 - m_J : d + 1 - m_J, QStringLiteral("Démarrer production CR"));
    }
    if (Dans(m_vides, S)) {
        ajoute(d, QStringLiteral("Diviser ") + S + QStringLiteral(" vers ") + T + QStringLiteral(". ") + S + QStringLiteral(" vidée."));
    } else {
        if (m_o.eloign) {
            ajoute(d, QStringLiteral("Diviser ") + S + QStringLiteral(" vers ") + T + QStringLiteral(". Eloigner ") + S + QLatin1Char('.'));
        } else {
            ajoute(d, QStringLiteral("Diviser ") + S + QStringLiteral(" vers ") + T + QStringLiteral(". Confiner ") + S + QLatin1Char('.'));
            ajoute(d + 3, QStringLiteral("Installer ") + S + QStringLiteral(" sur site."));
        }
        if (m_o.details) {
            ajoute(d, QStringLiteral("positionner ") + T + QStringLiteral(" à la place de ") + S + QLatin1Char('.'));
            if (cibles.size() > 1) {
                ajoute(d + 3, QStringLiteral("Ecarter ") + T + QStringLiteral(" de 25 cm, Nourrir."));
                ajoute(d + 5, QStringLiteral("Ecarter ") + T + QStringLiteral(" de 25 cm, Nourrir."));
            }
        }
    }
    int premiereReine = -1;
    for (int t = 0; t < cibles.size(); ++t)
        if (Dans(m_reines, cibles[t])) {
            premiereReine = t;
            break;
        }
    if (m_o.traiter) {
        // Day 24 without introduced cells, day 17 with cells of up to 8 days; beyond that, -1
        // means no treatment is planned.
        const int delai = !m_o.cxJ ? 24 : (m_J <= 8 ? 17 : -1);
        if (delai >= 0) {
            QStringList u = cibles;
            if (premiereReine >= 0)
                u.removeAt(premiereReine);
            ajoute(d + delai, QStringLiteral("Traiter varroise dans ") + u.join(QLatin1Char(' ')).trimmed() + QLatin1Char('.'));
        }
    }
    if (m_o.cxJ) {
        QStringList v = cibles;
        // The source takes the place of the first target with a queen: M0 divided into M1 and +M2
        // gives "M1 M0".
        if (premiereReine >= 0)
            v[premiereReine] = S;
        ajoute(d + 1, QStringLiteral("Introduire C") + m_o.jours + QStringLiteral("J dans ") + v.join(QLatin1Char(' ')).trimmed()
                          + QLatin1Char('.'));
    }
    // The first queenless target opens the sentence and the next ones add only their name; the
    // full stop added last closes it, so another text for that day starts a new line in ecrit().
    bool orphelin = false;
    for (const QString &c : cibles) {
        if (!Dans(m_reines, c)) {
            ajoute(d + 35, orphelin ? c
                                    : QStringLiteral("Controler ponte") + (m_o.details ? QStringLiteral(", marquer la reine") : QString())
                                          + QStringLiteral(" dans ") + c);
            orphelin = true;
        }
        if (!Dans(m_r.nucLab, c)) {
            m_r.nucLab += c + QLatin1Char(' ');
            if (m_r.nucLab.size() > m_seuil) {
                // The space after the line break keeps the next name findable by Dans().
                m_r.nucLab += QStringLiteral("\n ");
                m_seuil += 30;
            }
        }
    }
    if (orphelin)
        ajoute(d + 35, QStringLiteral("."));
}

void Planificateur::ecrit()
{
    static const char *const mois[12] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                                         "Juillet", "Aout",    "Septembre", "Octobre", "Novembre", "Décembre"};
    // A task can fall before day -11, for instance on day -12 with eggs and m_J 11; otherwise the
    // bound shows only when tout prints the empty days.
    const int debut = std::min(-11, m_r.jours.empty() ? -11 : m_r.jours.begin()->first);
    const int fin = m_r.jours.empty() ? -11 : m_r.jours.rbegin()->first;
    const QDate premiere = PackedToDate(m_r.premiereDate);
    // From the first division's anniversary on, months repeat: such days say their year.
    const QDate anniversaire = premiere.addYears(1);
    int dernierMois = 0;
    for (int k = debut; k <= fin; ++k) {
        const auto it = m_r.jours.find(k);
        if (it == m_r.jours.end() && !m_o.tout)
            continue;
        const QDate date = premiere.addDays(k);
        const bool avecAnnee = date >= anniversaire;
        const QString annee = avecAnnee ? QString::number(date.year()) : QString();
        if (date.year() * 12 + date.month() != dernierMois) {
            m_r.agenda.append(QStringLiteral("==== ") + QString::fromUtf8(mois[date.month() - 1])
                              + (avecAnnee ? QLatin1Char(' ') + annee : QString()) + QStringLiteral(" ==="));
            dernierMois = date.year() * 12 + date.month();
        }
        QString texte = WeekdayName(date, 3) + PadNumLeft(2, std::uint16_t(date.day()))
            + (avecAnnee ? QStringLiteral("/%1/%2").arg(date.month()).arg(annee) : QString()) + QLatin1Char(' ')
            + (it == m_r.jours.end() ? QString() : it->second);
        bool premierePartie = true;
        auto partie = [&](QString p) {
            p = p.trimmed();
            if (p.endsWith(QLatin1Char('.')))
                p.chop(1);
            m_r.agenda.append(premierePartie ? QString(p + QLatin1Char(' ')) : QString(QStringLiteral("       ") + p));
            premierePartie = false;
        };
        for (;;) {
            const qsizetype pt = texte.indexOf(QLatin1Char('.'));
            // A full stop in the last two characters ends the text and does not split it: "Diviser
            // M0 vers M1. Confiner M0." gives two lines, the second indented under the first.
            if (pt < 0 || pt >= texte.size() - 2)
                break;
            partie(texte.left(pt));
            texte = texte.mid(pt + 1);
        }
        partie(texte);
    }
}

} // namespace

TAgDivResultat PlanifieDivisions(const QStringList &source, const TAgDivOptions &options)
{
    TAgDivResultat r;
    Planificateur(source, options, r).run();
    return r;
}
