#include "uOBoxVue.h"
#include "TestCourant.h"
#include "uDialoguesSysteme.h"

#include "FakeHoteRucher.h"
#include "LimiteImages.h"
#include "QtMessageGuard.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "uApiBox.h"
#include "uClock.h"
#include "uCouleurs.h"
#include "uFigureVue.h"
#include "uPlanRucher.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucheTextes.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtPrintSupport/QPrinter>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollBar>

namespace {

// The event goes straight to the widget through sendEvent, with no hit test or mouse grab. The
// position is local to w and may lie outside it, and the handler has finished when this returns.
void Souris(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton bouton = Qt::LeftButton,
            Qt::MouseButtons tenus = Qt::NoButton)
{
    const QPointF global = w->mapToGlobal(QPointF(pos));
    QMouseEvent e(type, QPointF(pos), global, bouton, tenus, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
// Qt counts the pressed button among the held ones during a press, but no longer during its
// release, hence b twice here and once in Lache.
void Presse(QWidget *w, QPoint pos, Qt::MouseButton b = Qt::LeftButton) { Souris(w, QEvent::MouseButtonPress, pos, b, b); }
void Lache(QWidget *w, QPoint pos, Qt::MouseButton b = Qt::LeftButton) { Souris(w, QEvent::MouseButtonRelease, pos, b); }
// A move carries no button of its own; a drag is told from a hover only by the held buttons passed
// in tenus.
void Bouge(QWidget *w, QPoint pos, Qt::MouseButtons tenus = Qt::NoButton)
{
    Souris(w, QEvent::MouseMove, pos, Qt::NoButton, tenus);
}
void Clic(QWidget *w, QPoint pos, Qt::MouseButton b = Qt::LeftButton)
{
    Presse(w, pos, b);
    Lache(w, pos, b);
}
void Entre(QWidget *w)
{
    QEnterEvent e(QPointF(30, 30), QPointF(30, 30), w->mapToGlobal(QPointF(30, 30)));
    QApplication::sendEvent(w, &e);
}
void Sort(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

// Colours are compared in BGR order: red reads 0x0000FF and blue 0xFF0000.
std::uint32_t Pixel(const QImage &img, int x, int y) { return ColorToBgr(img.pixelColor(x, y)); }

struct OBoxVueTest : ::testing::Test {
    FakeHoteRucher hote;
    TOBox box;
    std::unique_ptr<TOBoxVue> vue;
    TFigure *a = nullptr, *b = nullptr, *c = nullptr;

    // The name is set before PlaceEnOrdre because the list does not accept a figure whose name is
    // too short, as a new symbol's "?" is.
    TFigure *Ajoute(const QString &nom, char typ, int x, int y)
    {
        TFigure *f = box.NouvelleFigure();
        f->cTyp = typ;
        f->SetDessin(typ);
        f->NomR = nom;
        f->Left = x;
        f->Top = y;
        box.Ruches.PlaceEnOrdre(f);
        return f;
    }
    void SetUp() override
    {
        // The fixed day appears in the printed title, which must read 15/06/2025.
        Clock::SetNowProvider([] { return QDateTime(QDate(2025, 6, 15), QTime(10, 0)); });
        box.Nom = QStringLiteral("Les Prés");
        box.SetFond(7);
        Reglages.TextSize = 8;
        TCourantPourTests::Rucher(&box);
        a = Ajoute(QStringLiteral("A1"), 'R', 100, 100);
        b = Ajoute(QStringLiteral("A2"), 'N', 200, 100);
        c = Ajoute(QStringLiteral("B1"), 'D', 300, 100);
        vue = std::make_unique<TOBoxVue>(&box);
        vue->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        vue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // With the scroll bars off and the frame added, the viewport is exactly 600 x 400. The
        // scroll positions expected below rely on that size.
        vue->resize(600 + 2 * vue->frameWidth(), 400 + 2 * vue->frameWidth());
        vue->show();
    }
    void TearDown() override
    {
        // The view goes first, while the box it displays is still the current apiary.
        vue.reset();
        TCourantPourTests::Rucher(nullptr);
    }
    TFigureVue *V(TFigure *f) { return vue->VueFigure(f); }
    // Grabbing forces a paint at once, so this also serves to trigger what painting does, such as
    // loading the background. The rectangle is in plan coordinates.
    QImage Plan(QRect r = QRect(0, 0, 600, 400)) { return vue->Plan()->grab(r).toImage(); }
};

} // namespace

TEST_F(OBoxVueTest, SymbolViewsFollowTheBoxThroughMovesAndUndo)
{
    ASSERT_EQ(3u, vue->VuesFigures().size());
    EXPECT_EQ(QRect(200, 100, 75, 83), V(b)->geometry());
    EXPECT_EQ(vue.get(), TOBoxVue::VueDe(&box));
    // Takes the snapshot that Undo restores below, so it must come before the move and the
    // removal.
    box.Annulable();
    a->Left = 150;
    box.LibereFigure(c);
    vue->Redessine();
    EXPECT_EQ(2u, vue->VuesFigures().size());
    EXPECT_EQ(150, V(a)->x());
    box.Undo(); // every hive is read again from the snapshot
    vue->Redessine();
    ASSERT_EQ(3u, vue->VuesFigures().size());
    for (TFigureVue *v : vue->VuesFigures())
        EXPECT_EQ(QRect(v->Figure()->Left, v->Figure()->Top, 75, 83), v->geometry());
    // The hive is looked up by name because Undo has rebuilt the hives, and the pointer a may no
    // longer lead to one of them.
    EXPECT_EQ(100, box.Ruches.GetByName(QStringLiteral("A1"))->Left);
}

TEST_F(OBoxVueTest, DragMovesTheHiveAndOpensNoVisit)
{
    QSignalSpy visites(vue.get(), &TOBoxVue::OuvreVisite);
    TFigureVue *v = V(a);
    Presse(v, QPoint(30, 30));
    EXPECT_TRUE(box.Capturing);
    // The snapshot is taken at the press, before the hive has moved.
    EXPECT_EQ(1, box.iUndo());
    EXPECT_EQ(0x00FF00u, v->Plume);
    Bouge(v, QPoint(50, 45), Qt::LeftButton);
    // The hive moves by the pointer's travel since the press: 100 + (50 - 30) = 120 and 100 + (45
    // - 30) = 115.
    EXPECT_EQ(QPoint(120, 115), QPoint(a->Left, a->Top));
    EXPECT_TRUE(a->Moving);
    Lache(v, QPoint(30, 30));
    EXPECT_FALSE(box.Capturing);
    EXPECT_FALSE(a->Moving);
    EXPECT_EQ(0x000000u, v->Plume);
    // The same press and release without a move in between would open the visit; the drag must
    // cancel that.
    EXPECT_EQ(0, visites.count());
    EXPECT_EQ(QPoint(120, 115), v->pos());
    EXPECT_TRUE(box.Modified());

    // dragged past the right edge, the box scrolls by 10
    Presse(v, QPoint(30, 30));
    // Local x is 470, so the pointer stands at 120 + 470 = 590, still inside the view. The hive's
    // left would be at 120 + 440 = 560 and its right side at 635, past the edge at 600.
    Bouge(v, QPoint(30 + 600 - 120 - 40, 30), Qt::LeftButton);
    EXPECT_EQ(10, vue->horizontalScrollBar()->value());
    EXPECT_EQ(0, vue->verticalScrollBar()->value());
    Lache(v, QPoint(30, 30));
}

TEST_F(OBoxVueTest, BluePenTurnsTheHiveWithTheMouse)
{
    TFigureVue *v = V(a);
    v->Plume = 0xFF0000;
    const Td avant = a->Dessin;
    // No button is held: with the blue pen a plain hover is enough to turn the hive.
    Bouge(v, QPoint(30, 10));
    EXPECT_NE(avant, a->Dessin);
    EXPECT_TRUE(box.Modified());
    Presse(v, QPoint(30, 30)); // a press ends the turning
    EXPECT_EQ(0x00FF00u, v->Plume);
    Lache(v, QPoint(30, 30));
}

TEST_F(OBoxVueTest, ClickOnTheBodyOpensTheVisitAsTheSettingSays)
{
    // Each pair is the click setting and the mode sent with the signal; 0 means that no visit
    // opens.
    const std::pair<int, int> cas[] = {{0, 101}, {1, 104}, {2, 0}};
    for (auto [clic, mode] : cas) {
        Reglages.Clic = static_cast<quint16>(clic);
        // A new spy in each round starts again from zero signals.
        QSignalSpy visites(vue.get(), &TOBoxVue::OuvreVisite);
        Clic(V(b), QPoint(30, 30));
        ASSERT_EQ(mode ? 1 : 0, visites.count()) << clic;
        if (mode) {
            EXPECT_EQ(b, visites[0][0].value<TFigure *>());
            EXPECT_EQ(mode, visites[0][1].toInt());
        }
        // The hive becomes current even with setting 2, which opens nothing.
        EXPECT_EQ(b, RucheCourante);
    }
    // an unnamed symbol opens nothing
    b->NomR = QStringLiteral("?");
    Reglages.Clic = 0;
    QSignalSpy visites(vue.get(), &TOBoxVue::OuvreVisite);
    Clic(V(b), QPoint(30, 30));
    EXPECT_EQ(0, visites.count());
}

TEST_F(OBoxVueTest, ZonesGiveTheQueenTextAndTheInformationForm)
{
    // The zone depends only on the position inside the 75 x 83 symbol: the queen near the centre,
    // the handle at the lower left, the main body elsewhere, as at (20, 20).
    EXPECT_EQ(TFigureVue::zReine, TFigureVue::ZoneDe(QPoint(36, 45)));
    EXPECT_EQ(TFigureVue::zMain, TFigureVue::ZoneDe(QPoint(20, 20)));
    EXPECT_EQ(TFigureVue::zDeplace, TFigureVue::ZoneDe(QPoint(5, 70)));
    Bouge(V(a), QPoint(36, 45));
    EXPECT_EQ(Qt::WhatsThisCursor, V(a)->cursor().shape());
    Bouge(V(a), QPoint(5, 70));
    EXPECT_EQ(Qt::DragMoveCursor, V(a)->cursor().shape());

    a->clearReine();
    TestBoxes::Answer(mrOk);
    QSignalSpy infos(vue.get(), &TOBoxVue::OuvreInfos);
    Clic(V(a), QPoint(36, 45));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Ruche orpheline"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(QStringLiteral("sur la reine"), TestBoxes::Shown()[0].titre);
    // A click in the queen zone shows its text and must not open the information form as well.
    EXPECT_EQ(0, infos.count());
    // A queen block never filled, or a new hive's (state not set): the box says so instead of
    // showing nothing.
    for (const std::uint16_t etat : {std::uint16_t(0), std::uint16_t(etAucun)}) {
        SCOPED_TRACE(etat);
        a->Reine.fill(0);
        // Element 3 of the queen block holds her state, set here after the rest has been zeroed.
        a->Reine[3] = etat;
        a->attribRn.clear();
        TestBoxes::Answer(mrOk);
        Clic(V(a), QPoint(36, 45));
        ASSERT_FALSE(TestBoxes::Shown().empty());
        EXPECT_EQ(QStringLiteral("Aucune reine n'est enregistrée pour ") + a->NomR + u'.', TestBoxes::Shown().back().texte);
    }
    Clic(V(a), QPoint(5, 70));
    // The handle zone opens the form on a plain click. The total of 1 also proves that the queen
    // clicks above sent nothing.
    EXPECT_EQ(1, infos.count());
}

TEST_F(OBoxVueTest, ApiariesThatAreNotNormalOpenTheHistoryOrRefuse)
{
    QSignalSpy visites(vue.get(), &TOBoxVue::OuvreVisite);
    for (TSorte sorte : {TSorte::Annee, TSorte::Mortes}) {
        box.rrSorte = sorte;
        Clic(V(a), QPoint(30, 30));
        // 104 is the mode that setting 1 gives in the click test. takeLast also empties the spy,
        // so the count of 0 checked for the workshop below is meaningful.
        EXPECT_EQ(104, visites.takeLast()[1].toInt()) << int(sorte);
        EXPECT_FALSE(box.Capturing);
    }
    box.rrSorte = TSorte::Atelier; // the workshop: hives are not inhabited
    TestBoxes::Answer(mrOk);
    Clic(V(a), QPoint(30, 30));
    EXPECT_EQ(0, visites.count());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("En atelier, les ruches sont inhabitées."), TestBoxes::Shown()[0].texte);
}

TEST_F(OBoxVueTest, EnteringMakesTheHiveCurrentAndShowsTheBubble)
{
    QWidget fenetre;
    auto *bulle = new QLabel(&fenetre);
    fenetre.resize(800, 600);
    fenetre.show();
    bulle->hide();
    // The bubble is a label of another window, which the plan reaches only through this global.
    OutilsPlan.BulLab = bulle;
    OutilsPlan.BoutonBulle = true;
    Reglages.bulPosAuto = true;
    a->clearReine();
    Entre(V(a));
    EXPECT_EQ(a, RucheCourante);
    ASSERT_EQ(1u, hote.designees.size());
    EXPECT_TRUE(a->HasMouse);
    EXPECT_TRUE(bulle->isVisible());
    EXPECT_EQ(QStringLiteral("Ruche orpheline"), bulle->text());
    // Hive and bubble live in different windows, so the point goes through global coordinates. It
    // lies on the hive's top edge, 3 pixels short of its right side at 75.
    const QPoint attendu = fenetre.mapFromGlobal(V(a)->mapToGlobal(QPoint(72, 0)));
    EXPECT_EQ(attendu, bulle->pos());
    Sort(V(a));
    EXPECT_FALSE(a->HasMouse);
    EXPECT_FALSE(bulle->isVisible());

    // a visible form that does not follow the pointer keeps the current hive
    OutilsPlan.SuiviBloque = [] { return true; };
    Entre(V(b));
    EXPECT_EQ(a, RucheCourante);
    // Only the change of current hive is blocked; the hive still knows that the pointer is over
    // it.
    EXPECT_TRUE(b->HasMouse);
}

TEST_F(OBoxVueTest, NewSymbolFollowsTheMouseUntilPlaced)
{
    QSignalSpy placees(vue.get(), &TOBoxVue::FigurePlacee);
    TFigure *f = vue->NouvelleFigure('T');
    ASSERT_NE(nullptr, f);
    // FAPlacer holds the symbol waiting for its place. While it is set the symbol follows the
    // pointer with no button held, and the press below clears it.
    EXPECT_EQ(f, box.FAPlacer);
    EXPECT_TRUE(box.NonPlacee && box.NewStruct() && box.Modified());
    TFigureVue *v = V(f);
    ASSERT_NE(nullptr, v);
    const QPoint avant(f->Left, f->Top);
    // The centre is 75 / 2 = 37 and 83 / 2 = 41, and the symbol moves until its centre is under
    // the pointer.
    Bouge(v, QPoint(47, 51)); // 10 right of and 10 below the centre
    EXPECT_EQ(avant + QPoint(10, 10), QPoint(f->Left, f->Top));
    EXPECT_EQ(Qt::SizeAllCursor, v->cursor().shape());
    Presse(v, QPoint(37, 41));
    EXPECT_EQ(nullptr, box.FAPlacer);
    EXPECT_EQ(f, RucheCourante);
    EXPECT_EQ(1, placees.count());
    // "?" is too short a name for the list: it joins once named
    EXPECT_FALSE(box.Ruches.Contient(f));
    Lache(v, QPoint(37, 41));
}

TEST_F(OBoxVueTest, MontreRucheScrollsTheHiveIntoViewAndOutlinesItInRed)
{
    a->Left = 900;
    vue->Plan()->resize(vue->Plan()->size()); // the plan is larger than the view
    vue->MontreRuche(a);
    // The view scrolls to 900 - 200 = 700, leaving the hive 200 pixels from the left side. Just
    // bringing its right side into view would have needed only 975 - 600 = 375.
    EXPECT_EQ(700, vue->horizontalScrollBar()->value());
    EXPECT_EQ(0, vue->verticalScrollBar()->value());
    EXPECT_EQ(700, box.HorzPos);
    EXPECT_EQ(2, a->Montrer);
    EXPECT_EQ(a, RucheCourante);
    EXPECT_EQ(QStringLiteral("Colonie A1 localisée"), hote.statuts.last());
    vue->MontreRuche(b);
    // The hive at 200 lies left of the view now starting at 700, so the plan scrolls back to 200 -
    // 200 = 0.
    EXPECT_EQ(0, vue->horizontalScrollBar()->value());
}

TEST_F(OBoxVueTest, DrawingToolsAddLinesFillsAndTexts)
{
    QWidget *plan = vue->Plan();
    QSignalSpy fin(vue.get(), &TOBoxVue::TermineLigne);
    // Tool 39 adds a point to the current line at each click; 45 fills an area and 46 places a
    // text, as used further down.
    OutilsPlan.Outil = 39;
    OutilsPlan.Couleur = 0x0000FF;
    for (QPoint pt : {QPoint(20, 20), QPoint(80, 20), QPoint(80, 80), QPoint(20, 80), QPoint(22, 22)}) {
        Bouge(plan, pt);
        Clic(plan, pt);
    }
    // The last point falls 2 pixels from the first and still counts as a fifth.
    EXPECT_EQ(5, vue->Plan()->SegCount);
    // The right button ends the line: the counter returns to zero, and the five points remain
    // stored in the box as one polyline.
    Clic(plan, QPoint(150, 150), Qt::RightButton);
    EXPECT_EQ(1, fin.count());
    EXPECT_EQ(0, vue->Plan()->SegCount);
    const auto pl = LitPolylignes(box.Pbx.Segs);
    ASSERT_EQ(1u, pl.size());
    EXPECT_EQ(0x0000FFu, pl[0].Couleur);
    EXPECT_EQ(5u, pl[0].Points.size());

    OutilsPlan.Outil = 45;
    OutilsPlan.Couleur = 0x00FF00;
    Bouge(plan, QPoint(50, 50));
    // The point lies inside the outline just drawn, well away from its sides.
    Clic(plan, QPoint(50, 50));
    EXPECT_EQ(0x00FF00u, Pixel(Plan(), 50, 50));

    OutilsPlan.Outil = 46;
    TestDialogs::AnswerGetStr(true, QStringLiteral("Haie"));
    Bouge(plan, QPoint(400, 300));
    Clic(plan, QPoint(400, 300));
    ASSERT_EQ(1, box.Pbx.Txt.Count());
    EXPECT_EQ(QStringLiteral("Texte à placer"), TestDialogs::GetStrs().back().Capt);
    // right press on the label edits it; a blank answer deletes it
    TestDialogs::AnswerGetStr(true, QStringLiteral("Haie vive"));
    Bouge(plan, QPoint(402, 305));
    Clic(plan, QPoint(402, 305), Qt::RightButton);
    EXPECT_EQ(QStringLiteral("Haie vive"), box.Pbx.Txt.Line(0));
    // Two spaces count as blank, so a label made only of spaces cannot remain on the plan.
    TestDialogs::AnswerGetStr(true, QStringLiteral("  "));
    Clic(plan, QPoint(402, 305), Qt::RightButton);
    EXPECT_EQ(0, box.Pbx.Txt.Count());
    EXPECT_TRUE(box.Modified());

    // a press while a hive is current only clears the current hive
    TCourantPourTests::Ruche(a);
    OutilsPlan.Outil = 45;
    // The fill made earlier in this test is still in the list, so the count is compared with its
    // value before the click.
    const int fills = box.Pbx.Flood.Count();
    Bouge(plan, QPoint(500, 300));
    Clic(plan, QPoint(500, 300));
    EXPECT_EQ(nullptr, RucheCourante);
    EXPECT_EQ(fills, box.Pbx.Flood.Count());
}

TEST_F(OBoxVueTest, PointsAndLabelsFollowTheMouseWhileHeld)
{
    QWidget *plan = vue->Plan();
    // The counter starts at 0 and is passed to both calls, so the two points form one line.
    std::uint8_t n = 0;
    AjoutePointLigne(box.Pbx.Segs, n, 0, 100, 300);
    AjoutePointLigne(box.Pbx.Segs, n, 0, 200, 300);
    box.Pbx.Txt._add(CleTexte(400, 300), QStringLiteral("Ruisseau"));
    QSignalSpy menus(vue.get(), &TOBoxVue::MenuPlan);
    Bouge(plan, QPoint(201, 302));
    EXPECT_EQ(Qt::SizeAllCursor, plan->cursor().shape());
    // The press is 1 and 2 pixels away from the point at (200, 300) and still takes hold of it.
    Presse(plan, QPoint(201, 302));
    Bouge(plan, QPoint(250, 320), Qt::LeftButton);
    Lache(plan, QPoint(250, 320));
    // The point goes to the pointer itself; the small offset at the press is not kept, which would
    // have given (249, 318).
    EXPECT_EQ(QPoint(250, 320), LitPolylignes(box.Pbx.Segs)[0].Points[1]);
    Clic(plan, QPoint(250, 320), Qt::RightButton);
    ASSERT_EQ(1, menus.count());
    // The right button opens a menu that depends on what lies under the pointer: the outline menu
    // on a point of a line, the general one on an empty spot.
    EXPECT_EQ(int(mpContour), menus[0][0].toInt());

    Bouge(plan, QPoint(405, 305));
    Presse(plan, QPoint(405, 305));
    Bouge(plan, QPoint(420, 330), Qt::LeftButton);
    Lache(plan, QPoint(420, 330));
    // A label also lands where the pointer is, at (420, 330) and not (415, 325). Its position is
    // part of its key, so moving it changes the key.
    EXPECT_EQ(QPoint(420, 330), PosTexte(box.Pbx.Txt.Item(0)));
    Bouge(plan, QPoint(550, 100));
    Clic(plan, QPoint(550, 100), Qt::RightButton);
    EXPECT_EQ(int(mpEdit), menus.last()[0].toInt());
}

TEST_F(OBoxVueTest, MissingBackgroundPictureIsReportedAfterThePaint)
{
    QSignalSpy absente(vue.get(), &TOBoxVue::ImageFondAbsente);
    box.Pbx.ImgFond = QStringLiteral("/nulle/part/fond.jpg");
    Plan();
    EXPECT_TRUE(TestBoxes::Shown().empty()); // never inside the paint
    TestBoxes::Answer(mrOk);
    // The paint only queues the report, and the box opens when the event loop runs. The answer
    // must be waiting by then.
    QCoreApplication::processEvents();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("L'image de fond \"/nulle/part/fond.jpg\" n'a pas été trouvée.\r\rCe choix est donc supprimé.\r"
                             "Vous pourrez en choisir une autre depuis le menu \"Rucher/Image de fond\"."),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(1, absente.count());
    EXPECT_TRUE(box.Pbx.ImgFond.isEmpty());
    EXPECT_TRUE(box.Modified());
    // The name was cleared with the first report, so a new paint has nothing more to announce.
    Plan();
    QCoreApplication::processEvents();
    EXPECT_EQ(1u, TestBoxes::Shown().size());
}

// A background over the image reader's limit (lowered here to 1 MB) is drawn from a scaled
// reading, sized after the picture's own size; a file that is there but no picture is told as
// unreadable, not as missing.
TEST_F(OBoxVueTest, ABigBackgroundIsDrawnFromAScaledReading)
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("fond.jpg"));
    // In memory this takes 1200 * 600 * 4 = 2,880,000 bytes, well over the 1 MB allowed.
    QImage img(1200, 600, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(chemin, "JPG"));
    LimiteImages limite(1);
    box.Pbx.ImgFond = chemin;
    Plan();
    QCoreApplication::processEvents();
    // The events are processed first because a report would come only after the paint; without
    // that this check would pass for any picture.
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_EQ(chemin, box.Pbx.ImgFond);
    EXPECT_EQ(2475, box.LargImgFond);
    // The picture is fitted to a width of 2475 and keeps its own 2:1 proportions: 1237.5 is
    // rounded up to 1238.
    EXPECT_EQ(1238, box.hautImgFond);
}

