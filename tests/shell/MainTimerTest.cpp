/*
 * Drives the main window's timer step by step, without waiting for real time, and checks when its
 * periodic steps, deferred jobs and toolbar updates happen. A subclass of the window notes the
 * tick at which the overridden steps are reached, and its Ticks calls Actualiser directly. The
 * fixture runs Go first, so the window's counter Tim stands at 1 when a test begins and at n + 1
 * after n counted ticks. Tests post jobs with DiffereAction, let a tick take them, then compare
 * the recorded lists; scripted answers stand in for the dialogs.
 */
#include "MainFixture.h"
#include "TestEdition.h"
#include "TestCourant.h"
#include "TestDialogs.h"
#include "uCommandes.h"

#include "PageExtControl.h"
#include "uFigureVue.h"
#include "uOBoxVue.h"
#include "uPopupListExt.h"
#include "uRucheTextes.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QTreeWidget>

#include <functional>
#include <map>
#include <vector>

namespace {

// Records which tick reached each step of the timer that belongs to other commands.
class TimerForm : public TmainForm {
public:
    // Calls made by Ticks, counted from 1. It differs from Tim, which wraps at 256 and does not
    // count each tick that comes under a running command.
    int tick = 0;
    std::vector<std::uint32_t> jobs;
    std::vector<int> alertes, versions, fonds, partages;
    std::uint8_t niveau = 0;
    std::function<void(std::uint32_t)> pendantJob;

    // Notes the bit, lets the test act through pendantJob, then runs the real job. What the hook
    // posts is therefore pending before the job itself has done anything.
    void ExecuteJob(std::uint32_t bit) override
    {
        jobs.push_back(bit);
        if (pendantJob)
            pendantJob(bit);
        TmainForm::ExecuteJob(bit);
    }
    // n ticks, counted from 1 as the timer's first tick after Go.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i) {
            ++tick;
            Actualiser();
        }
    }

protected:
    // This override and the three below replace the real step: they note the tick and do not call
    // the base class.
    void AlertesDemarrage() override { alertes.push_back(tick); }
    void VersionAuDemarrage(std::uint8_t n) override
    {
        niveau = n;
        versions.push_back(tick);
    }
    // Only the calls with hasard false are noted; the others would blur the slideshow's rhythm.
    void ChangeFond(bool hasard) override
    {
        if (!hasard)
            fonds.push_back(tick);
    }
    void SuiviPartage() override { partages.push_back(tick); }
};

class MainTimer : public MainFixture {
protected:
    TimerForm m;
    QWidget splash;

    void SetUp() override
    {
        MainFixture::SetUp();
        ASSERT_TRUE(m.Go());
        m.jobs.clear();
        m.Splash = &splash;
        splash.show();
    }
};

} // namespace

TEST_F(MainTimer, SixHundredTicksRunEachStepAtItsCount)
{
    m.toMsj = 2;
    Reglages.Diapo = true;
    // Ticks 1 and 2 leave the splash up; the alerts come at tick 3.
    m.Ticks(2);
    EXPECT_TRUE(splash.isVisible());
    m.Ticks(598);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(std::vector<int>{3}, m.alertes);
    // Once, at the first tick whose count is a multiple of 5.
    EXPECT_EQ(std::vector<int>{5}, m.versions);
    EXPECT_EQ(2, m.niveau);
    // The counter after its increment at 120, 240 and 0: gaps of 120, 120 and 16 ticks.
    EXPECT_EQ((std::vector<int>{119, 239, 255, 375, 495, 511}), m.partages);
    // No tab open: every 8 ticks.
    ASSERT_FALSE(m.fonds.empty());
    // Tim reaches 8 after tick 7, then a multiple of 8 every 8 ticks up to tick 599, which makes
    // 75 changes. 256 is a multiple of 8, so the wrap leaves the rhythm intact.
    EXPECT_EQ(7, m.fonds.front());
    EXPECT_EQ(600 / 8, int(m.fonds.size()));
    // 1 after Go plus 600 ticks is 601, and 601 - 2 * 256 = 89.
    EXPECT_EQ(std::uint8_t(601 % 256), m.Tim);
}

