#include "uIdentiteColonie.h"

#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uVisiStack.h"

#include <algorithm>

namespace {

// Two records of one visit: equal, or (the day of a move) differing by the movement alone.
bool memeVisite(const TVisData &a, const TVisData &b, bool jourDuMouvement)
{
    if (a.dw != b.dw || a.ds1 != b.ds1 || a.ds2 != b.ds2)
        return false;
    if (a.db == b.db)
        return true;
    if (!jourDuMouvement)
        return false;
    TVisData x = a;
    x.db[dbMouv] = b.db[dbMouv];
    return x.db == b.db;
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
        if ((p > 0 && CaractereNomRuche(t[p - 1])) || (fin < t.size() && CaractereNomRuche(t[fin])))
            continue;
        out << p;
    }
    return out;
}

bool MemeColonie(const TFigure &a, const TFigure &b)
{
    if (a.cTyp != b.cTyp)
        return false;
    const std::vector<TVisData> &va = a.Visits.Items, &vb = b.Visits.Items;
    const std::size_t n = std::min(va.size(), vb.size());
    // A history the other only begins with: the colony lived on in one place. A hive without
    // a visit begins every history, so it tells nothing there.
    if (va.size() != vb.size() && n == 0)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (!memeVisite(va[i], vb[i], i + 1 == n))
            return false;
    if (va.size() != vb.size())
        return true;
    if (a.Reine != b.Reine || a.Cadres != b.Cadres || a.PropRuche != b.PropRuche || a.OldNames != b.OldNames
        || a.attribRn != b.attribRn || a.Hausses != b.Hausses)
        return false;
    return n > 0
           || (a.Left == b.Left && a.Top == b.Top && a.Dessin == b.Dessin && a.ColRuche == b.ColRuche
               && a.idRempliss == b.idRempliss && a.idContour == b.idContour);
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
        if (NommeRuche(v.Pool, temoin) || NommeRuche(v.Rem, temoin))
            return true;
    }
    return false;
}

std::vector<TSejour> Sejours(const TModiStack &log, const QStringList &noms)
{
    // The log is newest first, a day's entries in the order they were made.
    struct Entree {
        std::uint16_t date;
        std::size_t rang;
        char action;
    };
    std::vector<Entree> entrees;
    const std::size_t n = std::min({log.Dates.size(), log.Actions.size(), std::size_t(log.slm.size())});
    for (std::size_t k = 0; k < n; ++k) {
        const QStringList l = log.slm[qsizetype(k)].split(u',');
        if (std::any_of(l.begin(), l.end(), [&](const QString &x) { return noms.contains(x.trimmed()); }))
            entrees.push_back({log.Dates[k], k, log.Actions[k]});
    }
    std::stable_sort(entrees.begin(), entrees.end(), [](const Entree &x, const Entree &y) { return x.date < y.date; });
    std::vector<TSejour> out;
    bool dedans = false;
    bool premier = true;
    for (const Entree &e : entrees) {
        const bool arrive = e.action == 'c' || e.action == 'i' || e.action == 'm';
        const bool part = e.action == 'x' || e.action == 'e' || e.action == 'd' || e.action == 'r';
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
    return std::any_of(sejours.begin(), sejours.end(), [d](const TSejour &s) { return s.arrivee <= d && d <= s.depart; });
}
