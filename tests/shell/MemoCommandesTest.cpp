// The memo, stacks and one-action commands of the main window reach their windows through the
// command table, on the apiary under the user's pointer.
#include "MainFixture.h"
#include "TestEdition.h"
#include "PageExtControl.h"
#include "TestDialogs.h"
#include "MoisJour.h"
#include "VisitFixtures.h"
#include "uActSimple.h"
#include "uBilans.h"
#include "uCommandes.h"
#include "uDicoVisite.h"
#include "uMemo.h"
#include "uPilHaus.h"
#include "uRenTrans.h"
#include "uVisiStack.h"

#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QLineEdit>

namespace {

// Each test opens the apiary "Bois" with ouvreBois, then runs commands by the names of their menu
// objects and looks at the forms they open. The forms and the settings are reached through global
// accessors and variables, so the tests set what they need first and hide the forms at the end.
class MemoCommandes : public MainFixture {
protected:
    TOBox *ouvreBois(int n)
    {
        // This box only serves to write the file. The tests work on the other one, which Charge
        // makes current.
        TOBox box;
        box.Nom = QStringLiteral("Bois");
        // n = 2 gives the hives R1 and R2, the names the tests look up later.
        for (int i = 1; i <= n; ++i) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = QStringLiteral("R") + QString::number(i);
            f->cTyp = 'R';
            box.Ruches.PlaceEnOrdre(f);
        }
        // The file must be on disk before Charge opens the apiary by its name.
        Ecrit(box, QStringLiteral("Bois"));
        Charge(Espace(), Fenetre(), QStringLiteral("Bois"), QString(), 0, true);
        // The pointer is the global current apiary, null if the loading left none, so the callers
        // assert it first.
        return RucherCourant;
    }
};

TEST_F(MemoCommandes, TheMemoAndStacksCommandsOpenTheirWindows)
{
    TOBox *box = ouvreBois(2);
    ASSERT_NE(nullptr, box);
    // The command names end in Click; Execute below takes the menu objects' names, without it.
    for (const char *c : {"Textememo1Click", "Conditionnementmiel1Click", "Ventes1Click", "Remisage1Click",
                          "Actionsimple1Click", "Elevagesdereines1Click"}) {
        EXPECT_TRUE(Commandes::Construite(QLatin1String(c))) << c;
        EXPECT_FALSE(Commandes::NonConstruite(QLatin1String(c))) << c;
    }
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Textememo1")));
    EXPECT_TRUE(MemoForm().isVisible());
    EXPECT_TRUE(MemoForm().windowTitle().endsWith(QStringLiteral(" - Un memo par rucher : Bois")));
    EXPECT_EQ(MemoForm().Fichier(), DossierDonnees + QStringLiteral("Ruchers/2026/Bois/Memo.txt"));
    // The memo is still open from the command before: the same form changes its mode and text
    // instead of a second one opening.
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Elevagesdereines1")));
    EXPECT_EQ(MemoForm().Mode(), mmCalRucher);
    EXPECT_TRUE(MemoForm().Texte().contains(QStringLiteral("Calendrier des élevages dans le rucher \"Bois\"  en 2026"))) << MemoForm().Texte().toStdString();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Ventes1")));
    EXPECT_EQ(MemoForm().Mode(), mmVentes);
    // Set before the command runs, as the next test does too before it opens the stacks.
    Reglages.GestHaus = true;
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Remisage1")));
    EXPECT_TRUE(PilHausForm().isVisible());
    PilHausForm().hide();
    MemoForm().hide();
}

