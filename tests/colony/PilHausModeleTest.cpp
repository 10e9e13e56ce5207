// The super stacks: the stack rules, the names, the inspection form's requests, the settings.
#include "TestBoxes.h"
#include "uFichierIni.h"
#include "uPilHausModele.h"
#include "uReglages.h"
#include "uRichInfo.h"

#include <gtest/gtest.h>

namespace {

// The texts are compared character for character, so the accents, the colon and the `\r` breaks of
// the second one belong to what the model must show.
const QString Pleine = QStringLiteral("Impossible de ranger cette hausse: La pile est pleine");
const QString BasEnHaut = QStringLiteral("Action impossible:\r\rLa pile se construit de bas en haut.");

struct Piles : testing::Test {
    // Generated names start with this prefix. It is set before each test because
    // FillingAndGeneratedNames replaces it in the shared settings.
    void SetUp() override { Reglages.pxHaus = QStringLiteral("H9"); }
    // Two stacks and the not-stacked column from three lines.
    static TPilesHausses De(const QStringList &l, int n = 2)
    {
        // The first n lines are the stacks and the next one is the not-stacked column. Stacks
        // count from 0, so with n = 2 the column is index 2, while levels count from 1 at the
        // bottom.
        TPilesHausses p;
        p.Charge(l, n);
        return p;
    }
    // Both bounds are included: Noms("p", 1, 20) gives p1 to p20, exactly the 20 cells of a full
    // stack.
    static QStringList Noms(const char *prefixe, int de, int a)
    {
        QStringList l;
        for (int i = de; i <= a; ++i)
            l << QString::fromUtf8(prefixe) + QString::number(i);
        return l;
    }
};

TEST_F(Piles, AStackIsBuiltFromTheBottomUp)
{
    // Each case inserts "x" in stack 0 at `niveau` and gives the whole stack expected afterwards.
    // A refused insertion must leave the stack as it was.
    struct Cas {
        const char *quoi;
        QStringList pile;
        int niveau;
        bool accepte;
        QString message;
        QStringList apres;
    };
    const QStringList vingt = Noms("p", 1, 20);
    const Cas cas[] = {
        {"bottom row of an empty stack", {}, 1, true, {}, {"x"}},
        {"above an empty cell", {}, 2, false, BasEnHaut, {}},
        {"right on top", {"a"}, 2, true, {}, {"a", "x"}},
        {"onto a filled cell pushes the rest up", {"a", "b"}, 1, true, {}, {"x", "a", "b"}},
        {"a full stack", vingt, 5, false, Pleine, vingt},
    };
    for (const Cas &c : cas) {
        // The boxes are installed again for each case, since a refused one expects exactly one box
        // in its own run.
        TestBoxes::Install();
        if (!c.message.isEmpty())
            TestBoxes::Answer(mrOk);
        // Joining an empty list gives an empty text, which loads as a stack without any super.
        TPilesHausses p = De({c.pile.join(u','), QString(), QString()});
        EXPECT_EQ(p.Inserer(0, c.niveau, QStringLiteral("x")), c.accepte) << c.quoi;
        EXPECT_EQ(p.Liste()[0], c.apres.join(u',')) << c.quoi;
        // Loading alone does not mark the model as modified, and neither does a refusal; only an
        // accepted insertion does.
        EXPECT_EQ(p.Modifie(), c.accepte) << c.quoi;
        if (c.message.isEmpty()) {
            EXPECT_TRUE(TestBoxes::Shown().empty()) << c.quoi;
        } else {
            ASSERT_EQ(TestBoxes::Shown().size(), 1u) << c.quoi;
            EXPECT_EQ(TestBoxes::Shown()[0].texte, c.message) << c.quoi;
        }
    }
}

// Arguments are source stack, source level, target stack, target level. The calls run on the same
// model, so each expected list is the starting point of the next move.
TEST_F(Piles, DragAndDropMovesTheDraggedSuper)
{
    // Within one stack the dragged super moves and every other one stays once.
    TPilesHausses p = De({QStringLiteral("a,b,c,d"), QStringLiteral("e"), QString()});
    EXPECT_TRUE(p.Deplacer(0, 3, 0, 1));
    EXPECT_EQ(p.Liste()[0], QStringLiteral("c,a,b,d"));
    EXPECT_TRUE(p.Deplacer(0, 4, 0, 2));
    EXPECT_EQ(p.Liste()[0], QStringLiteral("c,d,a,b"));
    // Level 5 is counted while the dragged super is still in place: height 4 plus one. Once "c" is
    // taken out only three remain, and it lands at level 4.
    EXPECT_TRUE(p.Deplacer(0, 1, 0, 5)) << "the empty cell right above the top";
    EXPECT_EQ(p.Liste()[0], QStringLiteral("d,a,b,c"));
    // To another stack: the source closes up; a refusal leaves both as they were.
    EXPECT_TRUE(p.Deplacer(0, 2, 1, 1));
    EXPECT_EQ(p.Liste(), (QStringList{QStringLiteral("d,b,c"), QStringLiteral("a,e"), QString()}));
    TestBoxes::Answer(mrOk);
    // The not-stacked column follows the bottom-up rule too: it is empty, so level 3 is refused
    // and "d" must still be in its source stack.
    EXPECT_FALSE(p.Deplacer(0, 1, 2, 3));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, BasEnHaut);
    EXPECT_EQ(p.Liste(), (QStringList{QStringLiteral("d,b,c"), QStringLiteral("a,e"), QString()}));
    EXPECT_FALSE(p.Deplacer(1, 5, 0, 1)) << "an empty source cell";
}

