// The frame equipment editor on a hive of an apiary: what the grid shows, what clicks do to
// the working copy, and what OK and Cancel leave in the hive.
#include "TestBoxes.h"
#include "TestCourant.h"
#include "uApiBox.h"
#include "uDefCadres.h"
#include "uRichInfo.h"

#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <gtest/gtest.h>

namespace {

// Opens the frame editor on hive R7, given ten frames. Go takes the hive, the number of the box (0
// is body 1, 2 is super 1) and 1 for view only. Clicks change the form's working copy, which
// cellule reads from the grid; the bytes in f->Cadres, one per frame, change at OK.
struct DefCadres : testing::Test {
    TOBox box;
    TFigure *f = nullptr;
    TDefCadresForm form;

    void SetUp() override
    {
        box.Nom = QStringLiteral("Bois");
        f = box.NouvelleFigure();
        f->NomR = QStringLiteral("R7");
        box.Ruches.PlaceEnOrdre(f);
        f->PropRuche[ppCadresCorps] = 10;
    }

    // Rows are given as frame numbers from 1, while the table counts from 0, hence the - 1 here
    // and in clicCellule.
    QString cellule(int row, int col) const { return form.Sg->item(row - 1, col)->text(); }
    void clicCellule(int row, int col)
    {
        QTableWidget *sg = form.Sg;
        const QRect r = sg->visualRect(sg->model()->index(row - 1, col));
        QTest::mouseClick(sg->viewport(), Qt::LeftButton, {}, r.center());
    }
    void clicEntete(int col)
    {
        // A header section is hit in the header's own viewport, at the middle of the column;
        // sectionViewportPosition gives its left edge there.
        QHeaderView *h = form.Sg->horizontalHeader();
        const int x = h->sectionViewportPosition(col) + h->sectionSize(col) / 2;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(x, h->height() / 2));
    }
};

TEST_F(DefCadres, AResetHivesSuperShowsEveryFrameAsDadantHausse)
{
    form.Go(*f, 2, 0);
    EXPECT_EQ(QStringLiteral("R7 : Equipement de la hausse 1"), form.windowTitle());
    ASSERT_EQ(10, form.Sg->rowCount());
    EXPECT_EQ(5, form.Sg->columnCount());
    for (int r = 1; r <= 10; ++r) {
        EXPECT_EQ(QString::number(r), cellule(r, 0));
        EXPECT_EQ(QStringLiteral("Dadant hausse"), cellule(r, 1));
        EXPECT_EQ(QStringLiteral("Droit"), cellule(r, 2));
        EXPECT_EQ(QStringLiteral("Bois"), cellule(r, 3));
        EXPECT_EQ(QStringLiteral("Cire et fils verticaux"), cellule(r, 4));
    }
    const QStringList entetes = {QStringLiteral("N°"), QStringLiteral("       Format"), QStringLiteral("      Forme"),
                                 QStringLiteral("       Matière"), QStringLiteral("               Garniture")};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(entetes[c], form.Sg->horizontalHeaderItem(c)->text());
    // The column widths add up to 440: the grid is 452 wide and the form 462. Height is 28 per
    // frame plus 90, so 370 for ten frames.
    EXPECT_EQ(20 + 110 + 80 + 80 + 150 + 12, form.Sg->width());
    EXPECT_EQ(10 * 28 + 90, form.height());
    EXPECT_EQ(20 + 110 + 80 + 80 + 150 + 22, form.width());
    EXPECT_TRUE(form.bCancel->isVisibleTo(&form));
    EXPECT_EQ(QStringLiteral("Cliquer (en haut) pour changer (tous les cadres)"), form.Sg->toolTip());
}

