/*
 * Searches the visits of the listed hives, by words or by kind of operation, and builds the lines
 * to display. ChercheVisites feeds each hive's visits, last one first, to a Recherche object,
 * whose visite method adds the matching lines and whose fin method closes the result. Lignes and
 * Origines grow together, one origin per line, because CibleResultat uses the index of a line to
 * get back to its hive and date.
 */
#include "uRechercheVisites.h"

#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uDiversOutils.h"
#include "uTextesOutils.h"
#include "uVisiStack.h"

#include <QtCore/QRegularExpression>

namespace {

const QString kCeRucher = QStringLiteral("ce rucher");
const QString kEnteteExport = QStringLiteral(" Source\tDate\tDestination et/ou opération");
const QString kEnteteImport = QStringLiteral(" Cible\tDate\tSource");
const QString kAucune = QStringLiteral("Aucune référence n'a été trouvée..");
const QString kAstuce = QStringLiteral("Cliquer éventuellement sur un résultat puis sur le bouton \"voir la visite\"");
constexpr int kMaxRuches = 255;
constexpr int kMaxMots = 25;

// Characters that bound a whole word.
bool estSeparateur(QChar c)
{
    static const QString seps = QStringLiteral("\t \"#&'()*+,-/:<=>^|~");
    return seps.contains(c);
}

// Applied to the search words and to the searched text alike, otherwise they could not match.
// Casse and Accents set to true keep those differences significant.
QString prepare(const QString &s, const TOptionsRecherche &o)
{
    QString t = o.Casse ? s : s.toLower();
    return o.Accents ? t : RemoveAccents(t, false, false);
}

// Position of mot in texte under the options, -1 when not found. Only the first occurrence is
// tried for a whole word.
qsizetype trouve(const QString &mot, const QString &texte, bool motsEntiers)
{
    const qsizetype p = texte.indexOf(mot);
    if (p < 0 || !motsEntiers)
        return p;
    const qsizetype fin = p + mot.size();
    // Either end of the text also bounds a word. "reine" is refused in "reines" because an "s"
    // follows it, and accepted in "la reine".
    if (p > 0 && !estSeparateur(texte.at(p - 1)))
        return -1;
    if (fin < texte.size() && !estSeparateur(texte.at(fin)))
        return -1;
    return p;
}

// The rest of a rearing token from field n on (fields separated by single blanks).
QString champsDepuis(const QString &e, int n)
{
    // Fields count from 1, so n - 1 blanks are skipped: "a b c d" with n = 3 gives "c d". A token
    // with too few blanks gives an empty string.
    qsizetype i = 0;
    for (int k = 1; k < n; ++k) {
        i = e.indexOf(QLatin1Char(' '), i);
        if (i < 0)
            return QString();
        ++i;
    }
    return e.mid(i);
}

// Picks the part of the visit that a kind looks at. For rvSouche it starts at field 4 of the E
// token, while the lines shown by visite start at field 8. The kinds that join two tokens give a
// lone blank when both are empty, which visite trims before its test.
QString texteDeSorte(const TVisite &v, std::uint8_t sorte)
{
    switch (sorte) {
    case rvRemarques: return v.Rem;
    case rvCRProduites:
    case rvCRVendues:
    case rvCRCeRucher:
    case rvCRAutreRucher: return champsDepuis(v.GetToken(u'E'), 8);
    case rvSouche: return champsDepuis(v.GetToken(u'E'), 4);
    case rvCadresExportes: return v.GetToken(u'B') + QLatin1Char(' ') + v.GetToken(u'C');
    case rvCouvainExporte: return v.GetToken(u'C');
    case rvMielExporte: return v.GetToken(u'B');
    case rvCadresImportes: return v.GetToken(u'A') + QLatin1Char(' ') + v.GetToken(u'M');
    case rvCouvainImporte: return v.GetToken(u'A');
    case rvMielImporte: return v.GetToken(u'M');
    default: return QString();
    }
}

QStringList items(const QString &s)
{
    return s.split(QStringLiteral("£"), Qt::SkipEmptyParts);
}

// Whether a royal-cell destination line belongs to kind sorte (2, 3 or 4).
bool celluleDeSorte(const QString &item, std::uint8_t sorte)
{
    // A line naming neither a sale nor an apiary counts as used here. One holding both "vendue"
    // and "rucher" belongs to kinds 2 and 4 at once, and rvCRProduites takes every line through
    // the default.
    const QString b = item.toLower();
    const bool vendue = b.contains(QStringLiteral("vendue"));
    const bool rucher = b.contains(QStringLiteral("rucher"));
    switch (sorte) {
    case rvCRVendues: return vendue;
    case rvCRCeRucher: return !vendue && !rucher;
    case rvCRAutreRucher: return rucher;
    default: return true;
    }
}

QString enteteCellules(std::uint8_t sorte)
{
    switch (sorte) {
    case rvCRProduites: return QStringLiteral("Cellules royales  produites");
    case rvCRVendues: return QStringLiteral("Cellules royales vendues");
    case rvCRCeRucher: return QStringLiteral("Cellules royales utilisées dans ce rucher");
    default: return QStringLiteral("Cellules royales utilisées dans un autre rucher");
    }
}

class Recherche {
public:
    Recherche(std::uint8_t sorte, const QString &mots, const TOptionsRecherche &o) : m_sorte(sorte), m_o(o)
    {
        m_mots = prepare(mots, o);
        if (o.ChaineEntiere)
            m_liste = QStringList{m_mots};
        else
            m_liste = m_mots.split(QRegularExpression(QStringLiteral("[ \t]+")), Qt::SkipEmptyParts).mid(0, kMaxMots);
        // An empty string is found at position 0 of any text, so with ChaineEntiere an empty
        // search would match every visit; the cleared list matches none.
        if (m_mots.isEmpty())
            m_liste.clear();
    }

