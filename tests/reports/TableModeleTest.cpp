// The actions summary: visit bytes to column texts, the hive cells and the whole page.
#include "MiseEnPage.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uHtml.h"
#include "uRichInfo.h"
#include "uTableModele.h"
#include "uVisiStack.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Octets = std::vector<std::pair<int, int>>;

// Builds a visit from {slot, value} pairs, bytes then words. The date goes into word 0 first, so a
// pair for word 0 in dw would replace it.
TVisData VisiteActions(std::uint16_t date, const Octets &db, const Octets &dw = {})
{
    // Slots not named keep the initial values of TVisData, which must differ from 0 where 0 is a
    // code: byte 16 at 0 means one super added, yet the cases that set byte 15 alone expect no
    // super in their text.
    TVisData v;
    v.dw[0] = date;
    for (auto [i, b] : db)
        v.db[size_t(i)] = std::uint8_t(b);
    for (auto [i, x] : dw)
        v.dw[size_t(i)] = std::uint16_t(x);
    return v;
}

// Decim: the whole part in the low byte, the decimals above it.
constexpr int kDeuxEtDemi = 2 | (5 << 8);

// One row of the table below: a label for failures, the column number, the bytes and words to set,
// and the text expected. The columns are 0 frames, 1 candy, 2 syrup, 3 medicine, 4 structure and 5
// queen.
struct CasTexte {
    const char *quoi;
    int colonne;
    Octets db;
    Octets dw;
    const char *attendu;
};

TEST(ResumeActions, EachColumnReadsItsBytes)
{
    // The high bit (0x80) changes meaning with the byte: in byte 4 it adds the bees to the brood
    // taken out, in byte 9 the starter strip, in byte 16 it marks half supers. In byte 15 it
    // separates two codings: 0x81 is two bodies added and 0x87 four removed, while the old codes 0
    // and 1 are one added and one removed. An amount of kDeuxEtDemi reads "2,5"; a feeding or
    // medicine without amount gives no text.
    const std::vector<CasTexte> cas = {
        {"nothing observed", 0, {}, {}, ""},
        {"partition both sides", 0, {{0, 3}, {1, 9}}, {}, "Partition 3,9 "},
        {"partition right only", 0, {{0, 0}, {1, 7}}, {}, "Partition 7 "},
        {"brood out, all bees too", 0, {{4, 0x82}}, {}, "-2CC "},
        {"nine foundation frames", 0, {{9, 9}}, {}, "+9CG "},
        {"foundation with starter strip", 0, {{9, 0x82}}, {}, "+2CG (amorce) "},
        {"drawn frames", 0, {{10, 3}}, {}, "+3CB "},
        {"brood seen, blanks dropped", 0, {{2, 14}}, {}, "2x1/4CC "},
        {"brood and stores moved", 0, {{3, 2}, {5, 4}, {6, 1}, {7, 2}}, {}, "+2CC 4CP +1CP -2CP "},
        {"candy", 1, {{12, 1}}, {{9, kDeuxEtDemi}}, "2,5 "},
        {"candy is no syrup", 2, {{12, 1}}, {{9, 3}}, ""},
        {"heavy syrup", 2, {{12, 6}}, {{9, 10}}, "10 "},
        {"syrup without amount", 2, {{12, 0}}, {}, ""},
        {"formic acid", 3, {{13, 1}}, {{7, kDeuxEtDemi}}, "2,5mlAF "},
        {"essential oil ml", 3, {{13, 12}}, {{7, 5}}, "5mlHE "},
        {"essential oil drops", 3, {{13, 13}}, {{7, 5}}, "5gHE "},
        {"tetracycline", 3, {{13, 6}}, {{7, 100}}, "100 DL"" "},
        {"oxalic fumigation", 3, {{13, 20}}, {{7, 2}}, "2gAO "},
        {"medicine without dose", 3, {{13, 4}}, {}, ""},
        {"one super added", 4, {{16, 0}}, {}, "+1Hausse "},
        {"half supers removed", 4, {{16, 0x82}}, {}, "-2Hausses "},
        {"all supers removed", 4, {{16, 5}}, {}, ""},
        {"moved, two bodies added", 4, {{24, 2}, {15, 0x81}}, {}, "déplacée £+2Corps "},
        {"four bodies removed", 4, {{15, 0x87}}, {}, "£-4Corps "},
        {"old code: one body removed", 4, {{15, 1}}, {}, "£-1Corps "},
        {"old code: one body added", 4, {{15, 0}}, {}, "£+1Corps "},
        {"queen numbered and clipped", 5, {}, {{1, 0x88}}, " numérotée clippée "},
        {"queen only seen", 5, {}, {{1, 0x01}}, ""},
    };
    // TexteAction gives the words alone; the date passed here does not show in any expected text,
    // as CelluleActions is what adds it.
    for (const CasTexte &c : cas)
        EXPECT_EQ(QString::fromUtf8(c.attendu), TexteAction(c.colonne, VisiteActions(PackedOf(3, 5, 2025), c.db, c.dw))) << c.quoi;
}

