// Handles on apiaries and hives: what they resolve to after an undo, a redo, a removal, a
// rename and a close, and the notice each of these sends.
#include "ApiTestOutils.h"
#include "TestBoxes.h"
#include "uApiBox.h"
#include "uRefRuche.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ApiTest;

namespace {

struct Avis {
    std::vector<TChangeEspace> recus;
    QMetaObject::Connection c;
    Avis() { c = QObject::connect(&AvisEspace(), &TAvisEspace::Change, [this](const TChangeEspace &x) { recus.push_back(x); }); }
    ~Avis() { QObject::disconnect(c); }
};

TEST(RefRuche, FollowsTheRebuiltHiveAcrossUndoAndRedoAndAnnouncesEach)
{
    TOBox box;
    TFigure *r1 = Ruche(box, QStringLiteral("R1"));
    Ruche(box, QStringLiteral("R2"));
    r1->Hausses = QStringLiteral("avant");
    box.Annulable();
    r1->Hausses = QStringLiteral("après");
    const TRefRuche h(r1);
    const TRefRucher hb(&box);
    Avis avis;

    box.Undo();
    TFigure *reconstruite = h.get();
    ASSERT_NE(nullptr, reconstruite);
    EXPECT_EQ(box.Ruches.GetByName(QStringLiteral("R1")), reconstruite);
    EXPECT_EQ(QStringLiteral("avant"), reconstruite->Hausses);
    EXPECT_EQ(&box, hb.get());
    box.Redo();
    ASSERT_NE(nullptr, h.get());
    EXPECT_EQ(QStringLiteral("après"), h->Hausses);

    ASSERT_EQ(2u, avis.recus.size());
    for (const TChangeEspace &c : avis.recus) {
        EXPECT_EQ(TGenreChange::Reconstruit, c.Genre);
        EXPECT_TRUE(c.Concerne(h));
        EXPECT_TRUE(c.Concerne(hb));
    }
}

TEST(RefRuche, ARemovedHiveResolvesToNothingTheOthersStay)
{
    TOBox box;
    TFigure *r1 = Ruche(box, QStringLiteral("R1"));
    TFigure *r2 = Ruche(box, QStringLiteral("R2"));
    const TRefRuche h1(r1), h2(r2);
    Avis avis;
    box.LibereFigure(r1);
    EXPECT_EQ(nullptr, h1.get());
    EXPECT_EQ(r2, h2.get());
    ASSERT_EQ(1u, avis.recus.size());
    EXPECT_EQ(TGenreChange::Retiree, avis.recus[0].Genre);
    EXPECT_EQ(QStringLiteral("R1"), avis.recus[0].Ruche);
}

TEST(RefRuche, ARenamedHiveIsFollowedUnderItsNewName)
{
    TOBox box;
    TFigure *r1 = Ruche(box, QStringLiteral("R1"));
    Ruche(box, QStringLiteral("R2"));
    const TRefRuche h(r1);
    Avis avis;
    box.Renomme(*r1, QStringLiteral("R9"));
    EXPECT_EQ(r1, h.get());
    EXPECT_EQ(QStringLiteral("R9"), h.Nom());
    EXPECT_EQ(r1, box.Ruches.Items.front()); // the list keeps its order: greatest first
    ASSERT_EQ(1u, avis.recus.size());
    EXPECT_EQ(TGenreChange::Renommee, avis.recus[0].Genre);
    EXPECT_EQ(QStringLiteral("R1"), avis.recus[0].Ruche);
    EXPECT_EQ(QStringLiteral("R9"), avis.recus[0].Nouveau);
    // A later undo rebuilds R9, still found by the handle taken on R1.
    box.Annulable();
    box.Undo();
    ASSERT_NE(nullptr, h.get());
    EXPECT_EQ(QStringLiteral("R9"), h->NomR);
}

// Editors take their snapshot before they rename: an undo gives the hive its old name back and
// a redo its new one, and the handle finds it each time (a window on it stays open).
TEST(RefRuche, ARenameUndoneAndRedoneIsFollowedBothWays)
{
    TOBox box;
    TFigure *r12 = Ruche(box, QStringLiteral("R12"));
    Ruche(box, QStringLiteral("R2"));
    const TRefRuche h(r12);
    box.Annulable();
    box.Renomme(*r12, QStringLiteral("R13"));
    ASSERT_EQ(r12, h.get());
    box.Undo();
    ASSERT_NE(nullptr, h.get());
    EXPECT_EQ(QStringLiteral("R12"), h->NomR);
    box.Redo();
    ASSERT_NE(nullptr, h.get());
    EXPECT_EQ(QStringLiteral("R13"), h->NomR);
    // A handle taken while undone follows the redo too.
    box.Undo();
    const TRefRuche apres(box.Ruches.GetByName(QStringLiteral("R12")));
    box.Redo();
    ASSERT_NE(nullptr, apres.get());
    EXPECT_EQ(QStringLiteral("R13"), apres->NomR);
    // A new step after an undo forgets the undone rename.
    box.Undo();
    box.Annulable();
    box.Ruches.GetByName(QStringLiteral("R2"))->Hausses = QStringLiteral("x");
    box.Undo();
    ASSERT_NE(nullptr, h.get());
    EXPECT_EQ(QStringLiteral("R12"), h->NomR);
}

TEST(RefRuche, AFreedBoxResolvesToNothingEvenWhenANewBoxTakesItsPlace)
{
    auto box = std::make_unique<TOBox>();
    TFigure *r1 = Ruche(*box, QStringLiteral("R1"));
    const TRefRuche h(r1);
    const TRefRucher hb(box.get());
    Avis avis;
    box.reset();
    ASSERT_EQ(1u, avis.recus.size());
    EXPECT_EQ(TGenreChange::Fermee, avis.recus[0].Genre);
    // Boxes made until one lands where the freed one was: the handles never take it for theirs.
    std::vector<std::unique_ptr<TOBox>> autres;
    for (int i = 0; i < 8; ++i) {
        autres.push_back(std::make_unique<TOBox>());
        Ruche(*autres.back(), QStringLiteral("R1"));
    }
    EXPECT_EQ(nullptr, hb.get());
    EXPECT_EQ(nullptr, h.get());
    EXPECT_EQ(nullptr, h.Rucher());
}

TEST(RefRuche, AnUnnamedSymbolIsNotFoundAgainAfterTheBoxChanged)
{
    TOBox box;
    TFigure *sansNom = box.NouvelleFigure();
    Ruche(box, QStringLiteral("R1"));
    const TRefRuche h(sansNom);
    EXPECT_EQ(sansNom, h.get());
    box.Annulable();
    box.Undo();
    EXPECT_EQ(nullptr, h.get());
}

} // namespace