TEST_F(OBoxVueTest, AnUnreadableBackgroundIsToldUnreadable)
{
    QTemporaryDir dir;
    const QString texte = dir.filePath(QStringLiteral("texte.jpg"));
    QFile q(texte);
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    q.write("pas une image");
    // Closing flushes the text to disk before the paint tries to read the file as a picture.
    q.close();
    box.Pbx.ImgFond = texte;
    TestBoxes::Answer(mrOk);
    Plan();
    QCoreApplication::processEvents();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("L'image de fond \"") + texte + QStringLiteral("\" n'est pas une image lisible.\r\rCe choix est donc supprimé.\r"
                             "Vous pourrez en choisir une autre depuis le menu \"Rucher/Image de fond\"."),
              TestBoxes::Shown()[0].texte);
}

TEST_F(OBoxVueTest, BackgroundPictureIsSizedAndResizedByTheArrows)
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("fond.jpg"));
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(chemin, "JPG"));
    box.Pbx.ImgFond = chemin;
    const QImage rendu = Plan();
    // The first paint sets the size: even a picture only 200 wide is enlarged to the same 2475.
    EXPECT_EQ(2475, box.LargImgFond);
    EXPECT_EQ(1238, box.hautImgFond);
    EXPECT_EQ(QStringLiteral("Flèches du clavier pour redimensionner l'image de fond"), hote.statuts.last());
    // JPEG does not keep exact colours, so red is checked with a margin.
    const QColor rouge = rendu.pixelColor(300, 300);
    EXPECT_GT(rouge.red(), 200);
    EXPECT_LT(rouge.green(), 60);
    // With no current hive the arrows act on the background, one pixel for each unit, and width
    // and height change separately: 2475 + 5 and 1238 - 8.
    vue->FlechesClavier(Qt::Key_Right, 5);
    vue->FlechesClavier(Qt::Key_Up, 8);
    EXPECT_EQ(2480, box.LargImgFond);
    EXPECT_EQ(1230, box.hautImgFond);
    EXPECT_EQ(100, a->Left);
}