TEST(ResumeActions, CellDatesEachEntryAndStartsOnTheFirstLine)
{
    TOBox box;
    TFigure *f = box.NouvelleFigure();
    // The third visit has date 0 and is read as the continuation of the one before: its
    // "+2Hausses" ends up under 20/6/25, without a date of its own.
    f->Visits.Items = {VisiteActions(PackedOf(3, 5, 2025), {{4, 2}, {16, 0}}),
                       VisiteActions(PackedOf(20, 6, 2025), {{16, 1}}),
                       VisiteActions(0, {{16, 6}})};
    // Only the first visit touched the frames, so the other two leave nothing in this column, not
    // even a date.
    EXPECT_EQ(QStringLiteral(" µ23/5/25µ: -2CC "), CelluleActions(0, *f));
    // The £ sign stands between entries, not before the first one.
    EXPECT_EQ(QStringLiteral(" µ23/5/25µ: +1Hausse £µ220/6/25µ: -1Hausse +2Hausses "), CelluleActions(4, *f));
    // A column without any action is a single blank, not an empty string.
    EXPECT_EQ(QStringLiteral(" "), CelluleActions(1, *f));

    // Slot 0 of Reine is the birth date and slot 1 the marking date. In the queen's column they
    // come ahead of the visits, and they still appear once the visits have been cleared.
    f->Reine[0] = PackedOf(1, 6, 2024);
    f->Visits.Items = {VisiteActions(PackedOf(3, 5, 2025), {}, {{1, 0x10}})};
    EXPECT_EQ(QStringLiteral(" µ21/6/24µ naissance £µ23/5/25µ:  introduite "), CelluleActions(5, *f));
    f->Reine[1] = PackedOf(2, 6, 2024);
    f->Visits.Items.clear();
    EXPECT_EQ(QStringLiteral(" µ21/6/24µ naissance £µ22/6/24µ marquage "), CelluleActions(5, *f));
}

struct PageActions : testing::Test {
    TslHtml w{QStringLiteral("Melvado - Actions")};
};

TEST_F(PageActions, NoColumnTickedSaysSoAndKeepsThePage)
{
    TOBox box;
    // Something must already be on the page for the test to show that a refused build leaves it
    // untouched.
    w.AdLine(QStringLiteral("page précédente"), 1, 0, QString());
    const QString avant = w.Text();
    TestBoxes::Answer(mrOk);
    // No column ticked is the value 0: the call returns false after one error box and does not
    // start a new page.
    EXPECT_FALSE(ConstruireActions(w, box, 0));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Aucune information à afficher\r\rChoisir au moins une colonne"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibErreur, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(avant, w.Text());
}

TEST_F(PageActions, ApiaryWithoutHivesShowsItsBandThenTheLegend)
{
    TOBox box;
    // The angle brackets check that the name is escaped in the title band.
    box.Nom = QStringLiteral("Le <Pré>");
    ASSERT_TRUE(ConstruireActions(w, box, colToutes));
    const QString t = w.Text();
    // Both positions are kept because the order matters: the band first, then the legend. With no
    // hive in the list, the column headings are left out.
    const int bande = t.indexOf(QStringLiteral("Résumé des actions et événements dans <br>&quot;Le &lt;Pré&gt;&quot;"));
    const int legende = t.indexOf(QStringLiteral("Légende des sigles utilisés:"));
    ASSERT_GE(bande, 0);
    EXPECT_GT(legende, bande);
    EXPECT_FALSE(t.contains(QStringLiteral("Cadres")));
    EXPECT_FALSE(t.contains(QStringLiteral("Pas de")));
    // Header and fifteen rows.
    EXPECT_EQ(16, t.mid(legende).count(QStringLiteral("<tr")));
    for (const char *sigle : {"Sigles", "BT", "mlVd", "TAO", "tampon contenant acide oxalique", "LF"})
        EXPECT_TRUE(t.mid(legende).contains(QString::fromUtf8(sigle))) << sigle;
    EXPECT_TRUE(TestBoxes::Shown().empty());
}

