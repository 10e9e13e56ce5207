/*
 * Turns the visits and queen data of an apiary's hives into two printed pages: a summary of
 * actions and a state of the queens. For the first, each visit's raw bytes and words are decoded
 * into short abbreviations per column, joined into one cell per hive, and followed by the legend
 * that explains them. For the second, the queen rows are gathered in memory first and written
 * afterwards, so that an empty result can be answered with a sentence instead of a table. Both
 * builders start the page with Entete and number its pages last, once all content is written.
 * Nothing is kept between calls: everything passes through the parameters and the writer.
 */
#include "uTableModele.h"

#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uDiversOutils.h"
#include "uHtml.h"
#include "uRichInfo.h"
#include "uRucheTextes.h"
#include "uRucherOutils.h"
#include "uTraceur.h"
#include "uVisitControles.h"

#include <QtCore/QStringList>

#include <utility>

namespace {

using namespace CouleursRapport;

// The index is the bit number of the column in the mask, and also the case number in TexteAction:
// the three must keep the same order.
constexpr QStringView kItems[NbColonnesActions] = {u"Manipulation de cadres", u"Apport aliment solide",
                                                   u"Apport aliment liquide", u"Traitement médicamenteux",
                                                   u"Modification ruche", u"Evênements royal"};
// Short headings for the table, indexed like kItems.
constexpr QStringView kEntetes[NbColonnesActions] = {u"Cadres", u"Aliment kg", u"Aliment litres",
                                                     u"Médicament", u"Structure", u"Reine"};

// Each entry is one legend row, its cells separated by ²: abbreviation, definition, example. An
// abbreviation added to the decoding functions or to UniteTraitement needs its row here.
constexpr QStringView kLegende[] = {
    u"BT²Barquette de tymol².",
    u"CB²Cadre de cire bàti²+2CB = Ajouter 2 cadres de cire bàtis",
    u"CC²Cadre de couvain²-2CC = Retirer 2 cadres de couvain",
    u"CG²Cadre de cire gaufrée²+1CC = Ajouter 1 cadre de cire",
    u"CP²Cadre de provision²3CP = 3 cadres de miel/pollen vus",
    u"DL²Dose(s) de médicament ou lanières²si le produit n'est pas répertorié",
    u"gAO²g d'acide oxalique²dégouttement ou évaporation",
    u"gHE²gouttes d'huile essentielle².",
    u"LAO²lanière(s) contenant acide oxalique²+3LAO = placer 3 lanières",
    u"LF²lanière(s) contenant flumétrine",
    u"LNA²lanières d'amitraze²+2LNA = placer 2 lanières",
    u"mlAF²milli-litres d'acide formique².",
    u"mlHE²milli-litres d'huile essentielle².",
    u"mlVd²ml Varromed ou équivalent",
    u"TAO²tampon contenant acide oxalique"};

QString n(int v)
{
    return QString::number(v);
}

QString dmyy(std::uint16_t d)
{
    return PackedDateToText(d, 5);
}

// An unset or incomplete date gives an empty string, so the cell stays blank instead of showing
// markup around nothing.
QString dateReine(std::uint16_t d)
{
    return DateDonnee(d) ? QString(QStringLiteral("µ2") + PackedDateToText(d, 0) + u'µ') : QString();
}

// Each fragment ends with a space, so they can be appended in any combination and the result is
// empty when the visit touched no frame. Most fields use 255 for "not filled in", which is why it
// is tested before a value is printed or masked.
QString cadres(const TVisData &v)
{
    const auto &db = v.db;
    QString s;
    QString partition;
    // Only positions 1 to 12 count, on either side. Left 3 and right 8 give "Partition 3,8 ";
    // right 8 alone gives "Partition 8 ", without the comma.
    if (db[dbGauche] >= 1 && db[dbGauche] <= 12)
        partition = n(db[dbGauche]);
    if (db[dbDroit] >= 1 && db[dbDroit] <= 12) {
        if (!partition.isEmpty())
            partition += u',';
        partition += n(db[dbDroit]);
    }
    if (!partition.isEmpty())
        s += QStringLiteral("Partition ") + partition + u' ';
    // Count and starter flag share this byte. The 255 test must come before the mask, otherwise an
    // unfilled field would print as a count with "(amorce)".
    if (db[dbCCgauf] != 255) {
        s += u'+' + n(db[dbCCgauf] & masqueGaufres) + QStringLiteral("CG ");
        if (db[dbCCgauf] & bitAmorce)
            s += QStringLiteral("(amorce) ");
    }
    if (db[dbConstruits] != 255)
        s += u'+' + n(db[dbConstruits]) + QStringLiteral("CB ");
    // The value is an item number, not a count: the text comes from the list, and its spaces are
    // removed so that it sticks to "CC".
    if (ItemsCCvus.Contient(db[dbCCvus]))
        s += ItemsCCvus.Item(db[dbCCvus]).remove(u' ') + QStringLiteral("CC ");
    if (db[dbCCajout] >= 1 && db[dbCCajout] <= 15)
        s += u'+' + n(db[dbCCajout]) + QStringLiteral("CC ");
    // Bit 7 says the bees went too: it is no part of the count.
    if (db[dbCCenlev] != 255)
        s += u'-' + n(db[dbCCenlev] & 0x7F) + QStringLiteral("CC ");
    // Zero is printed here, as "0CP ": having seen no such frame is an observation, whereas adding
    // or removing zero, below, is no action.
    if (db[dbCPvus] != 255)
        s += n(db[dbCPvus]) + QStringLiteral("CP ");
    if (db[dbCPajout] >= 1 && db[dbCPajout] <= 254)
        s += u'+' + n(db[dbCPajout]) + QStringLiteral("CP ");
    if (db[dbCPenlev] >= 1 && db[dbCPenlev] <= 254)
        s += u'-' + n(db[dbCPenlev]) + QStringLiteral("CP ");
    return s;
}

// Called once for solid and once for liquid food with the same visit, so a feed appears in one of
// the two columns at most. Kinds 10 to 15 appear in neither.
QString aliment(const TVisData &v, bool solide)
{
    if (v.db[dbNourSuc] == 255 || v.dw[dwNourQuant] == 0)
        return {};
    // Only the low four bits give the kind: 0x16 is kind 6, a liquid.
    const int sorte = v.db[dbNourSuc] & 0x0F;
    const bool estSolide = (sorte >= 1 && sorte <= 5) || (sorte >= 7 && sorte <= 9);
    const bool estLiquide = sorte == 0 || sorte == 6;
    if (solide ? !estSolide : !estLiquide)
        return {};
    return DecimToStr(v.dw[dwNourQuant]) + u' ';
}

// The body item carries both sign and number: item 2 gives "+3Corps", item 5 gives "-2Corps" (5 %
// 4 + 1). The £ in front starts a new line within the cell.
QString structure(const TVisData &v)
{
    QString s;
    if (v.db[dbMouv] >= 1 && v.db[dbMouv] <= 10)
        s += QStringLiteral("déplacée ");
    // Items 0..3 add one to four bodies, 4..7 remove as many.
    if (const int c = CorpsItem(v.db[dbCorps]); c >= 0 && c <= 7)
        s += (c < 4 ? QStringLiteral("£+") : QStringLiteral("£-")) + n(c % 4 + 1) + QStringLiteral("Corps ");
    // Item 5 has no text and falls to the default. With bit 7 set, 0x81 reads as item 1, "-1Hausse
    // ".
    if (v.db[dbHausse] != 255) {
        // Bit 7 tells half supers: the action is the same.
        switch (v.db[dbHausse] & 0x7F) {
        case 0: s += QStringLiteral("+1Hausse "); break;
        case 1: s += QStringLiteral("-1Hausse "); break;
        case 2: s += QStringLiteral("-2Hausses "); break;
        case 3: s += QStringLiteral("-3Hausses "); break;
        case 4: s += QStringLiteral("-4Hausses "); break;
        case 6: s += QStringLiteral("+2Hausses "); break;
        case 7: s += QStringLiteral("+3Hausses "); break;
        default: break;
        }
    }
    return s;
}

// Bits 3 to 7 map to the five words in order, and several may be set: 0x28 (bits 3 and 5) gives "
// numérotée enlevée ".
QString reine(const TVisData &v)
{
    static constexpr QStringView kEvenements[] = {u"numérotée ", u"introduite ", u"enlevée ", u"remplacée ", u"clippée "};
    const std::uint16_t w = v.dw[dwRnBox];
    // Bits 0..2 are only seen: they make no event.
    if ((w & 0xF8) == 0)
        return {};
    QString s = QStringLiteral(" ");
    for (int b = 3; b <= 7; ++b)
        if (w & (1u << b))
            s += kEvenements[b - 3];
    return s;
}

// Zero is passed elsewhere as a cell's default colour, so a stored black is replaced by a near
// black to remain a colour of its own.
TColor couleur(std::uint32_t c)
{
    return c == 0 ? kQuasiNoir : TColor(c & 0xFFFFFF);
}

} // namespace

