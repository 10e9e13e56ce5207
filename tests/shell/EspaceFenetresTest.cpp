// The main window's side of the handles and the busy state: a step that opens another apiary
// gives the visited one back, a press on the plan opens the pressed hive, and a forced end
// asked for during a command's question waits for the command.
#include "MainFixture.h"
#include "TestEdition.h"

#include "PageExtControl.h"
#include "uCommandes.h"
#include "uEspaceTravail.h"
#include "uFigureVue.h"
#include "uOBoxVue.h"
#include "uPompe.h"
#include "uVisit.h"
#include "uVisitHotes.h"

#include <QtCore/QDirIterator>
#include <QtGui/QEnterEvent>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

namespace {

struct EspaceFenetres : MainFixture {
    // An apiary file named nom holding the hives noms, laid out on the plan 150 pixels apart.
    void ecrit(const QString &nom, const QStringList &noms)
    {
        TOBox box;
        box.Nom = nom;
        int x = 20;
        for (const QString &n : noms) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = n;
            f->cTyp = n.startsWith(u'N') ? 'N' : 'R';
            f->Left = x;
            f->Top = 40;
            x += 150;
            box.Ruches.PlaceEnOrdre(f);
        }
        Ecrit(box, nom);
    }
    TOBox &ouvre(const QString &nom)
    {
        EXPECT_TRUE(Charge(Espace(), Fenetre(), nom, QString(), 0, true));
        return *RucherCourant;
    }
    static int visites(TOBox &box, const char *nom) { return box.Ruches.GetByName(QLatin1String(nom))->Visits.Count(); }
    TOBox *boxActive() { return Fenetre().BoxOnglet(Fenetre().Classeur->ActivePageIndex()); }
};

TEST_F(EspaceFenetres, APartnerInAClosedApiaryGivesTheVisitedApiaryBackAndTheNextHiveIsItsOwn)
{
    const QStringList r = {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")};
    ecrit(QStringLiteral("Pre"), r);
    ecrit(QStringLiteral("Bois"), r);
    ecrit(QStringLiteral("Loin"), {QStringLiteral("P1")});
    TOBox &pre = ouvre(QStringLiteral("Pre"));
    TOBox &bois = ouvre(QStringLiteral("Bois"));
    const std::uint16_t jour = DateToPacked(QDate(2026, 6, 15));
    ASSERT_TRUE(Fenetre().CreeVisite(bois, bois.Ruches.GetByName(QStringLiteral("R1")), 'e', jour));
    TVisitForm &f = Fenetre().VisitForm();

    // The transfer step looks the partner up: its apiary opens in a tab of its own.
    TOBox *loin = f.Espace().RucherDeLaRuche(QStringLiteral("P1"), true);
    ASSERT_NE(nullptr, loin);
    EXPECT_EQ(QStringLiteral("Loin"), loin->Nom);
    EXPECT_EQ(3, Fenetre().NbOnglets());
    EXPECT_EQ(&bois, RucherCourant);
    EXPECT_EQ(&bois, boxActive());

    f.cboxCorps->setCurrentIndex(1);
    QTest::mouseClick(f.bEnreg, Qt::LeftButton);
    EXPECT_EQ(1, visites(bois, "R1"));
    // The next hive picked in the form is the visited apiary's, whatever tab was shown.
    Fenetre().Classeur->SetActivePageIndex(0);
    Fenetre().ClasseurChange(); // as the tab bar's click
    ASSERT_EQ(&pre, RucherCourant);
    const int r2 = f.cboxRuche->findText(QStringLiteral("R2"));
    f.cboxRuche->setCurrentIndex(r2);
    Q_EMIT f.cboxRuche->activated(r2); // as the user's pick
    EXPECT_EQ(bois.Ruches.GetByName(QStringLiteral("R2")), f.Fvis.get());
    f.cboxCorps->setCurrentIndex(1);
    QTest::mouseClick(f.bEnreg, Qt::LeftButton);
    EXPECT_EQ(1, visites(bois, "R2"));
    for (const char *n : {"R1", "R2", "R3"})
        EXPECT_EQ(0, visites(pre, n)) << n;
}

TEST_F(EspaceFenetres, APressRightAfterAMoveFromAnotherHiveOpensThePressedHive)
{
    ecrit(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("N1")});
    TOBox &bois = ouvre(QStringLiteral("Bois"));
    Reglages.Clic = 0;
    Reglages.ScaledVisit = false;
    TOBoxVue *vue = TOBoxVue::VueDe(&bois);
    ASSERT_NE(nullptr, vue);
    TFigureVue *r1 = vue->VueFigure(bois.Ruches.GetByName(QStringLiteral("R1")));
    TFigureVue *n1 = vue->VueFigure(bois.Ruches.GetByName(QStringLiteral("N1")));
    ASSERT_TRUE(r1 && n1);
    const QPoint main(20, 20); // the hand zone of a symbol
    // The pointer rests on N1 (it becomes the designated hive), then a press on R1 comes before
    // any move over R1 was seen.
    QEnterEvent entree(main, n1->mapTo(n1->window(), main), n1->mapToGlobal(main));
    QApplication::sendEvent(n1, &entree);
    QTest::mouseMove(n1, main);
    QTest::mouseClick(r1, Qt::LeftButton, {}, main);
    TVisitForm &f = Fenetre().VisitForm();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(QStringLiteral("\"Bois\" - Visite de R1"), f.windowTitle());
    EXPECT_EQ(bois.Ruches.GetByName(QStringLiteral("R1")), f.Fvis.get());
}

