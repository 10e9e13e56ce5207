// The hive attribute chooser: its lines, a click that changes the current hive at once (with
// its undo snapshot and the modified mark), the preview and OK over a list of hives.
#include "AvisEdition.h"
#include "FakeHoteRucher.h"
#include "TestCourant.h"
#include "TestBoxes.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uChoixEncad.h"
#include "uCouleurs.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtGui/QTextBlock>
#include <QtTest/QTest>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <gtest/gtest.h>

namespace {

// Holds the apiary "Bois" with R1 (fill 2, outline 1) as the current hive and R3 beside it. Tests
// open the form with Go(box, 0) for the fill or Go(box, 1) for the outline, click a text line,
// then read the hives, the preview palettes, the undo count or the message boxes. A click writes
// to the hive at once, while OK goes over the names in edRuches.
struct ChoixEncad : testing::Test {
    TOBox box;
    TFigure *r1 = nullptr;
    TFigure *r3 = nullptr;
    FakeHoteRucher hote;
    TChoixEncadForm form;

    void SetUp() override
    {
        ReglagesFenetres.legendeRemplissage = {QStringLiteral("*Légende des couleurs de remplissage"),
                                               QStringLiteral("$55D0FF Ruche à visiter prochainement"),
                                               QStringLiteral("$68FB98 Source greffage (dynamisme)"),
                                               QStringLiteral("$0000FF Reine encagée")};
        ReglagesFenetres.legendeContour = {QStringLiteral("*Légende des contours"), QStringLiteral("$FF0000 Marquée"),
                                           QStringLiteral("$00FF00 A surveiller")};
        // Both counts include the legend's title in slot 0, so a hive's index is also its slot in
        // the list: fill 2 is the $68FB98 entry. The chooser puts its "no attribute" line where
        // the title was, which keeps line number and index equal.
        NbCouleursRemplissage = 4;
        NbCouleursContour = 3;
        ChargePalettes();
        box.Nom = QStringLiteral("Bois");
        r1 = ruche(QStringLiteral("R1"));
        r3 = ruche(QStringLiteral("R3"));
        r1->idRempliss = 2;
        r1->idContour = 1;
        TCourantPourTests::Rucher(&box);
        TCourantPourTests::Ruche(r1);
    }
    void TearDown() override
    {
        TCourantPourTests::Ruche(nullptr);
        TCourantPourTests::Rucher(nullptr);
    }
    TFigure *ruche(const QString &nom)
    {
        TFigure *f = box.NouvelleFigure();
        f->NomR = nom;
        box.Ruches.PlaceEnOrdre(f);
        return f;
    }
    void clicLigne(int ligne)
    {
        const QTextBlock b = form.Re->document()->findBlockByNumber(ligne);
        QTextCursor c(b);
        // The cursor rectangle is a thin caret at the start of the line, in viewport coordinates;
        // 30 pixels to the right brings the click well inside the line.
        const QRect r = form.Re->cursorRect(c);
        QTest::mouseClick(form.Re->viewport(), Qt::LeftButton, {}, r.center() + QPoint(30, 0));
    }
    QColor couleur(QFrame *f) const { return f->palette().color(QPalette::Window); }
};

TEST_F(ChoixEncad, GoListsNoAttributeThenTheLegendLines)
{
    form.Go(box, 0);
    EXPECT_EQ(QStringLiteral("Remplissage du Encad. Cliquer sur une ligne pour choisir"), form.windowTitle());
    EXPECT_EQ(form.windowTitle(), form.Re->toolTip());
    const QStringList lignes = form.Re->document()->toPlainText().split(u'\n');
    ASSERT_GE(lignes.size(), 4);
    EXPECT_EQ(QStringLiteral(" \t Aucune couleur, aucun attribut"), lignes[0]);
    EXPECT_TRUE(lignes[1].endsWith(QStringLiteral("Ruche à visiter prochainement"))) << lignes[1].toStdString();
    EXPECT_TRUE(lignes[3].endsWith(QStringLiteral("Reine encagée")));
    EXPECT_EQ(QStringLiteral("R1"), form.edRuches->text());
    EXPECT_FALSE(form.bOk->isEnabled());
    form.Go(box, 1);
    EXPECT_EQ(QStringLiteral("Contour du Encad. Cliquer sur une ligne pour choisir"), form.windowTitle());
    EXPECT_TRUE(form.Re->document()->toPlainText().split(u'\n')[2].endsWith(QStringLiteral("A surveiller")));
}

TEST_F(ChoixEncad, LineZeroRemovesTheFillAtOnceAndMarksTheApiaryModified)
{
    form.Go(box, 0);
    // Created after Go, so that only notices caused by the click are recorded.
    const AvisEdition avis;
    clicLigne(0);
    EXPECT_EQ(0, r1->idRempliss);
    EXPECT_EQ(1, r1->idContour); // the fill chooser leaves the outline alone
    EXPECT_TRUE(box.Modified());
    EXPECT_TRUE(form.bOk->isEnabled());
    EXPECT_EQ(1, box.iUndo());
    // One notice naming the hive (its symbol repaints on it).
    ASSERT_EQ(1u, avis.recus.size());
    EXPECT_EQ(r1, avis.recus[0].f);
    EXPECT_TRUE(avis.recus[0].modifie);
    // Closing without OK keeps the change; undo gives the attribute back.
    form.close();
    EXPECT_EQ(0, RucherCourant->Ruches.GetByName(QStringLiteral("R1"))->idRempliss);
    // Undo rebuilds the hives, so the current hive is released first and R1 is looked up by name
    // afterwards instead of through r1.
    TCourantPourTests::Ruche(nullptr);
    box.Undo();
    EXPECT_EQ(2, box.Ruches.GetByName(QStringLiteral("R1"))->idRempliss);
}

TEST_F(ChoixEncad, TheOutlineChooserLeavesTheFillAlone)
{
    form.Go(box, 1);
    clicLigne(2);
    EXPECT_EQ(2, r1->idContour);
    EXPECT_EQ(2, r1->idRempliss);
    clicLigne(0);
    EXPECT_EQ(0, r1->idContour);
    EXPECT_EQ(2, r1->idRempliss);
    EXPECT_EQ(1, box.iUndo()); // one snapshot for the whole session
    EXPECT_TRUE(box.Modified());
}

TEST_F(ChoixEncad, ThePreviewShowsTheOutlineAroundTheFill)
{
    form.Go(box, 0);
    // With an outline the fill panel sits 3 pixels in and measures 57 by 37, so the contour panel
    // shows around it as a border. Without one it sits 1 pixel in, at 61 by 41, and the border is
    // black.
    EXPECT_EQ(QRect(3, 3, 64 - 7, 44 - 7), form.RemplissPanel->geometry());
    EXPECT_EQ(BgrToColor(0xFF0000), couleur(form.ContourPanel));
    EXPECT_EQ(BgrToColor(0x68FB98), couleur(form.RemplissPanel));
    form.Go(box, 1);
    clicLigne(0); // no outline any more
    EXPECT_EQ(QRect(1, 1, 64 - 3, 44 - 3), form.RemplissPanel->geometry());
    EXPECT_EQ(QColor(Qt::black), couleur(form.ContourPanel));
    form.Go(box, 0);
    clicLigne(0); // no fill: the bottom panel's colour
    EXPECT_EQ(couleur(form.PanelBas), couleur(form.RemplissPanel));
}

TEST_F(ChoixEncad, OkAppliesTheLineToTheListedHivesAndSkipsUnknownNames)
{
    form.Go(box, 0);
    clicLigne(3);
    // The names are split at the comma with its blank and at the semicolon. The unknown one costs
    // a message box and nothing more: R3, which comes after it, still gets fill 3 and the form
    // closes.
    form.edRuches->setText(QStringLiteral("R1, Inconnue;R3"));
    TestBoxes::Answer(mrOk);
    QTest::mouseClick(form.bOk, Qt::LeftButton);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("La colonie \"Inconnue\" n'a pas été trouvée dans ce rucher..\r "), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(3, r1->idRempliss);
    EXPECT_EQ(3, r3->idRempliss);
    EXPECT_EQ(0, r3->idContour);
    EXPECT_TRUE(box.Modified());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(1, box.iUndo());
}

TEST_F(ChoixEncad, EditingTheListAloneEnablesOkAndTakesItsSnapshotThere)
{
    form.Go(box, 0);
    QTest::keyClicks(form.edRuches, QStringLiteral(" R3"));
    EXPECT_TRUE(form.bOk->isEnabled());
    QTest::mouseClick(form.bOk, Qt::LeftButton);
    EXPECT_EQ(0, r3->idRempliss); // lgn 0: no attribute
    EXPECT_EQ(0, r1->idRempliss);
    EXPECT_EQ(1, box.iUndo());
    EXPECT_TRUE(box.Modified());
}

TEST_F(ChoixEncad, PlusNeedsTheHiveChooserAndTakesItsAnswer)
{
    EXPECT_FALSE(form.bRuches->isEnabled());
    QString reponse = QStringLiteral("R1,R3");
    // The chooser gets the apiary as well as the mode. It captures reponse by reference, so
    // changing the variable changes its next answer; "_" leaves the names alone.
    form.SetChoixRuches([&](QChar m, TOBox &b) {
        EXPECT_EQ(u'X', m);
        EXPECT_EQ(&box, &b);
        return reponse;
    });
    form.Go(box, 0);
    QTest::mouseClick(form.bRuches, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("R1,R3"), form.edRuches->text());
    reponse = QStringLiteral("_");
    QTest::mouseClick(form.bRuches, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("R1,R3"), form.edRuches->text());
}

// The form works on the apiary it was opened on: another tab made active changes nothing of it,
// and its apiary freed closes it.
TEST_F(ChoixEncad, TheFormKeepsItsApiaryAcrossATabSwitchAndClosesWithIt)
{
    auto propre = std::make_unique<TOBox>();
    TFigure *p1 = propre->NouvelleFigure();
    p1->NomR = QStringLiteral("P1");
    propre->Ruches.PlaceEnOrdre(p1);
    // P1 becomes the current hive of its own apiary while the global current hive stays R1, so the
    // P1 in the name field can only come from the apiary passed to Go.
    propre->Designe(p1);
    form.Go(*propre, 0);
    EXPECT_EQ(QStringLiteral("P1"), form.edRuches->text());
    // Box "Bois" with its R1 current is active now.
    clicLigne(3);
    EXPECT_EQ(3, p1->idRempliss);
    EXPECT_EQ(2, r1->idRempliss);
    EXPECT_TRUE(propre->Modified());
    EXPECT_FALSE(box.Modified());
    // Frees the apiary under the open form, which must drop its pointer and hide. p1 dangles from
    // here on, so only r1 may still be read.
    propre.reset();
    EXPECT_EQ(nullptr, form.Rucher());
    EXPECT_FALSE(form.isVisible());
    // With no apiary left, a click must change nothing: R1 keeps fill 2.
    clicLigne(0);
    EXPECT_EQ(2, r1->idRempliss);
}

} // namespace
