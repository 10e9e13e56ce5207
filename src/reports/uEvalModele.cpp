/*
 * Rates hives from one packed byte kept in each figure's properties, ranks the hives of a box by
 * weighted score, and gathers from a hive's visits the facts that help to rate it. The byte is
 * unpacked and packed by one pair of functions; the ranking reads through it, and a rating session
 * writes through it while holding an edition for each box it changes. Ranking and guide are built
 * afresh at each call and returned by value, so a ranking made before a new mark has to be
 * rebuilt.
 */
#include "uEvalModele.h"

#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uNombresOutils.h"
#include "uRucherOutils.h"
#include "uTextesOutils.h"
#include "uTraceur.h"
#include "uVisiStack.h"
#include "uVisitHotes.h"

#include <algorithm>
#include <set>

namespace {

// Stems are lower case and without accents, because the remark is brought to that form before the
// search. They match as substrings, and each has at least three letters, which the search step of
// 3 relies on.
const QString MotsDouceur = QStringLiteral("calme douce agressive excite piqure");
const QString MotsProprete = QStringLiteral("propr nett sal souill nettoy");

QString pluriel(int n) { return n > 1 ? QStringLiteral("s") : QString(); }

TVisite visiteDe(const TVisData &d)
{
    TVisite v;
    v.VisData = d;
    v.SplitTexte(d.Texte());
    return v;
}

// One line per place of the remark where a word of mots starts: two words found at the same
// place ("nett", "nettoy") give one line.
void chercheRemarque(const TVisite &v, const QString &mots, std::vector<TLigneGuide> &lignes)
{
    const QString rem = RemoveAccents(v.Rem.toLower(), false, false);
    if (rem.isEmpty())
        return;
    const PackedDate d = v.VisData.dw[dwDate];
    // Places already reported, shared by all the words. Lines come out word by word, so within one
    // visit they need not follow the order of the text.
    std::set<qsizetype> vus;
    for (const QString &mot : mots.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        for (qsizetype p = rem.indexOf(mot); p >= 0; p = rem.indexOf(mot, p + 3)) {
            if (!vus.insert(p).second)
                continue;
            // Up to 20 characters before the word, 40 in all: a word at 30 shows 10 to 49, a word
            // at 5 shows 0 to 39. The excerpt comes from the lower-case, accent-free text.
            QString extrait = rem.mid(std::max<qsizetype>(0, p - 20), 40);
            extrait.replace(FinJeton, QLatin1Char(' '));
            lignes.push_back({PackedDateToText(d, 0) + QLatin1Char(' ') + extrait + QLatin1Char('`'), d,
                              TGenreGuide::Extrait});
        }
    }
}

// The line carries the visit's date beside its text, the key RemarqueVisite needs to find the
// visit again.
void observation(std::vector<TLigneGuide> &lignes, PackedDate d, const QString &texte)
{
    lignes.push_back({PackedDateToText(d, 4) + texte, d, TGenreGuide::Observation});
}

// Date 0 marks a line that belongs to no single visit.
void total(std::vector<TLigneGuide> &lignes, const QString &texte) { lignes.push_back({texte, 0, TGenreGuide::Total}); }

// A frame count holds only from 1 to 12 and when the visit also names the token; anything else
// adds 0 to the sums.
int cadres(std::uint8_t n, const TVisite &v, QChar jeton)
{
    return n >= 1 && n <= 12 && !v.GetToken(jeton).isEmpty() ? n : 0;
}

// Running sums over the visits of one hive: ajoute is called for each visit, ecrit once at the
// end.
struct TApports {
    int cpEnlev = 0, ccEnlev = 0, cpAjout = 0, ccAjout = 0, hausses = 0, pollen = 0, propolis = 0, cellules = 0;
    float miel = 0;

