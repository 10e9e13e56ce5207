/*
 * Checks the French texts, labels and colours built for a hive and its queen from the packed words
 * of a TFigure. The tests fill the figure's queen words, equipment bytes or visit list, call a
 * builder and usually compare the whole result, so wording, spacing and separators are all fixed
 * by them. Queen tests reload the words through a small struct with named fields. Tests that
 * depend on dates or on a current hive run in a fixture that stops the clock at 15 June 2025.
 */
#include "uRucheTextes.h"
#include "TestCourant.h"

#include "uApiBox.h"
#include "uClock.h"
#include "uDicoVisite.h"
#include "uDiversOutils.h"
#include "uReglages.h"
#include "uRucherOutils.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

// Cases name only the queen words they set.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// 1 March 2025 packed
constexpr std::uint16_t Mars2025 = (25 << 9) | (3 << 5) | 1;

// Gives names to the queen words so that a case sets just what matters to it; the other words stay
// 0. Values are raw: dates are packed and lettre holds a character code.
struct Reine {
    std::uint16_t etat = 0, race = 0, heredite = 0, ne = 0, marque = 0, num = 0, mere = 0, ancetre = 0;
    std::uint16_t lettre = 0, numSouche = 0;
    QString attrib;
};

// Replaces the whole queen of f. The words are cleared first so that a case can't inherit from the
// row before it; index 5, which no field here feeds, keeps its cleared value.
void Applique(TFigure &f, const Reine &r)
{
    f.Reine = {};
    f.Reine[0] = r.ne;
    f.Reine[1] = r.marque;
    f.Reine[2] = r.num;
    f.Reine[3] = r.etat;
    f.Reine[4] = r.race;
    f.Reine[6] = r.heredite;
    f.Reine[7] = r.mere;
    f.Reine[8] = r.ancetre;
    f.Reine[9] = r.lettre;
    f.Reine[10] = r.numSouche;
    f.attribRn = r.attrib;
}

} // namespace

// The text reads ancestor, mother, number. An unknown parent prints as "?": 0 for either one, and
// 0xFFFF too for the mother. The queen's own number has to lie in 1..9999, so 0, 10000 and 0xFFFF
// give an empty text even when both parents are known.
TEST(RucheTextes, QueenNumberWithItsPedigree)
{
    struct Cas { std::uint16_t num, mere, ancetre; const char *attendu; };
    const Cas cas[] = {
        {12, 0, 7, "7-?-12"}, {123, 0xFFFF, 0, "?-?-123"}, {5, 40, 3, "3-40-5"},
        {0, 1, 1, ""}, {10000, 1, 1, ""}, {0xFFFF, 1, 1, ""}, {9999, 1, 1, "1-1-9999"},
    };
    TFigure f;
    for (const Cas &c : cas) {
        f.Reine[2] = c.num;
        f.Reine[7] = c.mere;
        f.Reine[8] = c.ancetre;
        EXPECT_EQ(QString::fromUtf8(c.attendu), buildNumRn(f)) << c.num;
    }
}

// A name needs a capital letter and a number from 1 to 999. Lowercase 'a', 0 and 1000 each give an
// empty text, not a partial name.
TEST(RucheTextes, MotherHiveName)
{
    TFigure f;
    struct Cas { std::uint16_t l, n; const char *attendu; };
    const Cas cas[] = {{'A', 12, "A12"}, {'Z', 999, "Z999"}, {'a', 12, ""}, {'B', 0, ""}, {'B', 1000, ""}};
    for (const Cas &c : cas) {
        f.Reine[9] = c.l;
        f.Reine[10] = c.n;
        EXPECT_EQ(QString::fromUtf8(c.attendu), GetSoucheName(f));
    }
}

