/*
 * Decides from hive names and movement logs whether records of two places are one colony, and
 * works out from the same logs when a colony stood in an apiary. entrees turns a log's parallel
 * arrays into TEntree values, on which porte, restee and Sejours work. MemeColonie chooses between
 * porte and restee by which places have a log; PresentLe tests a day against the stays Sejours
 * gives. The last functions tell apart records that share a name within one place. Nothing is
 * stored: each answer is computed again from the logs and records passed in.
 */
#include "uIdentiteColonie.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uVisiStack.h"

#include <algorithm>

namespace {

// A letter in neither this set nor the next is passed over by porte, restee and Sejours.
bool estDepart(char a) { return a == 'x' || a == 'e' || a == 'd' || a == 'r'; }
bool estArrivee(char a) { return a == 'c' || a == 'i' || a == 'm'; }

// One entry of a movement log; rang is its place in the log (within a day, a later entry was
// made later).
struct TEntree {
    std::uint16_t date;
    std::size_t rang;
    char action;
    QStringList noms;
};

std::vector<TEntree> entrees(const TModiStack &log)
{
    std::vector<TEntree> out;
    // The three lists run in parallel; stopping at the shortest keeps every index in range when
    // their lengths differ.
    const std::size_t n = std::min({log.Dates.size(), log.Actions.size(), std::size_t(log.slm.size())});
    for (std::size_t k = 0; k < n; ++k) {
        TEntree e{log.Dates[k], k, log.Actions[k], {}};
        for (const QString &x : log.slm[qsizetype(k)].split(u','))
            if (const QString nom = x.trimmed(); !nom.isEmpty())
                e.noms << nom;
        out.push_back(std::move(e));
    }
    return out;
}

bool nommeUnDe(const TEntree &e, const QStringList &noms)
{
    return std::any_of(e.noms.begin(), e.noms.end(), [&](const QString &n) { return noms.contains(n); });
}

// The colony left a's place under a name b bore too, and reached b's place that same day.
bool porte(const TLieuColonie &a, const TLieuColonie &b)
{
    const std::vector<TEntree> ea = entrees(*a.journal), eb = entrees(*b.journal);
    for (const TEntree &d : ea) {
        // The leaving must be under a name both hives bore, but the arrival may use any name of b.
        // If a is R5 and b is R2, formerly R5, then "x" of R5 and "i" of R2 on one day match.
        if (!estDepart(d.action)
            || std::none_of(d.noms.begin(), d.noms.end(), [&](const QString &n) { return a.noms.contains(n) && b.noms.contains(n); }))
            continue;
        for (const TEntree &r : eb)
            if (estArrivee(r.action) && r.date == d.date && nommeUnDe(r, b.noms))
                return true;
    }
    return false;
}

// The colony left the apiary for a place without a log (under a name both bore), and no later
// arrival of the hive's names in the apiary's log explains the hive standing there now.
bool restee(const TLieuColonie &rucher, const TLieuColonie &ailleurs)
{
    const std::vector<TEntree> e = entrees(*rucher.journal);
    // The rank only breaks ties within a day. It cannot order different days, because the log puts
    // the newest day first.
    const auto apres = [](const TEntree &x, const TEntree &d) { return x.date > d.date || (x.date == d.date && x.rang > d.rang); };
    for (const TEntree &d : e) {
        if (!estDepart(d.action)
            || std::none_of(d.noms.begin(), d.noms.end(),
                            [&](const QString &n) { return rucher.noms.contains(n) && ailleurs.noms.contains(n); }))
            continue;
        // A leaving on day 100 followed by an arrival on day 120 is explained and proves nothing;
        // with the only arrival on day 90 it stands, and the colony is taken to be the one
        // elsewhere.
        if (std::none_of(e.begin(), e.end(), [&](const TEntree &x) { return estArrivee(x.action) && apres(x, d) && nommeUnDe(x, rucher.noms); }))
            return true;
    }
    return false;
}

} // namespace

bool CaractereNomRuche(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'!' || u == u'-' || u == u'_' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z')
           || (u >= u'a' && u <= u'z');
}

QList<qsizetype> PlacesDuNom(const QString &t, const QString &nom)
{
    QList<qsizetype> out;
    for (qsizetype p = t.indexOf(nom); p >= 0; p = t.indexOf(nom, p + 1)) {
        const qsizetype fin = p + nom.size();
        // In "R10, R1" the name "R1" is found at 0 but rejected because "0" follows it; the hit at
        // 5 is kept.
        if ((p > 0 && CaractereNomRuche(t[p - 1])) || (fin < t.size() && CaractereNomRuche(t[fin])))
            continue;
        out << p;
    }
    return out;
}

