/*
 * Checks the choice lists of a visit and the functions that turn stored codes and strings into
 * list positions, day counts, fields or plans. The tests share no fixture and no state: each calls
 * the functions directly with literal input. Positions matter as much as texts, because a stored
 * code is resolved to an index in a list. Several functions accept an old and a new coding side by
 * side, and the tables pair codes of both kinds with the results they must give.
 */
#include "QtPrinters.h"
#include "uDicoVisite.h"

#include <gtest/gtest.h>

// For each list this checks the length, one or more items at known positions, and what a position
// outside the list gives. Items are compared exactly, including double and trailing blanks, so
// tidying a text in the list breaks the test.
TEST(DicoVisite, ListsHaveTheirLengthsAndExactItems)
{
    struct Cas {
        const char *nom;
        // A reference, so the table looks at the real lists instead of holding copies of them.
        const TListeItems &liste;
        int longueur;
        int index;
        QString item;
    };
    const Cas cas[] = {
        {"medic", ItemsMedic, 21, 7, QStringLiteral("mg  fumagilline")},
        {"medic", ItemsMedic, 21, 12, QStringLiteral("ml huile essentielle.  ")},
        {"medic", ItemsMedic, 21, 13, QStringLiteral("gouttes huile essentielle. ")},
        {"medic", ItemsMedic, 21, 20, QStringLiteral("mg AO en fumigation")},
        {"mouv", ItemsMouv, 11, 10, QStringLiteral("détruite")},
        {"mouv", ItemsMouv, 11, 4, QStringLiteral("placée sur le camion")},
        {"nour", ItemsNourSuc, 10, 0, QStringLiteral("l de sirop léger (Ex. 1:1)")},
        {"nour", ItemsNourSuc, 10, 9, QStringLiteral("kg de pâte protéinée")},
        {"hausse", ItemsHausse, 9, 1, QStringLiteral("1  retirée")},
        {"hausse", ItemsHausse, 9, 8, QStringLiteral("1 remplacée")},
        {"popu", ItemsPopu, 6, 3, QStringLiteral("Normale")},
        {"comport", ItemsComport, 7, 6, QStringLiteral("font la barbe")},
        {"vent", ItemsVent, 6, 0, QStringLiteral("nul ")},
        {"dirvent", ItemsDirVent, 5, 0, QString()},
        {"ccvus", ItemsCCvus, 19, 18, QStringLiteral("3 x 1/2")},
        {"couvbox", ItemsCouvBox, 8, 7, QStringLiteral("CR grignotée(s)")},
        {"rnbox", ItemsRnBox, 13, 8, QStringLiteral("encagée")},
        {"mort", ItemsMort, 9, 8, QStringLiteral("Vandalisme")},
        {"maladie", ItemsMaladie, 6, 5, QStringLiteral("Varroase")},
        {"gar", ItemsGAR, 4, 3, QStringLiteral("Toutes GAR retirées")},
        {"sol", ItemsSol, 6, 4, QStringLiteral("verglassé")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.liste.Count(), c.longueur);
        EXPECT_EQ(c.liste.Items().size(), c.longueur);
        EXPECT_EQ(c.liste.Item(c.index), c.item);
        // The first position past the end and -1 both give an empty string instead of failing. An
        // empty result does not prove a bad position, however: item 0 of the dirvent list is
        // itself empty.
        EXPECT_EQ(c.liste.Item(c.longueur), QString());
        EXPECT_EQ(c.liste.Item(-1), QString());
    }
}

// Scans the whole medic list, so inserting an item before position 18 shifts the slow treatments
// and shows up here.
TEST(DicoVisite, SlowTreatmentsAreTheSixListed)
{
    QList<int> lents;
    for (int i = 0; i < ItemsMedic.Count(); ++i)
        if (EstTraitementLent(i))
            lents.append(i);
    EXPECT_EQ(lents, (QList<int>{1, 4, 5, 16, 17, 18}));
}

TEST(DicoVisite, BodiesListAndOldBodiesCodes)
{
    const QStringList corps = ItemsCorps();
    ASSERT_EQ(corps.size(), 8);
    EXPECT_EQ(corps[0], QStringLiteral("1 corps ajouté"));
    EXPECT_EQ(corps[1], QStringLiteral("2 corps ajoutés"));
    EXPECT_EQ(corps[4], QStringLiteral("1 corps retiré"));
    EXPECT_EQ(corps[7], QStringLiteral("4 corps retirés"));

    // With the high bit set, the low bits are the position itself: 0x87 gives 7, "4 corps
    // retirés". Without it the octet is an old code, where 1 gives position 4, "1 corps retiré",
    // while 0 and 5 give their own value. 255 also has its high bit set but means no item, so it
    // has to be told apart first.
    const std::pair<std::uint8_t, int> codes[] = {{255, -1}, {0x80, 0}, {0x87, 7}, {1, 4}, {0, 0}, {5, 5}};
    for (auto [octet, item] : codes)
        EXPECT_EQ(CorpsItem(octet), item) << int(octet);
}

