/*
 * Runs TGraphForm over three hives in memory and checks its curves, panels, side text, requests to
 * the host, saved settings and printed output. A test prepares Reglages and the box, opens the
 * chart with Go, then moves the pointer with ImMouseMove at positions taken from the model.
 * Without a hive, Go charts the list in Reglages.RSurv or the file in Reglages.SrcPoids; with one,
 * it charts that hive or adds it to the open chart. Later tests change, rename, remove or destroy
 * what the chart shows while it is open.
 */
#include "uGraph.h"

#include "FenetresFixture.h"
#include "QtPrinters.h"
#include "kwRichEdit.h"
#include "uDialoguesSysteme.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace {

class GraphTest : public FenetresFixture {
protected:
    void SetUp() override
    {
        FenetresFixture::SetUp();
        // R1 and R3 weighed over the spring, R1 with supers and food on 12 May.
        ruche(QStringLiteral("R1"), 0x0000FF).Visits.Items = {
            visite(1, 4, {}, {{dwPoids, 20}}), visite(12, 5, {{dbHausse, 6}, {dbNourSuc, 0}}, {{dwPoids, 30}})};
        ruche(QStringLiteral("AR1"), 0x00FF00).Visits.Items = {visite(1, 4, {}, {{dwPoids, 40}})};
        // One varroa with 2 in the low bits of dbJourVar makes 1 / 2 = 0,50 a day, the value read
        // back in the varroa test.
        ruche(QStringLiteral("R3"), 0xFF0000).Visits.Items = {
            visite(1, 6, {{dbJourVar, 0x80 | 2}}, {{dwVarroas, 1}})};
        // No hive is called R9, so opening this list shows a message box and needs a queued
        // answer. R1 is also the end of AR1, which catches any comparison by part of a name.
        Reglages.RSurv = QStringLiteral("R1,AR1,R9");
        Reglages.cbGraph = 0xF000 | 8; // "80 kg", points joined, bits of others
        Reglages.PoidsSuf = 35;
        Reglages.PoidsMin = 25;
    }
};

// Curves follow the order of the list and points that of the visits. Neither index is checked, so
// the test must know that the point exists. The position is returned by value and outlives a
// redraw.
QPoint Point(const TGraphForm &f, int courbe, int point)
{
    const TPointGraphe &p = f.modele().courbes[std::size_t(courbe)].points[std::size_t(point)];
    return {p.x, p.y};
}

} // namespace