TEST_F(OBoxVueTest, ArrowsMoveTheCurrentHive)
{
    // With neither a current hive nor a background there is nothing to move, and the box must not
    // be marked as modified.
    vue->FlechesClavier(Qt::Key_Left, 1);
    EXPECT_FALSE(box.Modified());
    TCourantPourTests::Ruche(a);
    vue->FlechesClavier(Qt::Key_Left, 1);
    vue->FlechesClavier(Qt::Key_Down, 5);
    // A hive moves 4 pixels for each unit: 100 - 1 * 4 = 96 and 100 + 5 * 4 = 120.
    EXPECT_EQ(QPoint(96, 120), QPoint(a->Left, a->Top));
    EXPECT_EQ(QPoint(96, 120), V(a)->pos());
    EXPECT_TRUE(box.Modified());
}

TEST_F(OBoxVueTest, PlanShowsThePrintableAreaAndTheDeadColoniesBanner)
{
    const QImage bord = Plan(QRect(2470, 0, 10, 10));
    // The grab starts at 2470, so its column 4 is plan column 2474.
    EXPECT_EQ(0xFF0000u, Pixel(bord, 4, 5)); // x = WA4 / 4 - 1
    box.rrSorte = TSorte::Mortes;
    box.Annee = QStringLiteral("2025");
    EXPECT_EQ(0x800000u, Pixel(Plan(), 500, 300));
}