TEST_F(PageActions, HivesInListOrderWithTheTickedColumnsOnly)
{
    TOBox box;
    box.Nom = QStringLiteral("Haut");
    // B2 is listed before A1, against alphabetical order, so that a page that sorted the names
    // would be noticed.
    for (const char *nom : {"B2", "A1"}) {
        TFigure *f = box.NouvelleFigure();
        f->NomR = QString::fromLatin1(nom);
        f->Visits.Items = {VisiteActions(PackedOf(3, 5, 2025), {{4, 2}, {16, 0}})};
        // NouvelleFigure makes the hive but does not list it; the page shows what is in
        // Ruches.Items. Were it listed twice, the counts of 2 below would be 4.
        box.Ruches.Items.push_back(f);
    }
    // The columns are flags joined with |; those not joined must be missing from the headings.
    ASSERT_TRUE(ConstruireActions(w, box, colCadres | colStructure));
    // The legend's examples use the same abbreviations: the table alone is read.
    const QString t = w.Text().left(w.Text().indexOf(QStringLiteral("Légende des sigles")));
    EXPECT_TRUE(t.contains(QStringLiteral("Cadres")));
    EXPECT_TRUE(t.contains(QStringLiteral("Structure")));
    EXPECT_FALSE(t.contains(QStringLiteral("Médicament")));
    EXPECT_FALSE(t.contains(QStringLiteral("Reine<")));
    EXPECT_LT(t.indexOf(QStringLiteral(">B2<")), t.indexOf(QStringLiteral(">A1<")));
    EXPECT_EQ(2, t.count(QStringLiteral("-2CC ")));
    EXPECT_EQ(2, t.count(QStringLiteral("+1Hausse ")));
    // Two hives times two columns: each cell dates its own entry, even when both come from the
    // same visit.
    EXPECT_EQ(4, t.count(QStringLiteral("3/5/25")));
}

} // namespace

namespace {

struct PageReines : testing::Test {
    TslHtml w{QStringLiteral("Melvado - Etat des reines")};
    TOBox box;

    // Four hives for the four situations: A1 has a marked queen, B2 an unmarked one, C3 one in
    // state 6 and D4 no birth date. The first two alone get a row. The day is set because the
    // title shows it.
    void SetUp() override
    {
        FixToday(10, 6, 2025);
        box.Nom = QStringLiteral("Bas");
        struct R {
            const char *nom;
            std::uint16_t nee, marquee, etat;
        };
        for (const R &r : {R{"A1", PackedOf(5, 5, 2024), PackedOf(1, 6, 2024), 1}, R{"B2", PackedOf(3, 4, 2023), 0, 1},
                           R{"C3", PackedOf(3, 4, 2023), 0, 6}, R{"D4", 0, 0, 1}}) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = QString::fromLatin1(r.nom);
            f->Reine[0] = r.nee;
            f->Reine[1] = r.marquee;
            f->Reine[3] = r.etat;
            f->RaceReine = QStringLiteral("Buckfast F1");
            box.Ruches.Items.push_back(f);
        }
    }
    // The page from its queens' table on, its header row left out.
    QString Lignes() const
    {
        // Starts at the heading of the marking column, so that positions found in the result
        // belong to the rows and not to the title band.
        const QString t = w.Text();
        return t.mid(t.indexOf(QStringLiteral("Marquage")));
    }
};

TEST_F(PageReines, HivesFromTheLastOfTheListOrInItsOwnOrder)
{
    // With false the hives are taken from the end of the list, so B2 comes before A1; with true
    // they follow the list.
    ConstruireReines(w, box, false);
    QString t = Lignes();
    EXPECT_LT(t.indexOf(QStringLiteral(">B2<")), t.indexOf(QStringLiteral(">A1<")));
    // A name that is not found has position -1, which would pass the comparison above; this check
    // makes sure that B2 is there.
    EXPECT_GE(t.indexOf(QStringLiteral(">B2<")), 0);
    // A queen gone (state 6) or without birth date has no row.
    EXPECT_FALSE(t.contains(QStringLiteral(">C3<")));
    EXPECT_FALSE(t.contains(QStringLiteral(">D4<")));
    EXPECT_TRUE(w.Text().contains(QStringLiteral("Etat des reines le 10 Juin 2025 dans <br>&quot;Bas&quot;")));

    ConstruireReines(w, box, true);
    t = Lignes();
    EXPECT_LT(t.indexOf(QStringLiteral(">A1<")), t.indexOf(QStringLiteral(">B2<")));
    EXPECT_GE(t.indexOf(QStringLiteral(">A1<")), 0);
    // One title after two builds on the same page: the second build replaced the first instead of
    // adding to it.
    EXPECT_EQ(1, w.Text().count(QStringLiteral("Etat des reines le ")));
}

