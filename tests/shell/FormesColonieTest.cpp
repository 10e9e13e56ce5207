// The queen and properties forms beside the main window: modeless, they follow the hive the
// pointer enters on the plan as their AutoChange bit allows, ask before leaving what was typed,
// and the rearing planner stays on the hive it was opened on.
#include "MainFixture.h"
#include "TestCourant.h"
#include "../colony/widgets/PhotosEcran.h"

#include "MoisJour.h"
#include "uCommandes.h"
#include "uElev.h"
#include "uMemo.h"
#include "uOBoxVue.h"
#include "uPropri.h"
#include "uReglages.h"
#include "uReine.h"

#include <QtGui/QEnterEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStatusBar>

#include <functional>
#include <memory>

namespace {

struct FormesColonie : MainFixture {
    TOBox *bois = nullptr;

    void SetUp() override
    {
        MainFixture::SetUp();
        bois = &OuvreAvecRuches(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")});
        // R1 has a laying queen, so the number edit of its form is open.
        ruche("R1")->Reine = {DateToPacked(QDate(2026, 4, 1)), 0, 0xFFFF, 0, 1, 0, 2, 0xFFFF, 0xFFFF, 0, 0, 0};
        Espace().Courante(*bois, ruche("R1"));
        Reglages.AutoChange = 14; // the default: the queen form does not follow, the others do
    }
    void TearDown() override
    {
        SourisSurPlan = false;
        MainFixture::TearDown();
    }
    TFigure *ruche(const char *nom) const { return bois->Ruches.GetByName(QLatin1String(nom)); }
    // Hive nom as the apiary's file on disk holds it (nullptr when unreadable).
    const TFigure *lu(const char *nom)
    {
        disque = std::make_unique<TOBox>();
        if (disque->ChargeDiscret(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel")) != TLecture::Reussie)
            return nullptr;
        return disque->Ruches.GetByName(QLatin1String(nom));
    }
    std::unique_ptr<TOBox> disque;
    // The form of commande open on R1, tape typed into it, then the program closed twice: Annuler
    // on the form's question keeps it running, then Oui to it and to the apiary's.
    void quitteApres(const char *commande, const char *question, const std::function<void()> &tape)
    {
        FichierConfig = DossierDonnees + QStringLiteral("Melvado.ini"); // the settings the close writes
        ASSERT_TRUE(Commandes::Execute(QLatin1String(commande)));
        tape();
        TestBoxes::Answer(mrAnnuler);
        TCloseAction a = caHide;
        Fenetre().FormClose(a);
        EXPECT_EQ(caNone, a) << "the program keeps running";
        ASSERT_EQ(1u, TestBoxes::Shown().size());
        EXPECT_EQ(QLatin1String(question), TestBoxes::Shown()[0].texte);
        EXPECT_EQ(1, Fenetre().NbOnglets());
        EXPECT_TRUE(codes.empty());

        TestBoxes::Answer(mrOui); // the form's question
        TestBoxes::Answer(mrOui); // the apiary's: saved
        a = caHide;
        Fenetre().FormClose(a);
        EXPECT_EQ(caHide, a);
        EXPECT_EQ(std::vector<int>{0}, codes) << "the program ended";
        EXPECT_EQ(0, Fenetre().NbOnglets());
        EXPECT_EQ(3u, TestBoxes::Shown().size());
    }
    // The pointer enters the symbol of f on its plan.
    void entre(TFigure *f)
    {
        TOBoxVue *vue = TOBoxVue::VueDe(bois);
        ASSERT_NE(nullptr, vue);
        QWidget *w = vue->VueFigure(f);
        ASSERT_NE(nullptr, w);
        QEnterEvent e(QPointF(30, 30), QPointF(30, 30), w->mapToGlobal(QPointF(30, 30)));
        QApplication::sendEvent(w, &e);
    }
    template <class T>
    T *forme()
    {
        T *f = Fenetre().findChild<T *>(QString(), Qt::FindDirectChildrenOnly);
        return f && f->isVisible() ? f : nullptr;
    }
};

} // namespace

// The queen form returns at once and stays open; with its AutoChange bit it follows the pointer
// from hive to hive, asking first when something typed would be left; without it the pointer
// changes nothing while the form is shown.
TEST_F(FormesColonie, TheQueenFormFollowsThePointerOrHoldsItAsItsBitSays)
{
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Caracteriserlareine1")));
    TReineForm *reine = forme<TReineForm>();
    ASSERT_NE(nullptr, reine);
    EXPECT_EQ(ruche("R1"), reine->Ruche());
    EXPECT_EQ(QStringLiteral(" Touches + et - pour règler la transparence"), Fenetre().StatusBar->currentMessage());

    entre(ruche("R2"));
    EXPECT_EQ(ruche("R1"), static_cast<TFigure *>(RucheCourante)) << "bit 0 clear: the pointer is held";
    EXPECT_EQ(ruche("R1"), reine->Ruche());

    Reglages.AutoChange = 15;
    for (const char *nom : {"R2", "R3", "R1"}) {
        entre(ruche(nom));
        EXPECT_EQ(ruche(nom), static_cast<TFigure *>(RucheCourante)) << nom;
        EXPECT_EQ(ruche(nom), reine->Ruche()) << nom;
        EXPECT_TRUE(reine->isVisible()) << nom;
        EXPECT_TRUE(reine->windowTitle().contains(QLatin1String(nom))) << nom;
    }
    EXPECT_TRUE(TestBoxes::Shown().empty());

    // Something typed on R1, then the pointer on R2: the question, Oui stores it on R1.
    reine->edNum->clear();
    QTest::keyClicks(reine->edNum, QStringLiteral("12"));
    TestBoxes::Answer(mrOui);
    entre(ruche("R2"));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Sauver les modifications sur la reine de R1 ?"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(12, ruche("R1")->Reine[2]);
    EXPECT_TRUE(bois->Modified());
    EXPECT_EQ(ruche("R2"), reine->Ruche());
    EXPECT_TRUE(reine->isVisible());
    EXPECT_EQ(QStringLiteral(" Déplacer le pointeur sur une autre ruche pour changer l'affichage"),
              Fenetre().StatusBar->currentMessage());
    reine->bAnnulerClick();
}

// The properties form follows the pointer under its default bit and asks about boxes changed
// before it leaves them; cleared, the bit holds the pointer.
TEST_F(FormesColonie, ThePropertiesFormFollowsThePointerAndAsksAboutItsChanges)
{
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Voirdfinir1")));
    TPropriForm *p = forme<TPropriForm>();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(ruche("R1"), p->Ruche());
    entre(ruche("R2"));
    EXPECT_EQ(ruche("R2"), p->Ruche());
    EXPECT_TRUE(p->windowTitle().startsWith(QStringLiteral("Propriètés actuelles de R2")));

    p->cboxNourrisseur->setCurrentIndex(2);
    TestBoxes::Answer(mrNon);
    entre(ruche("R3"));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Enregistrer les modifications ?"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ruche("R3"), p->Ruche());
    EXPECT_NE(2, ruche("R2")->PropRuche[ppNourrisseur]);

    Reglages.AutoChange = 0;
    entre(ruche("R1"));
    EXPECT_EQ(ruche("R3"), static_cast<TFigure *>(RucheCourante));
    EXPECT_EQ(ruche("R3"), p->Ruche());
    p->reject();
}

// The planner is opened on the current hive and stays on it: what it writes goes to that hive
// whichever hive becomes current afterwards.
TEST_F(FormesColonie, TheRearingPlannerStaysOnItsHive)
{
    Reglages.DureeIncub = 15;
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Eleverdesreines1")));
    TElevForm *e = forme<TElevForm>();
    ASSERT_NE(nullptr, e);
    entre(ruche("R2"));
    EXPECT_EQ(ruche("R2"), static_cast<TFigure *>(RucheCourante));
    EXPECT_EQ(ruche("R1"), e->Ruche());
    e->bDemarrerClick();
    const PackedDate d = DateToPacked(QDate(2026, 6, 10));
    e->dtDate->Init(d, true);
    TestBoxes::Answer(mrNon); // not into a visit
    TestBoxes::Answer(mrOk);  // no calendar model in this data folder
    e->bValidClick();
    EXPECT_EQ(d, ruche("R1")->Reine[5]);
    EXPECT_EQ(0, ruche("R2")->Reine[5]);
    e->close();
}

// Quitting with something typed in the queen or properties form asks it first, before the
// apiary's own question: Annuler keeps the program and the form, Oui stores the edit in the
// apiary the tab then saves.
TEST_F(FormesColonie, QuittingAsksTheQueenFormFirstAndKeepsItsEdit)
{
    quitteApres("Caracteriserlareine1", "Sauver les modifications sur la reine de R1 ?", [this] {
        TReineForm *r = forme<TReineForm>();
        r->edNum->clear();
        QTest::keyClicks(r->edNum, QStringLiteral("12"));
    });
    const TFigure *r1 = lu("R1");
    ASSERT_NE(nullptr, r1);
    EXPECT_EQ(12, r1->Reine[2]);
}

// Closing the tab of the hive the queen or properties form shows asks that form first, as
// quitting does, by the close glyph or the menu: Annuler keeps the tab and what was typed, Non
// lets the edit go with no word afterwards, Oui stores it in the apiary the tab then saves.
TEST_F(FormesColonie, ClosingTheTabAsksTheColonyFormsFirst)
{
    const struct {
        const char *commande, *question;
        std::function<void(FormesColonie &)> tape;
        std::function<bool(const TFigure &)> stocke;
    } formes[] = {
        {"Caracteriserlareine1", "Sauver les modifications sur la reine de R1 ?",
         [](FormesColonie &t) {
             TReineForm *r = t.forme<TReineForm>();
             r->edNum->clear();
             QTest::keyClicks(r->edNum, QStringLiteral("12"));
         },
         [](const TFigure &f) { return f.Reine[2] == 12; }},
        {"Voirdfinir1", "Enregistrer les modifications ?",
         [](FormesColonie &t) { t.forme<TPropriForm>()->cboxNourrisseur->setCurrentIndex(4); },
         [](const TFigure &f) { return f.PropRuche[ppNourrisseur] == 4; }},
    };
    for (const auto &f : formes)
        for (const bool glyphe : {true, false}) {
            SCOPED_TRACE(std::string(f.commande) + (glyphe ? " glyph" : " menu"));
            if (Fenetre().NbOnglets() == 0) {
                bois = &OuvreAvecRuches(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")});
                ruche("R1")->Reine = {DateToPacked(QDate(2026, 4, 1)), 0, 0xFFFF, 0, 1, 0, 2, 0xFFFF, 0xFFFF, 0, 0, 0};
                Espace().Courante(*bois, ruche("R1"));
            }
            const auto ferme = [&] {
                if (glyphe) {
                    if (!Fenetre().ClasseurTabClose(0))
                        return false;
                    Fenetre().ClasseurTabDelete(0);
                    return true;
                }
                Fenetre().Fermer1Click();
                const bool ferme = Fenetre().NbOnglets() == 0;
                Fenetre().CloseCanceled = false;
                return ferme;
            };
            ASSERT_TRUE(Commandes::Execute(QLatin1String(f.commande)));
            f.tape(*this);
            TestBoxes::Answer(mrAnnuler);
            EXPECT_FALSE(ferme());
            ASSERT_EQ(1u, TestBoxes::Shown().size());
            EXPECT_EQ(QLatin1String(f.question), TestBoxes::Shown()[0].texte);
            EXPECT_EQ(1, Fenetre().NbOnglets());
            TestBoxes::Answer(mrOui); // the form's question: stored
            TestBoxes::Answer(mrOui); // the apiary's: saved
            EXPECT_TRUE(ferme());
            EXPECT_EQ(3u, TestBoxes::Shown().size());
            const TFigure *r1 = lu("R1");
            ASSERT_NE(nullptr, r1);
            EXPECT_TRUE(f.stocke(*r1));
            TestBoxes::Install();
        }
}

TEST_F(FormesColonie, QuittingAsksThePropertiesFormFirstAndKeepsItsEdit)
{
    quitteApres("Voirdfinir1", "Enregistrer les modifications ?",
                [this] { forme<TPropriForm>()->cboxNourrisseur->setCurrentIndex(4); });
    const TFigure *r1 = lu("R1");
    ASSERT_NE(nullptr, r1);
    EXPECT_EQ(4, r1->PropRuche[ppNourrisseur]);
}

// Pictures for a person to look at, only on a real display with MELVADO_SHOTS: the queen form
// beside the plan while the pointer crosses three hives, then the supers history the properties
// form opens, in front of it and reachable.
TEST_F(FormesColonie, QueenAndPropertiesFormsOnScreen)
{
    const QString dir = DossierPhotosEcran();
    if (dir.isEmpty())
        GTEST_SKIP() << "pictures only on a real display with MELVADO_SHOTS";
    Fenetre().setGeometry(0, 0, 1000, 700);
    Fenetre().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Fenetre()));
    Reglages.AutoChange = 15;
    ruche("R2")->Reine = {DateToPacked(QDate(2025, 4, 1)), DateToPacked(QDate(2025, 4, 2)), 44, 0, 1, 0, 2, 0xFFFF, 0xFFFF, 'A', 3, 0};
    ruche("R2")->attribRn = QStringLiteral("Douce, peu essaimeuse`B2544");
    ruche("R3")->Reine[3] = etOrpheline;
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Caracteriserlareine1")));
    TReineForm *reine = forme<TReineForm>();
    ASSERT_NE(nullptr, reine);
    for (const char *nom : {"R1", "R2", "R3"}) {
        entre(ruche(nom));
        EXPECT_EQ(ruche(nom), reine->Ruche());
        ASSERT_TRUE(PhotoEcran(*reine, dir, QStringLiteral("reine-") + QLatin1String(nom), false));
    }
    // R3 is orphan: back on R2, its queen sold; the record of queens sold comes in front.
    entre(ruche("R2"));
    TestBoxes::Answer(mrOui);
    reine->bVendreClick();
    TMemoForm &memo = MemoForm();
    ASSERT_TRUE(memo.isVisible());
    ASSERT_TRUE(PhotoEcran(memo, dir, QStringLiteral("reine-vendue"), false));
    const auto devant = [](QWidget &w) {
        QWidget *dessous = QApplication::widgetAt(w.mapToGlobal(w.rect().center()));
        return dessous && (dessous == &w || w.isAncestorOf(dessous));
    };
    EXPECT_TRUE(devant(memo)) << "the record of queens sold is in front";
    memo.close();
    reine->bAnnulerClick();

    Reglages.GestHaus = true;
    ruche("R1")->Hausses = QStringLiteral("lun 12/5/2025\t+H9.1.2\r\nmar 20/5/2026\t+B7\r\n");
    entre(ruche("R1"));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Voirdfinir1")));
    TPropriForm *p = forme<TPropriForm>();
    ASSERT_NE(nullptr, p);
    p->bHausses->click();
    ASSERT_TRUE(memo.isVisible());
    ASSERT_TRUE(PhotoEcran(memo, dir, QStringLiteral("proprietes-hausses"), false));
    EXPECT_TRUE(devant(memo)) << "the history is in front";
    EXPECT_EQ(nullptr, QApplication::activeModalWidget()) << "nothing modal blocks it";
    memo.close();
    p->reject();
}