// The separator also picks the form: "\r" gives the long wording, "," the short one. Filiation
// codes run one above the generation shown, so heredite 2 prints F1 and 3 prints F2. The birth
// word with 0x8000 added still prints 1er Mars 2025, so that bit is not part of the date. In the
// last row the attribute text is cut at the backquote, which leaves "calme".
TEST(RucheTextes, QueenTextByStateAndSeparator)
{
    struct Cas { Reine r; const char *sep; const char *attendu; };
    const Cas cas[] = {
        {{.etat = 11}, ",", ""},
        {{.etat = 0xFFFF}, ",", ""},
        {{.etat = 5, .race = 1, .heredite = 2}, "\r", "Cellule royale de race Buckfast, de filiation F1\r"},
        {{.etat = 5, .race = 1, .heredite = 2}, ",", "CR Buckfast (F1),"},
        {{.etat = 6}, ",", "Ruche orpheline"},
        {{.etat = 7}, ",", "Ruche bourdonneuse"},
        {{.etat = 8}, ",", "Elevage royal dans A1"},
        {{.etat = 9}, ",", "Ruche orpheline mais oeufs vus"},
        {{.etat = 10}, ",", "Avec reine. Date de naissance inconnue"},
        {{.etat = 0}, ",", "Reine "},
        // the short form cuts the race before "(" and puts the filiation in braces
        {{.etat = 3, .race = 11, .heredite = 3}, ",", "Reine Melifera{F2}"},
        {{.etat = 3, .race = 11, .heredite = 3}, "\r", "Reine de race Melifera (noire), de filiation F2"},
        // a race outside the list is no race
        {{.etat = 3, .race = 200}, ",", "Reine "},
        {{.etat = 1, .race = 1, .heredite = 8, .ne = Mars2025 | 0x8000}, "\r",
         "Reine de race Buckfast\r   (vierge) née le 1er Mars 2025"},
        {{.etat = 1, .ne = Mars2025, .marque = Mars2025, .num = 12, .ancetre = 7, .lettre = 'B', .numSouche = 4,
          .attrib = QStringLiteral("calme`B25012")},
         ",", "Reine  née le 1er Mars 2025, issue de B4, numéro, hérédité: 7-?-12, ,,calme"},
    };
    TFigure f;
    // Applique leaves the name alone, so it is set once here; the state 8 row needs it for "dans
    // A1".
    f.NomR = QStringLiteral("A1");
    for (const Cas &c : cas) {
        Applique(f, c.r);
        EXPECT_EQ(QString::fromUtf8(c.attendu), InfoReine(f, QString::fromUtf8(c.sep))) << c.r.etat;
    }
}

// Colours are packed as 0xBBGGRR, red in the lowest byte: the red disc 0x4D51E6 has 0xE6 there.
// Bit 1 of copyPrint switches to a white fill and a black pen. It also drops the marking: the same
// state 10 queen shows 'N' with 0x80 and 'R' with 0x02.
TEST(RucheTextes, QueenDiscLetterAndColours)
{
    struct Cas { Reine r; std::uint8_t copyPrint; bool montre; char lettre; std::uint32_t fond, plume; };
    const Cas cas[] = {
        {{.etat = 6}, 0x80, true, 'O', 0x000000, 0x0000FF},
        {{.etat = 6}, 0x02, true, 'O', 0xFFFFFF, 0x000000},
        {{.etat = 5}, 0x80, true, 'C', 0x000000, 0x0000FF},
        {{.etat = 8}, 0x80, true, 'E', 0x800080, 0xFF00FF},
        {{.etat = 9}, 0x80, true, 'F', 0x800000, 0x0070E0},
        // year ending in 3: red marking colour; marked and numbered
        {{.etat = 3, .marque = Mars2025, .num = 12}, 0x80, true, 'N', 0x4D51E6, 0x000000},
        {{.etat = 3, .marque = Mars2025}, 0x80, true, 'M', 0x4D51E6, 0x000000},
        {{.etat = 1, .heredite = 8}, 0x80, true, 'V', 0x777777, 0x000000},
        {{.etat = 0}, 0x80, true, 'R', 0xFF8000, 0x000000},
        {{.etat = 10, .marque = Mars2025, .num = 3}, 0x80, true, 'N', 0x88C4FF, 0x000000},
        {{.etat = 10, .marque = Mars2025, .num = 3}, 0x02, true, 'R', 0xFFFFFF, 0x000000},
        {{.etat = 11}, 0x80, false, 0, 0, 0},
    };
    TFigure f;
    for (const Cas &c : cas) {
        Applique(f, c.r);
        const TDisqueReine d = DisqueReine(f, c.copyPrint);
        EXPECT_EQ(c.montre, d.Montre) << c.r.etat;
        // A hidden disc promises no letter or colour, so the row ends here.
        if (!c.montre)
            continue;
        EXPECT_EQ(QChar(QLatin1Char(c.lettre)), d.Lettre) << c.r.etat;
        EXPECT_EQ(c.fond, d.Fond) << c.r.etat;
        EXPECT_EQ(c.plume, d.Plume) << c.r.etat;
        // The text colour is pinned in two cases: 0 when bit 1 of copyPrint is set, white on the
        // red disc. Other rows compare the value with itself and so leave it open.
        EXPECT_EQ(c.copyPrint & 2 ? 0u : c.fond == 0x4D51E6 ? 0xFFFFFFu : d.Texte, d.Texte);
    }
}