QStringList NomsColonie(const TFigure &f)
{
    QStringList out{f.NomR};
    for (const QString &x : f.OldNames.split(u',', Qt::SkipEmptyParts))
        if (const QString n = x.trimmed(); !n.isEmpty() && !out.contains(n))
            out << n;
    return out;
}

TLieuColonie LieuColonie(const TFigure &f, const TModiStack *journal) { return {NomsColonie(f), journal}; }

bool MemeColonie(const TLieuColonie &a, const TLieuColonie &b)
{
    // Both directions are tried, as the arguments do not say which place the colony came from.
    if (a.journal && b.journal)
        return porte(a, b) || porte(b, a);
    if (a.journal)
        return restee(a, b);
    if (b.journal)
        return restee(b, a);
    return false;
}

bool ExpliqueSurPlace(const std::vector<TFigure *> &hives, const TFigure *sauf, const QString &nom, std::uint16_t d,
                      const QString &temoin)
{
    for (const TFigure *h : hives) {
        if (h == sauf || h->NomR != nom)
            continue;
        const std::uint16_t i = h->Visits.idFromDate(d);
        if (i == AucunIndex)
            continue;
        TVisite v;
        h->Visits.vGet(i, v);
        // The reference has to be mutual on the same day, and as a whole name: "R10" in the text
        // does not count for "R1".
        if (NommeRuche(v.Pool, temoin) || NommeRuche(v.Rem, temoin))
            return true;
    }
    return false;
}

std::vector<TSejour> Sejours(const TModiStack &log, const QStringList &noms)
{
    // The log is newest first, a day's entries in the order they were made.
    std::vector<TEntree> siens;
    for (TEntree &e : entrees(log))
        if (nommeUnDe(e, noms))
            siens.push_back(std::move(e));
    // The sort must be stable: a day's entries already stand in the order they were made, and
    // swapping a leaving with an arrival would change the stays.
    std::stable_sort(siens.begin(), siens.end(), [](const TEntree &x, const TEntree &y) { return x.date < y.date; });
    std::vector<TSejour> out;
    bool dedans = false;
    bool premier = true;
    for (const TEntree &e : siens) {
        const bool arrive = estArrivee(e.action);
        const bool part = estDepart(e.action);
        // "x" on day 50 then "i" on day 80 gives the stays 0 to 50 and 80 to 0xFFFF. Later on, an
        // arrival while inside or a leaving while outside changes nothing.
        if (premier && part) {
            // Its first word is a leaving: it stood there before anything the log keeps.
            out.push_back({0, e.date});
            premier = false;
        } else if (arrive && !dedans) {
            out.push_back({e.date, 0xFFFF});
            dedans = true;
            premier = false;
        } else if (part && dedans) {
            out.back().depart = e.date;
            dedans = false;
        }
    }
    if (premier)
        out.push_back({});
    return out;
}

bool PresentLe(const std::vector<TSejour> &sejours, std::uint16_t d)
{
    // Both bounds count, so the colony is present on the day it arrives and on the day it leaves.
    return std::any_of(sejours.begin(), sejours.end(), [d](const TSejour &s) { return s.arrivee <= d && d <= s.depart; });
}

QString DistinctionRecord(const TFigure &f)
{
    const TOBox *box = f.Box();
    if (!box)
        return QString();
    int rang = 0, homonymes = 0;
    for (const TFigure *h : box->Ruches.Items)
        if (h->NomR == f.NomR) {
            ++homonymes;
            // Compared by address: f has to be the record held by the box, since a copy would
            // never receive a rank.
            if (h == &f)
                rang = homonymes;
        }
    if (homonymes < 2)
        return QString();
    std::uint16_t derniere = 0;
    for (const TVisData &v : f.Visits.Items)
        if (IsValidPackedDate(v.dw[dwDate]))
            derniere = std::max(derniere, v.dw[dwDate]);
    return derniere ? PackedDateToText(derniere, 0) : QString::number(rang) + QStringLiteral("e");
}

QString NomLisible(const TFigure &f)
{
    const QString d = DistinctionRecord(f);
    return d.isEmpty() ? f.NomR : f.NomR + QStringLiteral(" (") + d + u')';
}

TFigure *RecordAuRang(const TOBox &box, const QString &nom, int rang)
{
    // The bounds are tested before the element is read; a rank out of range, or one that now falls
    // on another name, ends in the lookup by name.
    if (rang >= 0 && std::size_t(rang) < box.Ruches.Items.size() && box.Ruches.Items[std::size_t(rang)]->NomR == nom)
        return box.Ruches.Items[std::size_t(rang)];
    return box.Ruches.GetByName(nom);
}
