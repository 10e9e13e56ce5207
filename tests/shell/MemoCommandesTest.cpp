// The memo, stacks and one-action commands of the main window reach their windows through the
// command table, on the apiary under the user's pointer.
#include "MainFixture.h"
#include "MoisJour.h"
#include "VisitFixtures.h"
#include "uActSimple.h"
#include "uCommandes.h"
#include "uDicoVisite.h"
#include "uMemo.h"
#include "uPilHaus.h"
#include "uVisiStack.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

namespace {

class MemoCommandes : public MainFixture {
protected:
    TOBox *ouvreBois(int n)
    {
        TOBox box;
        box.Nom = QStringLiteral("Bois");
        for (int i = 1; i <= n; ++i) {
            TFigure *f = box.NouvelleFigure();
            f->NomR = QStringLiteral("R") + QString::number(i);
            f->cTyp = 'R';
            box.Ruches.PlaceEnOrdre(f);
        }
        Ecrit(box, QStringLiteral("Bois"));
        Fenetre().Charge(QStringLiteral("Bois"), QString(), 0, true);
        return RucherCourant;
    }
};

TEST_F(MemoCommandes, TheMemoAndStacksCommandsOpenTheirWindows)
{
    TOBox *box = ouvreBois(2);
    ASSERT_NE(nullptr, box);
    for (const char *c : {"Textememo1Click", "Conditionnementmiel1Click", "Ventes1Click", "Remisage1Click",
                          "Actionsimple1Click", "Elevagesdereines1Click"}) {
        EXPECT_TRUE(Commandes::Construite(QLatin1String(c))) << c;
        EXPECT_FALSE(Commandes::NonConstruite(QLatin1String(c))) << c;
    }
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Textememo1")));
    EXPECT_TRUE(MemoForm().isVisible());
    EXPECT_TRUE(MemoForm().windowTitle().endsWith(QStringLiteral(" - Un memo par rucher : Bois")));
    EXPECT_EQ(MemoForm().Fichier(), DossierDonnees + QStringLiteral("Ruchers/2026/Bois/Memo.txt"));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Elevagesdereines1")));
    EXPECT_EQ(MemoForm().Mode(), mmCalRucher);
    EXPECT_TRUE(MemoForm().Texte().contains(QStringLiteral("Calendrier des élevages dans le rucher \"Bois\"  en 2026"))) << MemoForm().Texte().toStdString();
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Ventes1")));
    EXPECT_EQ(MemoForm().Mode(), mmVentes);
    Reglages.GestHaus = true;
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Remisage1")));
    EXPECT_TRUE(PilHausForm().isVisible());
    PilHausForm().hide();
    MemoForm().hide();
}

TEST_F(MemoCommandes, WeighingFiveHivesFromTheMenu)
{
    TOBox *box = ouvreBois(5);
    ASSERT_NE(nullptr, box);
    const PackedDate jour = PackedOf(12, 6, 2026);
    bool vu = false;
    QTimer::singleShot(0, [&] {
        auto *f = qobject_cast<TActSimpleForm *>(QApplication::activeModalWidget());
        ASSERT_NE(nullptr, f);
        vu = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Poids des ruches en kg dans \"Bois\""));
        EXPECT_EQ(f->Boites().size(), 5u);
        f->bToutesClick();
        f->dtDate->SetDate(jour, true);
        f->edKeyPress(f->Boites().front(), u'3');
        f->edKeyPress(f->Boites().front(), u'1');
        if (!f->bAppliOkClick())
            f->reject();
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Peserdesruches1")));
    ASSERT_TRUE(vu);
    for (const TFigure *r : box->Ruches.Items) {
        TVisite v;
        ASSERT_NE(r->Visits.vGet(jour, v), AucunIndex) << r->NomR.toStdString();
        EXPECT_EQ(v.VisData.dw[dwPoids], 31) << r->NomR.toStdString();
    }
    EXPECT_TRUE(box->Modified);
}

} // namespace