namespace {

// Packs the year since 2000 from bit 9, the month from bit 5 and the day in the low five bits:
// Jour(10, 6) is 12800 + 192 + 10 = 13002. Nothing is masked, so a day above 31 would spill into
// the month.
constexpr std::uint16_t Jour(int j, int m, int a = 2025) { return std::uint16_t(((a - 2000) << 9) | (m << 5) | j); }

// Sparse description of a visit: octets goes into the db bytes and mots into the dw words, each as
// index and value. What is not listed keeps the value a new TVisData starts with, which lets a
// case tell an explicit 0 from something never noted.
struct Visite {
    std::uint16_t date;
    std::vector<std::pair<int, std::uint8_t>> octets;
    std::vector<std::pair<int, std::uint16_t>> mots;
};

// Appends in the order given. The tests list their visits oldest first, so Items.back() is the
// newest.
void AjouteVisites(TFigure &f, std::initializer_list<Visite> visites)
{
    for (const Visite &v : visites) {
        TVisData d;
        d.dw[dwDate] = v.date;
        for (auto [i, b] : v.octets)
            d.db[i] = b;
        for (auto [i, w] : v.mots)
            d.dw[i] = w;
        f.Visits.Items.push_back(d);
    }
}

struct TextesRuche : ::testing::Test {
    TFigure f;
    // Some hive of an active apiary, for the texts that need a current hive.
    TOBox courant;
    // Ages such as "il y a 5 jours" or "3m" are counted from this date; with the real clock the
    // expected texts would go stale.
    void SetUp() override
    {
        Clock::SetNowProvider([] { return QDateTime(QDate(2025, 6, 15), QTime(10, 0)); });
        f.cTyp = 'R';
        f.NomR = QStringLiteral("A12");
    }
};

} // namespace

TEST_F(TextesRuche, InfoRucheWithNothingToSayAndTheEquipmentLine)
{
    EXPECT_EQ(QStringLiteral(";Aucune donnée"), InfoRuche(f, 0, nullptr, QLatin1Char('\r')));
    // asked for the queen text, a bare hive gives only that text
    f.clearReine();
    EXPECT_EQ(QStringLiteral("Ruche orpheline"), InfoRuche(f, 0, &f, QLatin1Char('\r')));

    f.Reine[3] = etAucun;
    f.PropRuche[ppModele] = 8;
    f.PropRuche[ppCorps] = 0x12;
    f.PropRuche[ppPartitionG] = 2;
    f.PropRuche[ppPartitionD] = 9;
    f.PropRuche[ppHausses] = 0x01;
    f.PropRuche[ppGrilles] = 0x01;
    f.PropRuche[ppNourrisseur] = 1;
    // Supers are logged as dated additions and removals. A3 and B7 come in on 12/05 and B7 leaves
    // on 20/06, so A3 is the one name quoted in the expected line.
    f.Hausses = QStringLiteral(" 12/05+A3\r\n 12/05+B7\r\n 20/06-B7");
    EXPECT_EQ(QStringLiteral("Ruche Dadant corps, 2 corps, 10 cadres , partition en position 2 et 9, 1 hausse : \"A3\" avec 1 GAR et N.C"),
              InfoRuche(f, 0, nullptr, QLatin1Char('\r')));
    // only hives ('R') have the equipment line
    f.cTyp = 'N';
    EXPECT_EQ(QStringLiteral(";Aucune donnée"), InfoRuche(f, 0, nullptr, QLatin1Char('\r')));
}