TEST_F(OBoxVueTest, CopyAsImageCopiesTheContentRectangle)
{
    std::uint8_t n = 0;
    for (QPoint pt : {QPoint(20, 20), QPoint(80, 20), QPoint(80, 80), QPoint(20, 80), QPoint(20, 20)})
        AjoutePointLigne(box.Pbx.Segs, n, 0x0000FF, pt.x(), pt.y());
    box.SetFond(1);
    vue->CopyAsImage(0x80);
    const QImage copie = QGuiApplication::clipboard()->image();
    // The image begins at the corner of the content rectangle, so each plan position below is
    // reduced by R.left() and R.top().
    const QRect R = vue->GetRect();
    EXPECT_EQ(R.size(), copie.size());
    EXPECT_EQ(0x0000FFu, Pixel(copie, 20 - R.left(), 50 - R.top()));
    EXPECT_EQ(CouleursFond[1], Pixel(copie, 50 - R.left(), 50 - R.top()));
    EXPECT_EQ(0xC0C0C0u, Pixel(copie, 120 - R.left(), 140 - R.top())); // the body of A1
    ASSERT_EQ(1u, TestDialogs::Notes().size());
    EXPECT_EQ(QStringLiteral("Image copiée"), TestDialogs::Notes()[0].a);
    EXPECT_EQ(1000, TestDialogs::Notes()[0].ms);
    // The options of the last copy are remembered in the box: 128 is 0x80.
    EXPECT_EQ(128, box.CopyPrint);

    // black and white: white plan, white bodies, lines in black; the box keeps its colour
    const QImage nb = vue->ImagePlan(0x02 | 0x08);
    EXPECT_EQ(0xFFFFFFu, Pixel(nb, 50 - R.left(), 50 - R.top()));
    // The same spot on the outline was red in the colour copy above.
    EXPECT_EQ(0x000000u, Pixel(nb, 20 - R.left(), 50 - R.top()));
    EXPECT_EQ(0xFFFFFFu, Pixel(nb, 120 - R.left(), 140 - R.top()));
    EXPECT_EQ(CouleursFond[1], box.Couleur);
}

