// The frame transfer diagram's tree, its lines and clipboard text, the node pop-up and the
// source search, over the small operation of CadresFixture.
#include "DossierDonneesTemp.h"
#include "CadresFixture.h"
#include "TestCourant.h"
#include "FakeHoteRucher.h"
#include "uApiBox.h"
#include "uCadresModele.h"
#include "uReglages.h"
#include "uRucherOutils.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The tree as indented node lines (two blanks a level), roots in their shown order.
QString Arbre(const TDiagrammeCadres &d)
{
    // Text is built in depth-first order, each node line before its children, so one string
    // comparison checks the depth, the order and the wording of a whole tree.
    QString t;
    // A std::function is used because the lambda calls itself. It captures its own variable by
    // reference, which holds only while this function runs, so it must not be returned or stored.
    std::function<void(int, int)> ecrit = [&](int i, int niveau) {
        t += QString(niveau * 2, u' ') + d.slCad[d.Noeuds[std::size_t(i)].ligne] + u'\n';
        for (int e : d.Noeuds[std::size_t(i)].enfants)
            ecrit(e, niveau + 1);
    };
    // Racines holds indexes into Noeuds, and its order can differ from the node numbering: with
    // two sources the last one is printed first although its nodes were numbered later.
    for (int r : d.Racines)
        ecrit(r, 0);
    return t;
}

// saison keeps the addresses of the two apiaries inside op, so op must stay declared before it:
// members are built in declaration order and destroyed in reverse.
struct Diagramme : testing::Test {
    CadresFixture op;
    FakeSaison saison{{&op.bois, &op.pre}};
    TDiagrammeCadres d;
};

TEST_F(Diagramme, TheCycleR1R2R1EndsAndTheTreeFollowsTransfersAcrossApiaries)
{
    // Node numbers follow the printed lines: 0 is the root, 1 RuchetteLongue7, 2 R2, 3 the R1
    // under R2, 4 P5 and 5 the R2 under P5. The checks on developpe below rely on this numbering.
    d.DrawDiag(QStringLiteral("R1"), saison);
    EXPECT_EQ(QStringLiteral("? ? R1 (Bois) \n"
                             "  B R1   RuchetteLongue7  (Bois) 10/05/2026\n"
                             "  C R1   R2  (Bois) 01/05/2026\n"
                             "    C R2   R1  (Bois) 05/05/2026\n"
                             "    C R2   P5  (Pré) 05/05/2026\n"
                             "      B P5   R2  (Bois) 06/05/2026\n"),
              Arbre(d));
    // R1 under R2 and R2 under P5 are already in this source's tree: not followed again.
    EXPECT_FALSE(d.Noeuds[3].developpe);
    EXPECT_FALSE(d.Noeuds[5].developpe);
    EXPECT_TRUE(d.Noeuds[4].developpe);
}

TEST_F(Diagramme, TexteAssocieAsExactText)
{
    d.DrawDiag(QStringLiteral("R1"), saison);
    // The same six nodes as in the tree, but without indentation: a root starts with "Souche", and
    // a transfer shown as B in the tree is written P here, while C stays C.
    EXPECT_EQ(QStringLiteral("Souche R1 (Bois) \n"
                             "P R1 -> RuchetteLongue7  (Bois) 10/05/2026\n"
                             "C R1 -> R2  (Bois) 01/05/2026\n"
                             "C R2 -> R1  (Bois) 05/05/2026\n"
                             "C R2 -> P5  (Pré) 05/05/2026\n"
                             "P P5 -> R2  (Bois) 06/05/2026\n"),
              d.TexteAssocie());
}

TEST_F(Diagramme, UntickingStoresFramesDropsEveryStoresBranch)
{
    // Two B transfers disappear: the one from R1 to RuchetteLongue7 and the one from P5 to R2. The
    // remaining C lines keep their order and depth.
    d.Provision = false;
    d.DrawDiag(QStringLiteral("R1"), saison);
    EXPECT_EQ(QStringLiteral("? ? R1 (Bois) \n"
                             "  C R1   R2  (Bois) 01/05/2026\n"
                             "    C R2   R1  (Bois) 05/05/2026\n"
                             "    C R2   P5  (Pré) 05/05/2026\n"),
              Arbre(d));
    d.Provision = true;
    // With brood off, the C line from R1 to R2 goes and takes everything below it along. The
    // stores transfer from P5 to R2 is lost too, since P5 is reached only through brood.
    d.Couvain = false;
    d.DrawDiag(QStringLiteral("R1"), saison);
    EXPECT_EQ(QStringLiteral("? ? R1 (Bois) \n"
                             "  B R1   RuchetteLongue7  (Bois) 10/05/2026\n"),
              Arbre(d));
}