// The day is in bits 0 to 4 and the month in bits 5 to 8; the year bits above are not looked at.
// Day 15 of month 4 is 4 * 32 + 15 = 143, plus the year. The day is not checked against the
// month's length, so a 31 February passes.
bool DateDonnee(std::uint16_t d)
{
    const int jour = d & 0x1F, mois = (d >> 5) & 0x0F;
    return d != 0 && jour >= 1 && jour <= 31 && mois >= 1 && mois <= 12;
}

QString ItemColonneActions(int colonne)
{
    return colonne >= 0 && colonne < NbColonnesActions ? kItems[colonne].toString() : QString();
}

// The caller removes bit 7 first. Unlisted medicines get " DL" with a space in front, so a dose of
// 3 reads "3 DL".
QString UniteTraitement(int medic)
{
    switch (medic) {
    case 0: case 1: return QStringLiteral("mlAF");
    case 2: case 3: case 20: return QStringLiteral("gAO");
    case 4: return QStringLiteral("LNA");
    case 5: return QStringLiteral("BT");
    case 12: return QStringLiteral("mlHE");
    case 13: return QStringLiteral("gHE");
    case 16: return QStringLiteral("LF");
    case 17: return QStringLiteral("LAO");
    case 18: return QStringLiteral("TAO");
    case 19: return QStringLiteral("mlVd");
    default: return QStringLiteral(" DL");
    }
}

