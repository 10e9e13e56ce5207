// The hive list: its order, look-ups, counts and the texts the reports take from it.
#include "ApiTestOutils.h"
#include "FakeHoteRucher.h"
#include "TestBoxes.h"
#include "uApiBox.h"
#include "uRichInfo.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ApiTest;

namespace {

// The names arrive in the order given and come back in the order box.Ruches holds them, so a
// caller sees just what the list did to the order.
QStringList Place(const QStringList &noms)
{
    TOBox box;
    for (const QString &n : noms)
        Ruche(box, n);
    return Noms(box.Ruches);
}

TEST(RuchesStack, CodesSortByLetterThenNumberInEveryArrivalOrder)
{
    QStringList noms = {QStringLiteral("A2"), QStringLiteral("A10"), QStringLiteral("B1"), QStringLiteral("A3")};
    // next_permutation stops once it wraps round to the sorted order, so starting anywhere else
    // would skip some of the 24 arrival orders.
    std::sort(noms.begin(), noms.end());
    // The list runs downwards: B before A, then 10, 3, 2 by value. Compared as plain text, A10
    // would come last.
    const QStringList attendu = {QStringLiteral("B1"), QStringLiteral("A10"), QStringLiteral("A3"), QStringLiteral("A2")};
    do {
        EXPECT_EQ(attendu, Place(noms)) << noms.join(u',').toStdString();
    } while (std::next_permutation(noms.begin(), noms.end()));
}

TEST(RuchesStack, OtherNamesFollowTheFrenchCollationCaseIncluded)
{
    EXPECT_EQ((QStringList{QStringLiteral("Ruche du bas"), QStringLiteral("Abeille")}),
              Place({QStringLiteral("Abeille"), QStringLiteral("Ruche du bas")}));
    // Pinned: sign of CompareNomsRuches(a, b). Case and accents weigh only when the letters
    // tie (lower case first, plain letter first); a digit second character switches to the
    // code rule only when both names have one.
    struct Cas {
        const char *a, *b;
        // A positive sign goes with the place nearer the head of the list: A10 against A9 gives 1,
        // and A10 stands before A3 in the test above.
        int signe;
    } const cas[] = {
        {"abeille", "Abeille", -1}, {"Ruche", "ruche", 1},   {"Elan", "élan", -1},  {"élan", "Emile", -1},
        {"Zoé", "Zoe", 1},          {"côte", "cote", 1},     {"Bas", "bas", 1},     {"A1", "Ab", -1},
        {"Ab", "A1", 1},            {"Z9", "a10", -1},        {"É1", "Z1", 1},       {"A01", "A1", 0},
        {"A1b", "A2", -1},          {"A10", "A9", 1},        {"Haut", "Bas", 1},    {"Le Bois", "Le bois", 1},
        {"essaim 2", "essaim 10", 1}, {"Œillet", "Oeillet", 1},
    };
    for (const Cas &c : cas) {
        const int r = CompareNomsRuches(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Brings the result down to -1, 0 or 1, so the size of what CompareNomsRuches returns is
        // not pinned.
        EXPECT_EQ(c.signe, (r > 0) - (r < 0)) << c.a << " / " << c.b;
    }
}

TEST(RuchesStack, EqualNamesKeepArrivalOrderAndShortNamesStayOut)
{
    TOBox box;
    // A01 and A1 compare as equal (both are number 1), so only arrival decides which comes first.
    TFigure *a = Ruche(box, QStringLiteral("A01"));
    TFigure *b = Ruche(box, QStringLiteral("A1"));
    Ruche(box, QStringLiteral("?"));
    Ruche(box, QStringLiteral("X"));
    ASSERT_EQ(2, box.Ruches.Count());
    EXPECT_EQ(a, box.Ruches.Items[0]);
    EXPECT_EQ(b, box.Ruches.Items[1]);
    // Placing a hive that is already listed must not enter it twice.
    box.Ruches.PlaceEnOrdre(a);
    EXPECT_EQ(2, box.Ruches.Count());
    // The one-character names are still figures of the box; only the hive list leaves them out.
    EXPECT_EQ(4u, box.Figures().size());
}

TEST(RuchesStack, GetByNameIsExactAndNamesTheApiaryWhenAsked)
{
    TOBox box;
    TFigure *r1 = Ruche(box, QStringLiteral("R1"));
    EXPECT_EQ(r1, box.Ruches.GetByName(QStringLiteral("R1")));
    // Case counts in the look-up, and with the name alone a miss returns null without showing a
    // box.
    EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("r1")));
    EXPECT_TRUE(TestBoxes::Shown().empty());
    Attend();
    // With the two extra texts a miss still returns null but also shows an error: the third
    // argument names the apiary, the second closes the message.
    EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("r1"), QStringLiteral("Rien à faire"), QStringLiteral("Bas")));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("La colonie \"r1\" n'a pas été trouvée dans Bas..\rRien à faire"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibErreur, TestBoxes::Shown()[0].genre);
}

