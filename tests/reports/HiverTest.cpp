// The wintering report over a fixture operation: two seasons, four apiary folders (one empty of
// entries, one unreadable), dead colonies of this season and of the last, archived compositions.
#include "DossierDonneesTemp.h"
#include "ApiaryFileBuilder.h"
#include "HiverFixture.h"
#include "QtPrinters.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uHiver.h"
#include "uRapportHote.h"
#include "uReglages.h"
#include "uRucherOutils.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

using namespace ApiaryFile;
using namespace HiverFixture;

namespace {

// Stands in for the report host that SetUp registers and counts the backup offers it receives. A
// test can then prove that building a report never triggers one: the count must still be 0 after
// Construit.
class HoteEspion : public THoteRapports {
public:
    bool OffreSauvegardeRuchers(const QString &) override
    {
        ++offres;
        return true;
    }
    int offres = 0;
};

// Every TEST_F starts from its own freshly written copy of these apiary files, so a test may
// overwrite or add files without touching the others. A fatal ASSERT in SetUp keeps the test body
// from running on a half-written operation.
struct Hiver : testing::Test {
    DossierDonneesTemp dir;
    HoteEspion hote;

    void SetUp() override
    {
        Reglages.ExploitNam = QStringLiteral("Miellerie du Val");
        // 10 January lies inside the reported period, 1 November to 15 March, which is why the
        // title is expected to say "provisoire". Tests that need another day call Aujourdhui again
        // before building.
        Aujourdhui(10, 1, 2025);
        SetHoteRapports(&hote);
        // Positions in a visit record: RucheOctets stores the second number of each pair at the
        // index given by the first. As the expected texts show, 12 goes with word 9 for a feeding,
        // 28 with word 3 for a mite count, 13 and 14 describe a treatment, and 30 gives the cause
        // of a death.
        const int db12 = 12, db13 = 13, db14 = 14, db28 = 28, db30 = 30, dw3 = 3, dw9 = 9;
        // A3's only visit, 1 October, precedes the period: it gets no row and its 2 kg stay out of
        // the food total, yet it still counts among the wintered colonies. In byte 28 the low bits
        // give the days of the count, so 0x87 on 20/11 starts it on 13/11 and 0x81 on 12/1 starts
        // it on 11/1.
        ASSERT_TRUE(Ecrit(DossierDonnees, QStringLiteral("Ruchers/2025/Bas/Actuel"), QStringLiteral("Bas"),
              {RucheOctets(QStringLiteral("A1"), 0x00FFFF,
                           {{PackedOf(5, 11, 2024), {{db12, 1}}, {{dw9, 3}}},          // 3 kg of candy
                            {PackedOf(20, 11, 2024), {{db28, 0x87}}, {{dw3, 12}}},      // 12 mites in 7 days
                            {PackedOf(1, 12, 2024), {{db13, 1}, {db14, 5}}, {}},         // a treatment
                            {PackedOf(10, 1, 2025), {{db13, 1}, {db14, 0x85}}, {}}}),    // and its stop
               RucheOctets(QStringLiteral("A2"), 0xC0C0C0, {{PackedOf(12, 1, 2025), {{db28, 0x81}}, {{dw3, 30}}}}),
               RucheOctets(QStringLiteral("A3"), 0xC0C0C0, {{PackedOf(1, 10, 2024), {{db12, 1}}, {{dw9, 2}}}})},
              // Its log says A2 died and nothing came back under that name: the A2 its dead
              // colonies hold too (a file of before moves were one transaction) is that colony.
              0, Journal({PackedOf(2, 1, 2025)}, "d", {QStringLiteral("A2")})));
        // A2 carries the same date as the "d" entry of the log, which ties the two records to one
        // colony. M7 has no cause in byte 30, so its death is expected as a departure from the
        // apiary.
        ASSERT_TRUE(Ecrit(DossierDonnees, QStringLiteral("Ruchers/2025/Bas/Mortes"), QStringLiteral("Bas"),
              {RucheOctets(QStringLiteral("A2"), 0xC0C0C0, {{PackedOf(2, 1, 2025), {{db30, 0x20}}, {}}}),
               RucheOctets(QStringLiteral("M7"), 0x0000FF, {{PackedOf(15, 12, 2024), {}, {}}})}));
        // Z9's date falls within the period and it has a cause of death, so it would be listed if
        // this file were read. Its absence from the page therefore tests the choice of files, not
        // the date filter.
        ASSERT_TRUE(Ecrit(DossierDonnees, QStringLiteral("Ruchers/2025/Bas/-le 2-1-2025"), QStringLiteral("Bas"),
              {RucheOctets(QStringLiteral("Z9"), 0xC0C0C0, {{PackedOf(3, 12, 2024), {{db30, 0x30}}, {}}})}));
        // M5 died on 20/11/2024, inside this winter, but its record sits in the folder of season
        // 2024. A report that looked only at the 2025 folder would miss it.
        ASSERT_TRUE(Ecrit(DossierDonnees, QStringLiteral("Ruchers/2024/Bas/Mortes"), QStringLiteral("Bas"),
              {RucheOctets(QStringLiteral("M5"), 0x00FF00, {{PackedOf(20, 11, 2024), {{db30, 0x20}}, {}}})}));
        // Holds a visit of A1 that its current record lacks: 5 mites over one day, from 1/11 to
        // 2/11. The expected cell joins it to the current count of 12.
        ASSERT_TRUE(Ecrit(DossierDonnees, QStringLiteral("Ruchers/2024/Bas/du 1-3 au 31-12"), QStringLiteral("Bas"),
              {RucheOctets(QStringLiteral("A1"), 0x00FFFF, {{PackedOf(2, 11, 2024), {{db28, 0x81}}, {{dw3, 5}}}})}));
        // H2 is still in the current composition, but its byte 30 makes it a dead colony. The
        // apiary must then give 1 dead out of 2 without any dead-colony file.
        ASSERT_TRUE(Ecrit(DossierDonnees, QStringLiteral("Ruchers/2025/Haut/Actuel"), QStringLiteral("Haut"),
              {RucheOctets(QStringLiteral("H1"), 0xC0C0C0, {{PackedOf(3, 11, 2024), {{db12, 6}}, {{dw9, 10}}}}),
               RucheOctets(QStringLiteral("H2"), 0xC0C0C0, {{PackedOf(8, 1, 2025), {{db30, 0x50}}, {}}})}));
        // V1's only visit is before 1 November, so the apiary has a hive to count but nothing to
        // show.
        ASSERT_TRUE(Ecrit(DossierDonnees, QStringLiteral("Ruchers/2025/Vide/Actuel"), QStringLiteral("Vide"),
              {RucheOctets(QStringLiteral("V1"), 0xC0C0C0, {{PackedOf(1, 10, 2024), {{db12, 1}}, {{dw9, 2}}}})}));
        QDir().mkpath(DossierDonnees + QStringLiteral("Ruchers/2025/Casse"));
        QFile casse(DossierDonnees + QStringLiteral("Ruchers/2025/Casse/Actuel"));
        ASSERT_TRUE(casse.open(QIODevice::WriteOnly));
        // The first 40 bytes of a valid file give a truncated one that exists and opens but cannot
        // be read through. The QFile closes at the end of SetUp, so the bytes are on disk before
        // the test body runs.
        casse.write(Fichier(Rucher{}, 17).left(40));
    }
    // The registered pointer refers to a member of the fixture, so it must be cleared before the
    // fixture is destroyed.
    void TearDown() override { SetHoteRapports(nullptr); }