TEST_F(OBoxVueTest, PrintingNeedsTheDialogAndWritesTheTitle)
{
    Reglages.ExploitNam = QStringLiteral("Rucher du Val");
    // CopyPrint has no 0x40 bit here, so the title stands alone. With that bit set below, an empty
    // line and the memo follow, the memo split at each \r.
    EXPECT_EQ(QStringLiteral("Melvado - \"Rucher du Val / Les Prés\" le 15/06/2025"), vue->LignesTitre().value(0));
    box.CopyPrint = 0x40;
    OutilsPlan.TexteMemo = [] { return QStringLiteral("Mémo 1\rMémo 2"); };
    EXPECT_EQ((QStringList{QStringLiteral("Melvado - \"Rucher du Val / Les Prés\" le 15/06/2025"), QString(),
                           QStringLiteral("Mémo 1"), QStringLiteral("Mémo 2")}),
              vue->LignesTitre());
    box.CopyPrint = 128;

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("plan.pdf"));
    int dialogues = 0;
    // Stands in for the printer dialog. Returning false means that the user cancelled, so no
    // confirmation note may follow.
    SetChoixImprimanteHandler([&](QPrinter &, const QString &) {
        ++dialogues;
        return false;
    });
    // Bit 0x01 sends the plan to the printer, where 0x80 alone copied it to the clipboard.
    vue->CopyAsImage(0x81);
    EXPECT_EQ(1, dialogues);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(TestDialogs::Notes().empty());
    SetChoixImprimanteHandler([&](QPrinter &p, const QString &) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    vue->CopyAsImage(0x81 | 0x40);
    EXPECT_GT(QFile(pdf).size(), 1000);
    ASSERT_EQ(1u, TestDialogs::Notes().size());
    EXPECT_EQ(QStringLiteral("Envoi vers l'imprimante"), TestDialogs::Notes()[0].a);
    // The call passed 0xC1, yet the printing and memo bits are not remembered.
    EXPECT_EQ(128, box.CopyPrint);
    QProcess texte;
    // The pdftotext tool must be installed, or the wait fails and ends the test. The "-" sends the
    // text to its standard output, where it is read back.
    texte.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(texte.waitForFinished(30000));
    const QString lu = QString::fromUtf8(texte.readAllStandardOutput());
    EXPECT_TRUE(lu.contains(QStringLiteral("Rucher du Val / Les Prés"))) << lu.toStdString();
    EXPECT_TRUE(lu.contains(QStringLiteral("Mémo 2"))) << lu.toStdString();
    // When set, the variable names a folder that receives a copy of the PDF for viewing.
    // QFile::copy does not replace a file already there.
    if (qEnvironmentVariableIsSet("MELVADO_SHOTS"))
        QFile::copy(pdf, qEnvironmentVariable("MELVADO_SHOTS") + QStringLiteral("/plan.pdf"));
}