TEST_F(Piles, FillingAndGeneratedNames)
{
    TPilesHausses p = De({QStringLiteral("a,b,c"), QStringLiteral("H9.1.5"), QString()});
    // Three cells are taken out of 20, so only 17 of the 25 requested supers fit, and the returned
    // count is what was really added.
    EXPECT_EQ(p.Ajouter(0, 25), 17);
    EXPECT_EQ(p.Hauteur(0), 20);
    // A generated name is prefix, stack number from 1, then level: stack index 0 at level 4 gives
    // H9.1.4.
    EXPECT_EQ(p.Cellule(0, 4), QStringLiteral("H9.1.4"));
    EXPECT_EQ(p.Cellule(0, 20), QStringLiteral("H9.1.20"));
    // A name already in use is never given again.
    EXPECT_EQ(p.Cellule(0, 5), QStringLiteral("H9.1.5.2"));

    int tirages[] = {7, 7, 12};
    int i = 0;
    // Replacing the draw makes the names predictable. The first call takes 7; the second draws 7
    // again, finds H9.7 in use and draws 12. The array must hold as many values as there are
    // draws.
    p.Tirage = [&] { return tirages[i++]; };
    EXPECT_TRUE(p.AjouterPasRangee());
    EXPECT_TRUE(p.AjouterPasRangee());
    EXPECT_EQ(p.Liste()[2], QStringLiteral("H9.7,H9.12"));

    // Every stack at once, not the not-stacked column; a prefix never brings a ",".
    Reglages.pxHaus = QStringLiteral("X,Y");
    TPilesHausses q = De({QString(), QString(), QString()});
    // Stack -1 stands for all the stacks: two supers in each of two stacks make 4. The comma has
    // to leave the prefix because it separates the names in a line.
    EXPECT_EQ(q.Ajouter(-1, 2), 4);
    EXPECT_EQ(q.Liste(), (QStringList{QStringLiteral("XY.1.1,XY.1.2"), QStringLiteral("XY.2.1,XY.2.2"), QString()}));
}