TEST_F(DefCadres, AHeaderClickOnGarnitureCopiesRowOneToEveryFrameAndOkWritesIt)
{
    f->Cadres[0] = 0x04; // frame 1 at "Plastique pour mâles"
    f->Cadres[1] = 0xAB;
    form.Go(*f, 0, 0);
    EXPECT_EQ(QStringLiteral("Plastique pour mâles"), cellule(1, 4));
    // The click moves row 1 on by one, from 4 round to 0, and gives the result to the other rows.
    clicEntete(4);
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(QStringLiteral("Cire et fils verticaux"), cellule(r, 4)) << r;
    EXPECT_EQ(QStringLiteral("Autre"), cellule(2, 1));
    EXPECT_EQ(4, form.cln);
    EXPECT_EQ(0x04, f->Cadres[0]); // nothing reaches the hive before OK
    EXPECT_FALSE(box.Modified());
    QTest::mouseClick(form.bOk, Qt::LeftButton);
    EXPECT_EQ(0x00, f->Cadres[0]);
    // The garniture sits in the low three bits: 0xAB loses its 3 and becomes 0xA8, so the upper
    // bits, with the format still at "Autre", are kept.
    EXPECT_EQ(0xA8, f->Cadres[1]);
    EXPECT_TRUE(box.Modified());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(DefCadres, CancelAfterEditsLeavesTheSixtyBytesUnchanged)
{
    // i * 7 exceeds 255 from i = 37 (259 is stored as 3), yet the sixty bytes all differ, so a
    // byte changed or moved by the edits would show in the comparison.
    for (int i = 0; i < 60; ++i)
        f->Cadres[std::size_t(i)] = std::uint8_t(i * 7);
    const TCadres avant = f->Cadres;
    form.Go(*f, 3, 0);
    clicCellule(1, 1);
    clicCellule(2, 2);
    clicEntete(4);
    EXPECT_NE(avant[24], form.Modele()->Cadr()[0]);
    QTest::mouseClick(form.bCancel, Qt::LeftButton);
    EXPECT_EQ(avant, f->Cadres);
    EXPECT_FALSE(box.Modified());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(DefCadres, ACellClickChangesThatFrameOnly)
{
    form.Go(*f, 0, 0);
    clicCellule(3, 2);
    EXPECT_EQ(QStringLiteral("Hoffman"), cellule(3, 2));
    EXPECT_EQ(QStringLiteral("Droit"), cellule(2, 2));
    clicCellule(3, 1);
    clicCellule(3, 1);
    EXPECT_EQ(QStringLiteral("Langstroth"), cellule(3, 1));
    QTest::mouseClick(form.bOk, Qt::LeftButton);
    // Frame 3 is byte 2. One click in column 2 and two in column 1 give 0x50 in it, while its
    // neighbour stays 0.
    EXPECT_EQ(0x50, f->Cadres[2]);
    EXPECT_EQ(0x00, f->Cadres[1]);
}

TEST_F(DefCadres, TheViewOnlyFormHasNoCancelAndIgnoresClicks)
{
    f->Cadres[0] = 0x04;
    form.Go(*f, 0, 1);
    EXPECT_EQ(QStringLiteral("R7 : Equipement du corps 1"), form.windowTitle());
    EXPECT_FALSE(form.bCancel->isVisibleTo(&form));
    EXPECT_TRUE(form.Sg->toolTip().isEmpty());
    clicEntete(4);
    clicCellule(1, 4);
    EXPECT_EQ(QStringLiteral("Plastique pour mâles"), cellule(1, 4));
    // In view mode OK writes nothing and does not mark the apiary as modified.
    QTest::mouseClick(form.bOk, Qt::LeftButton);
    EXPECT_EQ(0x04, f->Cadres[0]);
    EXPECT_FALSE(box.Modified());
}

TEST_F(DefCadres, OkAfterTheHiveLeftItsApiaryWritesNothingAndSaysSo)
{
    form.Go(*f, 0, 0);
    clicCellule(1, 2);
    // Removed while the editor was open (an undo only rebuilds it: found again).
    std::unique_ptr<TFigure> partie = box.Detache(f);
    TestBoxes::Answer(mrOk);
    QTest::mouseClick(form.bOk, Qt::LeftButton);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("La ruche R7 n'est plus ouverte")));
    // Detache hands the hive over to partie, so it can still be read after leaving the box. Its
    // byte is 0 although frame 1 had been clicked.
    EXPECT_EQ(0x00, partie->Cadres[0]);
    EXPECT_FALSE(box.Modified());
}

// The hive is the one the command gave, whatever hive is current; an undo while open is followed.
TEST_F(DefCadres, TheGivenHiveIsEditedEvenWhenAnotherIsCurrentAndAcrossAnUndo)
{
    TFigure *r8 = box.NouvelleFigure();
    r8->NomR = QStringLiteral("R8");
    box.Ruches.PlaceEnOrdre(r8);
    TCourantPourTests::Rucher(&box);
    TCourantPourTests::Ruche(r8);
    form.Go(*f, 0, 0);
    TCourantPourTests::Ruche(nullptr);
    TCourantPourTests::Rucher(nullptr);
    EXPECT_EQ(QStringLiteral("R7 : Equipement du corps 1"), form.windowTitle());
    // A snapshot undone at once leaves the data the same but rebuilds the hives. f and r8 may be
    // stale after it, so R7 and R8 are looked up by name, and the click that follows must reach
    // the new R7.
    box.Annulable();
    box.Undo();
    clicCellule(3, 2);
    QTest::mouseClick(form.bOk, Qt::LeftButton);
    TFigure *r7 = box.Ruches.GetByName(QStringLiteral("R7"));
    ASSERT_NE(nullptr, r7);
    EXPECT_NE(0x00, r7->Cadres[2]); // "Hoffman" on frame 3
    EXPECT_EQ(0x00, box.Ruches.GetByName(QStringLiteral("R8"))->Cadres[2]);
    EXPECT_TRUE(box.Modified());
}

} // namespace