// Undo has something to take back only after a press changed the plan: a click on an empty
// spot, or on a label or a point left where it is, takes no snapshot; a drawing tool's point and
// a dragged label take one each.
TEST_F(OBoxVueTest, APressThatChangesNothingLeavesNothingToUndo)
{
    QWidget *plan = vue->Plan();
    box.Pbx.Txt._add(CleTexte(400, 300), QStringLiteral("Ruisseau"));
    OutilsPlan.Outil = 0;
    // The rows run in order and share one plan: the label must still be at (400, 300) for the
    // third row, which then moves it.
    const struct {
        QPoint presse, lache;
        int outil;
        int snapshots;
    } cas[] = {
        {QPoint(500, 50), QPoint(500, 50), 0, 0},   // an empty spot, no tool
        {QPoint(405, 305), QPoint(405, 305), 0, 0}, // a label, not moved
        {QPoint(405, 305), QPoint(420, 330), 0, 1}, // a label dragged
        {QPoint(500, 200), QPoint(500, 200), 39, 1}, // a point of a line
    };
    for (const auto &c : cas) {
        OutilsPlan.Outil = c.outil;
        // Snapshots add up over the rows, so each row compares with the count just before its own
        // press.
        const int avant = box.iUndo();
        Bouge(plan, c.presse);
        Presse(plan, c.presse);
        if (c.lache != c.presse)
            Bouge(plan, c.lache, Qt::LeftButton);
        Lache(plan, c.lache);
        EXPECT_EQ(avant + c.snapshots, box.iUndo()) << c.presse.x() << "," << c.presse.y() << " tool " << c.outil;
    }
    // The tool is a global that outlives the fixture, so it is put back to none.
    OutilsPlan.Outil = 0;
}
