/*
 * Follows frame transfers both ways, from a giver to its receivers and from a receiver back to its
 * givers, by reading name lists out of the visits. TRuchesSaison gathers the apiary boxes once,
 * and both walks then ask it for hives by name. DrawDiag empties the results, adds a root for each
 * source it finds and lets ajouteEnfants recurse, while ajouteNoeud keeps Noeuds, the child lists
 * and slCad in step. TexteAssocie and TexteNoeud read what DrawDiag left, so it has to run first.
 * ListeSouches keeps its own state and needs no tree.
 */
#include "uCadresModele.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uDiversOutils.h"
#include "uTraceur.h"
#include "uVisiStack.h"

#include <QtCore/QRegularExpression>

namespace {

// The recursion counter stops the walks, as it always did.
constexpr int kNivMax = 50;
constexpr int kMaxSouches = 100;
constexpr int kMaxEnfants = 10;
// Cuts the joined list of brood and stores givers, so it bounds both together for one visit.
constexpr int kMaxDonneurs = 8;

QString dateTexte(std::uint16_t d) { return PackedDateToText(d, 0, QLatin1Char('/'), true); }

} // namespace

// ---- The season's hives ----------------------------------------------------------------------

TRuchesSaison::TRuchesSaison()
{
    if (RucherCourant)
        m_ordre.push_back(RucherCourant);
    TrrList liste;
    // Line by line: a missing file is passed by, not the end of the walk.
    for (int i = 1; i < liste.sListe.size() && i < 256; i = liste.iRR + 1) {
        if (RucherCourant && liste.sListe[i].compare(RucherCourant->Nom, Qt::CaseInsensitive) == 0) {
            // Get is not called for this line, so the index is moved by hand; otherwise the loop
            // would step to the same line again.
            liste.iRR = std::uint8_t(i);
            continue;
        }
        TOBox *b = liste.Get(std::uint8_t(i));
        if (!b)
            continue;
        // A box still held by liste would go with it at the end of the constructor; moving the
        // pointer into m_lus keeps the address stored in m_ordre valid.
        if (liste.NewO && liste.NewO.get() == b)
            m_lus.push_back(std::move(liste.NewO));
        if (b != RucherCourant)
            m_ordre.push_back(b);
    }
}

// Defined here because the header only forward-declares TOBox, and destroying the unique_ptr
// elements needs the complete type.
TRuchesSaison::~TRuchesSaison() = default;

// When two apiaries hold the same hive name the first box of m_ordre wins, so Ruche and Rucher
// answer for the same one.
TOBox *TRuchesSaison::boxDe(const QString &nom)
{
    if (nom.isEmpty())
        return nullptr;
    for (TOBox *b : m_ordre)
        if (b->Ruches.GetByName(nom))
            return b;
    return nullptr;
}

TFigure *TRuchesSaison::Ruche(const QString &nom)
{
    TOBox *b = boxDe(nom);
    return b ? b->Ruches.GetByName(nom) : nullptr;
}

QString TRuchesSaison::Rucher(const QString &nom)
{
    TOBox *b = boxDe(nom);
    return b ? QStringLiteral(" (") + b->Nom + QStringLiteral(") ") : QString();
}

// ---- Names -----------------------------------------------------------------------------------

QStringList NomsDeListe(const QString &liste, int max)
{
    // A run of separators counts as one: "R1, R2~;R3" gives R1, R2 and R3, and with max 2 only R1
    // and R2 stay.
    static const QRegularExpression sep(QStringLiteral("[\\s,:;~]+"));
    QStringList noms = liste.split(sep, Qt::SkipEmptyParts);
    if (noms.size() > max)
        noms.erase(noms.begin() + max, noms.end());
    return noms;
}

// ---- The tree --------------------------------------------------------------------------------