TEST_F(MainTimer, SlideshowNeverRunsWithATabOrWhileTheWebIsIgnored)
{
    Reglages.Diapo = true;
    Reglages.IgnoreWeb = 1;
    // Without the two conditions, 40 ticks would change the background five times, at 7, 15, 23,
    // 31 and 39.
    m.Ticks(40);
    EXPECT_TRUE(m.fonds.empty());
    Reglages.IgnoreWeb = 0;
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    m.Ticks(40);
    EXPECT_TRUE(m.fonds.empty());
}

TEST_F(MainTimer, JobsRunInTheirOrderWithinOneTick)
{
    DiffereAction(JobExploitTV | JobClasseurChange | JobRedessin | JobMontreClasseur | JobMontreVisitTV, false);
    m.Ticks(1);
    // The running order is fixed and is not the order of the bit values: 2 and 8 come before 1.
    EXPECT_EQ((std::vector<std::uint32_t>{2, 8, 1, 4, 16}), m.jobs);
    m.Ticks(1);
    EXPECT_EQ(5u, m.jobs.size());
}

TEST_F(MainTimer, ABitPostedByAnEarlierJobRunsWhenItComesLater)
{
    m.pendantJob = [](std::uint32_t bit) {
        if (bit == JobClasseurChange)
            DiffereAction(JobRedessin, false);
        if (bit == JobExploitTV)
            DiffereAction(JobClasseurChange | JobMontreVisitTV, false);
    };
    DiffereAction(JobClasseurChange | JobExploitTV, false);
    m.Ticks(1);
    // 4 from job 2 and 16 from job 1 run; the 2 posted by job 1 was already passed.
    EXPECT_EQ((std::vector<std::uint32_t>{2, 1, 4, 16}), m.jobs);
    // The 2 posted too late is not carried over to the next tick either.
    m.Ticks(1);
    EXPECT_EQ(4u, m.jobs.size());
}

TEST_F(MainTimer, ATickUnderAJobsBoxDoesNotRunThatJobAgain)
{
    int boxes = 0;
    m.pendantJob = [this, &boxes](std::uint32_t bit) {
        if (bit != JobExploitTV)
            return;
        // The box lets further ticks in; the job asks itself again meanwhile.
        const InfoBoxHandler avant = SetInfoBoxHandler([this, &boxes](const QString &, std::uint8_t, const QString &) {
            ++boxes;
            DiffereAction(JobExploitTV, false);
            m.Ticks(2);
            return std::uint8_t(mrOk);
        });
        // The handler runs inside this call, so its two ticks happen while the job is still under
        // way. The former handler comes back before boxes goes out of scope.
        InfoBox(QStringLiteral("Arbre"));
        SetInfoBoxHandler(avant);
    };
    DiffereAction(JobExploitTV, false);
    m.Ticks(1);
    EXPECT_EQ(1, boxes);
    EXPECT_EQ((std::vector<std::uint32_t>{1}), m.jobs);
    EXPECT_EQ(4, m.Tim); // the two inner ticks counted too
}

TEST_F(MainTimer, ToolbarsFollowTheKindOfTheBoxShownWithoutWaitingForATick)
{
    struct Cas {
        int kind; // -1: no box
        bool figures, menus, draw, hausse;
    };
    const Cas cas[] = {
        {-1, false, false, false, false},
        {0, true, true, true, false},
        {1, true, true, true, false},
        {2, true, false, false, true},
        {3, true, false, false, false},
    };
    // Printing is not built yet: bound here, its button follows its rule.
    Commandes::Lie(QStringLiteral("bPrintClick"), [](const TAppel &) {});
    m.show();
    // Tabs pile up: a pass with a kind adds one, and the toolbars must follow the new current
    // apiary. The case without a box can therefore only come first.
    for (const Cas &c : cas) {
        if (c.kind >= 0)
            NouveauRucher(Espace(), m, QStringLiteral("R") + QString::number(c.kind), 0, TSorte(c.kind));
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.figures, m.tbFigures->isVisible());
        EXPECT_EQ(c.menus, m.tbMenu->isVisible());
        EXPECT_EQ(c.menus, m.tbDate->isVisible());
        EXPECT_EQ(c.draw, m.tbDraw->isVisible());
        EXPECT_EQ(c.hausse, m.tbHausse->isVisible());
        // Printing is open to kinds 0, 1 and 2; no box and kind 3 both leave the button off.
        EXPECT_EQ(c.kind >= 0 && c.kind != 3, m.bPrint->isEnabled());
    }
}

