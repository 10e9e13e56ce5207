// The inspection form from the main window: a click or a double click on a hive symbol and
// the key F3, all through the command table.
#include "MainFixture.h"
#include "TestEdition.h"
#include "TestCourant.h"

#include "ImagesPanel.h"
#include "kwRichEdit.h"
#include "uChoixFichiers.h"
#include "uCommandes.h"
#include "uCorrige.h"
#include "uHistoForm.h"
#include "uRucherOutils.h"
#include "uOBoxVue.h"
#include "uVisit.h"
#include "uElevModele.h"
#include "TestDialogs.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

namespace {

struct MainVisite : MainFixture {
    TFigure *r1 = nullptr;

    void ouvre()
    {
        TOBox box;
        box.Nom = QStringLiteral("Bois");
        TFigure *f = box.NouvelleFigure();
        f->NomR = QStringLiteral("R1");
        f->cTyp = 'R';
        box.Ruches.PlaceEnOrdre(f);
        Ecrit(box, QStringLiteral("Bois"));
        ASSERT_TRUE(Charge(Espace(), Fenetre(), QStringLiteral("Bois"), QString(), 0, true));
        r1 = RucherCourant->Ruches.GetByName(QStringLiteral("R1"));
        ASSERT_NE(nullptr, r1);
    }
    static void visite(TFigure &f, std::uint16_t d, int popu)
    {
        TVisite v;
        v.Clear(true);
        v.VisData.dw[0] = d;
        v.VisData.db[25] = std::uint8_t(popu);
        f.Visits.PlaceEnOrdre(v);
    }
    TOBoxVue *vue() { return TOBoxVue::VueDe(RucherCourant); }
};

TEST_F(MainVisite, TheClicSettingsPressAndADoubleClickOpenANewVisitOfThatHive)
{
    ouvre();
    TCourantPourTests::Ruche(nullptr);
    Q_EMIT vue()->OuvreVisite(r1, 101);
    TVisitForm &f = Fenetre().VisitForm();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ('e', f.cMod);
    EXPECT_EQ(r1, f.Fvis.get());
    EXPECT_EQ(QStringLiteral("\"Bois\" - Visite de R1"), f.windowTitle());
    f.hide();
    TCourantPourTests::Ruche(nullptr);
    Q_EMIT vue()->DoubleClicRuche(r1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ('e', f.cMod);
    // The other value of the setting shows the history: none yet, so a warning and nothing.
    f.hide();
    TestBoxes::Answer(mrOk);
    Q_EMIT vue()->OuvreVisite(r1, 104);
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Aucune visite n'a été trouvée pour R1"), TestBoxes::Shown()[0].texte);
}

TEST_F(MainVisite, AClickIsCheckedOnItsHiveAndARefusedOneLeavesTheCurrentHive)
{
    ouvre();
    TCourantPourTests::Ruche(r1);
    // A hive of another apiary handed by the view: refused, nothing opened, R1 still current.
    TOBox autre;
    TFigure *ailleurs = autre.NouvelleFigure();
    autre.Ruches.PlaceEnOrdre(ailleurs);
    TestBoxes::Answer(mrOk);
    Q_EMIT vue()->OuvreVisite(ailleurs, 101);
    EXPECT_FALSE(Fenetre().VisitForm().isVisible());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Aucune ruche n'est sélectionnée\r\rPointer une ruche et recommencer."), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(r1, static_cast<TFigure *>(RucheCourante));
    // No hive pointed at: nothing runs, and R1 stays current.
    Q_EMIT vue()->DoubleClicRuche(nullptr);
    EXPECT_FALSE(Fenetre().VisitForm().isVisible());
    EXPECT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(r1, static_cast<TFigure *>(RucheCourante));
}

TEST_F(MainVisite, F3ModifiesTheLastVisitOfTheCurrentHive)
{
    ouvre();
    const TLigneCommande *f3 = Commandes::LigneDeTouche(114);
    ASSERT_NE(nullptr, f3);
    TCourantPourTests::Ruche(r1);
    TestBoxes::Answer(mrOk);
    EXPECT_TRUE(Commandes::Execute(*f3, TAppel{.ligne = f3}));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Aucune visite n'a été trouvée pour R1"), TestBoxes::Shown()[0].texte.simplified());
    visite(*r1, DateToPacked(QDate(2026, 5, 1)), 2);
    visite(*r1, DateToPacked(QDate(2026, 6, 1)), 4);
    EXPECT_TRUE(Commandes::Execute(*f3, TAppel{.ligne = f3}));
    TVisitForm &f = Fenetre().VisitForm();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ('m', f.cMod);
    EXPECT_EQ(QStringLiteral("\"Bois\" - Visite de R1"), f.windowTitle()) << "captioned as a click opens it";
    EXPECT_EQ(4, f.cboxPopu->currentIndex());
    // Saved, the visit marks the apiary modified and the form closes.
    f.cboxComport->setCurrentIndex(1);
    QTest::mouseClick(f.bEnreg, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(1, r1->Visits.Items.back().db[26]);
    EXPECT_TRUE(RucherCourant->Modified());
}

TEST_F(MainVisite, ClosingTheTabLetsTheFormGoOfItsApiary)
{
    ouvre();
    ASSERT_TRUE(Fenetre().CreeVisite(*RucherCourant, r1, 'e', DateToPacked(QDate(2026, 6, 15))));
    TVisitForm &f = Fenetre().VisitForm();
    f.cboxPopu->setCurrentIndex(3);
    Ecrite(*RucherCourant);
    Fenetre().Fermer1Click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(nullptr, f.Modele().Rucher());
    EXPECT_EQ(TEnreg::PasOuverte, f.bEnregClick());
}

TEST_F(MainVisite, AnAbsentQueenOpensTheQueenFormOnTheVisitedHive)
{
    ouvre();
    r1->Reine[3] = 0;
    ASSERT_TRUE(Fenetre().CreeVisite(*RucherCourant, r1, 'e', DateToPacked(QDate(2026, 6, 15))));
    TVisitForm &f = Fenetre().VisitForm();
    // The form names its hive: the pointer may have left it.
    TCourantPourTests::Ruche(nullptr);
    TestDialogs::AnswerChoix(1); // "Reine absente"
    f.cboxPopu->setCurrentIndex(1);
    EXPECT_EQ(QStringLiteral("\"Bois\" - Reine de  R1"), FermeFormeReine());
    f.hide();
}

TEST_F(MainVisite, TheRearingPlannerWritesItsVisitAndHandsItToTheInspectionForm)
{
    ouvre();
    Reglages.DureeIncub = 15;
    const std::uint16_t d = DateToPacked(QDate(2026, 5, 12));
    ValideElevage(*r1, d, {false, 1}, false);
    TCourantPourTests::Ruche(r1);
    TestBoxes::Answer(mrOui); // into a visit
    TestBoxes::Answer(mrOui); // completed now
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Eleverdesreines1")));
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Visite de \"R1\" créée\rIl faudra la compléter\r\rLa compléter maintenant ?"),
              TestBoxes::Shown()[1].texte);
    TVisitForm &f = Fenetre().VisitForm();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ('m', f.cMod);
    EXPECT_EQ(r1, f.Fvis.get());
    EXPECT_TRUE(RucherCourant->Modified());
    f.hide();
}

TEST_F(MainVisite, ShownHistoriesOpenTheHistoryWindowWhateverOpenedThem)
{
    ouvre();
    const std::uint16_t d = DateToPacked(QDate(2026, 6, 1));
    visite(*r1, d, 4);
    RucherCourant->DatesVisit.PlaceEnOrdre(d);
    // The hive symbol's history press, then one date of the hive as the visit tree and the
    // search window ask it.
    Q_EMIT vue()->OuvreVisite(r1, 104);
    auto *h = Fenetre().findChild<THistoForm *>();
    ASSERT_NE(nullptr, h);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ('h', h->Mode());
    EXPECT_EQ(QStringLiteral("\"Bois\" - Historique de R1"), h->windowTitle());
    EXPECT_TRUE(h->VisitMemo->GetText().contains(QStringLiteral("Beaucoup d'abeilles")));
    EXPECT_TRUE(Fenetre().CreeVisite(*RucherCourant, r1, 'f', d));
    EXPECT_EQ('f', h->Mode());
    EXPECT_TRUE(h->windowTitle().startsWith(QStringLiteral("\"Bois\" - Visite de R1 ")));
    EXPECT_TRUE(Fenetre().CreeVisite(*RucherCourant, nullptr, 'd', d));
    EXPECT_EQ('d', h->Mode());
    // The inspection form itself stays closed; the entry modes are its own.
    EXPECT_FALSE(Fenetre().VisitForm().isVisible());
    EXPECT_EQ(1, Fenetre().findChildren<THistoForm *>().size());
}

TEST_F(MainVisite, TheVisitsPhotoItemsUseThePhotoPickerAndFillTheStripOfTheFormsApiary)
{
    ouvre();
    QTemporaryDir sources;
    const QString jpg = sources.filePath(QStringLiteral("ruche.jpg"));
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(jpg, "JPG"));
    TDemandeFichiers vu;
    SetChoixFichiersHandler([&](const TDemandeFichiers &dem) {
        vu = dem;
        return QStringList{jpg};
    });
    ASSERT_TRUE(Coche("bPhotos", true));
    const std::uint16_t d = DateToPacked(QDate(2026, 6, 3));
    ASSERT_TRUE(Fenetre().CreeVisite(*RucherCourant, r1, 'e', d));
    TVisitForm &f = Fenetre().VisitForm();
    // Another tab with a hive of the same name is shown meanwhile: the photos stay the form's.
    OuvreAvecRuches(QStringLiteral("Pre"), {QStringLiteral("R1")});
    Q_EMIT f.puAutreAction->aboutToShow();
    EXPECT_TRUE(f.AjoutePhotos1->isEnabled());
    EXPECT_FALSE(f.RetirePhotos1->isEnabled()); // no photo of that visit yet
    f.AjoutePhotos1->trigger();
    EXPECT_EQ(QStringLiteral("Ajouter des photos de la visite du rucher \"Bois\""), vu.Titre);
    const QString dossier = CheminPhotos(QStringLiteral("Bois"));
    EXPECT_TRUE(QFileInfo::exists(dossier + QStringLiteral("R001.0306.0.jpg")));
    EXPECT_FALSE(QFileInfo::exists(CheminPhotos(QStringLiteral("Pre"))));
    // The strip shows that visit's photos; removing is now offered.
    auto *strip = qobject_cast<TImagesPanel *>(Fenetre().phPanel);
    ASSERT_NE(nullptr, strip);
    EXPECT_EQ(QStringList{QStringLiteral(" R001.0306.0.bmp")}, strip->slNf);
    Q_EMIT f.puAutreAction->aboutToShow();
    EXPECT_TRUE(f.RetirePhotos1->isEnabled());
}

} // namespace