int TDiagrammeCadres::ajouteNoeud(TNoeudCadres n)
{
    if (n.genre == knSouche)
        slCad << QStringLiteral("? ? ") + n.ruche + n.rucher;
    else
        slCad << QString(QChar::fromLatin1(n.genre)) + QLatin1Char(' ') + n.donneur + QStringLiteral("   ") + n.ruche
                     + QLatin1Char(' ') + n.rucher + dateTexte(n.date);
    n.ligne = int(slCad.size()) - 1;
    Noeuds.push_back(std::move(n));
    const int i = int(Noeuds.size()) - 1;
    // Links go by index, not by pointer, since push_back may move the whole vector.
    if (Noeuds[std::size_t(i)].parent >= 0)
        Noeuds[std::size_t(Noeuds[std::size_t(i)].parent)].enfants.push_back(i);
    return i;
}

void TDiagrammeCadres::DrawDiag(const QString &souches, ISaisonRuches &saison)
{
    TraceStep("01100");
    slCad.clear();
    Noeuds.clear();
    Racines.clear();
    for (const QString &nom : NomsDeListe(souches, kMaxSouches)) {
        if (!saison.Ruche(nom))
            continue;
        TNoeudCadres r;
        r.genre = knSouche;
        r.ruche = nom;
        r.rucher = saison.Rucher(nom);
        const int i = ajouteNoeud(r);
        Racines.insert(Racines.begin(), i);
        // One guard per source: a hive already in this source's tree is not followed again.
        QSet<QString> vus{nom};
        m_niv = 0;
        Noeuds[std::size_t(i)].developpe = true;
        ajouteEnfants(nom, i, saison, vus);
    }
}

// Adds a node under parent for each receiver named in the visits of h, newest visit first, and
// goes down into each new one before taking the next. m_niv is not lowered on return, so it
// measures the work done for one source and not the depth: each call adds one, and so does each
// visit whose transfers are followed. Once it reaches kNivMax, no further node is added for that
// source.
void TDiagrammeCadres::ajouteEnfants(const QString &h, int parent, ISaisonRuches &saison, QSet<QString> &vus)
{
    ++m_niv;
    TFigure *f = saison.Ruche(h);
    if (!f)
        return;
    TVisite v;
    for (int iv = int(f->Visits.Count()) - 1; iv >= 0; --iv) {
        f->Visits.vGet(std::uint16_t(iv), v);
        std::vector<std::pair<char, QString>> t;
        if (Couvain)
            for (const QString &n : NomsDeListe(v.GetToken(QChar(tkCCdest)), kMaxEnfants))
                t.emplace_back(knCouvain, n);
        if (Provision)
            for (const QString &n : NomsDeListe(v.GetToken(QChar(tkCPdest)), kMaxEnfants))
                t.emplace_back(knProvision, n);
        if (t.empty() || m_niv >= kNivMax)
            continue;
        ++m_niv;
        // Each kind may bring ten names, but a visit keeps ten in all, brood first: 7 brood and 6
        // stores receivers leave 7 and 3.
        if (t.size() > std::size_t(kMaxEnfants))
            t.resize(kMaxEnfants);
        for (const auto &[genre, nom] : t) {
            TNoeudCadres n;
            n.genre = genre;
            n.donneur = h;
            n.ruche = nom;
            n.rucher = saison.Rucher(nom);
            n.date = v.VisData.dw[0];
            n.parent = parent;
            // A hive met before still gets its node, but no subtree. If R1 gave to R2 and R2 to
            // R1, the second R1 is a leaf and the recursion ends.
            const bool suivre = !vus.contains(nom);
            vus.insert(nom);
            n.developpe = suivre;
            const int i = ajouteNoeud(n);
            if (suivre)
                ajouteEnfants(nom, i, saison, vus);
        }
    }
}

QString TDiagrammeCadres::TexteAssocie() const
{
    QString t;
    for (const TNoeudCadres &n : Noeuds) {
        QString l = slCad.value(n.ligne);
        // Only the kind letter and the root mark: a hive name may hold "B " or "? ?" too.
        if (n.genre == knSouche)
            l.replace(0, 3, QStringLiteral("Souche"));
        else if (n.genre == knProvision)
            l[0] = u'P';
        l.replace(QStringLiteral("   "), QStringLiteral(" -> "));
        t += l + QLatin1Char('\n');
    }
    return t;
}