TEST_F(Diagramme, TheGuardComparesWholeNamesSoR1IsFollowedUnderR12)
{
    // A text search would find "R1" inside "R12" and stop there.
    d.DrawDiag(QStringLiteral("R12"), saison);
    // R1 is met for the first time under R12 and is expanded. The R1 under R2 is its second
    // appearance, so that branch ends there.
    EXPECT_EQ(QStringLiteral("? ? R12 (Bois) \n"
                             "  C R12   R1  (Bois) 03/05/2026\n"
                             "    B R1   RuchetteLongue7  (Bois) 10/05/2026\n"
                             "    C R1   R2  (Bois) 01/05/2026\n"
                             "      C R2   R1  (Bois) 05/05/2026\n"
                             "      C R2   P5  (Pré) 05/05/2026\n"
                             "        B P5   R2  (Bois) 06/05/2026\n"),
              Arbre(d));
}

TEST_F(Diagramme, SeveralSourcesTheLastOnTopEachWithItsOwnGuardAndUnknownNamesSkipped)
{
    // Comma, blank and semicolon all separate names, and the closing comma adds none. Three names
    // are read, "Inconnue" matches no hive, and two roots remain.
    d.DrawDiag(QStringLiteral("RuchetteLongue7, Inconnue;P5,"), saison);
    ASSERT_EQ(2u, d.Racines.size());
    // The guard depends on the source: here R2 is expanded directly under P5, and it is its second
    // appearance, under R1, that stops. P5 under R2 stops because it is the root itself.
    EXPECT_EQ(QStringLiteral("? ? P5 (Pré) \n"
                             "  B P5   R2  (Bois) 06/05/2026\n"
                             "    C R2   R1  (Bois) 05/05/2026\n"
                             "      B R1   RuchetteLongue7  (Bois) 10/05/2026\n"
                             "      C R1   R2  (Bois) 01/05/2026\n"
                             "    C R2   P5  (Pré) 05/05/2026\n"
                             "? ? RuchetteLongue7 (Bois) \n"),
              Arbre(d));
    // A hive that never gave frames is a root without children; its name is not cut.
    EXPECT_TRUE(d.Noeuds[0].enfants.empty());
    EXPECT_TRUE(d.TexteAssocie().startsWith(QStringLiteral("Souche RuchetteLongue7 (Bois) \nSouche P5 (Pré) \n")));
}

TEST_F(Diagramme, NamesOfAnyLengthAndWithBInsideAreKeptWhole)
{
    // The hive must exist before a visit can be added to it by name on the next line.
    TFigure *f = op.ruche(op.bois, QStringLiteral("AB"));
    // One tag carries two destinations separated by a comma, and each must become its own node
    // with the date of the visit.
    op.visite(op.bois, "AB", CadresFixture::Jour(2, 6), {{tkCPdest, "Ruchette-du-verger-12,R12"}});
    op.ruche(op.bois, QStringLiteral("Ruchette-du-verger-12"));
    (void)f;
    // R12 gave brood to R1 on 03/05, so leaving brood ticked would add a branch under R12 and the
    // exact text below would no longer match.
    d.Couvain = false;
    d.DrawDiag(QStringLiteral("AB"), saison);
    EXPECT_EQ(QStringLiteral("Souche AB (Bois) \n"
                             "P AB -> Ruchette-du-verger-12  (Bois) 02/06/2026\n"
                             "P AB -> R12  (Bois) 02/06/2026\n"),
              d.TexteAssocie());
}

TEST_F(Diagramme, NamesListsSplitOnBlanksPunctuationAndReferenceMarks)
{
    // The "~" in front of a name is dropped, so a marked name and a plain one give the same entry.
    EXPECT_EQ(QStringList({QStringLiteral("R1"), QStringLiteral("R2")}), NomsDeListe(QStringLiteral("~R1,~R2"), 10));
    // The second argument is the largest number of names returned: with 3, "D" is left out. The
    // empty pieces between neighbouring separators use up none of that number.
    EXPECT_EQ(QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}),
              NomsDeListe(QStringLiteral(" A ;B: ,C,D"), 3));
}

TEST_F(Diagramme, TheNodePopUpCountsFramesAndListsTheDivision)
{
    // TexteNoeud takes a node index, so the diagram must be drawn first, and the ASSERT below
    // makes sure that index 2 is still R2 before its text is compared.
    d.DrawDiag(QStringLiteral("R1"), saison);
    // Node 2: R2 received brood from R1 on 01/05.
    ASSERT_EQ(QStringLiteral("R2"), d.Noeuds[2].ruche);
    EXPECT_EQ(QStringLiteral("Ruche(tte) R2:\r\r2 cadres de couvain ajoutés\r"
                             "Division:\rTransfert vers N3: 2CC, 1CP, reine dans une cellule royale"
                             "\rTransfert vers N4: 1CV,  "),
              d.TexteNoeud(2, saison));
    EXPECT_EQ(QString(), d.TexteNoeud(0, saison)); // a root
    EXPECT_EQ(QStringLiteral("Ruche(tte) RuchetteLongue7:\r\r"), d.TexteNoeud(1, saison)); // no visit that day
}