TEST(RuchesStack, CountsByKindAndModel)
{
    TOBox box;
    EXPECT_EQ(0, box.Ruches.CountByType('H'));
    Ruche(box, QStringLiteral("R1"))->PropRuche[0] = 3;
    Ruche(box, QStringLiteral("R2"))->PropRuche[0] = 3;
    Ruche(box, QStringLiteral("N1"), 'N');
    // 'H' takes in the nucleus too, while 'R' below finds only the two hives made without a kind.
    EXPECT_EQ(3, box.Ruches.CountByType('H'));
    EXPECT_EQ(3, box.Ruches.CountByType(0));
    EXPECT_EQ(2, box.Ruches.CountByType('R'));
    EXPECT_EQ(0, box.Ruches.CountByType('T'));
    EXPECT_EQ(2, box.Ruches.CountBySorte(3));
    // 255 matches whatever the model: it gives 3 where only two hives were set to model 3.
    EXPECT_EQ(3, box.Ruches.CountBySorte(255));
}

TEST(RuchesStack, ListeGroupsByKindForTheBalance)
{
    TOBox box;
    Ruche(box, QStringLiteral("R1"));
    Ruche(box, QStringLiteral("R2"));
    Ruche(box, QStringLiteral("N1"), 'N');
    // Starting at 9 shows that Liste also writes the counts that end at zero.
    std::uint16_t R = 9, T = 9, N = 9, B = 9;
    // Each group opens with £ and its count padded to three places, then its names in list order.
    EXPECT_EQ(QStringLiteral("£  2 ruches {R2,R1}£  1 nucleus {N1}"), box.Ruches.Liste(R, T, N, B));
    EXPECT_EQ(2, R);
    EXPECT_EQ(0, T);
    EXPECT_EQ(1, N);
    EXPECT_EQ(0, B);

    TOBox deux;
    Ruche(deux, QStringLiteral("G1"), 'G');
    Ruche(deux, QStringLiteral("G2"), 'G');
    Ruche(deux, QStringLiteral("D1"), 'D');
    Ruche(deux, QStringLiteral("N1"), 'N');
    Ruche(deux, QStringLiteral("N2"), 'N');
    EXPECT_EQ(QStringLiteral("£  2 demies biruches {G2,G1}£  2 nuclei {N2,N1}£  1 demie biruche {D1}"),
              deux.Ruches.Liste(R, T, N, B));
    // Two G and one D give 2 here, not 3. N held 1 from the first call and ends at 2, so Liste
    // sets the counts rather than adding to them.
    EXPECT_EQ(2, B);
    EXPECT_EQ(2, N);

    TOBox long_;
    // Twenty names are enough to make the group wrap: the break falls after a comma, and the next
    // line opens with £ and four spaces.
    for (int i = 10; i < 30; ++i)
        Ruche(long_, QStringLiteral("T%1").arg(i), 'T');
    const QString l = long_.Ruches.Liste(R, T, N, B);
    EXPECT_TRUE(l.startsWith(QStringLiteral("£ 20 ruchettes {T29,T28,")));
    EXPECT_TRUE(l.contains(QStringLiteral(",£    T")));
    EXPECT_TRUE(l.endsWith(QStringLiteral("T10}")));
    EXPECT_EQ(20, T);
}

TEST(RuchesStack, SimpleListsAndSupersCount)
{
    TOBox box;
    std::uint16_t nh = 7;
    EXPECT_TRUE(box.Ruches.CountHausses(0, nh).isEmpty());
    EXPECT_EQ(0, nh);
    // The low four bits hold the supers: 0x12 counts 2 and 0x03 counts 3, while 0x0F counts none
    // and keeps A2 out of the text. The total is 5.
    Ruche(box, QStringLiteral("A1"))->PropRuche[3] = 0x12;
    Ruche(box, QStringLiteral("A2"))->PropRuche[3] = 0x0F;
    Ruche(box, QStringLiteral("A3"))->PropRuche[3] = 0x03;
    // A space as separator also frames the list at both ends; a comma stands only between names.
    EXPECT_EQ(QStringLiteral(" A3 A2 A1 "), box.Ruches.ListeSimple(u' '));
    EXPECT_EQ(QStringLiteral("A3,A2,A1"), box.Ruches.ListeSimple(u','));
    EXPECT_EQ(QStringLiteral(" sur {A3:3,A1:2}"), box.Ruches.CountHausses(0, nh));
    EXPECT_EQ(5, nh);

    TOBox beaucoup;
    for (int i = 10; i < 40; ++i)
        Ruche(beaucoup, QStringLiteral("B%1").arg(i))->PropRuche[3] = 0x01;
    const QString s = beaucoup.Ruches.CountHausses(10, nh);
    EXPECT_EQ(30, nh);
    const QStringList lignes = s.split(QStringLiteral("£"));
    // Must stop the test here, since lignes[1] is read next.
    ASSERT_GT(lignes.size(), 1);
    EXPECT_TRUE(lignes[1].startsWith(QString(19, u' ') + QStringLiteral("B")));
    EXPECT_TRUE(s.endsWith(QStringLiteral("B10:1}")));
}