// An empty result is the signal by which CelluleActions skips the visit, date included.
QString TexteAction(int colonne, const TVisData &v)
{
    switch (colonne) {
    case 0: return cadres(v);
    case 1: return aliment(v, true);
    case 2: return aliment(v, false);
    case 3:
        // The dose decides whether there was a treatment, since medicine item 0 is a real one and
        // cannot mean "none".
        if (v.dw[dwDoseTrait] == 0)
            return {};
        return getDoseTrait(v.dw[dwDoseTrait]) + UniteTraitement(v.db[dbMedic] & 0x7F) + u' ';
    case 4: return structure(v);
    case 5: return reine(v);
    default: return {};
    }
}

// Dated entries each begin with £ and the cell with one space; the surplus breaks are taken out at
// the end, because which entry comes first is only known then.
QString CelluleActions(int colonne, const TFigure &f)
{
    QString s = QStringLiteral(" ");
    if (colonne == 5) {
        if (IsValidPackedDate(f.Reine[0]))
            s += QStringLiteral("µ2") + dmyy(f.Reine[0]) + QStringLiteral("µ naissance ");
        if (IsValidPackedDate(f.Reine[1])) {
            // The cell already holds its leading space, so only a size above 1 means that a birth
            // date was written and needs a line break after it.
            if (s.size() > 1)
                s += u'£';
            s += QStringLiteral("µ2") + dmyy(f.Reine[1]) + QStringLiteral("µ marquage ");
        }
    }
    for (const TVisData &v : f.Visits.Items) {
        const QString t = TexteAction(colonne, v);
        if (t.isEmpty())
            continue;
        // A visit without a valid date still shows its actions, following on from the previous
        // text.
        if (IsValidPackedDate(v.dw[dwDate]))
            s += QStringLiteral("£µ2") + dmyy(v.dw[dwDate]) + QStringLiteral("µ: ");
        s += t;
    }
    // Drops the breaks right after the leading space: " £µ2..." becomes " µ2...". When queen dates
    // come first, the character at 1 is no £ and nothing is removed.
    int i = 1;
    while (i < s.size() && s[i] == u'£')
        ++i;
    s.remove(1, i - 1);
    return s;
}