    void visite(const TFigure &f, const TVisite &v)
    {
        const QString texte = texteDeSorte(v, m_sorte);
        if (TrimText(texte).isEmpty())
            return;
        // Set before any line is added, since ajoute copies it as the origin of each line of this
        // visit.
        m_origine = {f.NomR, v.VisData.dw[dwDate]};
        const QString etiquette = EtiquetteRecherche(f.NomR);
        const QString jour = v.sDate(4);
        switch (m_sorte) {
        case rvRemarques:
        case rvSouche: {
            const QString cherche = prepare(texte, m_o);
            // Each word is looked for separately: a visit holding two of them adds its lines
            // twice, and one word is enough to match.
            for (const QString &mot : m_liste) {
                const qsizetype p = trouve(mot, cherche, m_o.MotsEntiers);
                if (p < 0)
                    continue;
                if (m_sorte == rvRemarques) {
                    // A hit at position 50 shows characters 20 to 89, so the word appears with
                    // some text before it.
                    const qsizetype debut = p < 30 ? p : p - 30;
                    QString extrait = v.Rem.mid(debut, 70);
                    extrait.replace(QStringLiteral("²"), QStringLiteral(" "));
                    ajoute(etiquette + jour + QStringLiteral(" ..") + extrait + QStringLiteral(".."));
                } else {
                    for (const QString &it : items(champsDepuis(v.GetToken(u'E'), 8)))
                        ajoute(etiquette + it);
                }
            }
            break;
        }
        case rvCRProduites:
        case rvCRVendues:
        case rvCRCeRucher:
        case rvCRAutreRucher: {
            if (texte == QStringLiteral("_"))
                return;
            bool aEntete = false;
            for (const QString &it : items(texte)) {
                if (!celluleDeSorte(it, m_sorte))
                    continue;
                // The heading waits for the first item of the wanted kind, so a visit without one
                // leaves no empty heading.
                if (!aEntete) {
                    ajoute(enteteCellules(m_sorte) + QStringLiteral(" ( Visite du ") + jour + QStringLiteral(" )"), true);
                    aEntete = true;
                }
                ajoute(etiquette + it);
            }
            break;
        }
        default:
            // m_trouve is still false only before the first line, so this heading appears once per
            // search, not once per visit. The comparison relies on the export kinds being numbered
            // before the import kinds.
            if (!m_trouve)
                ajoute(m_sorte <= rvMielExporte ? kEnteteExport : kEnteteImport, true);
            ajoute(etiquette + QLatin1Char('\t') + QLatin1Char(' ') + jour + QLatin1Char('\t') + texte);
            break;
        }
    }