// Each visit command called on Pre's R1 while Bois, with its own R1, is shown opens the form or
// the history on Pre's R1; Bois, its hive and its tab stay as they were.
TEST_F(MainVisite, TheVisitCommandsOpenTheHiveOfTheirCallNotTheShownTabsNamesake)
{
    const std::uint16_t d = DateToPacked(QDate(2026, 6, 1));
    TOBox &pre = OuvreAvecRuches(QStringLiteral("Pre"), {QStringLiteral("R1"), QStringLiteral("R2")});
    TFigure *p1 = pre.Ruches.GetByName(QStringLiteral("R1"));
    visite(*p1, d, 4);
    pre.DatesVisit.PlaceEnOrdre(d);
    TOBox &bois = OuvreAvecRuches(QStringLiteral("Bois"), {QStringLiteral("R1")});
    TFigure *b1 = bois.Ruches.GetByName(QStringLiteral("R1"));
    visite(*b1, DateToPacked(QDate(2026, 5, 1)), 2);
    bois.DatesVisit.PlaceEnOrdre(DateToPacked(QDate(2026, 5, 1)));
    const struct {
        const char *objet; // nullptr: the history press on Pre's plan
        int tag;
        char mode;
    } cas[] = {{"Declarerunevisite1", 0, 'e'}, {"DerniereVisite", 0, 'm'}, {"Modifierlavisitedu1", d, 'm'}, {nullptr, 0, 'h'}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.objet ? c.objet : "history press");
        Espace().Courante(pre, p1);
        Espace().Courante(bois, b1);
        ASSERT_EQ(&bois, static_cast<TOBox *>(RucherCourant));
        TAppel a;
        a.rucher = &pre;
        a.ruche = p1;
        a.tag = c.tag;
        if (c.objet)
            EXPECT_TRUE(Commandes::Execute(QLatin1String(c.objet), a));
        else
            Q_EMIT TOBoxVue::VueDe(&pre)->OuvreVisite(p1, 104);
        TVisitForm &f = Fenetre().VisitForm();
        if (c.mode == 'h') {
            auto *h = Fenetre().findChild<THistoForm *>();
            ASSERT_NE(nullptr, h);
            EXPECT_TRUE(h->isVisible());
            EXPECT_EQ(QStringLiteral("\"Pre\" - Historique de R1"), h->windowTitle());
            EXPECT_FALSE(f.isVisible());
        } else {
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(c.mode, f.cMod);
            EXPECT_EQ(&pre, f.Rucher());
            EXPECT_EQ(p1, f.Fvis.get());
            EXPECT_EQ(QStringLiteral("\"Pre\" - Visite de R1"), f.windowTitle());
            if (c.mode == 'm') {
                EXPECT_EQ(4, f.cboxPopu->currentIndex()) << "Pre's visit of that day";
            }
            f.hide();
        }
        EXPECT_EQ(&bois, static_cast<TOBox *>(RucherCourant));
        EXPECT_EQ(b1, bois.Courante());
        EXPECT_EQ(p1, pre.Courante());
        EXPECT_FALSE(bois.Modified());
        EXPECT_FALSE(pre.Modified());
    }
    EXPECT_EQ(0, TestBoxes::Pending());
}