TEST_F(EspaceFenetres, APressOpensTheHiveUnderItEvenWhenAnEarlierPressLostItsRelease)
{
    ecrit(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("N1")});
    TOBox &bois = ouvre(QStringLiteral("Bois"));
    Reglages.Clic = 0;
    Reglages.ScaledVisit = false;
    TmainForm &m = Fenetre();
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    TOBoxVue *vue = TOBoxVue::VueDe(&bois);
    ASSERT_NE(nullptr, vue);
    TFigureVue *r1 = vue->VueFigure(bois.Ruches.GetByName(QStringLiteral("R1")));
    TFigureVue *n1 = vue->VueFigure(bois.Ruches.GetByName(QStringLiteral("N1")));
    ASSERT_TRUE(r1 && n1 && r1->isVisible() && n1->isVisible());
    QWindow *w = m.windowHandle();
    ASSERT_NE(nullptr, w);
    const auto main = [&m](QWidget *v) { return v->mapTo(&m, QPoint(20, 20)); }; // the hand zone
    // A press on N1 opens a modal box (the naming of a new symbol does): the release comes while
    // it is shown, so the window never sees it.
    QTest::mousePress(w, Qt::LeftButton, {}, main(n1));
    {
        QDialog boite(&m);
        boite.setModal(true);
        boite.show();
        QTest::mouseRelease(w, Qt::LeftButton, {}, main(n1));
    }
    // The next click, on R1, is R1's.
    QTest::mouseClick(w, Qt::LeftButton, {}, main(r1));
    TVisitForm &f = m.VisitForm();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(QStringLiteral("\"Bois\" - Visite de R1"), f.windowTitle());
    EXPECT_EQ(bois.Ruches.GetByName(QStringLiteral("R1")), f.Fvis.get());
}

TEST_F(EspaceFenetres, AForcedEndAskedDuringACommandsQuestionRunsAfterItAndKeepsTheWork)
{
    // The per-user folder lies outside the shared data folder, as it does whenever the data are shared.
    QTemporaryDir horsPartage;
    const QString maison = horsPartage.path() + QStringLiteral("/maison");
    const QByteArray ancienXdg = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", maison.toLocal8Bit());
    ecrit(QStringLiteral("A"), {QStringLiteral("R1")});
    TmainForm &m = Fenetre();
    TOBox &a = ouvre(QStringLiteral("A"));
    MarqueModifiee(a);
    // The command's question: the sharing watch takes the folder away while it is shown.
    int ongletsPendant = -1;
    bool occupePendant = false;
    const InfoBoxHandler avant = SetInfoBoxHandler([&](const QString &texte, std::uint8_t, const QString &) -> std::uint8_t {
        if (texte.startsWith(QStringLiteral("Attention: pas de retour arrière possible"))) {
            DonneesEnLectureSeule = true;
            m.FinForcee();
            ongletsPendant = m.NbOnglets();
            occupePendant = Pompe::Occupe();
            return mrNon;
        }
        if (texte.endsWith(QStringLiteral("Sauver \"A\" ?")))
            return mrOui;
        return mrOk;
    });
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Enlevertout1")));
    SetInfoBoxHandler(avant);
    EXPECT_EQ(1, ongletsPendant); // nothing closed under the command
    EXPECT_TRUE(occupePendant);
    // Then the forced end ran: every tab closed, A kept as a copy outside the shared folder.
    EXPECT_EQ(0, m.NbOnglets());
    EXPECT_EQ(std::vector<int>{0}, codes);
    QDirIterator it(maison, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    TOBox relu;
    EXPECT_EQ(TLecture::Reussie, relu.ChargeDiscret(it.next()));
    EXPECT_NE(nullptr, relu.Ruches.GetByName(QStringLiteral("R1")));
    qputenv("XDG_DATA_HOME", ancienXdg);
}

TEST_F(EspaceFenetres, ACommandStartedDuringAnothersQuestionDoesNothing)
{
    ecrit(QStringLiteral("A"), {QStringLiteral("R1")});
    TmainForm &m = Fenetre();
    ouvre(QStringLiteral("A"));
    bool autreLancee = true;
    const InfoBoxHandler avant = SetInfoBoxHandler([&](const QString &, std::uint8_t, const QString &) -> std::uint8_t {
        // A command started while the first one asks does nothing.
        autreLancee = Commandes::Execute(QStringLiteral("Toutfermer1"));
        return mrNon;
    });
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Enlevertout1")));
    SetInfoBoxHandler(avant);
    EXPECT_FALSE(autreLancee);
    EXPECT_EQ(1, m.NbOnglets());
    EXPECT_FALSE(Pompe::Occupe());
}

} // namespace