TEST_F(MemoCommandes, TheStacksSaveTheApiariesFirstAndLookUpASupersHistory)
{
    TOBox *box = ouvreBois(1);
    ASSERT_NE(nullptr, box);
    // Without this mark the check after the command would prove nothing, since the box could be
    // unmodified from the start.
    MarqueModifiee(*box);
    Reglages.GestHaus = true;
    Reglages.nPilHaus = 1;
    PilesDeHausses = {QStringLiteral("H9.1.1"), QString()};
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Remisage1")));
    EXPECT_FALSE(box->Modified()) << "saved before the stacks open";
    TPilHausForm &piles = PilHausForm();
    ASSERT_TRUE(piles.isVisible());
    // The callback is checked before the direct call below, which needs it to be set.
    ASSERT_TRUE(piles.ChercheHistorique);
    piles.ChercheHistorique(QStringLiteral("H9.1.1"));
    // The form is looked up among the main window's children only after the callback ran, since
    // the callback is what shows it.
    auto *bilans = Fenetre().findChild<TBilansForm *>();
    ASSERT_NE(nullptr, bilans);
    EXPECT_TRUE(bilans->isVisible());
    // The kind of search and the caption together show that the super's number went through from
    // the stacks to this form.
    EXPECT_EQ(qbRechercheHausse, bilans->Bilan().Quoi);
    EXPECT_EQ(QStringLiteral("Recherche hausse H9.1.1"), bilans->windowTitle());
    bilans->hide();
    piles.hide();
}

TEST_F(MemoCommandes, TheMemoStandsBelowTheTabsAndWithinTheScreen)
{
    ASSERT_NE(nullptr, ouvreBois(1));
    TmainForm &m = Fenetre();
    // setGeometry places the window without its frame, so 20 pixels stay free above it. The bottom
    // edge stays that of the available screen.
    m.setGeometry(m.screen()->availableGeometry().adjusted(0, 20, 0, 0));
    m.show();
    // Qt posts its layout requests as events. Sending them now gives the bars their final places
    // before they are measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QTabBar *onglets = m.Classeur->tabBar();
    ASSERT_TRUE(onglets->isVisible());
    const int boutons = onglets->mapToGlobal(QPoint(0, onglets->height())).y(); // the tabs' bottom, on the screen
    // Each visible toolbar must end above the bottom of the tabs, so a memo placed below the tabs
    // covers no toolbar either.
    for (const QToolBar *b : m.findChildren<QToolBar *>()) {
        if (b->isVisible()) {
            ASSERT_GT(boutons, b->mapToGlobal(QPoint(0, b->height())).y());
        }
    }
    const QRect ecran = m.screen()->availableGeometry();
    TMemoForm &memo = MemoForm();
    // Put in the corner first, above the tabs' bottom, so that only a move made by the command can
    // satisfy the check on its top.
    memo.move(0, 0);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Textememo1")));
    // frameGeometry includes the title bar, so the caption too must be below the tabs and on the
    // screen.
    EXPECT_GE(memo.frameGeometry().top(), boutons);
    EXPECT_TRUE(ecran.contains(memo.frameGeometry()));
    memo.hide();
    // A long supers history, as the properties form shows it.
    memo.resize(620, 900);
    // Go is called directly here, with 60 lines of text in a form asked to be 900 pixels high. The
    // same two limits must hold for this larger form.
    ASSERT_TRUE(memo.Go(mmHausses, QStringLiteral("lun 12/5/2025\t+H9.1.2\r\n").repeated(60)));
    EXPECT_GE(memo.frameGeometry().top(), boutons);
    EXPECT_TRUE(ecran.contains(memo.frameGeometry()));
    memo.hide();
    m.hide();
}

// Renamed from the main window while its memo shows, the apiary's new name is on the memo's
// caption at once, and its file is the one of the folder moved.
TEST_F(MemoCommandes, TheMemoOfARenamedApiaryNamesItAtOnce)
{
    ASSERT_NE(nullptr, ouvreBois(1));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Textememo1")));
    ASSERT_TRUE(MemoForm().isVisible());
    // The user goes back to the main window to rename.
    Fenetre().show();
    // The memo must not be the active window during the renaming: its caption has to follow
    // without the user coming back to it.
    QApplication::setActiveWindow(&Fenetre());
    ASSERT_FALSE(MemoForm().isActiveWindow());
    // The answer is queued before the command, which asks for the name while it runs.
    TestDialogs::AnswerGetStr(true, QStringLiteral("Haut"));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Renommer1")));
    // Nothing runs between the command and this check, so the caption has to be right when Execute
    // returns.
    EXPECT_TRUE(MemoForm().windowTitle().endsWith(QStringLiteral(" - Un memo par rucher : Haut")))
        << MemoForm().windowTitle().toStdString();
    EXPECT_EQ(MemoForm().Fichier(), DossierDonnees + QStringLiteral("Ruchers/2026/Haut/Memo.txt"));
    MemoForm().hide();
}