// The save and a visit's deletion, called on Pre while Bois, with a hive of the same name and a
// visit of the same day, is shown and modified too: Pre is written and loses its visit, Bois
// keeps both.
TEST_F(MainVisite, TheSaveAndAVisitsDeletionActOnTheBoxOfTheirCallNotTheShownTab)
{
    const std::uint16_t d = DateToPacked(QDate(2026, 6, 3));
    TOBox &pre = OuvreAvecRuches(QStringLiteral("Pre"), {QStringLiteral("R1")});
    TOBox &bois = OuvreAvecRuches(QStringLiteral("Bois"), {QStringLiteral("R1")});
    for (TOBox *b : {&pre, &bois}) {
        TFigure *f = b->Ruches.GetByName(QStringLiteral("R1"));
        visite(*f, d, 4);
        b->AddDates(*f);
        Espace().Courante(*b, f);
        MarqueModifiee(*b);
    }
    TAppel a;
    a.rucher = &pre;
    a.ruche = pre.Ruches.GetByName(QStringLiteral("R1"));
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Enregistrer1"), a));
    EXPECT_FALSE(pre.Modified());
    EXPECT_TRUE(bois.Modified());

    QString montree;
    QTimer::singleShot(0, [&montree] {
        // Inside the form's run: the hive it names, its one date chosen, OK.
        montree = CorrigeForm->rchLab->text() + u' ' + CorrigeForm->cboxDate->currentText();
        CorrigeForm->cboxDateChange();
        TestBoxes::Answer(mrOk);
        CorrigeForm->bOkClick();
    });
    a.tag = 0; // the row's: delete
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Supprimerunevisite1"), a));
    EXPECT_EQ(QStringLiteral("R1 3 Juin 2026"), montree);
    EXPECT_EQ(0, pre.Ruches.GetByName(QStringLiteral("R1"))->Visits.Count());
    EXPECT_EQ(1, bois.Ruches.GetByName(QStringLiteral("R1"))->Visits.Count());
    EXPECT_EQ(&bois, static_cast<TOBox *>(RucherCourant));
    EXPECT_EQ(0, TestBoxes::Pending());
}
