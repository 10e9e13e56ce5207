// Queen-caging cycles kept in one setting: steps, calendar, adding, deleting, visits.
#include "FakeVisitHotes.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uEncagModele.h"
#include "uVisiStack.h"

#include <gtest/gtest.h>

namespace {

// Checks queen-caging cycles, kept together in one text setting where "|" parts the cycles, "²"
// ends the packed date and "£" ends the apiary name before the hive list. AjouteCycle,
// SupprimeCycle and RenommeRucherDesCycles take that text and return the new one; LitCycles parses
// it and Construire turns it into the calendar to show. A parsed cycle then feeds
// IntegreEncagement, which writes visits, and ColoreCycle, which colours hives. The setting
// travels as a value, the result of one call being passed to the next.
const QString Pre = QStringLiteral("Le Pré");

struct Encagement : testing::Test {
    void SetUp() override { FixToday(15, 6, 2025); }
    // Gives a setting with a single cycle by adding to an empty one. The error text is dropped, so
    // the names must be acceptable: a refusal returns an empty setting, with no first cycle for
    // the caller to index.
    static QString cycle(PackedDate d, const QString &rucher, const QString &ruches)
    {
        QString e;
        return AjouteCycle(QString(), d, rucher, ruches, e);
    }
};

TEST_F(Encagement, ACycleCagedOnTheSecondOfJune)
{
    QString erreur;
    const QString reglage = AjouteCycle(QString(), PackedOf(2, 6, 2025), Pre, QStringLiteral("R1 R2"), erreur);
    EXPECT_TRUE(erreur.isEmpty());
    // 12994 is the packed 2 June 2025, 25 * 512 + 6 * 32 + 2.
    EXPECT_EQ(reglage, QStringLiteral("12994²Le Pré£R1 R2"));

    const std::vector<TCycleEncag> c = LitCycles(reglage);
    ASSERT_EQ(c.size(), 1u);
    const std::vector<TEtapeEncag> e = EtapesEncag(c[0]);
    ASSERT_EQ(e.size(), 4u);
    // The steps fall 0, 9, 21 and 24 days after the caging.
    const PackedDate attendues[] = {PackedOf(2, 6, 2025), PackedOf(11, 6, 2025), PackedOf(23, 6, 2025), PackedOf(26, 6, 2025)};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(e[i].date, attendues[i]) << i;

    // An empty second argument means no filter on the apiary, so Le Pré shows although the current
    // apiary, the third argument, is Bois. The fourth is the name quoted in the title; when it is
    // empty the title ends after "reines".
    const TCalendrierEncag cal = Construire(reglage, QString(), QStringLiteral("Bois"), QStringLiteral("Les Ruchers d'Or"));
    const QStringList attendu = {
        QStringLiteral(" * Calendrier d'encagement de reines dans \"Les Ruchers d'Or\" *"),
        QString(),
        QStringLiteral(",Cycle 1 (Le Pré)"),
        QStringLiteral("   * lundi 02/06/25: Encager reine de R1 R2"),
        QStringLiteral("   * mercredi 11/06/25: Détruire toutes CR, traiter varroase"),
        QStringLiteral("   * lundi 23/06/25: Si aucun couvain mâle, libérer reine et traiter"),
        QStringLiteral("   * jeudi 26/06/25: Si couvain mâle trouvé, libérer reine et traiter"),
        QString(),
    };
    EXPECT_EQ(cal.lignes, attendu);
    EXPECT_EQ(Construire(QString(), QString(), QString(), QString()).lignes.first(),
              QStringLiteral(" * Calendrier d'encagement de reines *"));
}

TEST_F(Encagement, OneApiaryShowsItsCyclesNumberedAmongAll)
{
    QString e;
    QString r = AjouteCycle(QString(), PackedOf(20, 6, 2025), Pre, QStringLiteral("R1"), e);
    // Added second but dated earlier, this cycle takes rank 1 and the one of Le Pré becomes cycle
    // 2.
    r = AjouteCycle(r, PackedOf(2, 6, 2025), QStringLiteral("Bois"), QStringLiteral("R7,R8"), e);
    const TCalendrierEncag pre = Construire(r, Pre, QStringLiteral("Bois"), QString());
    ASSERT_EQ(pre.cycles.size(), 1u);
    // The rank is counted before the apiary filter; numbering the filtered list would give 1.
    EXPECT_EQ(pre.cycles[0].rang, 2);
    EXPECT_TRUE(pre.lignes.contains(QStringLiteral(",Cycle 2 (Le Pré)")));
    EXPECT_FALSE(pre.lignes.join(u'\n').contains(QStringLiteral("Bois")));
    EXPECT_EQ(Construire(r, QString(), QString(), QString()).cycles.size(), 2u);
    EXPECT_EQ(RuchesDuCycle(Construire(r, QStringLiteral("Bois"), QString(), QString()).cycles[0]),
              (QStringList{QStringLiteral("R7"), QStringLiteral("R8")}));
    // A cycle stored without an apiary belongs to the current one.
    const QString sansRucher = QStringLiteral("12994²£R1");
    EXPECT_EQ(Construire(sansRucher, QStringLiteral("Bois"), QStringLiteral("Bois"), QString()).cycles.size(), 1u);
}

TEST_F(Encagement, DeletingByPositionKeepsTheOthers)
{
    QString e;
    // Two cycles of one date and apiary, then a third.
    QString r = AjouteCycle(QString(), PackedOf(2, 6, 2025), Pre, QStringLiteral("R1"), e);
    r = AjouteCycle(r, PackedOf(2, 6, 2025), Pre, QStringLiteral("R1"), e);
    r = AjouteCycle(r, PackedOf(9, 6, 2025), Pre, QStringLiteral("R3"), e);
    const std::vector<TCycleEncag> c = LitCycles(r);
    ASSERT_EQ(c.size(), 3u);
    // position is the place in the setting, counted from 0. The date and the apiary could not tell
    // the first two cycles apart.
    EXPECT_EQ(SupprimeCycle(r, c[2].position), QStringLiteral("12994²Le Pré£R1|12994²Le Pré£R1"));
    EXPECT_EQ(SupprimeCycle(r, c[0].position), QStringLiteral("12994²Le Pré£R1|13001²Le Pré£R3"));
    // The last one gone leaves an empty setting, not an empty cycle.
    EXPECT_EQ(SupprimeCycle(QStringLiteral("12994²Le Pré£R1"), 0), QString());
    EXPECT_TRUE(LitCycles(QStringLiteral("||")).empty());
}

TEST_F(Encagement, AMalformedCycleIsNamedAndRemovedAlone)
{
    const QString r = QStringLiteral("12994²Le Pré£R1|abc²x£R2|13001²Le Pré");
    const TCalendrierEncag cal = Construire(r, QString(), QString(), QString());
    // Malformed cycles stay in the list. 13001 lacks its "£" but its date still sorts it second,
    // while "abc" has no readable date and goes last.
    ASSERT_EQ(cal.cycles.size(), 3u);
    EXPECT_TRUE(cal.cycles[0].valide);
    EXPECT_TRUE(cal.lignes.contains(QStringLiteral(",Cycle 2 illisible : 13001²Le Pré")));
    EXPECT_TRUE(cal.lignes.contains(QStringLiteral(",Cycle 3 illisible : abc²x£R2")));
    // Calendar order and position differ here: the third cycle listed is the second in the
    // setting. Passing its index in the list would delete 13001 instead.
    EXPECT_EQ(SupprimeCycle(r, cal.cycles[2].position), QStringLiteral("12994²Le Pré£R1|13001²Le Pré"));
    // A malformed cycle belongs to no apiary.
    EXPECT_EQ(Construire(r, Pre, QString(), QString()).cycles.size(), 1u);
}

// A renamed apiary keeps its cycles: each of its own (whatever the case of its name) takes the
// new name; another apiary's, a malformed one and the setting's order stay as they were.
TEST_F(Encagement, ARenamedApiaryKeepsItsCycles)
{
    const QString r = QStringLiteral("12994²Le Pré£R1|12994²Bois£R2|abc²Le Pré£R2|13001²le pré£R3 R4");
    EXPECT_EQ(RenommeRucherDesCycles(r, Pre, QStringLiteral("Haut")),
              QStringLiteral("12994²Haut£R1|12994²Bois£R2|abc²Le Pré£R2|13001²Haut£R3 R4"));
    EXPECT_EQ(RenommeRucherDesCycles(r, QStringLiteral("Ailleurs"), QStringLiteral("Haut")), r);
    // A name the setting cannot hold leaves the cycles under the old one, readable.
    EXPECT_EQ(RenommeRucherDesCycles(r, Pre, QStringLiteral("A|B")), r);
}

TEST_F(Encagement, NamesHoldingTheSeparatorsAreRefused)
{
    // Stored as it is, "A|B" would cut the cycle in two at the next reading, and "²" or "£" would
    // shift the field limits. A refusal hands back the setting it got and puts the reason in
    // erreur.
    for (const QString &nom : {QStringLiteral("A|B"), QStringLiteral("A²B"), QStringLiteral("A£B")}) {
        QString erreur;
        EXPECT_EQ(AjouteCycle(QStringLiteral("12994²Le Pré£R1"), PackedOf(2, 6, 2025), nom, QStringLiteral("R1"), erreur),
                  QStringLiteral("12994²Le Pré£R1"));
        EXPECT_FALSE(erreur.isEmpty());
        // Cleared so that the message checked below comes from the second call, where the same
        // name stands in the hive list.
        erreur.clear();
        AjouteCycle(QString(), PackedOf(2, 6, 2025), Pre, nom, erreur);
        EXPECT_TRUE(erreur.startsWith(QStringLiteral("Le nom \"") + nom + u'"')) << erreur.toStdString();
    }
}

TEST_F(Encagement, VisitsAndColoursOnlyInTheCyclesApiary)
{
    TOBox box;
    box.Nom = Pre;
    TFigure *r1 = RucheDeTest(box, QStringLiteral("R1"));
    TFigure *r2 = RucheDeTest(box, QStringLiteral("R2"));
    const PackedDate d = PackedOf(2, 6, 2025);
    TVisite avant;
    avant.Clear(true);
    avant.VisData.dw[dwDate] = d;
    avant.VisData.dw[dwRnBox] = 0x02; // "vue"
    // R2 already has a visit that day with a queen tick, which lets the test tell merging from
    // replacing.
    r2->Visits.vSet(d, avant);

    // R9 is not in the box: it is passed over, and the result holds the two hives that were found.
    const TCycleEncag c = LitCycles(cycle(d, Pre, QStringLiteral("R1, R2 R9")))[0];
    const std::vector<TFigure *> ecrites = IntegreEncagement(box, c);
    EXPECT_EQ(ecrites, (std::vector<TFigure *>{r1, r2}));
    TVisite v;
    ASSERT_NE(r1->Visits.vGet(d, v), AucunIndex);
    // 0x100 is the caged bit. It stands alone on R1's new visit; on R2 it joins the earlier 0x02
    // to make 0x102, and the count shows that no second visit was made.
    EXPECT_EQ(v.VisData.dw[dwRnBox], 0x100);
    r2->Visits.vGet(d, v);
    EXPECT_EQ(v.VisData.dw[dwRnBox], 0x102);
    EXPECT_EQ(r2->Visits.Count(), 1);

    EXPECT_EQ(ColoreCycle(box, c, 5).size(), 2u);
    EXPECT_EQ(r1->idRempliss, 5);
    EXPECT_EQ(r2->idRempliss, 5);

    const QStringList legende = {QStringLiteral("* Légende"), QStringLiteral("$55D0FF Ruche à visiter"),
                                 QStringLiteral("$0000FF Reine encagée")};
    // The result is the index of the caged line within the legend, or -1 when the legend lacks it.
    EXPECT_EQ(LigneEncagee(legende), 2);
    EXPECT_EQ(LigneEncagee(legende.mid(0, 2)), -1);
}

} // namespace