    // The closing lines go through cloture, which leaves m_trouve alone; through ajoute, the
    // message that nothing was found would itself count as a result.
    TResultatRecherche fin()
    {
        cloture(QString());
        if (m_trouve) {
            if (SorteOuvreVisite(m_sorte))
                cloture(kAstuce);
        } else {
            cloture(kAucune);
        }
        m_res.Trouve = m_trouve;
        return m_res;
    }

private:
    // A line of the visit in hand, or a heading, which names no visit.
    void ajoute(const QString &l, bool entete = false)
    {
        // Both lists must grow in the same step, or later lines would lead to the wrong visit.
        m_res.Lignes << l;
        m_res.Origines.push_back(entete ? TOrigineLigne{} : m_origine);
        m_trouve = true;
    }
    void cloture(const QString &l)
    {
        m_res.Lignes << l;
        m_res.Origines.push_back({});
    }

    std::uint8_t m_sorte;
    TOptionsRecherche m_o;
    QString m_mots;
    QStringList m_liste;
    bool m_trouve = false;
    TOrigineLigne m_origine; // the visit of the lines being added
    TResultatRecherche m_res;
};

} // namespace

QStringList ItemsSorteRecherche()
{
    // The items follow the order of the kinds in texteDeSorte: sold, this apiary and other apiary
    // sit at 2, 3 and 4, the values celluleDeSorte sorts by. Adding or moving one means changing
    // both.
    return {QStringLiteral("dans les remarques"),
            QStringLiteral("les cellules royales produites"),
            QStringLiteral("les cellules royales vendues"),
            QStringLiteral("les CR utilisées dans ce rucher"),
            QStringLiteral("les CR placées dans autre rucher"),
            QStringLiteral("les CR issues de la souche"),
            QStringLiteral("tous les cadres exportés"),
            QStringLiteral("les cadres de couvain exportés"),
            QStringLiteral("les cadres de miel exportés"),
            QStringLiteral("tous les cadres importés"),
            QStringLiteral("les cadres de couvain importés"),
            QStringLiteral("les cadres de miel importés"),
            QString()};
}

QString EtiquetteRecherche(const QString &nom)
{
    // "12" becomes "  12 ", five characters wide; a longer name is not cut.
    return QString(nom + QLatin1Char(' ')).rightJustified(5, QLatin1Char(' '));
}

bool SorteOuvreVisite(std::uint8_t sorte)
{
    // The range test depends on the kinds from rvSouche to rvMielImporte staying consecutive. The
    // four royal-cell kinds before it are left out.
    return sorte == rvRemarques || (sorte >= rvSouche && sorte <= rvMielImporte);
}

TResultatRecherche ChercheVisites(const TOBox &box, const QString &ruches, std::uint8_t sorte, const QString &mots,
                                  const TOptionsRecherche &options)
{
    Recherche r(sorte, mots, options);
    for (int i = 1; i <= kMaxRuches; ++i) {
        const QString nom = ExtractField(std::uint16_t(i), ruches, 0);
        // The first empty name ends the list, so anything after it is not searched.
        if (nom.isEmpty())
            break;
        const TFigure *f = box.Ruches.GetByName(nom, QStringLiteral(" "), kCeRucher);
        if (!f || sorte == rvAucune)
            continue;
        TVisite v;
        // k is signed so that the countdown can pass 0 and stop; a hive without visits skips the
        // loop.
        for (int k = f->Visits.Count() - 1; k >= 0; --k) {
            f->Visits.vGet(std::uint16_t(k), v);
            r.visite(*f, v);
        }
    }
    return r.fin();
}

TCibleResultat CibleResultat(const TOBox &box, const TResultatRecherche &resultat, qsizetype ligne)
{
    TCibleResultat c;
    if (ligne < 0 || ligne >= qsizetype(resultat.Origines.size()))
        return c;
    const TOrigineLigne &o = resultat.Origines[size_t(ligne)];
    // Headings and closing lines carry an empty hive name and so lead nowhere.
    if (o.Ruche.isEmpty())
        return c;
    // The hive is looked up again by name, with the same arguments as in ChercheVisites, because
    // the result holds no pointer. If it is no longer found, Ruche is null and Date is left unset.
    c.Ruche = box.Ruches.GetByName(o.Ruche, QStringLiteral(" "), kCeRucher);
    if (c.Ruche)
        c.Date = o.Date;
    return c;
}