    void ajoute(const TVisite &v)
    {
        const TVisData &d = v.VisData;
        cpEnlev += cadres(d.db[dbCPenlev], v, tkCPdest);
        // Only the low four bits are the count here: 0x23 counts 3 frames.
        ccEnlev += cadres(d.db[dbCCenlev] & 0x0F, v, tkCCdest);
        cpAjout += cadres(d.db[dbCPajout], v, tkCPsource);
        ccAjout += cadres(d.db[dbCCajout], v, tkCCsource);
        // Bit 7 tells half supers: they count as supers removed too.
        if (const int h = d.db[dbHausse] & ~bitHaussette; d.db[dbHausse] != 255 && h >= 1 && h <= 4) {
            // Honey, pollen and propolis are added only along with a count of 1 to 4 supers, so
            // they stay 0 while hausses is 0.
            hausses += h;
            AddDecim(miel, d.dw[dwRecMiel]);
            pollen += d.dw[dwRecPollen];
            propolis += d.dw[dwRecPropo];
        }
        // A field of "_" is skipped, and text that is not a number adds 0.
        if (const QString e = v.GetToken(tkElevage); !e.isEmpty())
            if (const QString n = ChampElevage(e, 6); n != QLatin1String("_"))
                cellules += n.trimmed().toInt();
    }

    void ecrit(const QString &nom, std::vector<TLigneGuide> &lignes) const
    {
        auto ligne = [&lignes](int n, const QString &t) {
            if (n != 0)
                total(lignes, QStringLiteral("  ") + QString::number(n) + t);
        };
        // Pollen and propolis need no test of their own, since they cannot be there without
        // supers.
        if (cpEnlev || ccEnlev || hausses || cellules) {
            total(lignes, QString());
            total(lignes, nom + QStringLiteral(" a déjà fourni :"));
            ligne(cpEnlev, QStringLiteral(" cadre") + pluriel(cpEnlev) + QStringLiteral(" de provisions"));
            ligne(ccEnlev, QStringLiteral(" cadre") + pluriel(ccEnlev) + QStringLiteral(" de couvain"));
            ligne(hausses, QStringLiteral(" hausse") + pluriel(hausses)
                               + (miel > 0 ? QStringLiteral(" soit ") + FloatToStrFixe(miel, 2) + QStringLiteral(" kg")
                                           : QString())
                               + QStringLiteral(" de miel"));
            ligne(pollen, QStringLiteral(" g de pollen"));
            ligne(propolis, QStringLiteral(" g de propolis"));
            ligne(cellules, QStringLiteral(" cellule") + pluriel(cellules) + QStringLiteral(" royale") + pluriel(cellules));
        }
        if (cpAjout || ccAjout) {
            total(lignes, QString());
            total(lignes, nom + QStringLiteral(" a déjà reçu :"));
            ligne(cpAjout, QStringLiteral(" cadre") + pluriel(cpAjout) + QStringLiteral(" de provisions"));
            ligne(ccAjout, QStringLiteral(" cadre") + pluriel(ccAjout) + QStringLiteral(" de couvain"));
        }
    }
};

void separateur(TClassement &c)
{
    c.lignes.push_back({QStringLiteral("-------"), QString(), std::nullopt, {}, 0});
    // The size includes the separator just added, so it takes at least two hives above it: two
    // hives make 3 lines and give true, one hive makes 2 and gives false.
    c.Histogramme = c.lignes.size() > 2;
}

} // namespace

// Production is in bits 0 to 2, gentleness in bits 3 to 5, cleanliness in bits 6 and 7: 154 reads
// as 2, 3 and 2. A byte of 0 is a valid rating with three zeros, not an unrated hive.
std::optional<TEvaluation> LitEvaluation(std::uint8_t octet)
{
    const TEvaluation e{std::uint8_t(octet & 7), std::uint8_t((octet >> 3) & 7), std::uint8_t(octet >> 6)};
    if (e.production > 4 || e.douceur > 4)
        return std::nullopt; // 255 among them
    return e;
}

// Checks no range: a production of 8 would spill into the gentleness bits, so callers must check
// the marks first, as Note does.
std::uint8_t EcritEvaluation(const TEvaluation &e)
{
    return std::uint8_t(e.douceur * 8 + e.production + e.proprete * 64);
}

std::optional<TEvaluation> EvaluationRuche(const TFigure &f) { return LitEvaluation(f.PropRuche[OctetEvaluation]); }

bool PoseEvaluation(TFigure &f, std::uint8_t octet)
{
    if (f.PropRuche[OctetEvaluation] == octet)
        return false;
    f.PropRuche[OctetEvaluation] = octet;
    return true;
}