TEST_F(PageReines, MarkingColourOfTheBirthYearOrAucunOnGrey)
{
    ConstruireReines(w, box, true);
    const QString t = Lignes();
    const int a1 = t.indexOf(QStringLiteral(">A1<"));
    const int b2 = t.indexOf(QStringLiteral(">B2<"));
    ASSERT_GE(a1, 0);
    ASSERT_GT(b2, a1);
    // A1's row ends where B2's begins, as C3 and D4 have none. The stored colour has red in its
    // low byte: $06D00C gives 0x0C = 12, 0xD0 = 208 and 0x06 = 6, hence rgb(12, 208, 6).
    const QString ligneA1 = t.mid(a1, b2 - a1);
    const QString ligneB2 = t.mid(b2);
    // 2024 is green, $06D00C as stored.
    EXPECT_TRUE(ligneA1.contains(QStringLiteral("background-color: rgb(12, 208, 6); color: rgb(1, 0, 0);  \">vert<")))
        << ligneA1.toStdString();
    // The race is stored as "Buckfast F1"; the cell ends after its first word.
    EXPECT_TRUE(ligneA1.contains(QStringLiteral("Buckfast<")));
    EXPECT_TRUE(ligneA1.contains(QStringLiteral("5/5/2024")));
    EXPECT_TRUE(ligneB2.contains(QStringLiteral("background-color: rgb(204, 204, 204); color: rgb(0, 0, 128);  \">aucun<")))
        << ligneB2.toStdString();
}

TEST_F(PageReines, AQueenBornSixYearsAgoIsListedWithHerColour)
{
    TFigure *f = box.NouvelleFigure();
    f->NomR = QStringLiteral("E5");
    // Born in 2019 with today set in 2025, this queen is older than the five seasons of the
    // register and must still have her row.
    f->Reine[0] = PackedOf(3, 4, 2019);
    f->Reine[1] = PackedOf(1, 5, 2019);
    f->Reine[3] = 1;
    box.Ruches.Items.push_back(f);
    ConstruireReines(w, box, true);
    QString t = Lignes();
    ASSERT_GE(t.indexOf(QStringLiteral(">E5<")), 0) << t.toStdString();
    // E5 was added last and the page follows the list, so the text from its name on holds no other
    // hive's row.
    const QString ligne = t.mid(t.indexOf(QStringLiteral(">E5<")));
    // 2019 is green too (19 mod 5).
    for (const char *x : {"3/4/2019", "1/5/2019", "\">vert<"})
        EXPECT_TRUE(ligne.contains(QLatin1String(x))) << x << ligne.toStdString();
    // On a printed page's width, the marking column shows its words whole.
    EXPECT_EQ(QStringList(), MotsCoupes(w.Text(), 720, {QStringLiteral("Marquage"), QStringLiteral("aucun")}));
    // The register's state of the queens names the apiary first.
    w.Entete();
    // Entete starts a new page, then the rows are written without the queens' title band. That
    // band shows the apiary's name between quotes, so ">Bas<" can only be the cell placed before
    // the hive.
    LignesReines(w, box, true, true);
    t = w.Text();
    EXPECT_GT(t.indexOf(QStringLiteral(">E5<")), t.indexOf(QStringLiteral(">Bas<"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("3/4/2019")));
}

} // namespace

namespace {

// Stands apart from PageReines, whose SetUp would add hives with known queens. The page must keep
// its title and give a sentence and some advice in place of the table.
TEST(PageReinesVide, AnApiaryWithoutKnownQueenKeepsItsBandAndSaysSo)
{
    FixToday(10, 6, 2025);
    TslHtml w{QStringLiteral("Melvado - Etat des reines")};
    TOBox box;
    box.Nom = QStringLiteral("Bas");
    box.NouvelleFigure()->NomR = QStringLiteral("A1");
    ConstruireReines(w, box, false);
    const QString t = w.Text();
    EXPECT_TRUE(t.contains(QStringLiteral("Etat des reines le 10 Juin 2025 dans <br>&quot;Bas&quot;")));
    EXPECT_TRUE(t.contains(QStringLiteral(">Aucune donnée actuellement.<")));
    EXPECT_TRUE(t.contains(QStringLiteral("il est conseillé de caractériser les reines.")));
    EXPECT_FALSE(t.contains(QStringLiteral("Pas de")));
}

} // namespace