QString TDiagrammeCadres::TexteNoeud(int i, ISaisonRuches &saison) const
{
    TraceStep("01101");
    if (i < 0 || i >= int(Noeuds.size()) || Noeuds[std::size_t(i)].genre == knSouche)
        return QString();
    const TNoeudCadres &n = Noeuds[std::size_t(i)];
    TFigure *f = saison.Ruche(n.ruche);
    if (!f)
        return QString();
    TVisite v;
    v.Clear(true);
    if (f->Visits.idFromDate(n.date) != AucunIndex)
        f->Visits.vGet(n.date, v);
    QString a = QStringLiteral("Ruche(tte) ") + n.ruche + QStringLiteral(":\r\r");
    // A count of 0 or above 12 adds no line.
    const auto compte = [&a](std::uint8_t nb, const char *quoi) {
        if (nb >= 1 && nb <= 12)
            a += QString::number(nb) + QStringLiteral(" cadre") + PluralS(nb) + QString::fromUtf8(quoi)
                 + QStringLiteral(" ajouté") + PluralS(nb) + QLatin1Char('\r');
    };
    compte(v.VisData.db[3], " de couvain");
    compte(v.VisData.db[6], " de provision");
    QString d = v.GetToken(QChar(tkDivision));
    if (!d.isEmpty()) {
        // The last character is blanked before the split: "R2£R3£" becomes "R2£R3 " and gives two
        // transfer lines.
        d[d.size() - 1] = u' ';
        a += QStringLiteral("Division:");
        for (const QString &ligne : d.split(u'£'))
            if (!ligne.trimmed().isEmpty())
                a += QStringLiteral("\rTransfert vers ") + ligne;
    }
    return a;
}

// ---- The source colony -----------------------------------------------------------------------

namespace {

// State of one backward search, shared by all its recursive calls; found and fin both unwind it at
// once, fin with an empty result.
struct RechercheSouche {
    ISaisonRuches &saison;
    QString courante;
    int niv = 0;
    QString result;
    bool found = false;
    bool fin = false; // a giver held by no apiary ends the whole search

    // Goes depth first through the givers. A visit without received frames makes nam the answer,
    // unless nam is the current hive, whose older visits are then tried. No set of visited hives
    // is kept: niv, not lowered on return, is what breaks a circle of hives giving to each other.
    // From the fiftieth call on, givers are no longer followed and any visit is treated as one
    // without received frames.
    void cherche(const QString &nam)
    {
        if (found || fin)
            return;
        ++niv;
        TFigure *f = saison.Ruche(nam);
        if (!f)
            return;
        TVisite v;
        for (int iv = int(f->Visits.Count()) - 1; iv >= 0 && !found && !fin; --iv) {
            f->Visits.vGet(std::uint16_t(iv), v);
            const QString a = v.GetToken(QChar(tkCCsource));
            const QString m = v.GetToken(QChar(tkCPsource));
            // The comma keeps the last name of one list from merging with the first of the other.
            const QString recus = a.isEmpty() || m.isEmpty() ? QString(a + m) : QString(a + QLatin1Char(',') + m);
            if (!recus.isEmpty() && niv < kNivMax) {
                for (const QString &donneur : NomsDeListe(recus, kMaxDonneurs)) {
                    if (!saison.Ruche(donneur)) {
                        fin = true;
                        return;
                    }
                    cherche(donneur);
                    if (found || fin)
                        return;
                }
            } else if (nam != courante && !result.contains(nam + QLatin1Char(','))) {
                result = nam;
                found = true;
            }
        }
    }
};

} // namespace

QString ListeSouches(const QString &nam, const QString &courante, ISaisonRuches &saison)
{
    TraceStep("01102");
    // Aggregate initialisation: the values must follow the order of the fields in the struct.
    RechercheSouche r{saison, courante, 0, QString(), false, false};
    r.cherche(nam);
    return r.result;
}
