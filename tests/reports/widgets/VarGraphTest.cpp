/*
 * Exercises the yearly varroa chart by calling the form's handlers directly, then reading back its
 * fields, its labels and the pixels of its picture. Each test opens a fresh form with Go, which
 * sets the February start and the default events that later numbers rely on. The mouse handlers
 * turn a picture position into a day of the year, the index into ev where a click stores the
 * chosen event. Answers to dialogs and message boxes are queued before the call that raises them.
 */
#include "uVarGraph.h"

#include "PlanningFixture.h"
#include "QtMessageGuard.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "uDatesOutils.h"
#include "uRichInfo.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

namespace {
class VarGraphTest : public PlanningFixture {};

QString Panel(TVarGraphForm &f, int n)
{
    return f.findChild<QLabel *>(QStringLiteral("panel%1").arg(n))->text();
}
} // namespace

TEST_F(VarGraphTest, OpensOnTheDefaultEventsAndJudgesTheSeason)
{
    TVarGraphForm f;
    f.Go();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Evolution théorique du nombre de varroas au cours de l'année"));
    EXPECT_EQ(f.PremJanv, DateToPacked(QDate(2025, 1, 1)));
    auto *cbox = f.findChild<QComboBox *>(QStringLiteral("cboxM0"));
    EXPECT_EQ(cbox->count(), 12);
    EXPECT_EQ(cbox->currentText(), QStringLiteral("Février")) << "the month before the end of wintering (15 March)";
    // ev counts days from 0 on 1 January: 31 + 28 = 59 is 1 March, and 305 is 2 November.
    EXPECT_EQ(f.ev[59], veReprisePonte);
    EXPECT_EQ(f.ev[305], veArretPonte);
    auto *bilan = f.findChild<QLabel *>(QStringLiteral("BilanLab"));
    EXPECT_EQ(bilan->text(), QStringLiteral("Trop de varroas en fin de saison: 447 pour 1000 abeilles"));

    // January chosen in the list: the default events again, from January.
    cbox->setCurrentIndex(0);
    f.cboxM0Change(cbox);
    EXPECT_EQ(f.m0, 0);
    EXPECT_EQ(f.J0, 0);
    // Without events a January start ends green.
    f.ev = {};
    // Writing ev directly does not refresh the label, so Draw has to run before the text is read.
    f.Draw();
    EXPECT_EQ(bilan->text(), QStringLiteral("Bilan positif : 2 varroas pour 1000 abeilles en fin de saison"));
    f.findChild<QSpinBox *>(QStringLiteral("udVar0"))->setValue(20);
    EXPECT_EQ(f.resultat().bilan, 3) << "twice the start: 0.32 per 100 bees";
}

TEST_F(VarGraphTest, PointerShowsTheDayAndAClickPlacesAnEvent)
{
    TVarGraphForm f;
    f.Go(); // February start, J0 = 31
    // x = 220 in the picture: simulation day 100, day of the year 131 counted from 0 = 12 May.
    f.ImMouseMove(QPoint(220, 100));
    EXPECT_EQ(f.jour, 100);
    EXPECT_EQ(Panel(f, 2), QStringLiteral("12 Mai "));
    EXPECT_EQ(Panel(f, 4), QStringLiteral("10 %"));
    EXPECT_EQ(Panel(f, 6), QStringLiteral("Cliquer pour ajouter un évênement"));
    // Day 0 sits at x = 120, since 220 is day 100, so x = 10 falls left of the season and the
    // panel describes the scale instead.
    f.ImMouseMove(QPoint(10, 100));
    EXPECT_EQ(Panel(f, 6), QStringLiteral("Nombre de varroas pour cent abeilles"));

    // The answer is a position in the item list checked below: 4 is the 95% flash treatment.
    TestDialogs::AnswerChoix(4);
    f.ImMouseDown(QPoint(220, 100));
    ASSERT_EQ(TestDialogs::Choix().size(), 1u);
    const auto &c = TestDialogs::Choix()[0];
    EXPECT_EQ(c.desc, QStringLiteral("Quel évênement le 12 Mai  ?"));
    EXPECT_EQ(c.titre, QStringLiteral("Choisir la rubrique désirée"));
    EXPECT_EQ(c.items, QStringList({"Aucun", "Reprise de ponte", "Arret de ponte", "Traitement flash efficace à 90%",
                                    "Traitement flash efficace à 95%", "Traitement lent efficace à 90%",
                                    "Traitement lent efficace à 95%", "Piègeage dans couvain mâle (25 jours)"}));
    EXPECT_EQ(f.ev[131], veFlash95);
    // The two default events, at 59 and 305, and the one just placed.
    EXPECT_EQ(f.resultat().marqueurs.size(), 3);

    // "Aucun" clears the five days around the pointer.
    f.ev[129] = veLent90;
    TestDialogs::AnswerChoix(0);
    f.ImMouseDown(QPoint(220, 100));
    EXPECT_EQ(f.ev[129], veAucun);
    EXPECT_EQ(f.ev[131], veAucun);
    EXPECT_EQ(f.ev[59], veReprisePonte) << "far from the pointer";

    // The choice closed without a click changes nothing, whatever was chosen before: neither
    // the last event placed again nor the five days erased after an "Aucun".
    for (const int avant : {4, 0}) {
        f.ev[131] = veLent90;
        TestDialogs::AnswerChoix(avant);
        // x = 200 is day 80, so index 31 + 80 = 111: this click makes the previous choice without
        // reaching 131, as even an erasure there covers only 109 to 113.
        f.ImMouseDown(QPoint(200, 100));
        const auto evenements = f.ev;
        TestDialogs::AnswerChoix(-1);
        f.ImMouseDown(QPoint(220, 100));
        EXPECT_EQ(f.ev, evenements) << "previous choice " << avant;
        EXPECT_EQ(f.ev[131], veLent90) << "previous choice " << avant;
    }
}