TEST(DicoVisite, VarroaDaysNewAndOldCodes)
{
    // From 0x80 up, the octet carries the number of days directly: 0x80 + 12 gives 12. Smaller
    // values are old codes looked up one by one, and two codes may share a duration, as 5 and 9 do
    // with 7 days.
    const std::pair<std::uint8_t, int> codes[] = {{0x80 + 12, 12}, {0x80 + 99, 99}, {0, 1}, {3, 1},
                                                  {4, 2}, {5, 7}, {6, 15}, {7, 30}, {8, 61}, {9, 7}};
    for (auto [octet, jours] : codes)
        EXPECT_EQ(JoursVarroa(octet), jours) << int(octet);
}

TEST(DicoVisite, HoneyKindsFollowTheBuiltInList)
{
    const QStringList seuls = ItemsMiels(QString());
    ASSERT_EQ(seuls.size(), 31);
    EXPECT_EQ(seuls.first(), QStringLiteral("toutes fleurs"));
    EXPECT_EQ(seuls.last(), QStringLiteral("trèfle"));

    // Names given by the caller are split at the comma and added after the 31 built-in ones, so
    // the built-in positions 0 to 30 stay the same whatever is added.
    const QStringList avec = ItemsMiels(QStringLiteral("lierre,bourdaine"));
    ASSERT_EQ(avec.size(), 33);
    EXPECT_EQ(avec[31], QStringLiteral("lierre"));
    EXPECT_EQ(avec[32], QStringLiteral("bourdaine"));
}

TEST(DicoVisite, RearingFieldsEndWithTheDestinations)
{
    // Fields are numbered from 1 and parted by blanks. Field 8 takes the whole rest of the string,
    // blanks included, which is why the destinations have to come last; a string with too few
    // fields gives an empty one.
    const QString e = QStringLiteral("0 12 13000 _ 20 15 X R1, R2£R3 et R4");
    EXPECT_EQ(ChampElevage(e, 1), QStringLiteral("0"));
    EXPECT_EQ(ChampElevage(e, 3), QStringLiteral("13000"));
    EXPECT_EQ(ChampElevage(e, 7), QStringLiteral("X"));
    EXPECT_EQ(ChampElevage(e, 8), QStringLiteral("R1, R2£R3 et R4"));
    EXPECT_EQ(ChampElevage(QStringLiteral("0 1"), 8), QString());
}

TEST(DicoVisite, PlanValidNeedsAFrame)
{
    EXPECT_FALSE(PlanValide(QString()));
    // Separators and blanks alone do not make a plan, while a single letter among them does.
    EXPECT_FALSE(PlanValide(QStringLiteral(" + |+ ")));
    EXPECT_TRUE(PlanValide(QStringLiteral("++ C")));
}

TEST(DicoVisite, OldPlanStringsAreConverted)
{
    struct Cas {
        QString avant;
        TFormePlan forme;
        QString apres;
        bool converti;
    };
    // The old form parts bodies and supers with '-', the new one with '+'. In "abc-de" with one
    // body, "de" is the first super: eight '+' put it in segment 9. With two bodies, "ab+cd"
    // already uses one '+', so seven more lead to the same segment.
    const Cas cas[] = {
        // Super 1 moves to segment 9.
        {QStringLiteral("abc-de"), {10, 9, 1}, QStringLiteral("abc++++++++de"), true},
        // Two bodies, then one super.
        {QStringLiteral("ab-cd-ef"), {10, 9, 2}, QStringLiteral("ab+cd+++++++ef"), true},
        // An over-long body held the next body.
        {QStringLiteral("aaaaabbb-"), {5, 9, 2}, QStringLiteral("aaaaa+bbb"), true},
        // Bodies only: nothing to move; trailing separators go.
        {QStringLiteral("abc--"), {10, 9, 1}, QStringLiteral("abc"), true},
        {QStringLiteral("abc+de"), {10, 9, 1}, QStringLiteral("abc+de"), false},
        // A hive counted with 0 bodies still has its first body: it never becomes a super.
        {QStringLiteral("abc-de"), {10, 9, 0}, QStringLiteral("abc++++++++de"), true},
        // A zero frame count falls back to the default instead of looping.
        {QStringLiteral("abc-de"), {0, 0, 1}, QStringLiteral("abc++++++++de"), true},
    };
    for (const Cas &c : cas) {
        // The conversion rewrites its argument in place, so it gets a copy and the table keeps the
        // original for the failure message.
        QString a = c.avant;
        EXPECT_EQ(actOldFormat(a, c.forme), c.converti) << c.avant.toStdString();
        EXPECT_EQ(a, c.apres) << c.avant.toStdString();
    }
}