    // Moves both notions of today together, the fixed clock and DateCourante. Changing one alone
    // would leave the code under test with two different dates.
    static void Aujourdhui(int j, int m, int a)
    {
        FixToday(j, m, a);
        DateCourante = PackedOf(j, m, a);
    }
};

// These fragments and the two helpers below reproduce the report's markup to the character, double
// spaces included, because most checks compare whole lines.
const QString kLavande = QStringLiteral("<span style=\"color: rgb(0, 0, 153); background-color: rgb(204, 204, 255);\">");
const QString kGras = QStringLiteral("<span style=\"font-weight: bold;\">");
const QString kBarre = QStringLiteral("<span style=\"text-decoration: line-through;\">");
// The two-argument arg replaces both places in one pass, so a percent sign inside the text is not
// taken for a place marker. With an empty style two spaces remain before the closing quote, as in
// the page.
QString Td(const QString &texte, const QString &style = QString())
{
    return QStringLiteral("<td align=\"center\" style=\"color: rgb(1, 0, 0); %1 \">%2</td>").arg(style, texte);
}
// The background is glued directly in front of "color", so a non-empty one must end with "; ".
QString Rouge(const QString &texte, const QString &fond = QString())
{
    return QStringLiteral("<td align=\"center\" style=\"%1color: rgb(255, 0, 0); font-weight: bold; \">%2</td>").arg(fond, texte);
}

// Follows one build of the whole operation from the title down to the recapitulation, then checks
// that the build changed no file and how many files it read.
TEST_F(Hiver, EveryApiaryOfTheOperation)
{
    // Must be taken before the first build. It covers relative paths as well as contents, hidden
    // files included, so a file created, renamed, removed or altered by the build would change it.
    const QByteArray avant = Empreinte(dir.path());
    TBilanHiver bilan;
    const QString page = bilan.Construit(QString(), true);
    const QStringList lignes = bilan.Writer()->Lignes();
    // Asks for a complete output line equal to the text, a stricter test than page.contains, which
    // accepts a fragment anywhere.
    auto a = [&](const QString &ligne) { return lignes.contains(ligne); };

    EXPECT_TRUE(a(QStringLiteral("<div style=\"text-align: center;\"><span style=\"color: rgb(0, 0, 255);  \"><font size=\"-2\">"
                                 "Melvado - Bilan provisoire d'hivernage construit le 10/1/2025</font></span></div>")));
    EXPECT_TRUE(page.contains(QStringLiteral("&nbsp;Miellerie du Val&nbsp;")));
    EXPECT_TRUE(page.contains(QStringLiteral("<font size=\"+4\">Hivernage 2024 - 2025</font>")));
    // The unreadable apiary counts here too: Bas, Haut, Vide and Casse make 4.
    EXPECT_TRUE(page.contains(QStringLiteral("<font size=\"+1\">4 ruchers</font>")));
    EXPECT_TRUE(page.contains(QStringLiteral(">( du 1er Novembre 2024 au 15 Mars 2025 )<")));

    // Bas: the current hives, then the dead colonies of this season and of the last.
    EXPECT_TRUE(a(QStringLiteral("<td align=\"center\" style=\"background-color: rgb(255, 255, 0); color: rgb(1, 0, 0);  \">A1</td>")));
    EXPECT_TRUE(a(Td(QStringLiteral("3,0 kg"))));
    // The first count comes back from last season's year-end archive.
    EXPECT_TRUE(a(Td(QStringLiteral("du ") + kLavande + QStringLiteral("1/11</span> au ") + kLavande + QStringLiteral("2/11</span> : ")
                     + kGras + QStringLiteral("5</span><br>du ") + kLavande + QStringLiteral("13/11</span> au ") + kLavande
                     + QStringLiteral("20/11</span> : ") + kGras + QStringLiteral("12</span>"))));
    EXPECT_TRUE(a(Td(kLavande + QStringLiteral("1/12</span>, ") + kBarre + QStringLiteral("10/1</span>"))));
    EXPECT_TRUE(a(Td(QStringLiteral("du ") + kLavande + QStringLiteral("11/1</span> au ") + kLavande + QStringLiteral("12/1</span> : ")
                     + kGras + QStringLiteral("30</span>"))));
    EXPECT_FALSE(page.contains(QStringLiteral(">A3<"))); // nothing in the period
    EXPECT_EQ(1, page.count(QStringLiteral(">A2<")));  // listed from the current composition only
    EXPECT_FALSE(page.contains(QStringLiteral("2/1 (Famine)")));
    // The low byte of a hive colour is red: A1's 0x00FFFF comes out as yellow and M5's 0x00FF00 as
    // green. M7's pure red 0x0000FF is expected as near-black with white text instead.
    EXPECT_TRUE(a(QStringLiteral("<td align=\"center\" style=\"background-color: rgb(1, 0, 0); color: rgb(255, 255, 255);  \">M7</td>")));
    // Without a recorded cause the date is written with its year; deaths with a cause show only
    // day and month.
    EXPECT_TRUE(a(Td(QStringLiteral("15/12/2024 (Sortie du rucher)"))));
    EXPECT_TRUE(a(QStringLiteral("<td align=\"center\" style=\"background-color: rgb(0, 255, 0); color: rgb(1, 0, 0);  \">M5</td>")));
    EXPECT_TRUE(a(Td(QStringLiteral("20/11 (Famine)"))));
    EXPECT_FALSE(page.contains(QStringLiteral("Z9"))); // an archived composition is not read
    EXPECT_TRUE(a(Rouge(QStringLiteral("Totaux"), QStringLiteral("background-color: rgb(204, 204, 204); "))));
    // 5 from the archive, 12 from A1 and 30 from A2 make 47 mites in 3 counts.
    EXPECT_TRUE(a(Rouge(QStringLiteral("47 var. en 3 tests"))));
    EXPECT_TRUE(a(Rouge(QStringLiteral("1 arrêt , 1 trait."))));
    // The 5 are A1, A2 and A3 plus the dead M7 and M5. Counting A2's dead record as well would
    // give 3 out of 6.
    EXPECT_TRUE(a(Rouge(QStringLiteral("2 mortes sur 5 soit 40%"))));

    // Haut.
    EXPECT_TRUE(a(Td(QStringLiteral("10,0 l sirop lourd"), QStringLiteral("")) ));
    EXPECT_TRUE(a(Td(QStringLiteral("8/1 (Trop de neige)"))));
    EXPECT_TRUE(a(Rouge(QStringLiteral("0 var. en 0 test"))));
    EXPECT_TRUE(a(Rouge(QStringLiteral("1 morte sur 2 soit 50%"))));
    EXPECT_TRUE(a(Rouge(QStringLiteral("0 arrêt , 0 trait."))));

    // Vide: band and table gone, its line instead; Casse: its line.
    EXPECT_FALSE(page.contains(QStringLiteral(">V1<")));
    EXPECT_TRUE(a(QStringLiteral("<div><span style=\"color: rgb(255, 0, 0); font-style: italic; \"><font size=\"-1\">"
                                 "Rien pour le rucher &quot;Vide&quot;</font></span></div>")));
    // Only Bas and Haut keep a band. The line that replaces Vide's closes its name with a font
    // tag, so this count does not pick it up.
    EXPECT_EQ(2, page.count(QStringLiteral("&quot;Bas&quot;</span>")) + page.count(QStringLiteral("&quot;Haut&quot;</span>"))
                     + page.count(QStringLiteral("&quot;Vide&quot;</span>")));
    EXPECT_TRUE(page.contains(QStringLiteral(">Fichier illisible, non lu : Ruchers/2025/Casse/Actuel<")));

    // The operation.
    EXPECT_TRUE(page.contains(QStringLiteral(">Récapitulatif pour 8 colonies hivernées<")));
    // Only %1 is a place marker; the percent sign after it stays as the unit of the width. The
    // three cells take 33, 33 and 34 to fill 100.
    const QString marine = QStringLiteral("<td width=\"%1%\" align=\"center\" style=\"color: rgb(0, 0, 128);  \">");
    EXPECT_TRUE(a(marine.arg(33) + QStringLiteral("Aliments: 3 kg et 10 l sirop lourd</td>")));
    EXPECT_TRUE(a(marine.arg(33) + QStringLiteral("1 traitement</td>")));
    // 3 out of 8 is 37.5%, and the expected 37 shows that the percentage is cut, not rounded.
    EXPECT_TRUE(a(marine.arg(34) + QStringLiteral("3 mortes sur 8 soit 37%</td>")));
    // Bas gives 5, Haut 2 and Vide 1. V1 and A3 count although the page does not show them, while
    // the unreadable Casse adds nothing.
    EXPECT_EQ(8, bilan.gtRuches);
    EXPECT_EQ(3, bilan.gtMorts);

    EXPECT_EQ(avant, Empreinte(dir.path())); // nothing was written
    EXPECT_EQ(0, hote.offres);                // the window offers, not the builder
    // Each file once: the current compositions of the four apiaries, this season's and last
    // season's dead colonies of "Bas"; a rebuild reads them again.
    EXPECT_EQ(6, bilan.Lectures());
    // Reusing the same builder must start its count afresh: 6 again, not 12.
    bilan.Construit(QString(), true);
    EXPECT_EQ(6, bilan.Lectures());
}

// The inspection form writes byte 14 only with a disease: a treatment without one leaves it
// 255 and is a treatment, not a stop; only a written stop bit strikes a date through.
TEST_F(Hiver, ATreatmentWithoutADiseaseCountsAsATreatmentAndOnlyAStopAsAStop)
{
    const int db13 = 13, db14 = 14;
    // S1 has two treatments and one stop, S2 one treatment: hence 1 stop and 3 treatments. Byte 14
    // tells them apart, 5 being a treatment and 0x85, the same value with the high bit set, its
    // stop.
    ASSERT_TRUE(Ecrit(DossierDonnees, QStringLiteral("Ruchers/2025/Soins/Actuel"), QStringLiteral("Soins"),
          {RucheOctets(QStringLiteral("S1"), 0xC0C0C0,
                       {{PackedOf(5, 11, 2024), {{db13, 4}}, {}},               // amitraz strips, no disease
                        {PackedOf(20, 11, 2024), {{db13, 2}, {db14, 5}}, {}},   // varroosis, a treatment
                        {PackedOf(10, 12, 2024), {{db13, 4}, {db14, 0x85}}, {}}}), // its stop
           RucheOctets(QStringLiteral("S2"), 0xC0C0C0, {{PackedOf(1, 12, 2024), {{db13, 4}}, {}}})}));
    TBilanHiver bilan;
    bilan.Construit(QStringLiteral("Soins"), true);
    const QStringList lignes = bilan.Writer()->Lignes();
    auto a = [&](const QString &ligne) { return lignes.contains(ligne); };
    // The cell breaks the line after the second date, and the break is part of the compared text.
    EXPECT_TRUE(a(Td(kLavande + QStringLiteral("5/11</span>, ") + kLavande + QStringLiteral("20/11</span>,<br> ") + kBarre
                     + QStringLiteral("10/12</span>"))));
    EXPECT_TRUE(a(Td(kLavande + QStringLiteral("1/12</span>"))));
    EXPECT_TRUE(a(Rouge(QStringLiteral("1 arrêt , 3 trait."))));

    // The operation's recapitulation counts them with Bas's one treatment.
    const QString page = bilan.Construit(QString(), true);
    // Bas adds its treatment of 1/12 to the three of Soins. Its stop of 10/1 must not raise the
    // total to 5.
    EXPECT_TRUE(page.contains(QStringLiteral(">4 traitements</td>")));
}

// Reporting a single apiary puts its name where the whole operation shows the number of apiaries,
// and leaves out the recapitulation.
TEST_F(Hiver, OneApiaryWithoutEntryKeepsItsHeadAndSaysSo)
{
    const QByteArray avant = Empreinte(dir.path());
    TBilanHiver bilan;
    const QString page = bilan.Construit(QStringLiteral("Vide"), true);
    EXPECT_TRUE(page.contains(QStringLiteral("<font size=\"+1\">Vide</font>")));
    EXPECT_TRUE(page.contains(QStringLiteral(">( du 1er Novembre 2024 au 15 Mars 2025 )<")));
    EXPECT_TRUE(page.contains(QStringLiteral("Rien pour le rucher &quot;Vide&quot;")));
    EXPECT_FALSE(page.contains(QStringLiteral("<table")));
    EXPECT_FALSE(page.contains(QStringLiteral("Récapitulatif")));

    // The same builder now serves another apiary, so nothing of the empty report may remain in the
    // new one.
    const QString haut = bilan.Construit(QStringLiteral("Haut"), true);
    EXPECT_TRUE(haut.contains(QStringLiteral(">1 morte sur 2 soit 50%<")));
    EXPECT_FALSE(haut.contains(QStringLiteral("Récapitulatif")));
    EXPECT_EQ(1, haut.count(QStringLiteral("<table"))); // no band when alone
    EXPECT_EQ(avant, Empreinte(dir.path()));
}

// An unreadable dead-colony file is said on its own line, outside the table, and stays there
// when its apiary has nothing else to show.
TEST_F(Hiver, AnUnreadableDeadColonyFileIsItsOwnLine)
{
    // For Bas this replaces the valid dead-colony file written by SetUp; Vide had none. The two
    // cases thus cover an apiary that still has rows and one that has nothing else to say.
    for (const char *rucher : {"Bas", "Vide"}) {
        QFile casse(DossierDonnees + QStringLiteral("Ruchers/2025/") + QLatin1String(rucher) + QStringLiteral("/Mortes"));
        ASSERT_TRUE(casse.open(QIODevice::WriteOnly));
        casse.write(Fichier(Rucher{}, 17).left(40));
    }
    TBilanHiver bilan;
    const QString page = bilan.Construit(QString(), true);
    const QStringList lignes = bilan.Writer()->Lignes();
    for (const char *rucher : {"Bas", "Vide"}) {
        const QString erreur = QStringLiteral("Fichier illisible, non lu : Ruchers/2025/") + QLatin1String(rucher) + QStringLiteral("/Mortes");
        const auto l = std::find_if(lignes.begin(), lignes.end(), [&](const QString &x) { return x.contains(erreur); });
        // Must be fatal: the next checks dereference the iterator, which is not allowed at the end
        // of the list.
        ASSERT_NE(l, lignes.end()) << rucher;
        EXPECT_TRUE(l->startsWith(QStringLiteral("<div"))) << l->toStdString();
        EXPECT_FALSE(l->contains(QStringLiteral("<td"))) << l->toStdString();
    }
    EXPECT_TRUE(page.contains(QStringLiteral("Rien pour le rucher &quot;Vide&quot;")));
    // Bas keeps its table with its living hives.
    EXPECT_TRUE(page.contains(QStringLiteral(">A1</td>")));
}

// A dead colony is listed and counted whatever lives now under its name: the swarm put in a
// dead R2's box, and two R2 dead in one winter, each told by its date.
TEST_F(Hiver, EveryDeadColonyIsListedBesideItsNamesakes)
{
    const int db30 = 30;
    // Only the name of the second living hive changes between the cases, so both must give the
    // same rows and totals.
    struct Cas {
        const char *quoi;
        QString vivante;
    } const cas[] = {{"a living namesake", QStringLiteral("R2")}, {"no namesake", QStringLiteral("R5")}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        // Dates, letters and names of the log correspond by position, newest first: the living
        // hive enters on 15/12, after the R2 deaths of 10/12 and 5/11. The second case writes over
        // the files of the first.
        ASSERT_TRUE(Ecrit(DossierDonnees, QStringLiteral("Ruchers/2025/Alpha/Actuel"), QStringLiteral("Alpha"),
                          {RucheOctets(QStringLiteral("R1"), 0xC0C0C0, {}), RucheOctets(c.vivante, 0xC0C0C0, {}),
                           RucheOctets(QStringLiteral("A9"), 0xC0C0C0, {})},
                          0, Journal({PackedOf(15, 12, 2024), PackedOf(10, 12, 2024), PackedOf(5, 11, 2024)}, "cdd",
                                     {c.vivante, QStringLiteral("R2"), QStringLiteral("R2")})));
        ASSERT_TRUE(Ecrit(DossierDonnees, QStringLiteral("Ruchers/2025/Alpha/Mortes"), QStringLiteral("Alpha"),
                          {RucheOctets(QStringLiteral("R2"), 0xC0C0C0, {{PackedOf(5, 11, 2024), {{db30, 0x20}}, {}}}),
                           RucheOctets(QStringLiteral("R2"), 0xC0C0C0, {{PackedOf(10, 12, 2024), {{db30, 0x20}}, {}}})}));
        TBilanHiver bilan;
        const QString page = bilan.Construit(QStringLiteral("Alpha"), true);
        EXPECT_FALSE(page.contains(QStringLiteral("Rien pour le rucher"))) << page.toStdString();
        // Exactly the two dead ones: a living R2 has no visit and so no row of its own.
        EXPECT_EQ(2, page.count(QStringLiteral(">R2<")));
        EXPECT_TRUE(page.contains(QStringLiteral(">5/11 (Famine)<")));
        EXPECT_TRUE(page.contains(QStringLiteral(">10/12 (Famine)<")));
        // Three living hives and two dead ones make 5. Matching by name alone would merge the two
        // R2 or drop them in favour of the living one.
        EXPECT_TRUE(page.contains(QStringLiteral(">2 mortes sur 5 soit 40%<"))) << page.toStdString();
    }
}

// On 15 June the period is over, yet the report still covers the winter that ended in March, and
// its title loses "provisoire".
TEST_F(Hiver, InSummerTheLastWinterIsNoLongerProvisional)
{
    Aujourdhui(15, 6, 2025);
    const QByteArray avant = Empreinte(dir.path());
    TBilanHiver bilan;
    const QString page = bilan.Construit(QStringLiteral("Bas"), false);
    EXPECT_TRUE(page.contains(QStringLiteral(">Melvado - Bilan d'hivernage construit le 15/6/2025<")));
    EXPECT_TRUE(page.contains(QStringLiteral(">20/11 (Famine)<"))); // last season's dead colonies
    // The second argument of Construit is false here; the long report passes true and expects page
    // numbers.
    EXPECT_FALSE(page.contains(QStringLiteral("- Page")));
    EXPECT_EQ(avant, Empreinte(dir.path())); // last season's files only read
}

TEST_F(Hiver, ALongReportIsCutIntoNumberedPages)
{
    // Sixty hives with a feeding each: several pages, each continuation under its header.
    std::vector<QByteArray> ruches;
    // Each feeding is dated 5/11, inside the period, so every hive yields a row; an earlier date
    // would leave the report too short to be cut.
    for (int i = 1; i <= 60; ++i)
        ruches.push_back(RucheOctets(QStringLiteral("L%1").arg(i), 0xC0C0C0, {{PackedOf(5, 11, 2024), {{12, 1}}, {{9, 1}}}}));
    ASSERT_TRUE(Ecrit(DossierDonnees, QStringLiteral("Ruchers/2025/Long/Actuel"), QStringLiteral("Long"), ruches));
    const QByteArray avant = Empreinte(dir.path());
    TBilanHiver bilan;
    const QString page = bilan.Construit(QStringLiteral("Long"), true);
    const int pages = bilan.Writer()->nPage;
    // At least three pages guarantee a middle one besides the first and the last. The exact number
    // is left free, since it depends on the layout.
    ASSERT_GE(pages, 3);
    EXPECT_TRUE(page.contains(QStringLiteral("- Page 1/%1 -").arg(pages)));
    EXPECT_TRUE(page.contains(QStringLiteral("- Page %1/%1 -").arg(pages)));
    // The column header is repeated on every page, while the "Suite" mark appears on every page
    // but the first.
    EXPECT_EQ(pages, page.count(QStringLiteral(">Colonie</td>")));
    EXPECT_EQ(pages - 1, page.count(QStringLiteral(">Suite</span>")));
    // A leftover "/_?" would mean that a page number was left without its total.
    EXPECT_FALSE(page.contains(QStringLiteral("/_?")));
    EXPECT_EQ(avant, Empreinte(dir.path()));
}

// A plain TEST is enough, as these two functions work only on their arguments and need no apiary
// files.
TEST(HiverTextes, FoodAndDeaths)
{
    struct N {
        float kg, lsl, lsd;
        bool tot;
        const char *attendu;
    };
    // Quantities at zero are dropped and the others joined with "et", with one decimal after a
    // comma. When all are zero the result is "-", unless the last flag asks for the form used in
    // totals, "0 kg , 0 litre".
    for (const N n : {N{3, 0, 10, false, "3,0 kg et 10,0 l sirop lourd"}, N{0, 2.5f, 0, false, "2,5 l sirop léger"},
                      N{1, 2, 3, false, "1,0 kg et 2,0 l sirop léger et 3,0 l sirop lourd"}, N{0, 0, 0, false, "-"},
                      N{0, 0, 0, true, "0 kg , 0 litre"}})
        EXPECT_EQ(QString::fromUtf8(n.attendu), Nour(n.kg, n.lsl, n.lsd, n.tot));
    struct M {
        int n, nn;
        const char *attendu;
    };
    // The percentage appears only when some but not all colonies died: none for 0 of 5 or 1 of 1,
    // and 66 for 2 of 3, cut from 66.67. The plural starts at two, and no colonies at all gives
    // "-".
    for (const M m : {M{0, 0, "-"}, M{0, 5, "0 morte sur 5"}, M{1, 1, "1 morte sur 1"}, M{1, 2, "1 morte sur 2 soit 50%"},
                      M{2, 3, "2 mortes sur 3 soit 66%"}})
        EXPECT_EQ(QString::fromUtf8(m.attendu), Mortalite(std::uint16_t(m.n), std::uint16_t(m.nn)));
}

} // namespace