TEST_F(VarGraphTest, BackgroundZoomOpacityAndPrint)
{
    TVarGraphForm f;
    f.Go();
    auto *im = f.findChild<TVarImage *>(QStringLiteral("Im"));
    EXPECT_EQ(im->image.pixel(100, 110), qRgb(0, 0, 0));
    f.bCoulFondClick();
    EXPECT_EQ(im->image.pixel(100, 110), qRgb(255, 255, 255));
    f.bZoomClick();
    EXPECT_EQ(im->size(), QSize(1125, 330));
    EXPECT_EQ(f.findChild<QPushButton *>(QStringLiteral("bZoom"))->text(), QStringLiteral("Réduire"));
    f.bZoomClick();
    EXPECT_EQ(im->size(), QSize(750, 220));
    // Pointer positions are scaled back to the picture.
    f.bZoomClick();
    f.ImMouseMove(QPoint(330, 150));
    // 330 x 745 / 1125 = 218.5, rounded to 219, less the 120 before day 0 gives 99; scaling by the
    // full width of 750 would give 220 and day 100.
    EXPECT_EQ(f.jour, 99) << "x 330 of 1125 is 219 of 745";
    f.bZoomClick();

    // Each "+" takes 12 off the opacity and each "-" puts 12 back, except that the last step stops
    // at 255 instead of reaching 266.
    const struct {
        const char *touche;
        int alpha;
    } touches[] = {{"+", 242}, {"+", 230}, {"-", 242}, {"-", 254}, {"-", 255}};
    for (const auto &t : touches) {
        // The key code is 0, so the form can tell the keys only by their text.
        QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromLatin1(t.touche));
        QCoreApplication::sendEvent(&f, &e);
        EXPECT_TRUE(e.isAccepted());
        EXPECT_EQ(f.alpha, t.alpha) << t.touche;
    }

    pdf = dir.path() + QStringLiteral("/varroas.pdf");
    f.bPrintClick();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(Panel(f, 6), QStringLiteral("Image envoyée vers l'imprimante"));
    EXPECT_EQ(im->image.pixel(100, 110), qRgb(255, 255, 255)) << "the chosen background comes back";

    // A file that cannot be written: said, and the panel does not pretend it went.
    pdf = dir.path() + QStringLiteral("/absent/varroas.pdf");
    // The folder "absent" is not there, so the painter cannot begin; the warning Qt then gives is
    // expected and must be allowed before printing.
    const AllowQtWarnings painter(QStringLiteral("QPainter::begin(): Returned false"));
    TestBoxes::Answer(mrOk);
    f.bPrintClick();
    // A single box in all also shows that the successful printing raised none.
    ASSERT_EQ(TestBoxes::Shown().size(), 1u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte, QStringLiteral("L'impression n'a pas pu se faire sur le fichier \"") + pdf + QStringLiteral("\"."));
    EXPECT_EQ(Panel(f, 6), QStringLiteral("Image non imprimée"));
    EXPECT_EQ(im->image.pixel(100, 110), qRgb(255, 255, 255));
}
