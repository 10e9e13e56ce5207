// Histories and lists of the visit pane: a hive's history, the apiary's by dates, one date,
// the hint list, the keyword filter over the text as the pane shows it, the search list.
#include "FakeVisitHotes.h"
#include "QtPrinters.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uHistorique.h"
#include "uRucherOutils.h"

#include <gtest/gtest.h>

namespace {

// One apiary with two hives whose visits span two years. Both hives were visited on 5 June 2024,
// which lets the tests by date check how hives are grouped under one day.
struct Historique : testing::Test {
    TOBox box;
    FakeEspaceVisite espace;
    TFigure *r1 = nullptr;
    TFigure *r2 = nullptr;

    void SetUp() override
    {
        // The hint list prints this day in its title, so it must be fixed for the expected text to
        // hold.
        FixToday(15, 6, 2024);
        box.Nom = QStringLiteral("Bois");
        r1 = ruche(QStringLiteral("R1"));
        r2 = ruche(QStringLiteral("R2"));
        // R1: two weighings in 2023, one visit without weight and one weighing in 2024.
        visite(*r1, PackedOf(12, 9, 2023), 42, 3);
        visite(*r1, PackedOf(2, 10, 2023), 39, 255);
        visite(*r1, PackedOf(3, 4, 2024), 0, 2);
        visite(*r1, PackedOf(5, 6, 2024), 51, 255);
        visite(*r2, PackedOf(5, 6, 2024), 0, 4);
    }

    TFigure *ruche(const QString &nom) { return RucheDeTest(box, nom); }