TEST_F(MemoCommandes, WeighingFiveHivesFromTheMenu)
{
    TOBox *box = ouvreBois(5);
    ASSERT_NE(nullptr, box);
    const PackedDate jour = PackedOf(12, 6, 2026);
    bool vu = false;
    // Execute does not return while the modal form is open. The timer set beforehand fires inside
    // the form's event loop and plays the user; without it the test would wait for ever.
    QTimer::singleShot(0, [&] {
        auto *f = qobject_cast<TActSimpleForm *>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, not the test. That is why vu is checked again
        // after the command.
        ASSERT_NE(nullptr, f);
        vu = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Poids des ruches en kg dans \"Bois\""));
        EXPECT_EQ(f->Boites().size(), 5u);
        // With all five boxes chosen, the keys typed in the first one must count for every hive.
        f->bToutesClick();
        f->dtDate->SetDate(jour, true);
        // The keys 3 then 1 make 31, the weight read back from each hive's visit.
        f->edKeyPress(f->Boites().front(), u'3');
        f->edKeyPress(f->Boites().front(), u'1');
        // If the form refuses its entries it is closed anyway, so that Execute returns and the
        // test fails instead of hanging.
        if (!f->bAppliOkClick())
            f->reject();
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Peserdesruches1")));
    ASSERT_TRUE(vu);
    for (const TFigure *r : box->Ruches.Items) {
        TVisite v;
        // vGet fills v and returns AucunIndex when the hive has no visit on that date.
        ASSERT_NE(r->Visits.vGet(jour, v), AucunIndex) << r->NomR.toStdString();
        EXPECT_EQ(v.VisData.dw[dwPoids], 31) << r->NomR.toStdString();
    }
    EXPECT_TRUE(box->Modified());
}