TEST_F(GraphTest, WeightsOfTheListWithMarkersReadoutAndIdentification)
{
    TGraphForm f;
    TestBoxes::Answer(mrOk);
    f.Go(grPoids, *box, nullptr);
    // The box names R9 only; the title below still shows the list as entered, while the model
    // keeps two curves.
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("R9 introuvable(s) dans ce rucher..\r\rColonie(s) ignorée(s)"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("\"Le Pre\" en 2025: Poids de R1,AR1,R9 en kg"));
    EXPECT_EQ(f.Panel(2), QStringLiteral("Poids"));
    ASSERT_EQ(f.modele().courbes.size(), 2u);
    // Supers and food were noted on the same visit, so they share one marker.
    EXPECT_EQ(f.modele().marqueurs.size(), 1u);
    // The pane shows a hive's name as a chip followed by a blank: lines are compared trimmed.
    QStringList volet = f.Re->toPlainText().split(QLatin1Char('\n'));
    for (QString &l : volet)
        l = l.trimmed();
    // The side text has AR1 before R1 and the latest visit first, while the curves keep the list's
    // order and go forward in time. Curve 0 is therefore R1, and its point 1 is the visit of 12
    // May.
    EXPECT_EQ(volet.mid(0, 7), (QStringList{"AR1", "1/4\t40,00 kg", "R1", "12/5\t30,00 kg", "12/5 Apport de nourriture",
                                            "12/5 Ajout de hausses", "1/4\t20,00 kg"}));
    // The host joins its two arguments without a blank: the letter c, then "la liste des ruches
    // surveillées".
    EXPECT_TRUE(hote.appels.contains(QStringLiteral("statut cla liste des ruches surveillées")));

    f.ImMouseMove({100, 300});
    // No visit falls on this date: the date and the weight are read from the pointer's position,
    // not from a measure.
    EXPECT_EQ(f.Panel(1), QStringLiteral("10 Février 2025"));
    EXPECT_EQ(f.Panel(3), QStringLiteral("20 kg"));
    const QPoint mai = Point(f, 0, 1);
    f.ImMouseMove({mai.x(), 50});
    // The marker answers to the x of 12 May, with the y simply set to 50. The food entry counts
    // although SetUp gave it the value 0.
    EXPECT_EQ(f.Panel(5), QStringLiteral("Ajout de hausses, Apport de nourriture sur R1 le 12 Mai"));
    // AR1 is second in the list: its curve names it.
    const QPoint ar1 = Point(f, 1, 0);
    // Two pixels right and one down of the point: identification has to tolerate a small miss.
    f.ImMouseMove({ar1.x() + 2, ar1.y() + 1});
    EXPECT_EQ(f.bRuche->text(), QStringLiteral("AR1"));
    EXPECT_EQ(hote.appels.last(), QStringLiteral("courante AR1"));
    f.bRucheClick();
    EXPECT_EQ(hote.appels.last(), QStringLiteral("historique AR1"));

    // The summary.
    TestBoxes::Answer(mrOk);
    f.ImClick();
    ASSERT_EQ(TestBoxes::Shown().size(), 2u);
    EXPECT_EQ(TestBoxes::Shown()[1].titre, QStringLiteral(": Poids des ruches"));
    // The three weighings are 20 and 30 kg for R1 and 40 kg for AR1: 90 / 3 = 30,00 kg. R3 is not
    // in the list and does not count.
    EXPECT_TRUE(TestBoxes::Shown()[1].texte.startsWith(
        QStringLiteral("3 mesures effectuées dans \"Le Pre\" en //2025\r\rPoids moyen des ruches: 30,00 kg")));

    // Zoom: the picture is 1.5 times larger, the pointer no longer names hives.
    f.bZoomClick();
    // Unzoomed the picture is 750 by 420, and 1.5 times that is 1125 by 630. VersImage goes the
    // other way, from 150 to 100.
    EXPECT_EQ(f.Im->size(), QSize(1125, 630));
    EXPECT_EQ(f.bZoom->text(), QStringLiteral("Réduire"));
    const int appels = int(hote.appels.size());
    f.ImMouseMove({ar1.x() + 2, ar1.y() + 1});
    // The same move named AR1 before the zoom; now it must add nothing to the host's log.
    EXPECT_EQ(hote.appels.size(), appels);
    EXPECT_EQ(f.VersImage({150, 150}), QPoint(100, 100));
}

TEST_F(GraphTest, TheStatusPanelsAreReadableOnTheChartsBlack)
{
    TGraphForm f;
    TestBoxes::Answer(mrOk);
    f.Go(grPoids, *box, nullptr);
    // The move comes first because it fills the date and weight panels, and an empty label would
    // fail the check below.
    f.ImMouseMove({100, 300});
    for (int n = 0; n < 4; ++n) {
        auto *l = f.findChild<QLabel *>(QStringLiteral("panel%1").arg(n));
        ASSERT_NE(nullptr, l);
        ASSERT_FALSE(l->text().isEmpty()) << n;
        // Inside the frame: the most common colour is the background, the text must stand out.
        const QImage im = l->grab().toImage().copy(l->contentsRect());
        QHash<QRgb, int> teintes;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                ++teintes[im.pixel(x, y)];
        QRgb fond = 0;
        int plus = 0;
        for (auto it = teintes.cbegin(); it != teintes.cend(); ++it)
            if (it.value() > plus) {
                plus = it.value();
                fond = it.key();
            }
        // Counts the pixels whose grey differs from the background by more than 100. On black
        // (grey 0) the text needs a grey above 100, so dark text gives 0 and fails, and faint
        // smoothed edges do not help.
        int lisibles = 0;
        for (auto it = teintes.cbegin(); it != teintes.cend(); ++it)
            if (std::abs(qGray(it.key()) - qGray(fond)) > 100)
                lisibles += it.value();
        EXPECT_GT(lisibles, 5) << "panel " << n << " " << l->text().toStdString();
    }
}