// The weight comes from 1 June because the 10 June visit has none; 0x0501 reads as 1,5 kg. The
// newer dbCCvus of 0 keeps the older 3 brood frames out of the text, while an explicit dbDroit of
// 0 reports the right partition as removed. The second argument sets the date style: 2 prints the
// day, 1 the age, 0 no date.
TEST_F(TextesRuche, InfoRucheTakesEachObservationFromTheNewestVisitThatHasIt)
{
    TCourantPourTests::Ruche(courant.NouvelleFigure());
    AjouteVisites(f, {
                         {Jour(1, 6), {{dbCCvus, 3}, {dbGauche, 3}}, {{dwPoids, 0x0501}}},
                         {Jour(10, 6), {{dbCCvus, 0}, {dbCadresOccupes, 6}, {dbDroit, 0}}, {{dwRecMiel, 12}}},
                     });
    f.Reine[5] = Jour(1, 6);
    EXPECT_EQ(QStringLiteral("Partition droite enlevée le 10/6\r"
                             "6 cadres occupés le 10/6\r"
                             "12 kg de miel récolté le 10/6\r"
                             "Pesée: 1,5 kg le 1/6\r"
                             "Elevage de reines (transfert de larves) à patir du 1/6/2025"),
              InfoRuche(f, 2, nullptr, QLatin1Char('\r')));
    // From 10 to 15 June is 5 days. Only the start is compared, since the lines of the older visit
    // follow.
    const QString ilYa = QStringLiteral("Partition droite enlevée il y a 5 jours \n6 cadres occupés il y a 5 jours \n");
    EXPECT_EQ(ilYa.toStdString(), InfoRuche(f, 1, nullptr, QLatin1Char('\n')).left(ilYa.size()).toStdString());
    f.Visits.Items.back().dw[dwDate] = Jour(15, 6);
    EXPECT_TRUE(InfoRuche(f, 1, nullptr, QLatin1Char('\n')).startsWith(QStringLiteral("Partition droite enlevée aujourd'hui\n")));

    // A fresh figure keeps the earlier visits out. It also pins plural against singular, "3
    // cadres" and "1 cadre".
    TFigure g;
    g.cTyp = 'R';
    AjouteVisites(g, {{Jour(1, 6), {{dbCCvus, 3}, {dbCPvus, 1}}, {}}});
    EXPECT_EQ(QStringLiteral("3 cadres de couvain vus |1 cadre de provisions vu "), InfoRuche(g, 0, nullptr, QLatin1Char('|')));
}

// The first call has to come before a current hive is set, because it expects the empty text. The
// second argument picks the side, 1 left and 0 right; position 0 reads as a removal and 16 is
// refused with an empty text.
TEST_F(TextesRuche, InfoPartitionNeedsACurrentHive)
{
    EXPECT_EQ(QString(), InfoPartition(3, 1));
    TCourantPourTests::Ruche(courant.NouvelleFigure());
    EXPECT_EQ(QStringLiteral("Partition gauche placée en position 3"), InfoPartition(3, 1));
    EXPECT_EQ(QStringLiteral("Partition droite enlevée"), InfoPartition(0, 0));
    EXPECT_EQ(QString(), InfoPartition(16, 0));
}

