// Pictures of the history and plan history windows for a person to look at: only when
// MELVADO_SHOTS names a folder and the tests run on a real display (a picture of the screen
// is taken with ImageMagick's import, the window's own with grab()).
#include "../FakeVisitHotes.h"
#include "TestCourant.h"
#include "PhotosEcran.h"
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDatesOutils.h"
#include "uDicoVisite.h"
#include "uHistoForm.h"
#include "uPlanRuche.h"
#include "uPlansForm.h"
#include "uReglages.h"
#include "uRucherOutils.h"
#include "uVisit.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

TEST(HistoShots, HistoryAndPlanHistoryOnScreen)
{
    const QString dir = DossierPhotosEcran();
    // GTEST_SKIP returns from the test, so nothing below runs, and no window opens, without a
    // folder for the pictures.
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures only on a real display with MELVADO_SHOTS";
    FixToday(15, 6, 2024);
    TOBox box;
    box.Nom = QStringLiteral("Bois");
    TFigure *r1 = RucheDeTest(box, QStringLiteral("R1"));
    // The samples cover the gaps as well: one visit has no plans and another has a weight of 0.
    const struct { std::uint16_t d; int kg; const char *plans; } visites[] = {
        {PackedOf(12, 9, 2023), 42, "|ccmmmpv"}, {PackedOf(2, 10, 2023), 39, ""},
        {PackedOf(3, 4, 2024), 0, "|cccmmp+cmm+++++++mmmm"}, {PackedOf(5, 6, 2024), 51, "|ccccmmpv"}};
    for (const auto &x : visites) {
        TVisite v;
        v.Clear(true);
        v.VisData.dw[dwDate] = x.d;
        v.VisData.dw[dwPoids] = static_cast<std::uint16_t>(x.kg);
        v.VisData.db[dbPopu] = 3;
        // Tests the first character, so an empty string sets no plans token at all on that visit.
        if (*x.plans)
            v.SetToken(tkPlans, QString::fromLatin1(x.plans));
        r1->Visits.PlaceEnOrdre(v);
        box.DatesVisit.PlaceEnOrdre(x.d);
    }
    // The window goes to the screen's corner before its picture is taken. A failed ASSERT in here
    // leaves the lambda only, so the test goes on to the next picture.
    const auto ecran = [&](QWidget &w, const QString &nom) {
        w.move(0, 0);
        ASSERT_TRUE(PhotoEcran(w, dir, nom, true));
    };
    THistoForm h;
    ASSERT_TRUE(h.Go('h', box, r1, 0));
    ecran(h, QStringLiteral("historique"));
    h.FiltrerClick(2);
    ecran(h, QStringLiteral("historique-poids"));
    // The history window is closed first, so that it cannot stand in the screen picture of the
    // plans.
    h.close();
    TPlansForm p;
    p.annees = 2;
    p.Go(box, *r1);
    ecran(p, QStringLiteral("plans"));
}

TEST(HistoShots, TheEnlargedInspectionFormOnScreen)
{
    const QString dir = DossierPhotosEcran();
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures only on a real display with MELVADO_SHOTS";
    FixToday(15, 6, 2024);
    DateCourante = PackedOf(15, 6, 2024);
    TOBox box;
    box.Nom = QStringLiteral("Bois");
    TFigure *r1 = RucheDeTest(box, QStringLiteral("R1"));
    r1->PropRuche[ppCorps] = 1;
    r1->PropRuche[ppCadresCorps] = 10;
    // The current apiary and hive are set before Go, which receives them below as RucherCourant
    // and RucheCourante.
    TCourantPourTests::Rucher(&box);
    TCourantPourTests::Ruche(r1);
    // The scaling is switched on before the form is built, so that the form is enlarged from the
    // start.
    Reglages.ScaledVisit = true;
    FakeEspaceVisite espace;
    FakeFormesVisite formes;
    TVisitForm form(espace, formes);
    ASSERT_TRUE(form.Go('e', PackedOf(15, 6, 2024), RucherCourant, RucheCourante, true));
    const auto ecran = [&](const QString &nom) { ASSERT_TRUE(PhotoEcran(form, dir, nom, false)); };
    form.cboxPopu->setCurrentIndex(4);
    ecran(QStringLiteral("agrandie-abeilles"));
    form._Classeur->setCurrentIndex(8);
    form.pr[0]->SetPlan(QStringLiteral("|ccmm  p |"));
    ecran(QStringLiteral("agrandie-plans"));
    form.bMoins->click();
    ecran(QStringLiteral("agrandie-moins"));
    // The form lets go of its visit first; then the shared setting and the current pointers are
    // put back, because box is a local and later tests must not find pointers to it.
    form.Oublie();
    Reglages.ScaledVisit = false;
    TCourantPourTests::Rucher(nullptr);
    TCourantPourTests::Ruche(nullptr);
}

} // namespace