TEST_F(GraphTest, AHiveAddedWhileOpenComparesWholeNames)
{
    TGraphForm f;
    f.Go(grPoids, *box, &*box->Ruches.GetByName(QStringLiteral("AR1")));
    EXPECT_TRUE(f.uneRuche);
    EXPECT_EQ(f.edRuches->text(), QStringLiteral("AR1"));
    f.Go(grPoids, *box, box->Ruches.GetByName(QStringLiteral("R1")));
    // AR1 contains R1, so a plain text search would wrongly find R1 already listed. Asking for R1
    // again, below, must not add it twice.
    EXPECT_EQ(f.edRuches->text(), QStringLiteral("AR1,R1"));
    EXPECT_EQ(f.modele().courbes.size(), 2u);
    f.Go(grPoids, *box, box->Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_EQ(f.edRuches->text(), QStringLiteral("AR1,R1"));
    // Asking for the varroa drops is a new chart, not the weights again.
    f.Go(grVarroas, *box, box->Ruches.GetByName(QStringLiteral("R3")));
    EXPECT_EQ(f.Q, grVarroas);
    EXPECT_EQ(f.edRuches->text(), QStringLiteral("R3"));
    EXPECT_EQ(f.Panel(2), QStringLiteral("Var/jour"));
}

TEST_F(GraphTest, CloseWritesTheChartBitsAndTheListOnlyWhenItIsTheUsersOwn)
{
    {
        TestBoxes::Answer(mrOk);
        TGraphForm f;
        f.Go(grPoids, *box, nullptr);
        f.mZoom[3]->trigger();
        f.mLim->trigger();
        f.mDemi->trigger();
        f.edRuches->setText(QStringLiteral("R1"));
        f.bCloseClick();
        // The three actions add 3, 4 and 256 to the 8 set by SetUp. The bits in 0xF000 belong to
        // others and must come through the close unchanged.
        EXPECT_EQ(Reglages.cbGraph, 0xF000 | 3 | 4 | 8 | 256);
        EXPECT_EQ(Reglages.RSurv, QStringLiteral("R1"));
    }
    {
        TGraphForm f;
        f.Go(grVarroas, *box, box->Ruches.GetByName(QStringLiteral("R3")));
        f.mRelier->trigger();
        f.mZoneTol->trigger();
        f.bCloseClick();
        // 128 is the tolerance zone and 16 the joined points of the varroa chart, kept apart from
        // the 8 that joins the points of the weights. What the first window saved stays set.
        EXPECT_EQ(Reglages.cbGraph, 0xF000 | 3 | 4 | 8 | 16 | 128 | 256);
        EXPECT_EQ(Reglages.RSurv, QStringLiteral("R1")) << "opened for one hive";
    }
    // Scale mode: the list comes from the file and is never written back.
    const QString source = dir.path() + QStringLiteral("/balance.txt");
    // The first line names the columns, and the one headed "?" is ignored along with its value 1.
    // A "?" among the values means no measure: R3 gets 30,5 and 31, two points, while R1 gets 20
    // only, one point.
    ecrire(source, QByteArray("R3,?,R1\r\n1/5 30,5 ? 20\r\n2/5 31 1 ?\r\n"));
    Reglages.SrcPoids = source;
    TGraphForm f;
    f.Go(grPoids, *box, nullptr);
    EXPECT_TRUE(f.balance);
    EXPECT_TRUE(f.edRuches->isReadOnly());
    EXPECT_EQ(f.edRuches->text(), QStringLiteral("R3,R1"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("\"Le Pre\": Poids de ruches définis dans \"") + source + QStringLiteral("\" en kg"));
    ASSERT_EQ(f.modele().courbes.size(), 2u);
    EXPECT_EQ(f.modele().courbes[0].points.size(), 2u);
    EXPECT_EQ(f.modele().courbes[1].points.size(), 1u);
    TestBoxes::Answer(mrOk);
    // The key must be refused with a message and leave the text untouched.
    QTest::keyClick(f.edRuches, Qt::Key_A);
    ASSERT_FALSE(TestBoxes::Shown().empty());
    EXPECT_TRUE(TestBoxes::Shown().back().texte.startsWith(QStringLiteral("Impossible de modifier la liste")));
    EXPECT_EQ(f.edRuches->text(), QStringLiteral("R3,R1"));
    f.bCloseClick();
    // R1 is what the first window saved; the R3,R1 shown from the file must not replace it.
    EXPECT_EQ(Reglages.RSurv, QStringLiteral("R1"));
}

TEST_F(GraphTest, KeysPlusAndMinusAloneAreTakenFromTheList)
{
    TestBoxes::Answer(mrOk);
    TGraphForm f;
    f.Go(grPoids, *box, nullptr);
    f.edRuches->clear();
    f.edRuches->setFocus();
    const int a = f.alpha;
    QTest::keyClicks(f.edRuches, QStringLiteral("R1+ R3"));
    // The + typed between R1 and the blank never reaches the text; it changes alpha instead.
    EXPECT_EQ(f.edRuches->text(), QStringLiteral("R1 R3"));
    EXPECT_EQ(f.alpha, int(a * 0.95));
    QTest::keyClick(f.edRuches, Qt::Key_Minus);
    // Each step truncates to an integer, so the nested int is needed and minus does not quite undo
    // plus: from 100, plus gives 95 and minus then gives 99.
    EXPECT_EQ(f.alpha, int(int(a * 0.95) * 1.05));
    QTest::keyClick(f.edRuches, Qt::Key_Return);
    EXPECT_EQ(f.modele().courbes.size(), 2u);
}

TEST_F(GraphTest, VarroaWithTheTolerableLimitAndPrintToPdf)
{
    // Replaces the whole value from SetUp, so the checked tolerance zone can only come from the
    // 128 bit.
    Reglages.cbGraph = 128;
    TGraphForm f;
    f.Go(grVarroas, *box, box->Ruches.GetByName(QStringLiteral("R3")));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("\"Le Pre\" en 2025: Chutes journalières de varroas dans R3"));
    EXPECT_TRUE(f.mZoneTol->isChecked());
    EXPECT_FALSE(f.mDemi->isEnabled());
    const QPoint p = Point(f, 0, 0);
    EXPECT_EQ(p.y(), 380);
    f.ImMouseMove(p);
    EXPECT_EQ(f.Panel(3), QStringLiteral("0,50"));

    // Must be set before the click, since the print goes to this path.
    pdf = dir.path() + QStringLiteral("/graphe.pdf");
    f.bPrintClick();
    EXPECT_EQ(f.Panel(5), QStringLiteral("Image envoyée vers l'imprimante"));
    EXPECT_GT(lire(pdf).size(), 1000);
    EXPECT_EQ(f.couleurFond, 0u) << "the screen colours come back";
    // Checks the picture as well as the field: it has to be black again once the print is done.
    EXPECT_EQ(f.Im->image.pixelColor(100, 10), QColor(0, 0, 0));

    // A cancelled colour dialog gives black.
    f.couleurFond = 0x808080;
    // An empty optional stands for a cancelled dialog. The grey set just before is needed because
    // the field was already 0, and the test would otherwise pass without any change.
    SetChoixCouleurHandler([](const TDemandeCouleur &) { return std::optional<QColor>(); });
    f.mFondClick(true);
    EXPECT_EQ(f.couleurFond, 0u);
}

TEST_F(GraphTest, AClosedApiaryIsNeverRead)
{
    TestBoxes::Answer(mrOk);
    TGraphForm f;
    f.Go(grPoids, *box, nullptr);
    // Destroys the apiary under the open chart. Redrawing, moving the pointer and both buttons
    // must then work without it.
    box.reset();
    f.DrawAll();
    EXPECT_TRUE(f.modele().courbes.empty());
    f.ImMouseMove({100, 300});
    TestBoxes::Answer(mrOk);
    f.bRucheClick();
    f.bRuchesClick();
    // The first of the two is the R9 message from the opening, so bRuchesClick adds none.
    EXPECT_EQ(TestBoxes::Shown().size(), 2u); // the identification hint only
}

TEST_F(GraphTest, HiveChooserReplacesTheList)
{
    TestBoxes::Answer(mrOk);
    TGraphForm f;
    f.Go(grPoids, *box, nullptr);
    hote.choix = QStringLiteral("R3,R1");
    f.bRuchesClick();
    EXPECT_EQ(hote.appels.last(), QStringLiteral("choix pour tracer le graphe"));
    EXPECT_EQ(f.edRuches->text(), QStringLiteral("R3,R1"));
    hote.choix = QStringLiteral("_");
    f.bRuchesClick();
    // The answer "_" keeps the list chosen just before; it does not bring back R1,AR1,R9.
    EXPECT_EQ(f.edRuches->text(), QStringLiteral("R3,R1"));
}

namespace {
// Finds a curve by its whole name, or gives null. The pointer leads into the model, which a redraw
// fills again, so tests look the curve up anew after each change instead of keeping it.
const TCourbe *Courbe(const TGraphForm &f, const QString &nom)
{
    for (const TCourbe &c : f.modele().courbes)
        if (c.nom == nom)
            return &c;
    return nullptr;
}
} // namespace

TEST_F(GraphTest, UndoRemovalRenameAndCloseRedrawOrCloseTheChart)
{
    // Without R9 the opening shows no box, so the later check that no box was shown speaks for the
    // removal alone.
    Reglages.RSurv = QStringLiteral("R1,AR1");
    TGraphForm f;
    f.Go(grPoids, *box, nullptr);
    ASSERT_NE(Courbe(f, QStringLiteral("R1")), nullptr);
    const int y20 = Courbe(f, QStringLiteral("R1"))->points[0].y;

    // A weighing changed, then Z in the main window: the chart shows the rebuilt hive.
    box->Annulable();
    box->Ruches.GetByName(QStringLiteral("R1"))->Visits.Items[0].dw[dwPoids] = 60;
    // The weight was written straight into the visit, so the redraw is asked for by hand. After
    // Undo nobody calls DrawAll: the chart has to follow by itself.
    f.DrawAll();
    ASSERT_NE(Courbe(f, QStringLiteral("R1"))->points[0].y, y20);
    box->Undo();
    ASSERT_NE(Courbe(f, QStringLiteral("R1")), nullptr);
    EXPECT_EQ(Courbe(f, QStringLiteral("R1"))->points[0].y, y20);

    // The identified hive and the list follow a rename, whole names only.
    const TPointGraphe p = Courbe(f, QStringLiteral("R1"))->points[0];
    f.ImMouseMove({p.x + 2, p.y + 1});
    ASSERT_EQ(f.bRuche->text(), QStringLiteral("R1"));
    box->Renomme(*box->Ruches.GetByName(QStringLiteral("R1")), QStringLiteral("R5"));
    // A replacement by part of a name would also turn AR1 into AR5.
    EXPECT_EQ(f.edRuches->text(), QStringLiteral("R5,AR1"));
    EXPECT_TRUE(f.windowTitle().contains(QStringLiteral("R5,AR1")));
    EXPECT_NE(Courbe(f, QStringLiteral("R5")), nullptr);
    EXPECT_EQ(f.bRuche->text(), QStringLiteral("R5"));

    // A hive removed leaves the chart without a word (it was told inside the removal).
    box->LibereFigure(box->Ruches.GetByName(QStringLiteral("AR1")));
    EXPECT_EQ(f.modele().courbes.size(), 1u);
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_TRUE(f.isVisible());

    // Destroying the apiary must hide the window by itself; the later clicks and DrawAll check
    // that the hidden form no longer needs it.
    box.reset();
    EXPECT_FALSE(f.isVisible());
    TestBoxes::Answer(mrOk);
    f.bRucheClick();
    EXPECT_EQ(TestBoxes::Shown().size(), 1u); // the identification hint only
    f.DrawAll();
    EXPECT_TRUE(f.modele().courbes.empty());
}

// A chart opened for one hive ignores the removal of another but hides when its own goes, whereas
// the chart of a list stays open with the hives that are left.
TEST_F(GraphTest, TheChartOfAHiveAloneClosesWithIt)
{
    TGraphForm f;
    f.Go(grPoids, *box, box->Ruches.GetByName(QStringLiteral("R1")));
    ASSERT_TRUE(f.uneRuche);
    box->LibereFigure(box->Ruches.GetByName(QStringLiteral("AR1")));
    EXPECT_TRUE(f.isVisible());
    box->LibereFigure(box->Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_FALSE(f.isVisible());
}

// The chart opens centred on the main window, its frame 40 pixels above the main window's bottom
// (on a screen narrower than the chart, against the screen's left edge).
TEST_F(GraphTest, ItOpensCentredFortyPixelsAboveTheMainWindowsBottom)
{
    // A main window as wide as the screen, a little shorter.
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame starts 10 pixels below the top of the screen and ends 10 above its bottom. On a
    // screen 800 high starting at 0, its bottom is 789 and the chart's frame must end at 749.
    hote.cadre = QRect(ecran.left(), ecran.top() + 10, ecran.width(), ecran.height() - 20);
    TGraphForm f;
    TestBoxes::Answer(mrOk); // R9 of the list is not in the apiary
    f.Go(grPoids, *box, nullptr);
    ASSERT_TRUE(f.isVisible());
    const QRect c = f.frameGeometry();
    EXPECT_EQ(hote.cadre.bottom() - 40, c.bottom());
    // Centres are whole numbers, so odd and even widths may differ by one pixel.
    if (c.width() <= ecran.width())
        EXPECT_LE(std::abs(hote.cadre.center().x() - c.center().x()), 1);
    else
        EXPECT_EQ(ecran.left(), c.left());
    f.hide();
}