// The mode picks the label: queen age and filiation, last visit, weight, honey, former name, then
// frames; 0 and 7 show nothing. Weight 0x0C1D holds 29 in the low byte and 12 hundredths in the
// high one, so 29,12 is shown as 29,1. Partitions at 2 and 9 leave 9 - 2 - 1 = 6 frames between
// them.
TEST_F(TextesRuche, LabelOfEachDisplayMode)
{
    Reglages.PoidsMin = 20;
    Reglages.PoidsSuf = 30;
    f.Reine[0] = Mars2025;
    f.Reine[6] = 3;
    f.OldNames = QStringLiteral("B4");
    f.PropRuche[ppPartitionG] = 2;
    f.PropRuche[ppPartitionD] = 9;
    AjouteVisites(f, {{Jour(1, 6), {}, {{dwPoids, 0x0C1D}}}, {Jour(10, 6), {}, {{dwRecMiel, 12}}}});

    struct Cas {
        std::uint8_t mode;
        QString texte;
        std::uint32_t fond, couleur;
    };
    const Cas cas[] = {
        {1, QStringLiteral("3m F2"), CouleursReine[0], ContrastTextColor(CouleursReine[0])},
        {2, QStringLiteral("10/6"), 0x008000, 0xFFFFFF},
        {3, QStringLiteral("29,1 kg"), 0x000000, 0x88C4FF}, // between the minimum and enough
        {5, QStringLiteral("B4"), 0xFFFFFF, 0x800000},
        {6, QStringLiteral("6"), 0xFF0000, 0x00FFFF},
    };
    for (const Cas &c : cas) {
        const TEtiquette e = EtiquetteRuche(f, c.mode);
        EXPECT_TRUE(e.Montre) << int(c.mode);
        EXPECT_EQ(c.texte, e.Texte) << int(c.mode);
        EXPECT_EQ(c.fond, e.Fond) << int(c.mode);
        EXPECT_EQ(c.couleur, e.Couleur) << int(c.mode);
    }
    const TEtiquette miel = EtiquetteRuche(f, 4);
    EXPECT_TRUE(miel.Texte.startsWith(QStringLiteral("12")) && miel.Texte.endsWith(QStringLiteral(" kg")));
    EXPECT_EQ(0x88C4FFu, miel.Fond);
    EXPECT_FALSE(EtiquetteRuche(f, 0).Montre);
    EXPECT_FALSE(EtiquetteRuche(f, 7).Montre);

    // weights doubled by the chart option, colours by the limits; other kinds in white
    Reglages.cbGraph = 1;
    // 29,12 doubled is 58,24, which is above PoidsSuf at 30 and so turns green.
    EXPECT_EQ(QStringLiteral("58,2 kg"), EtiquetteRuche(f, 3).Texte);
    EXPECT_EQ(0x00FF00u, EtiquetteRuche(f, 3).Couleur);
    Reglages.cbGraph = 0;
    Reglages.PoidsMin = 40;
    // No longer doubled, 29,12 falls under the raised minimum of 40 and takes the low weight
    // colour.
    EXPECT_EQ(0x8080FFu, EtiquetteRuche(f, 3).Couleur);
    f.cTyp = 'T';
    EXPECT_EQ(0xFFFFFFu, EtiquetteRuche(f, 3).Couleur);
    // no filiation: the long age; no partitions: the frames per body; a wrong count: "?"
    f.Reine[6] = 0;
    EXPECT_EQ(QStringLiteral("3 mois"), EtiquetteRuche(f, 1).Texte);
    f.PropRuche[ppPartitionG] = 0;
    f.PropRuche[ppPartitionD] = 0;
    EXPECT_EQ(QStringLiteral("10"), EtiquetteRuche(f, 6).Texte);
    f.PropRuche[ppPartitionG] = 12;
    EXPECT_EQ(QStringLiteral("?"), EtiquetteRuche(f, 6).Texte);
    f.OldNames.clear();
    // Without a former name the label is hidden, not shown blank.
    EXPECT_FALSE(EtiquetteRuche(f, 5).Montre);
}
