/*
 * Drives the hive information window through Go, which takes a kind of information, the apiary and
 * a hive, then reads back its text, its list of hives and its size. In add mode a new hive joins
 * those shown; otherwise it replaces them. The window also follows the apiary itself: undo,
 * rename, removal and the end of the box change its content with no call to Go. Tests put their
 * hives into the apiary with ruche before pointing at them.
 */
#include "uInfoColor.h"

#include "FenetresFixture.h"
#include "QtPrinters.h"
#include "kwRichEdit.h"

#include <QtGui/QScreen>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

namespace {
class InfoColorTest : public FenetresFixture {};

// Matches are found anywhere in the text, so "R1 : " is counted inside "AR1 : " as well.
int Compte(const QString &texte, const QString &motif) { return int(texte.count(motif)); }
} // namespace

TEST_F(InfoColorTest, FollowsThePointerInAddMode)
{
    TFigure &r1 = ruche(QStringLiteral("R1"), 0x0000FF);
    TFigure &ar1 = ruche(QStringLiteral("AR1"), 0x00FF00);
    TFigure &r2 = ruche(QStringLiteral("R2"), 0xFF0000);
    TInfosForm f;
    f.Go(syEtat, *box, ar1);
    EXPECT_TRUE(f.isVisible());
    f.bAjout->setChecked(true);
    f.Go(syEtat, *box, r1);
    f.Go(syEtat, *box, r2);
    // AR1 is already listed, so this second call must neither add a block nor change the order.
    f.Go(syEtat, *box, ar1);
    const QString t = f.Re->toPlainText();
    EXPECT_EQ(Compte(t, QStringLiteral("Melvado - \"Le Pre\" - Ruche(s)")), 1);
    EXPECT_EQ(Compte(t, QStringLiteral("R2 : ")), 1);
    EXPECT_EQ(Compte(t, QStringLiteral("R1 : ")), 2); // R1's block and AR1's
    EXPECT_EQ(f.synthese.ruches, QStringList({"AR1", "R1", "R2"}));
    // The window holds the whole text.
    EXPECT_EQ(0, f.Re->verticalScrollBar()->maximum());
    // Without add mode the next hive replaces them.
    f.bAjout->setChecked(false);
    f.Go(syReine, *box, r2);
    EXPECT_EQ(f.synthese.ruches, QStringList{QStringLiteral("R2")});
    EXPECT_EQ(f.Quoi(), syReine);
}

TEST_F(InfoColorTest, ANarrowWindowGrowsForTheLinesThatWrap)
{
    TFigure &r1 = ruche(QStringLiteral("R1"), 0x0000FF);
    TInfosForm f;
    // At 190 pixels the title needs more than one row, so a height worked out from the number of
    // lines alone would be too small.
    f.resize(190, f.height());
    f.Go(syEtat, *box, r1);
    ASSERT_TRUE(f.isVisible());
    EXPECT_GT(f.height(), 16 * f.synthese.NombreLignes() + 100) << "its title wraps";
    EXPECT_EQ(0, f.Re->verticalScrollBar()->maximum());
}

TEST_F(InfoColorTest, AttributesOfAHiveWithoutAnyLeaveTheWindowAlone)
{
    TFigure &r1 = ruche(QStringLiteral("R1"), 0x0000FF);
    TInfosForm f;
    const QSize taille = f.size();
    f.Go(syAttributs, *box, r1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.size(), taille);
    EXPECT_TRUE(f.Re->toPlainText().isEmpty());
}

TEST_F(InfoColorTest, StaysWithinTheScreenAndPrints)
{
    TFigure &r1 = ruche(QStringLiteral("R1"), 0x0000FF);
    TFigure &r2 = ruche(QStringLiteral("R2"), 0x0000FF);
    hote.cadre = QRect(0, 0, 800, 300);
    TInfosForm f;
    f.Go(syEtat, *box, r1);
    f.bAjout->setChecked(true);
    // The names run from R10 to R49, clear of R1 and R2. With those two the window is asked to
    // hold 42 hives.
    for (int i = 0; i < 40; ++i) {
        TFigure &r = ruche(QStringLiteral("R%1").arg(i + 10), 0x0000FF);
        f.Go(syEtat, *box, r);
    }
    f.Go(syEtat, *box, r2);
    const QRect ecran = f.screen()->availableGeometry();
    EXPECT_LE(f.frameGeometry().height(), ecran.height());
    EXPECT_GE(f.frameGeometry().top(), ecran.top());
    pdf = dir.path() + QStringLiteral("/synthese.pdf");
    f.bPrintClick();
    // The size only shows that something was printed; the content is not examined.
    EXPECT_GT(lire(pdf).size(), 1000);
}

TEST_F(InfoColorTest, UndoRenameRemovalAndCloseShowWhatTheApiaryHoldsNow)
{
    TFigure &r1 = ruche(QStringLiteral("R1"), 0x0000FF);
    ruche(QStringLiteral("R2"), 0x00FF00);
    TInfosForm f;
    f.Go(syEtat, *box, r1);
    f.bAjout->setChecked(true);
    f.Go(syEtat, *box, *box->Ruches.GetByName(QStringLiteral("R2")));

    // Z in the main window rebuilds every hive: the pane is built again from the new ones.
    box->Annulable();
    // The reference r1 is stale from here on, which is why the later steps look their hives up by
    // name.
    box->Undo();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.synthese.ruches, QStringList({"R1", "R2"}));

    box->Renomme(*box->Ruches.GetByName(QStringLiteral("R1")), QStringLiteral("R7"));
    // The renamed hive keeps its place in the list.
    EXPECT_EQ(f.synthese.ruches, QStringList({"R7", "R2"}));
    EXPECT_EQ(Compte(f.Re->toPlainText(), QStringLiteral("R7 : ")), 1);
    EXPECT_EQ(Compte(f.Re->toPlainText(), QStringLiteral("R1 : ")), 0);
    // Pointing at the renamed hive adds nothing.
    f.Go(syEtat, *box, *box->Ruches.GetByName(QStringLiteral("R7")));
    EXPECT_EQ(f.synthese.ruches, QStringList({"R7", "R2"}));

    box->LibereFigure(box->Ruches.GetByName(QStringLiteral("R2")));
    EXPECT_EQ(f.synthese.ruches, QStringList{QStringLiteral("R7")});
    EXPECT_EQ(Compte(f.Re->toPlainText(), QStringLiteral("R2 : ")), 0);
    EXPECT_EQ(Compte(f.Re->toPlainText(), QStringLiteral("Le Pre")), 1);

    // The apiary goes while the window still shows it: the window has to hide and empty itself.
    box.reset();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.synthese.ruches.isEmpty());
}
