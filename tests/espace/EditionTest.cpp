// The edit door: what an edit tells. Each command's edit of a box sends one typed notice on the
// workspace's notifier with the box already modified, an undo or a redo sends its own, and a
// command takes one undo step a box however many of its changes it makes.
#include "AvisEdition.h"
#include "EspaceFixture.h"
#include "TestBoxes.h"
#include "uApiBox.h"
#include "uEnregistrement.h"
#include "uEspaceTravail.h"
#include "uOuverture.h"
#include "uRefRuche.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Edition : EspaceFixture {
    void SetUp() override
    {
        EspaceFixture::SetUp();
        TestBoxes::Install();
    }
};

TEST_F(Edition, ARemovalSendsOneStructureNoticeWithTheBoxModified)
{
    TOBox &mortes = NouveauRucher(espace, fenetre, QStringLiteral("Mortes"), 0, TSorte::Mortes);
    mortes.DirNam = QStringLiteral("Bois");
    QDir().mkpath(CheminRucher(mortes.DirNam));
    Ruche(mortes, QStringLiteral("R7"));
    Ruche(mortes, QStringLiteral("R9"));
    const AvisEdition avis;
    TestBoxes::Answer(mrOui);
    MortesSuppr(espace, mortes, *mortes.Ruches.GetByName(QStringLiteral("R7")));
    ASSERT_EQ(1u, avis.recus.size());
    EXPECT_EQ(&mortes, avis.recus[0].box);
    EXPECT_EQ(nullptr, avis.recus[0].f);
    EXPECT_EQ(TChamp::Structure, avis.recus[0].champ);
    EXPECT_TRUE(avis.recus[0].modifie);
    // Written at once: the notice came before the write, which cleared the flag.
    EXPECT_FALSE(mortes.Modified());
    EXPECT_EQ(1, mortes.Ruches.Count());
}

TEST_F(Edition, ARefusedRemovalSendsNothing)
{
    TOBox &mortes = NouveauRucher(espace, fenetre, QStringLiteral("Mortes"), 0, TSorte::Mortes);
    Ruche(mortes, QStringLiteral("R7"));
    const AvisEdition avis;
    TestBoxes::Answer(mrNon);
    MortesSuppr(espace, mortes, *mortes.Ruches.GetByName(QStringLiteral("R7")));
    EXPECT_TRUE(avis.recus.empty());
    EXPECT_FALSE(mortes.Modified());
}

TEST_F(Edition, AnUndoAndARedoSendTheirOwnNotice)
{
    TOBox &box = NouveauRucher(espace, fenetre, QStringLiteral("Bois"), 0);
    TFigure &f = Ruche(box, QStringLiteral("R1"));
    const AvisEdition avis;
    box.Annulable();
    f.ColRuche = 0x0000FF;
    box.Edite(&f, TChamp::Dessin);
    box.Undo();
    box.Redo();
    ASSERT_EQ(3u, avis.recus.size());
    EXPECT_EQ(TChamp::Dessin, avis.recus[0].champ);
    EXPECT_EQ(&f, avis.recus[0].f);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(&box, avis.recus[i].box);
        EXPECT_EQ(nullptr, avis.recus[i].f) << i; // every hive was rebuilt
        EXPECT_EQ(TChamp::Structure, avis.recus[i].champ) << i;
    }
    EXPECT_EQ(0x0000FFu, box.Ruches.GetByName(QStringLiteral("R1"))->ColRuche);
}

TEST_F(Edition, ACommandTakesOneUndoStepABoxAndEachEditOutsideOneTakesItsOwn)
{
    TOBox a, b;
    {
        const TCommandeEdition commande;
        a.Annulable();
        a.Annulable();
        {
            const TCommandeEdition enchainee; // a command run from inside it
            a.Annulable();
            b.Annulable();
        }
        b.Annulable();
    }
    EXPECT_EQ(1, a.iUndo());
    EXPECT_EQ(1, b.iUndo());
    {
        const TCommandeEdition suivante;
        a.Annulable();
    }
    EXPECT_EQ(2, a.iUndo());
    a.Annulable();
    a.Annulable();
    EXPECT_EQ(4, a.iUndo());
}

} // namespace