// An apiary's tab comes with its toolbars: the next tick moves nothing, so a hive stays under
// a pointer put on it as the tab showed.
TEST_F(MainTimer, AnOpenedTabShowsItsToolbarsAndTheTickLeavesItsHivesInPlace)
{
    m.show();
    m.Ticks(1); // no tab: no apiary's toolbars
    ASSERT_FALSE(m.tbMenu->isVisible());
    TOBox box;
    box.Nom = QStringLiteral("Bois");
    TFigure *f = box.NouvelleFigure();
    f->NomR = QStringLiteral("R1");
    f->cTyp = 'R';
    f->Left = 40;
    f->Top = 30;
    box.Ruches.PlaceEnOrdre(f);
    Ecrit(box, QStringLiteral("Bois"));
    ASSERT_TRUE(Charge(Espace(), m, QStringLiteral("Bois"), QString(), 0, true));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m.tbMenu->isVisible());
    EXPECT_TRUE(m.tbDraw->isVisible());
    TFigureVue *r1 = TOBoxVue::VueDe(RucherCourant)->VueFigure(RucherCourant->Ruches.Items.front());
    ASSERT_NE(nullptr, r1);
    // Measured in window coordinates, so a toolbar that appears and pushes the page down shows as
    // a difference.
    const QPoint avant = r1->mapTo(&m, QPoint(0, 0));
    m.Ticks(3);
    QCoreApplication::processEvents();
    EXPECT_EQ(avant, r1->mapTo(&m, QPoint(0, 0)));
}

TEST_F(MainTimer, ATickUnderACommandsQuestionRunsOnceAsTheCommandEnds)
{
    // The new apiary command: its name, then its creation date, asked while ticks come. The
    // click that follows the command finds the hive buttons and the plan at once.
    struct Cas {
        int ticksPendant;
        int ticksApres; // counted by the timer's counter
    };
    const Cas cas[] = {{1, 1}, {3, 1}, {0, 0}};
    m.show();
    m.Ticks(1);
    ASSERT_FALSE(m.tbFigures->isVisible()); // no apiary yet
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.ticksPendant);
        const QString nom = QStringLiteral("P") + QString::number(c.ticksPendant);
        TestDialogs::AnswerGetStr(true, nom);
        const GetDateHandler avant = SetGetDateHandler([this, &c](std::uint8_t) {
            m.Ticks(c.ticksPendant);
            return TGetDateReponse{true, TodayPacked(), false};
        });
        const std::uint8_t tim = m.Tim;
        EXPECT_TRUE(Commandes::Execute(QStringLiteral("Nouveau1")));
        SetGetDateHandler(avant);
        // Three ticks under the question advance Tim by one only: they merge into a single run at
        // the end of the command. The cast follows the wrap at 256.
        EXPECT_EQ(std::uint8_t(tim + c.ticksApres), m.Tim);
        if (c.ticksPendant > 0) {
            EXPECT_TRUE(m.tbFigures->isVisible());
            EXPECT_TRUE(m.Classeur->isVisible());
            EXPECT_EQ(nom, RucherCourant->Nom);
        }
    }
}

TEST_F(MainTimer, SaveAndUndoButtonsFollowAnEditWithoutWaitingForATick)
{
    // Undo is not built yet: bound here, its buttons follow their rules.
    for (const char *c : {"Defaire1Click", "Refaire1Click"})
        Commandes::Lie(QLatin1String(c), [](const TAppel &) {});
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    EXPECT_FALSE(m.bSauve->isEnabled());
    EXPECT_FALSE(m.bUndo->isEnabled());
    RucherCourant->Annulable();
    // No tick is run in this test, so the edit itself has to update the buttons.
    RucherCourant->Edite(nullptr, TChamp::Dessin);
    EXPECT_TRUE(m.bSauve->isEnabled());
    EXPECT_TRUE(m.bUndo->isEnabled());
    EXPECT_FALSE(m.bRedo->isEnabled());
}