bool ConstruireActions(TslHtml &w, const TOBox &box, std::uint8_t colonnes)
{
    TraceStep("27100");
    // The ticked bits as column numbers, in ascending order: a mask of 37 gives 0, 2 and 5.
    // Headings, widths and cells all walk this list, which keeps them aligned.
    QList<int> cols;
    for (int c = 0; c < NbColonnesActions; ++c)
        if (colonnes & (1u << c))
            cols << c;
    if (cols.isEmpty()) {
        InfoBox(QStringLiteral("Aucune information à afficher\r\rChoisir au moins une colonne"), ibErreur);
        return false;
    }
    w.Entete();
    w.Nl(1);
    w.BeginTable(QStringLiteral("Actions"), QStringLiteral("d"), QStringLiteral("FDF0BB"), u'2');
    // The cell's own line break: an HTML one would be escaped with the apiary's name.
    w.SetCel(QStringLiteral("Résumé des actions et événements dans £\"") + box.Nom + u'"', kBleu, kGrisBande,
             QStringLiteral("g+3"));
    w.adRow();
    w.EndTable();
    w.Nl(2);
    // An apiary without hives gets no table, but its title and the legend are still written.
    const bool tableau = box.Ruches.Count() > 0;
    if (tableau) {
        // Each width is a character whose code is the number: 5 for the hive, then 70 shared
        // equally, rounded down. Three columns get 23 each, six get 11.
        const int large = 70 / int(cols.size());
        QString largeurs(QChar(5));
        QStringList entete{QStringLiteral("Ruche")};
        for (int c : cols) {
            largeurs += QChar(large);
            entete << kEntetes[c].toString();
        }
        w.BeginTable(QStringLiteral("Actions"), largeurs, QStringLiteral("FDF0BB"), u'2');
        w.FixRow(entete.join(u'²'), kVert, 0, QStringLiteral("g"));
        for (const TFigure *f : box.Ruches.Items) {
            const TCel nom = CelRuche(*f, QStringLiteral("gc"));
            w.SetCel(nom.Texte, nom.fcl, nom.bcl, nom.styl);
            for (int c : cols)
                w.SetCel(CelluleActions(c, *f), kMarine, 0, QString());
            w.adRow();
        }
        w.EndTable();
    }
    Legende(w);
    w.SetPagesNum();
    return true;
}

void Legende(TslHtml &w)
{
    TraceStep("27101");
    w.Nl(2);
    w.NewPage(50);
    w.AdLine(QStringLiteral("Légende des sigles utilisés:"), kBleu, kBlanc, QStringLiteral("gil"));
    w.BeginTable(QStringLiteral("Légende"), LargeursColonnes({10, 40, 50}), QStringLiteral("FFFFFF"), u'0');
    w.FixRow(QStringLiteral("Sigles²Définitions²Exemples"), kVert, kBlanc, QStringLiteral("gil"));
    for (QStringView l : kLegende)
        w.FixRow(l.toString(), kMarine, 0, QStringLiteral("l"));
    w.EndTable();
}

TCel CelRuche(const TFigure &f, const QString &st)
{
    const TColor fond = couleur(f.ColRuche);
    // A TCel is filled with the background before the text colour, whereas SetCel takes the text
    // colour first. The contrast is computed on the replaced background, the one really shown.
    return TCel{f.NomR, fond, couleur(ContrastTextColor(std::uint32_t(fond))), st};
}