// Weights go in the order production, gentleness, cleanliness, and the parts come back in that
// same order.
std::array<int, 3> PartsScore(const TEvaluation &e, const TPoids &poids)
{
    return {e.production * poids[0], e.douceur * poids[1], e.proprete * poids[2]};
}

int Score(const TEvaluation &e, const TPoids &poids)
{
    const std::array<int, 3> p = PartsScore(e, poids);
    return p[0] + p[1] + p[2];
}

// The top marks are 4, 4 and 3. With weights 3, 2 and 1 a perfect hive gets 12 + 8 + 3 = 23, and
// one marked 2, 3, 2 gets 6 + 6 + 2 = 14.
int ScoreParfait(const TPoids &poids) { return 4 * poids[0] + 4 * poids[1] + 3 * poids[2]; }

QString TexteParfaite(int parfaite)
{
    return QStringLiteral("Avec les critères choisis,\rune ruche parfaite\robtiendrait ") + QString::number(parfaite)
           + QStringLiteral(" points");
}

// The test for an unchanged byte comes first, so setting the same mark again opens no edition and
// returns false.
bool TSeanceEvaluation::pose(TOBox &box, TFigure &f, std::uint8_t octet)
{
    if (f.PropRuche[OctetEvaluation] == octet)
        return false;
    // One step a box for the whole session.
    auto e = std::find_if(m_editions.begin(), m_editions.end(), [&](const TEdition &x) { return &x.Box() == &box; });
    if (e == m_editions.end()) {
        m_editions.push_back(m_espace.Edition(box, TChamp::Proprietes, nullptr));
        // The iterator is taken again because the one found before the insertion does not point to
        // the new edition.
        e = std::prev(m_editions.end());
    }
    // The edition exists before the byte changes; it is then told the figure and validated for
    // each mark, and stays in m_editions for the next hive of the box.
    PoseEvaluation(f, octet);
    e->Sur(&f);
    e->Valide();
    return true;
}

// False means either a mark out of range or a rating already in place; nothing is written in both
// cases.
bool TSeanceEvaluation::Note(TOBox &box, TFigure &f, int production, int douceur, int proprete)
{
    TraceStep("06102");
    if (production < 0 || production > 4 || douceur < 0 || douceur > 4 || proprete < 0 || proprete > 3)
        return false;
    return pose(box, f,
                EcritEvaluation({std::uint8_t(production), std::uint8_t(douceur), std::uint8_t(proprete)}));
}

bool TSeanceEvaluation::Efface(TOBox &box, TFigure &f)
{
    TraceStep("06103");
    return pose(box, f, NonEvalue);
}

// The index counts every line, the separator included; -1 when the name is not found.
int TClassement::Ligne(const QString &nom) const
{
    for (std::size_t i = 0; i < lignes.size(); ++i)
        if (lignes[i].ruche == nom)
            return int(i);
    return -1;
}

// At most six lines, ending earlier at the separator. When every hive is at 0 there is no
// separator, and the first six in the plan's order are returned.
std::vector<TLigneClassement> TClassement::Meilleures() const
{
    std::vector<TLigneClassement> l;
    for (const TLigneClassement &x : lignes) {
        if (x.Separateur() || l.size() == 6)
            break;
        l.push_back(x);
    }
    return l;
}

