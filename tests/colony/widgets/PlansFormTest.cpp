// The plan history window: its rows and labels by season, the row buttons, the copy.
#include "../FakeVisitHotes.h"
#include "AvisEdition.h"
#include "uDialoguesSysteme.h"
#include "QtPrinters.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uPlanRuche.h"
#include "uOBoxVue.h"
#include "uPlansForm.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtPrintSupport/QPrinter>

#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <gtest/gtest.h>

namespace {

// Drives the plan history form over one apiary, "Bois", holding one hive with four visits, under a
// date fixed at 15 June 2024. Each test may add a visit or set annees, then calls Go, which builds
// the rows; AnClick rebuilds them for another choice of years. Results are read from the form's
// own buttons, labels and plr, while ouvertures records the visits asked for and avis the
// conversion notices.
struct PlansFenetre : testing::Test {
    TOBox box;
    TPlansForm form;
    TFigure *r1 = nullptr;
    QStringList ouvertures;
    AvisEdition avis; // the conversion's notices

    void SetUp() override
    {
        FixToday(15, 6, 2024);
        box.Nom = QStringLiteral("Bois");
        r1 = RucheDeTest(box, QStringLiteral("R1"));
        // Stands in for opening a visit: the four arguments become one string, such as "Bois R1 m
        // " followed by the packed date.
        form.SetOuvreVisite([this](TOBox &b, TFigure &f, char mode, std::uint16_t d) {
            ouvertures << b.Nom + u' ' + f.NomR + u' ' + QChar(mode) + u' ' + QString::number(d);
        });
        visite(PackedOf(12, 9, 2023), QStringLiteral("|ccmm"));
        // A visit with an empty plan gets no row, so these four visits give three buttons.
        visite(PackedOf(2, 10, 2023), QString());
        visite(PackedOf(3, 4, 2024), QStringLiteral("ccc+cm+++++++mmm"));
        visite(PackedOf(5, 6, 2024), QStringLiteral("cccc"));
    }

    void visite(std::uint16_t d, const QString &plans) { VisiteAvecPlans(*r1, d, plans); }

    QStringList labels() const
    {
        QStringList t;
        for (QLabel *l : form.etiquettes)
            t << l->text();
        return t;
    }
};

TEST_F(PlansFenetre, BothYearsShowEveryRowUnderItsSeasonsLabel)
{
    // Set before Go, which builds with it. The value follows the menu's order: 0 is 2024, 1 is
    // 2023, 2 is both.
    form.annees = 2;
    form.Go(box, *r1);
    EXPECT_EQ(QStringLiteral("Plans de ruche"), form.windowTitle());
    ASSERT_EQ(3u, form.boutons.size());
    EXPECT_EQ(QStringLiteral("5/6"), form.boutons[0]->text());
    EXPECT_EQ(QStringLiteral("3/4"), form.boutons[1]->text());
    EXPECT_EQ(QStringLiteral("12/9"), form.boutons[2]->text());
    EXPECT_EQ(QStringLiteral("Cliquer pour voir / modifier la visite du 3 Avril 2024"), form.boutons[1]->toolTip());
    // Three rows give five entries in plr, so a row can hold more than one.
    EXPECT_EQ(5u, form.plr.size());
    EXPECT_EQ(QStringLiteral("Hausse 1"), form.plr[3]->toolTip());
    EXPECT_EQ(QStringList({QStringLiteral(" Evolution de R1 en 2024 "), QStringLiteral(" Evolution de R1 en 2023 ")}), labels());
    // Rows run from newest to oldest, so the 2023 label must fall between the last 2024 button and
    // the first 2023 one.
    EXPECT_LT(form.etiquettes[1]->y(), form.boutons[2]->y());
    EXPECT_GT(form.etiquettes[1]->y(), form.boutons[1]->y());

    const QMenu *ans = form.puPlans->findChild<QMenu *>();
    ASSERT_NE(nullptr, ans);
    QStringList captions;
    for (QAction *a : ans->actions())
        captions << a->text();
    EXPECT_EQ(QStringList({QStringLiteral("2024"), QStringLiteral("2023"), QStringLiteral("2023 et 2024")}), captions);

    form.AnClick(0);
    EXPECT_EQ(2u, form.boutons.size());
    EXPECT_EQ(QStringList{QStringLiteral(" Evolution de R1 en 2024 ")}, labels());
    form.AnClick(1);
    EXPECT_EQ(1u, form.boutons.size());
    EXPECT_EQ(QStringList{QStringLiteral(" Evolution de R1 en 2023 ")}, labels());
    // These plans needed no conversion: just looking at them leaves the apiary unmodified.
    EXPECT_EQ(0, avis.Nombre());
    EXPECT_FALSE(box.Modified());
}

TEST_F(PlansFenetre, ARowButtonOpensItsVisitInModeM)
{
    form.annees = 2;
    form.Go(box, *r1);
    form.boutons[1]->click();
    EXPECT_EQ(QStringList{QStringLiteral("Bois R1 m ") + QString::number(PackedOf(3, 4, 2024))}, ouvertures);
}

TEST_F(PlansFenetre, CopyRendersTheWholeContentWithoutMovingTheWindow)
{
    form.annees = 2;
    form.Go(box, *r1);
    // At this size a grab of the visible part alone would fail the comparison with contenu's full
    // size.
    form.resize(200, 120); // much smaller than the content
    const QPoint pos = form.pos();
    const QSize taille = form.size();
    form.CopyPrintClick(0);
    const QImage img = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(form.contenu->size() + QSize(20, 20), img.size());
    EXPECT_EQ(pos, form.pos());
    EXPECT_EQ(taille, form.size());
    // The 20 extra pixels each way make room for a frame: black at the very corner, already white
    // at (5, 5).
    EXPECT_EQ(QColor(Qt::black), img.pixelColor(0, 0));
    EXPECT_EQ(QColor(Qt::white), img.pixelColor(5, 5));
}

TEST_F(PlansFenetre, AnOldFormPlanMarksTheApiaryModified)
{
    // Added before Go, since it is the building of the rows that converts the old notation and
    // sends the notice.
    visite(PackedOf(9, 6, 2024), QStringLiteral("cc-mm"));
    form.Go(box, *r1);
    ASSERT_EQ(1, avis.Nombre());
    EXPECT_EQ(TChamp::Dessin, avis.recus[0].champ);
    EXPECT_EQ(r1, avis.recus[0].f);
    EXPECT_TRUE(box.Modified());
}

TEST_F(PlansFenetre, PrintingNeedsNoViewOfTheApiary)
{
    // box is open in no tab: the plan history prints all the same, with the apiary's title.
    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/plans.pdf");
    int dialogues = 0;
    // Takes the place of the printer dialog: counts the call, sends the output to a PDF and
    // returns true, as if the user had accepted.
    const ChoixImprimanteHandler avant = SetChoixImprimanteHandler([pdf, &dialogues](QPrinter &p, const QString &) {
        ++dialogues;
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    form.annees = 2;
    form.Go(box, *r1);
    // Checks the premise first: with a view open, the test would prove nothing.
    ASSERT_EQ(nullptr, TOBoxVue::VueDe(&box));
    form.CopyPrintClick(2);
    SetChoixImprimanteHandler(avant);
    EXPECT_EQ(1, dialogues);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_TRUE(LignesTitreImpression(box).value(0).contains(QStringLiteral("\"Bois\" le ")));
}

} // namespace