TEST_F(MemoCommandes, TwoHivesLoadedAndUnloadedWithoutQuestionAndAHomonymNotRenamedStaysOnTheTruck)
{
    TOBox *box = ouvreBois(3);
    ASSERT_NE(nullptr, box);
    const PackedDate jour = PackedOf(12, 6, 2026);
    // The form stores the movement in each hive's visit of its date: no question about a visit.
    const auto applique = [&](const QStringList &boites) {
        // The list is captured by copy because the timer fires after applique has returned, when
        // its argument no longer exists. The date can stay a reference, as it lives as long as the
        // test.
        QTimer::singleShot(0, [&, boites] {
            auto *f = qobject_cast<TActSimpleForm *>(QApplication::activeModalWidget());
            ASSERT_NE(nullptr, f);
            f->dtDate->SetDate(jour, true);
            // An empty list stands for all the boxes of the form.
            if (boites.isEmpty())
                f->bToutesClick();
            for (const QString &n : boites)
                f->edClick(f->Boite(n));
            if (!f->bAppliOkClick())
                f->reject();
        });
    };
    applique({QStringLiteral("R1"), QStringLiteral("R2")});
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Chargersurlecamion3")));
    // The text after << is evaluated only when the check fails, that is when there is a first
    // message to read.
    EXPECT_TRUE(TestBoxes::Shown().empty()) << TestBoxes::Shown().front().texte.toStdString();
    const QString camion = DossierDonnees + QStringLiteral("Camion/");
    EXPECT_TRUE(QFile::exists(camion + QStringLiteral("R1.Rue")));
    EXPECT_TRUE(QFile::exists(camion + QStringLiteral("R2.Rue")));
    EXPECT_EQ(box->Ruches.Items.size(), 1u);

    // A new R1 takes the place of the one on the truck.
    TFigure *nouvelle = box->NouvelleFigure();
    nouvelle->NomR = QStringLiteral("R1");
    nouvelle->cTyp = 'R';
    box->Ruches.PlaceEnOrdre(nouvelle);
    TestBoxes::Answer(mrOk); // R1 exists there already: it must be renamed
    TestBoxes::Answer(mrOk); // and, not renamed, it was not unloaded
    // Noted after the new R1 is in place, so that the difference measured later comes from the
    // unload alone.
    const int pasAvant = box->iUndo();
    applique({});
    // The inner timer is set when the outer one fires, so it acts a turn of the event loop later.
    QTimer::singleShot(0, [] {
        // Asked to rename the R1 brought back, the user gives up.
        QTimer::singleShot(0, [] {
            // The cast gives null for another kind of modal window, which is then left alone.
            if (auto *r = qobject_cast<TRenameForm *>(QApplication::activeModalWidget()))
                r->reject();
        });
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Dechargerducamion1")));
    ASSERT_EQ(TestBoxes::Shown().size(), 2u);
    EXPECT_TRUE(TestBoxes::Shown()[0].texte.startsWith(QStringLiteral("R1 existe déjà dans le rucher \"Bois\"")));
    EXPECT_EQ(TestBoxes::Shown()[1].texte, QStringLiteral("Sans effet sur R1"));
    QStringList noms;
    for (const TFigure *r : box->Ruches.Items)
        noms << r->NomR;
    noms.sort();
    EXPECT_EQ(noms, (QStringList{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")}));
    // The pointers are compared, not the names: the R1 in the apiary must be the one made here,
    // not the one from the truck.
    EXPECT_EQ(box->Ruches.GetByName(QStringLiteral("R1")), nouvelle);
    TVisite v;
    const TFigure *r2 = box->Ruches.GetByName(QStringLiteral("R2"));
    ASSERT_NE(nullptr, r2);
    ASSERT_NE(r2->Visits.vGet(jour, v), AucunIndex);
    EXPECT_EQ(v.VisData.db[dbMouv], 6);
    // The new R1 has no visit on that date, so the movement meant for its homonym was not stored
    // in it.
    EXPECT_EQ(nouvelle->Visits.vGet(jour, v), AucunIndex);
    // R1 is still on the truck; R2 left it as the apiary's file took it, installed.
    EXPECT_TRUE(QFile::exists(camion + QStringLiteral("R1.Rue")));
    EXPECT_FALSE(QFile::exists(camion + QStringLiteral("R2.Rue")));
    TOBox lu;
    // The file is read into a fresh box, since the open apiary would only show what is in memory.
    ASSERT_EQ(TLecture::Reussie, lu.ChargeDiscret(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel")));
    EXPECT_NE(nullptr, lu.Ruches.GetByName(QStringLiteral("R2")));
    // slm and Actions go in parallel: the place of R2 in the first gives its action in the second.
    const auto i = std::find(box->Modif.slm.begin(), box->Modif.slm.end(), QStringLiteral("R2"));
    ASSERT_NE(i, box->Modif.slm.end());
    EXPECT_EQ('i', box->Modif.Actions[std::size_t(i - box->Modif.slm.begin())]);

    // The whole unload is one undo step: Z takes R2 back to the truck, files included.
    EXPECT_EQ(pasAvant + 1, box->iUndo());
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Defaire1")));
    EXPECT_EQ(pasAvant, box->iUndo());
    EXPECT_EQ(nullptr, box->Ruches.GetByName(QStringLiteral("R2")));
    EXPECT_TRUE(QFile::exists(camion + QStringLiteral("R2.Rue")));
    // A second fresh box is needed, as lu still holds the file as it was before the undo.
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel")));
    EXPECT_EQ(nullptr, relu.Ruches.GetByName(QStringLiteral("R2")));
}

} // namespace