TEST_F(Piles, TheInspectionFormsRequests)
{
    TPilesHausses p = De({QStringLiteral("a,b,c"), QStringLiteral("d"), QString()});
    // The tops come first in stack order, then the other supers from the top down. Stack "d" has
    // nothing under its top and adds nothing to the second part.
    EXPECT_EQ(p.Sommets(), (QStringList{QStringLiteral("--- Sommets de piles ---"), QStringLiteral("c"), QStringLiteral("d"),
                                        QStringLiteral("----- Autres hausses -----"), QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_TRUE(De({QString(), QString(), QString()}).Sommets().isEmpty());

    TPilesHausses deux = De({QStringLiteral("a,x,b"), QStringLiteral("x,c"), QString()});
    // Only the first "x" found goes, in stack order; the one in the second stack stays.
    EXPECT_TRUE(deux.Enlever(QStringLiteral("x")));
    EXPECT_EQ(deux.Liste(), (QStringList{QStringLiteral("a,b"), QStringLiteral("x,c"), QString()}));
    EXPECT_FALSE(deux.Enlever(QStringLiteral("zz")));

    // Supers taken off a hive: each name once, a trailing comma ignored; one already there asks.
    TestBoxes::Answer(mrNon);
    // The second call asks about A3 only and the answer is no, so SansNom and y make 2. SansNom is
    // added a second time without a question, hence the single box below.
    EXPECT_EQ(deux.AjoutePasRangee(QStringLiteral("A3,SansNom,")), 2);
    EXPECT_EQ(deux.AjoutePasRangee(QStringLiteral("A3,SansNom,y")), 2);
    EXPECT_EQ(deux.Liste()[2], QStringLiteral("A3,SansNom,SansNom,y"));
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("Une hausse \"A3\" est déjà remisée..\rL'ajouter quand même ?"));

    TPilesHausses pleine = De({QString(), QString(), Noms("n", 1, 20).join(u',')});
    TestBoxes::Answer(mrOk);
    EXPECT_EQ(pleine.AjoutePasRangee(QStringLiteral("z")), 0);
    EXPECT_EQ(TestBoxes::Shown().back().texte, Pleine);
    EXPECT_EQ(pleine.Hauteur(2), 20);
}

TEST_F(Piles, NothingOfTheListIsDropped)
{
    // 22 names in a stack, a line past the count: all kept, in the not-stacked column.
    const QString longue = Noms("s", 1, 22).join(u',');
    TPilesHausses p = De({longue, QStringLiteral("t"), QStringLiteral("u,v"), QStringLiteral("w")});
    EXPECT_EQ(p.Hauteur(0), 20);
    // The column keeps its own names first, then takes the overflow of the stack (s21, s22), then
    // the extra line (w). The list returned is back to two stacks and a column.
    EXPECT_EQ(p.Liste(), (QStringList{Noms("s", 1, 20).join(u','), QStringLiteral("t"), QStringLiteral("u,v,s21,s22,w")}));
    // Typing: "," never enters a name, an empty text deletes, a cell above an empty one refuses.
    EXPECT_TRUE(p.Saisir(1, 1, QStringLiteral("a,b")));
    EXPECT_EQ(p.Cellule(1, 1), QStringLiteral("ab"));
    TestBoxes::Answer(mrOk);
    // Stack 1 holds one super, so level 3 would leave level 2 empty. The same text is accepted at
    // level 2 just after.
    EXPECT_FALSE(p.Saisir(1, 3, QStringLiteral("c")));
    EXPECT_TRUE(p.Saisir(1, 2, QStringLiteral("c")));
    // Deleting the bottom super closes the gap: "c" comes down from level 2 to level 1.
    EXPECT_TRUE(p.Saisir(1, 1, QString()));
    EXPECT_EQ(p.Liste()[1], QStringLiteral("c"));
}

TEST_F(Piles, TheSettingsKeepTheStacks)
{
    TPilesHausses p = De({QStringLiteral("a,b,c"), QStringLiteral("d"), QStringLiteral("e,f")});
    TEtatReglages e{Reglages, ReglagesFenetres, p.Liste()};
    // The stack count is saved beside the list because it tells which line is the not-stacked
    // column when the list is loaded again.
    e.ts.nPilHaus = 2;
    const TFichierIni ini = EcritReglages(e, false);
    TEtatReglages lu;
    LitReglages(ini, QSize(1920, 1080), lu);
    EXPECT_EQ(lu.piles, p.Liste());
    EXPECT_EQ(De(lu.piles, lu.ts.nPilHaus).Cellule(0, 3), QStringLiteral("c"));

    // The program's model follows the list while no edit is pending, and writes it back.
    Reglages.nPilHaus = 2;
    PilesDeHausses = {QStringLiteral("a"), QString(), QString()};
    EXPECT_EQ(PilesHausses().Cellule(0, 1), QStringLiteral("a"));
    PilesDeHausses[0] = QStringLiteral("b");
    EXPECT_EQ(PilesHausses().Cellule(0, 1), QStringLiteral("b"));
    // This edit marks the model as modified, which stops it from following the list: the "c"
    // written next is ignored, and EnregistrePiles replaces it with the model's "b".
    PilesHausses().Ajouter(1, 1);
    PilesDeHausses[0] = QStringLiteral("c");
    EXPECT_EQ(PilesHausses().Cellule(0, 1), QStringLiteral("b")) << "unsaved edits are never read over";
    EnregistrePiles();
    EXPECT_EQ(PilesDeHausses, (QStringList{QStringLiteral("b"), QStringLiteral("H9.2.1"), QString()}));
    EXPECT_FALSE(PilesHausses().Modifie());
}

TEST(NiveauxPiles, LevelLabels)
{
    // A level shows the height under it, at 17 cm a super: level 6 is 5 x 17 = 85 cm. From 100 cm
    // on it is in metres with a decimal comma and no trailing zero, so level 11, at 170 cm, reads
    // 1,7 m.
    const std::pair<int, const char *> cas[] = {{1, "1 ( Base )"}, {2, "2 (17 cm)"}, {6, "6 (85 cm)"},
                                                {7, "7 (1,02 m)"}, {11, "11 (1,7 m)"}, {20, "20 (3,23 m)"}};
    for (const auto &[n, t] : cas)
        EXPECT_EQ(LibelleNiveau(n), QString::fromUtf8(t));
}

} // namespace