TEST_F(Diagramme, ThePopUpCountsOneToTwelveFrames)
{
    // Only 1 to 12 give a line, with the singular for 1. Values 0, 13 and 255 give none, so {255,
    // 1} shows the stores line alone.
    const struct { int couvain; int provision; const char *texte; } cas[] = {
        {1, 255, "1 cadre de couvain ajouté\r"},
        {11, 12, "11 cadres de couvain ajoutés\r12 cadres de provision ajoutés\r"},
        {13, 0, ""},
        {255, 1, "1 cadre de provision ajouté\r"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.couvain);
        // This visit carries only a source tag, which is why the expected texts have no
        // "Division:" part, unlike those of the test above.
        op.visite(op.bois, "R2", CadresFixture::Jour(1, 5), {{tkCCsource, "R1"}}, c.couvain, c.provision);
        // R1's own transfers are untouched by the changed visit, so R2 is node 2 again after each
        // redraw.
        d.DrawDiag(QStringLiteral("R1"), saison);
        EXPECT_EQ(QStringLiteral("Ruche(tte) R2:\r\r") + QString::fromUtf8(c.texte), d.TexteNoeud(2, saison));
    }
}

TEST(ListeSouches, TheFirstGiverWithAVisitWithoutReceivedFrames)
{
    CadresFixture op;
    FakeSaison saison{{&op.bois, &op.pre}};
    // R2 received brood from R1 on 01/05; R1's newest visit received nothing.
    EXPECT_EQ(QStringLiteral("R1"), ListeSouches(QStringLiteral("R2"), QStringLiteral("R2"), saison));
    // R1 itself received nothing: no other source.
    EXPECT_EQ(QString(), ListeSouches(QStringLiteral("R1"), QStringLiteral("R1"), saison));
}

TEST(ListeSouches, ACycleOfGiversEndsAndAGiverNoApiaryHoldsEndsTheSearch)
{
    CadresFixture op;
    // Each hive in the ring names another as its giver, and both of R2's visits received frames,
    // so no visit offers a natural place to stop.
    op.visite(op.bois, "R1", CadresFixture::Jour(10, 5), {{tkCCsource, "R12"}});
    op.visite(op.bois, "R12", CadresFixture::Jour(3, 5), {{tkCPsource, "R2"}});
    op.visite(op.bois, "R2", CadresFixture::Jour(5, 5), {{tkCCsource, "R1"}});
    op.visite(op.bois, "R2", CadresFixture::Jour(1, 5), {{tkCCsource, "R1"}});
    FakeSaison saison{{&op.bois, &op.pre}};
    // R2 <- R1 <- R12 <- R2 <- ...: every visit received frames; the depth counter ends it
    // on a hive other than the current one.
    EXPECT_EQ(QStringLiteral("R1"), ListeSouches(QStringLiteral("R2"), QStringLiteral("R2"), saison));
    // The giver is named in the visit but cannot be looked up, and the answer is then empty rather
    // than that name.
    op.visite(op.pre, "P5", CadresFixture::Jour(7, 5), {{tkCCsource, "Disparue"}});
    EXPECT_EQ(QString(), ListeSouches(QStringLiteral("P5"), QStringLiteral("P5"), saison));
}

// The program's own lookup: the current apiary in memory, the others read from their files
// without a tab.
TEST(RuchesSaison, OtherApiariesAreReadQuietlyAndNoTabOpens)
{
    DossierDonneesTemp dir;
    CadresFixture op;
    const QString dossier = CheminRucher(QStringLiteral("Pré"));
    QDir().mkpath(dossier);
    QByteArray ms;
    // "Pré" is written to disk in its packed form, so reading it back exercises the file path and
    // not the object in memory.
    op.pre.Pack(ms);
    QFile fichier(dossier + QStringLiteral("Actuel"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(ms);
    // Closing flushes the bytes to disk before the lookup opens the same file.
    fichier.close();
    QDir().mkpath(CheminRucher(QStringLiteral("Bois")));
    FakeHoteRucher hote;
    // From here "Bois" is the current apiary and must be answered from memory, as its folder
    // exists but is empty.
    TCourantPourTests::Rucher(&op.bois);
    {
        TRuchesSaison saison;
        TDiagrammeCadres d;
        d.DrawDiag(QStringLiteral("R1"), saison);
        // One root and five transfers, the same tree as with FakeSaison, which shows that both
        // lookups lead to the same result.
        EXPECT_EQ(6, d.slCad.size());
        EXPECT_EQ(QStringLiteral("C R2   P5  (Pré) 05/05/2026"), d.slCad[4]);
        EXPECT_EQ(QStringLiteral("B P5   R2  (Bois) 06/05/2026"), d.slCad[5]);
        // "Bois" has no file: only the current box holds it.
        EXPECT_EQ(1, saison.NbLusDiscretement());
    }
    // op is a local object, so the current apiary must be reset before it goes out of scope, or
    // later tests would hold a dangling pointer. The checks above are EXPECTs, which do not return
    // early, so this line is reached.
    TCourantPourTests::Rucher(nullptr);
    EXPECT_EQ(0, hote.ouverts);
    EXPECT_TRUE(hote.statuts.isEmpty());
    // Drawing only reads: the current apiary must not come out marked as changed.
    EXPECT_FALSE(op.bois.Modified());
}

} // namespace