// Each row has seven cells, or eight with the apiary's name, and the table that receives them must
// have as many columns.
std::vector<TCels> RangsReines(const TOBox &box, bool ordreListe, bool avecRucher)
{
    std::vector<TCels> rangs;
    const QString c = QStringLiteral("c");
    // Text colour first and background second here, swapped into the order a TCel expects.
    auto cel = [&c](const QString &t, TColor pc, TColor fc = 0) { return TCel{t, fc, pc, c}; };
    const int n = box.Ruches.Count();
    for (int k = 0; k < n; ++k) {
        // With four hives and ordreListe false, k = 0 reads hive 3 and k = 3 reads hive 0.
        const TFigure &f = *box.Ruches.Item(ordreListe ? k : n - 1 - k);
        // The birth word's bit 15 is no part of the date.
        const std::uint16_t nee = f.Reine[0] & 0x7FFF;
        if (f.Reine[3] >= 6 || !DateDonnee(nee))
            continue;
        TCels r;
        if (avecRucher)
            r.push_back(cel(box.Nom, kMarine));
        r.push_back(CelRuche(f, c));
        r.push_back(cel(f.RaceReine.section(u' ', 0, 0, QString::SectionSkipEmpty), kMarine));
        r.push_back(cel(dateReine(nee), kMarine));
        r.push_back(cel(dateReine(f.Reine[1]), kMarine));
        QString numero = buildNumRn(f);
        // The stock's name is only a complement in brackets: without a queen number it is left
        // out.
        if (const QString souche = GetSoucheName(f); !numero.isEmpty() && !souche.isEmpty())
            numero += QStringLiteral(" (") + souche + u')';
        r.push_back(cel(numero, kMarine));
        r.push_back(cel(AgeText(false, PackedToDate(nee)), kMarine));
        // The marking date decides whether a colour is shown, but the colour itself follows the
        // birth year. With bit 15 masked off, yy lies between 0 and 63, and yy % 5 picks the name:
        // 23 gives entry 3.
        if (DateDonnee(f.Reine[1])) {
            const int yy = nee >> 9;
            r.push_back(cel(QString::fromLatin1(NomsCouleursReine[size_t(yy % 5)]), kQuasiNoir,
                            couleur(CouleurAnnee(std::uint8_t(yy)))));
        } else {
            r.push_back(cel(QStringLiteral("aucun"), kMarine, kGris));
        }
        rangs.push_back(std::move(r));
    }
    return rangs;
}

void EcritRangs(TslHtml &w, const std::vector<TCels> &rangs)
{
    for (const TCels &r : rangs) {
        // Passing the fields by name avoids mixing up the two colour orders.
        for (const TCel &c : r)
            w.SetCel(c.Texte, c.fcl, c.bcl, c.styl);
        w.adRow();
    }
}

// The table must already be open, with eight columns when avecRucher is set and seven otherwise.
void LignesReines(TslHtml &w, const TOBox &box, bool ordreListe, bool avecRucher)
{
    EcritRangs(w, RangsReines(box, ordreListe, avecRucher));
}

void ConstruireReines(TslHtml &w, const TOBox &box, bool ordreListe)
{
    TraceStep("27102");
    w.Entete();
    w.BeginTable(QStringLiteral("Etat des reines"), QStringLiteral("d"), QStringLiteral("FFFFFF"), u'0');
    w.SetCel(QStringLiteral("Etat des reines le ") + PackedDateToText(TodayPacked(), 1) + QStringLiteral(" dans £\"")
                 + box.Nom + u'"',
             kBleu, 0, QStringLiteral("c+2"));
    w.adRow();
    w.EndTable();
    w.Nl(1);
    // An apiary without a known queen keeps its band and says so, rather than an empty table.
    const std::vector<TCels> rangs = RangsReines(box, ordreListe, false);
    if (rangs.empty()) {
        w.AdLine(QStringLiteral("Aucune donnée actuellement."), kMarine, 0, QStringLiteral("c"));
        w.AdLine(QStringLiteral("Pour satisfaire aux exigences ECOCERT, il est conseillé de caractériser les reines."), kMarine,
                 0, QStringLiteral("ic"));
    } else {
        // "Marquage" and its colour names need an eighth of the page: narrower, they broke letter by letter.
        w.BeginTable(QStringLiteral("Etat des reines"), LargeursColonnes({11, 16, 15, 14, 16, 16, 12}),
                     QStringLiteral("FDF0BB"), u'1');
        // Seven headings for the seven widths above, which add up to 100, and for the seven cells
        // RangsReines gives without the apiary's name.
        w.FixRow(QStringLiteral("Ruche²Ecotype²Née le²Marquée le²Numéro (souche)²Age²Marquage"), kMarine, 0, QString());
        EcritRangs(w, rangs);
        w.EndTable();
    }
    w.SetPagesNum();
}