TClassement Classement(const TOBox &box, const TPoids &poids)
{
    TraceStep("06100");
    // The figure pointers are borrowed from the box and do not outlive this call. An empty score
    // keeps an unrated hive apart from one rated 0, though both sort as 0.
    struct TRang {
        const TFigure *f;
        std::optional<int> score;
        std::array<int, 3> parts;
    };
    std::vector<TRang> ruches;
    for (const auto &f : box.Figures())
        if (box.Ruches.Contient(f.get())) {
            const std::optional<TEvaluation> e = EvaluationRuche(*f);
            ruches.push_back({f.get(), e ? std::optional<int>(Score(*e, poids)) : std::nullopt,
                              e ? PartsScore(*e, poids) : std::array<int, 3>{}});
        }
    // Best first; equal scores keep the plan's order.
    std::stable_sort(ruches.begin(), ruches.end(),
                     [](const TRang &a, const TRang &b) { return a.score.value_or(0) > b.score.value_or(0); });
    TClassement c;
    bool separe = false;
    for (const TRang &r : ruches) {
        const int s = r.score.value_or(0);
        // The first hive at 0 opens the lower part. If it is also the first of the list, nothing
        // stands above it and no separator is put.
        if (s == 0 && !separe) {
            separe = true;
            if (!c.lignes.empty())
                separateur(c);
        }
        // The first line has the highest score, so a best score of 14 gives 19.
        if (c.lignes.empty())
            c.LeMax = s + 5;
        // The name is right-aligned on four characters before the score: "R7" with 14 gives "  R7
        // 14". An unrated hive shows its name alone, a hive rated 0 shows the 0.
        c.lignes.push_back({r.score ? QStringLiteral("%1 %2").arg(r.f->NomR, 4).arg(s) : r.f->NomR, r.f->NomR, r.score,
                            r.parts, r.f->ColRuche});
    }
    // The separator closes the list also when no hive is below it.
    if (!separe && !c.lignes.empty())
        separateur(c);
    return c;
}

QStringList TGuide::Textes() const
{
    QStringList l;
    for (const TLigneGuide &x : lignes)
        l.append(x.texte);
    return l;
}

// Each visit adds lines according to crit; any value other than gentleness and cleanliness is
// handled as production, which also sums what the hive gave and received.
TGuide Guide(const TFigure &f, std::uint8_t crit)
{
    TraceStep("06101");
    TGuide g;
    TApports apports;
    for (const TVisData &d : f.Visits.Items) {
        const TVisite v = visiteDe(d);
        const PackedDate date = d.dw[dwDate];
        switch (crit) {
        case crDouceur:
            chercheRemarque(v, MotsDouceur, g.lignes);
            if (ItemsComport.Contient(d.db[dbComport]))
                observation(g.lignes, date, QStringLiteral(" Abeilles ") + ItemsComport.Item(d.db[dbComport]));
            break;
        case crProprete:
            chercheRemarque(v, MotsProprete, g.lignes);
            // Each bit ticks one item, so 5 names items 0 and 2. The values 0 and 255 give no
            // line.
            if (d.db[dbMortes] >= 1 && d.db[dbMortes] <= 254) {
                QStringList cochees;
                for (int i = 0; i < ItemsMortes.Count(); ++i)
                    if (d.db[dbMortes] & (1 << i))
                        cochees.append(ItemsMortes.Item(i));
                observation(g.lignes, date, QStringLiteral(" Abeilles mortes ") + cochees.join(QLatin1Char(' ')));
            }
            break;
        default:
            apports.ajoute(v);
            if (ItemsPopu.Contient(d.db[dbPopu])) {
                observation(g.lignes, date, QStringLiteral(" Population: ") + ItemsPopu.Item(d.db[dbPopu]));
                // Remembers that a dated line exists, which decides on the closing note below.
                g.abAussi = true;
            }
            break;
        }
    }
    // The totals wait for the end of the loop because they cover all the visits.
    if (crit != crDouceur && crit != crProprete)
        apports.ecrit(f.NomR, g.lignes);
    // Production totals without any dated line get no closing note, as there is no dated line to
    // click.
    if (crit == crDouceur || crit == crProprete || g.abAussi || g.lignes.empty()) {
        // Read before the blank line is added, after which the list is no longer empty.
        const bool vide = g.lignes.empty();
        total(g.lignes, QString());
        if (vide) {
            total(g.lignes, QString()); // the note's own line break
            total(g.lignes, QStringLiteral("{Aucune information}"));
        } else {
            total(g.lignes, QStringLiteral("{Clic sur ligne datée pour plus de détails}"));
        }
    }
    return g;
}

// Gives the remark of the first visit of that date in the order of Items, so a second visit on the
// same date is not reached; empty when no visit matches.
QString RemarqueVisite(const TFigure &f, PackedDate d)
{
    for (const TVisData &x : f.Visits.Items)
        if (x.dw[dwDate] == d)
            return visiteDe(x).GetRem();
    return QString();
}