TEST_F(MainTimer, HivesOffThePageMoveBackEveryTenTicks)
{
    Reglages.rePlacer = true;
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    TOBox &box = *RucherCourant;
    auto ruche = [&box](const char *nom, int left, int top) {
        TFigure *f = box.NouvelleFigure();
        f->NomR = QString::fromLatin1(nom);
        f->Left = left;
        f->Top = top;
        box.Ruches.PlaceEnOrdre(f);
        return f;
    };
    // A1 sits exactly on the limit for Left and must stay; A2 is one unit past the limit on both
    // axes.
    TFigure *bord = ruche("A1", box.WA4 - 75, 50);
    TFigure *dehors = ruche("A2", box.WA4 - 75 + 1, box.HA4 - 83 + 1);
    Ecrite(box);
    // Tim goes from 1 to 9, so the check due at 10 has not come yet.
    m.Ticks(8);
    EXPECT_EQ(box.WA4 - 75 + 1, dehors->Left);
    TestBoxes::Answer(mrOk);
    m.Ticks(1); // the counter reaches 10
    EXPECT_EQ(box.WA4 - 75, bord->Left);
    EXPECT_EQ(10, dehors->Left);
    EXPECT_EQ(10, dehors->Top);
    EXPECT_TRUE(box.Modified());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("A2 A2 déplacée(s) car hors de la zône imprimable.\r\rA repositionner."),
              TestBoxes::Shown()[0].texte);
}

TEST_F(MainTimer, RestartPostponesOnlyARunningTimer)
{
    m.MainTimer->stop();
    DiffereAction(JobRedessin, true);
    EXPECT_FALSE(m.MainTimer->isActive());
    m.MainTimer->start();
    DiffereAction(JobRedessin, true);
    EXPECT_TRUE(m.MainTimer->isActive());
    // The delay counts afresh from the request, with at least 400 ms left before the next tick.
    EXPECT_GE(m.MainTimer->remainingTime(), 400);
}

TEST_F(MainTimer, MenuStateIsClearedByTheNextTick)
{
    // A menu closed over another widget, here the splash, leaves the state alone; one closed over
    // the main window sets it.
    Q_EMIT TPopupListEx::Instance().MenuClosed(&splash, nullptr);
    EXPECT_EQ(0, m.MenuState);
    Q_EMIT TPopupListEx::Instance().MenuClosed(&m, nullptr);
    EXPECT_EQ(1, m.MenuState);
    m.Ticks(1);
    EXPECT_EQ(0, m.MenuState);
}

TEST_F(MainTimer, AResizeHidesTheTabsUntilTheNextTick)
{
    m.show();
    m.resize(m.width() + 50, m.height());
    QCoreApplication::processEvents();
    EXPECT_FALSE(m.Classeur->isVisible());
    // isHidden reads the widget's own hidden flag, while isVisible also depends on its parents.
    EXPECT_TRUE(m.VisitTV->isHidden());
    m.Ticks(1);
    EXPECT_TRUE(m.Classeur->isVisible());
    EXPECT_FALSE(m.VisitTV->isHidden());
}

TEST_F(MainTimer, CurrentHiveHintJoinsDatesQueenAndFillLegend)
{
    ReglagesFenetres.legendeRemplissage = {QStringLiteral("Remplissage"), QStringLiteral("$00FF00 Essai")};
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    TFigure *f = RucherCourant->NouvelleFigure();
    f->NomR = QStringLiteral("A1");
    RucherCourant->Ruches.PlaceEnOrdre(f);
    TCourantPourTests::Ruche(f);
    // Index 1 picks the second legend entry; its colour code is left out of the hint, which keeps
    // " Essai".
    f->idRempliss = 1;
    m.Ticks(1);
    const QString dates = f->Visits.ListeDates(QLatin1Char(' '), 0, 2);
    const QString reine = InfoReine(*f, QStringLiteral(","));
    // The queen's part and the ". " before it are present only when InfoReine gives a text.
    EXPECT_EQ(dates + (reine.isEmpty() ? QString() : QStringLiteral(". ") + reine) + QStringLiteral(" Essai ."), m.BulleRuche);
}