TEST(RuchesStack, SupersMovesAndHistoriesOfTheHives)
{
    FixeAujourdhui();
    FakeHoteRucher hote;
    TOBox box;
    TFigure *a1 = Ruche(box, QStringLiteral("A1"));
    TFigure *a2 = Ruche(box, QStringLiteral("A2"));
    // One visit is altered and placed again and again; the lists below expect each with the values
    // it had when placed.
    TVisite v;
    v.Clear(true);
    v.VisData.dw[0] = J(2025, 5, 3);
    v.VisData.db[16] = 0x21; // supers action 1
    a1->Visits.PlaceEnOrdre(v);
    v.VisData.dw[0] = J(2024, 5, 3);
    a1->Visits.PlaceEnOrdre(v);
    v.VisData.dw[0] = J(2025, 6, 1);
    // Zero is a real action, filed in list 0; 255 is the value for none.
    v.VisData.db[16] = 0x00;
    a2->Visits.PlaceEnOrdre(v);
    // A visit without a supers action is in no list.
    v.VisData.dw[0] = J(2025, 7, 2);
    v.VisData.db[16] = 255;
    a2->Visits.PlaceEnOrdre(v);
    // The argument is the year in two digits, and the index in the result is the action, the low
    // four bits of the byte: 0x21 goes to list 1.
    const std::array<QString, 8> de2025 = box.Ruches.ListesMouvHausse(25);
    EXPECT_EQ(QStringLiteral("A1(µ23/5µ)"), de2025[1]);
    // The date is 1/6. The 2 after µ does not come from the action byte, which is 0x00 here and
    // 0x21 for A1.
    EXPECT_EQ(QStringLiteral("A2(µ21/6µ)"), de2025[0]);
    EXPECT_EQ(QString(), de2025[2]);
    // Zero lifts the year limit, so the 2024 visit joins the 2025 one; the text carries no year,
    // hence two equal entries.
    EXPECT_EQ(QStringLiteral("A1(µ23/5µ),A1(µ23/5µ)"), box.Ruches.ListesMouvHausse(0)[1]);

    a1->CodeHausse(QStringLiteral(" 12/05 pose hausse A3\r\n 1/6 dépose hausse A3"));
    a2->CodeHausse(QStringLiteral(" 2/05 pose hausse B1"));
    // The history gives A1 before A2, the reverse of the list's own order, and pads the dates: 1/6
    // becomes 01/06.
    EXPECT_EQ(QStringLiteral("A1 :\r\t12/05 pose hausse \"A3\r\t01/06 dépose hausse \"A3\r"
                             "A2 :\r\t02/05 pose hausse \"B1\r"),
              box.Ruches.HistoHausses(QString()));
    // Given a super's name, only its lines are kept, and a hive without any loses its heading too.
    EXPECT_EQ(QStringLiteral("A2 :\r\t02/05 pose hausse \"B1\r"), box.Ruches.HistoHausses(QStringLiteral("B1")));
}

TEST(RuchesStack, RangerLaysTenARow)
{
    TOBox box;
    // Twelve hives fill one row of ten and start a second.
    for (int i = 10; i < 22; ++i)
        Ruche(box, QStringLiteral("C%1").arg(i));
    box.Ruches.Ranger();
    EXPECT_EQ(10, box.Ruches.Items[0]->Left);
    EXPECT_EQ(25, box.Ruches.Items[0]->Top);
    // Columns are 80 apart: 10 + 9 x 80 = 730. The eleventh hive goes back to 10 and one row down,
    // 25 + 80 = 105.
    EXPECT_EQ(730, box.Ruches.Items[9]->Left);
    EXPECT_EQ(10, box.Ruches.Items[10]->Left);
    EXPECT_EQ(105, box.Ruches.Items[10]->Top);
}

} // namespace