    // A visit with a weight (whole kg as a Decim, 0 none) and a population item (255 none).
    void visite(TFigure &f, std::uint16_t d, int kg, int popu)
    {
        TVisite v;
        v.Clear(true);
        v.VisData.dw[dwDate] = d;
        // Without a weight the word keeps the value Clear gave it, and the visit yields no weight
        // line.
        if (kg)
            v.VisData.dw[dwPoids] = static_cast<std::uint16_t>(kg);
        v.VisData.db[dbPopu] = static_cast<std::uint8_t>(popu);
        f.Visits.PlaceEnOrdre(v);
        // The apiary keeps its own list of dates beside the hives' visits, and adding to one does
        // not fill the other. 5 June 2024 is entered twice, once for each hive, yet must appear as
        // one day.
        box.DatesVisit.PlaceEnOrdre(d);
    }
};

TEST_F(Historique, AHiveHistoryNewestFirstWithAYearSeparatorBeforeEachYear)
{
    const QStringList h = HistRuche(*r1, &box, &espace, false);
    // Stops the test before the indexes below could run past a list that is too short.
    ASSERT_GE(h.size(), 8);
    EXPECT_EQ(QStringLiteral("\t\t\t ~R1"), h[0]);
    EXPECT_EQ(QString(), h[1]);
    EXPECT_EQ(QStringLiteral(" ========== En //2024 =========="), h[2]);
    EXPECT_EQ(QString(), h[3]);
    EXPECT_EQ(QStringLiteral(" ----- mercredi  5 Juin  ----- "), h[4]);
    // Four visits over two years give two headings, not one for each visit.
    EXPECT_EQ(2, h.count(QStringLiteral(" ========== En //2024 ==========")) + h.count(QStringLiteral(" ========== En //2023 ==========")));
    // The sum above would also accept two headings for 2024 and none for 2023. In that case
    // indexOf gives -1 for 2023 and this comparison fails.
    EXPECT_LT(h.indexOf(QStringLiteral(" ========== En //2024 ==========")), h.indexOf(QStringLiteral(" ========== En //2023 ==========")));
    // The last argument reverses the order: with true the oldest year and its first visit, 12
    // September 2023, come first.
    const QStringList c = HistRuche(*r1, &box, &espace, true);
    EXPECT_EQ(QStringLiteral(" ========== En //2023 =========="), c[2]);
    EXPECT_EQ(QStringLiteral(" ----- mardi  12 Septembre  ----- "), c[4]);
}

TEST_F(Historique, AVisitWithAnInvalidDateShowsItsWarningAndNoSummary)
{
    TFigure *r3 = ruche(QStringLiteral("R3"));
    TVisData bad;
    // Month 13 makes the date invalid.
    bad.dw[dwDate] = PackedOf(5, 13, 2024);
    // Gives the visit something a summary could show, so its absence from the expected lines means
    // something.
    bad.db[dbPopu] = 3;
    // Goes straight into Items, without the ordered insertion and without an entry in the apiary's
    // dates.
    r3->Visits.Items.push_back(bad);
    EXPECT_EQ(QStringList({QStringLiteral("\t\t\t ~R3"), QStringLiteral("-----"),
                           QStringLiteral("Une visite dont la date est invalide a été trouvée..."),
                           QStringLiteral("Veuillez la corriger SVP (clic droit sur la ruche puis \"modifier visite\")"),
                           QStringLiteral("-----")}),
              HistRuche(*r3, &box, &espace, false));
}

TEST_F(Historique, FilteringAHiveHistoryByWeight)
{
    // The filter works on the rendered text, so the result shows "R1 " and "En 2024" without the ~
    // and // marks of the raw history. The visit of 3 April 2024 has no weight and leaves no line;
    // 42 kg comes second in 2023, after 39 kg, and so has no year part.
    const QStringList rendu = TexteRendu(HistRuche(*r1, &box, &espace, false));
    // Each weight line falls under its group heading "Ruche"; the first one of a year also
    // under the year part of its separator.
    EXPECT_EQ(QStringList({QStringLiteral("\t\t\t R1 "), QString(), QStringLiteral("Ruche  \tEn 2024  \tPoids: 51 kg"), QString(),
                           QStringLiteral("Ruche  \tEn 2023  \tPoids: 39 kg"), QString(), QStringLiteral("Ruche  \tPoids: 42 kg")}),
              Filtrer(rendu, QStringLiteral("Poids"), 'h'));
}

TEST_F(Historique, TheApiaryHistoryByDatesAndOneDate)
{
    const QStringList d = HistDate(box, PackedOf(5, 6, 2024), nullptr, &espace);
    ASSERT_GE(d.size(), 4);
    EXPECT_EQ(QString(), d[0]);
    EXPECT_EQ(QStringLiteral(" ========== Mercredi 5 Juin  =========="), d[1]);
    EXPECT_EQ(QStringLiteral("~R1"), d[2]);
    EXPECT_TRUE(d.contains(QStringLiteral("~R2")));
    EXPECT_LT(d.indexOf(QStringLiteral("~R1")), d.indexOf(QStringLiteral("~R2")));
    // Passing a hive instead of nullptr limits the day to that hive, so R1 disappears although it
    // was visited on the same date.
    const QStringList un = HistDate(box, PackedOf(5, 6, 2024), r2, &espace);
    EXPECT_FALSE(un.contains(QStringLiteral("~R1")));

    // 24 selects the year 2024 by its last two digits; the visits of 2023 must stay out.
    const QStringList c = HistComplet(box, 24, &espace, false);
    EXPECT_EQ(QStringLiteral("\t\tRucher \"Bois\" en //2024"), c[0]);
    // One heading for 5 June, shared by both hives, and one for 3 April make 2.
    EXPECT_EQ(2, c.count(QString(u' ') + QString(10, u'=') + QStringLiteral(" Mercredi 5 Juin  ") + QString(10, u'='))
                     + c.count(QStringLiteral(" ========== Mercredi 3 Avril  ==========")));
    EXPECT_FALSE(c.join(u'\n').contains(QStringLiteral("Septembre")));

    box.LastAnPrec = 0;
    // Year 0 means the whole history, here oldest first, and the title then gives the first and
    // last dates instead of a year.
    const QStringList tout = HistComplet(box, 0, &espace, true);
    EXPECT_EQ(QStringLiteral("  Rucher \"Bois\" du 12/9/2023 au 5/6/2024"), tout[0]);
    EXPECT_EQ(QStringLiteral("\t========== En //2023 =========="), tout[2]);
    // indexOf compares whole entries: the 2024 heading has no tab of its own, unlike the 2023 one,
    // and the tab stands in a separate entry just before it.
    const qsizetype sep = tout.indexOf(QStringLiteral("========== En //2024 =========="));
    // Rules out the -1 of a missing heading before sep - 1 is used as an index.
    ASSERT_GT(sep, 2);
    EXPECT_EQ(QStringLiteral("\t"), tout[sep - 1]);

    TOBox vide;
    // An apiary without visits gives this single line, with no title above it.
    EXPECT_EQ(QStringList{QStringLiteral("Aucune donnée..")}, HistComplet(vide, 0, &espace, true));
}

TEST_F(Historique, FilterKeepsHeadingsAndDatesOfTheOtherModes)
{
    const QStringList lignes = {QStringLiteral("Titre"), QString(),
                                QStringLiteral(" ========== Mercredi 5 Juin  =========="),
                                QStringLiteral("R1 "),
                                QStringLiteral("    Poids: 51 kg"),
                                QStringLiteral("    Population: forte"),
                                QStringLiteral("R2 "),
                                QStringLiteral("    Population: faible"),
                                QString(),
                                QStringLiteral(" ========== Jeudi 6 Juin  =========="),
                                QStringLiteral("R2 "),
                                QStringLiteral("    Poids: 40 kg")};
    // On 5 June only R1 has a weight, so R2 is dropped there and its population with it. Each
    // match is joined to its hive by a tab, the day headings lose their = signs, and an empty line
    // parts the days.
    EXPECT_EQ(QStringList({QStringLiteral("Titre"), QStringLiteral("Mercredi 5 Juin  "), QStringLiteral("R1  \tPoids: 51 kg"),
                           QString(), QStringLiteral("Jeudi 6 Juin  "), QStringLiteral("R2  \tPoids: 40 kg")}),
              Filtrer(lignes, QStringLiteral("Poids"), 'c'));
    // With just a title and an empty line to filter, the empty line is dropped too; when there is
    // content but no match, it stays.
    EXPECT_EQ(QStringList{QStringLiteral("Titre")}, Filtrer(lignes.mid(0, 2), QStringLiteral("Poids"), 'c'));
    // Case is kept: "poids" finds nothing.
    EXPECT_EQ(QStringList({QStringLiteral("Titre"), QString()}), Filtrer(lignes, QStringLiteral("poids"), 'c'));
}

TEST(Filtres, MenuItemsGiveTheirKeys)
{
    QStringList cles;
    for (const TFiltre &f : Filtres())
        cles << f.Cle();
    // The capitals matter, because the filter respects case: "Poids" finds the weight lines and
    // "poids" does not.
    EXPECT_EQ(QStringList({QStringLiteral("candi"), QStringLiteral("hausse"), QStringLiteral("Poids"), QStringLiteral("récolt"),
                           QStringLiteral("Reine"), QStringLiteral("sirop"), QStringLiteral("Traitement"), QStringLiteral("varroa")}),
              cles);
}

TEST(Recherche, TheSearchListKeepsTheTenMostRecentOnceEach)
{
    QStringList l;
    for (int i = 1; i <= 12; ++i)
        l = AjouteRecherche(l, QStringLiteral("mot") + QString::number(i));
    // Twelve words go in, newest first, and the limit is ten: mot12 to mot3 remain, while mot1 and
    // mot2 fall off the end.
    ASSERT_EQ(MaxRecherches, l.size());
    EXPECT_EQ(QStringLiteral("mot12"), l.first());
    EXPECT_EQ(QStringLiteral("mot3"), l.last());
    EXPECT_EQ(l, AjouteRecherche(l, QStringLiteral("mot12")));
    // A word already in the list is not moved to the front: mot5 keeps its place, and an empty
    // word is ignored.
    EXPECT_EQ(l, AjouteRecherche(l, QStringLiteral("mot5")));
    EXPECT_EQ(l, AjouteRecherche(l, QString()));
}

TEST_F(Historique, TheHintListWritesEveryHiveFromTheLast)
{
    const QStringList l = ListeInfos(box);
    EXPECT_EQ(QStringLiteral(" Rucher \"Bois\" - Liste des infoBulles au 15/06/2024"), l[0]);
    EXPECT_EQ(QString(), l[1]);
    EXPECT_EQ(QString(), l[2]);
    EXPECT_EQ(QStringLiteral("~R1"), l[3]);
    // R1, the hive added first, is written before R2.
    EXPECT_LT(l.indexOf(QStringLiteral("~R1")), l.indexOf(QStringLiteral("~R2")));
    // The marks that delimit tokens inside a visit's text must not reach the list, whichever line
    // is looked at.
    for (const QString &t : l)
        EXPECT_FALSE(t.contains(SautJeton) || t.contains(FinJeton)) << t.toStdString();
}

} // namespace
