// The properties form: boxes set for every hive, the opening and "Valider" storing each count
// alone after an undo snapshot, the count question, the model written at once with its picture
// (a late answer dropped), the extensions, the whole-apiary model and the user's model list.
#include "../FakeVisitHotes.h"
#include "TestEdition.h"
#include "HttpTestServer.h"
#include "TestBoxes.h"
#include "TestDialogs.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uMemo.h"
#include "uPropri.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <gtest/gtest.h>

namespace {

QByteArray jpeg()
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkYellow);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return b;
}

struct PropriFenetre : testing::Test {
    TOBox box;
    FakeEspaceVisite espace;
    FakeFormesVisite formes;
    TPropriForm form{espace, formes};

    void SetUp() override
    {
        box.Nom = QStringLiteral("Le Pré");
        SiteEditeur = QStringLiteral("http://127.0.0.1:9/");
    }

    TFigure *ruche(const QString &nom, char typ = 'R') { return RucheEquipee(box, nom, typ); }
    void ouvre(TFigure &f)
    {
        form.Ouvre(box, f);
        form.show();
    }
    // The user picks item i of cb.
    static void choisit(QComboBox *cb, int i)
    {
        cb->setCurrentIndex(i);
        Q_EMIT cb->activated(i);
    }
};

// Opened, the form shows every box for every hive and validates what it shows: an undo
// snapshot, the apiary modified, each count stored alone, an empty box leaving its byte.
TEST_F(PropriFenetre, OpeningShowsEveryBoxForEveryHiveAndMarksTheApiaryModified)
{
    struct Cas {
        std::uint8_t octet, valeur;
        QComboBox *TPropriForm::*boite;
        const char *texte;
        std::uint8_t stocke;
    } cas[] = {
        {ppCorps, 0x00, &TPropriForm::cboxCorps, "1", 0x01},
        {ppCorps, 0x13, &TPropriForm::cboxCorps, "3", 0x03},
        {ppCorps, 0x0F, &TPropriForm::cboxCorps, "", 0x0F},
        {ppCadresHausse, 10, &TPropriForm::cboxCadresHausse, "10", 10},
        {ppCadresHausse, 255, &TPropriForm::cboxCadresHausse, "", 255}, // after a hive of 10: not kept
        {ppNourrisseur, 2, &TPropriForm::cboxNourrisseur, "couvre-cadre", 2},
        {ppNourrisseur, 9, &TPropriForm::cboxNourrisseur, "", 9},
        {ppModele, 8, &TPropriForm::cboxSorte, "Dadant corps", 8},
        {ppModele, 200, &TPropriForm::cboxSorte, "", 200},
    };
    int i = 0;
    for (const Cas &c : cas) {
        TFigure *f = ruche(QStringLiteral("R%1").arg(++i));
        f->PropRuche[c.octet] = c.valeur;
        Ecrite(box);
        ouvre(*f);
        EXPECT_EQ(QLatin1String(c.texte), (form.*c.boite)->currentText()) << i;
        EXPECT_TRUE(box.Modified()) << i;
        EXPECT_EQ(i, Pas({&box}));
        EXPECT_FALSE(form.NonSauve()) << i;
        form.reject();
        EXPECT_EQ(c.stocke, f->PropRuche[c.octet]) << i;
    }
}

TEST_F(PropriFenetre, CaptionKindLabelAndStateText)
{
    TFigure *n = ruche(QStringLiteral("N4"), 'N');
    n->PropRuche[ppModele] = 3;
    n->PropRuche[ppMorte] = 1;
    ouvre(*n);
    EXPECT_EQ(QStringLiteral("Propriètés actuelles de N4  ( Miniplus )"), form.windowTitle());
    EXPECT_EQ(QStringLiteral("Type de ruchette"), form.TypeLab->text());
    EXPECT_EQ(16, form.cboxSorte->count());
    EXPECT_FALSE(form.bExtType->isEnabled());
    EXPECT_TRUE(form.Re->isVisible());
    EXPECT_TRUE(form.Re->GetText().contains(QStringLiteral("Cette colonie est morte")));
    EXPECT_TRUE(form.bHausses->isEnabled());
    EXPECT_FALSE(form.bDescriptif->isEnabled());
}

TEST_F(PropriFenetre, ValidateStoresTheBoxesEachCountAlone)
{
    TFigure *f = ruche(QStringLiteral("R1"));
    f->PropRuche[ppCorps] = 0x13;
    ouvre(*f);
    form.clbParticularites->item(5)->setCheckState(Qt::Checked); // sur balance
    TestBoxes::Answer(mrOui);
    choisit(form.cboxCorps, 2);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Ce changement du nombre de corps\rne sera pas inscrit dans les visites.\r\rContinuer ?"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(1, Pas({&box})); // the opening's
    EXPECT_EQ(0xFF, f->PropRuche[ppParticularites]);
    QTest::mouseClick(form.bValider, Qt::LeftButton);
    EXPECT_EQ(0xDF, f->PropRuche[ppParticularites]);
    EXPECT_EQ(0x02, f->PropRuche[ppCorps]);
    EXPECT_EQ(0x01, f->PropRuche[ppHausses]); // kept at 1, stored alone
    EXPECT_EQ(2, Pas({&box}));
    EXPECT_TRUE(box.Modified());
}

TEST_F(PropriFenetre, CountQuestionAnsweredNoPutsTheBoxBack)
{
    TFigure *f = ruche(QStringLiteral("R1"));
    ouvre(*f);
    TestBoxes::Answer(mrNon);
    choisit(form.cboxHausses, 3);
    EXPECT_EQ(QStringLiteral("1"), form.cboxHausses->currentText());
    choisit(form.cboxHausses, 1); // the stored number: nothing asked
    EXPECT_EQ(1u, TestBoxes::Shown().size());
}

TEST_F(PropriFenetre, EmptyFrameCountStopsValidation)
{
    TFigure *f = ruche(QStringLiteral("R1"));
    f->PropRuche[ppCadresHausse] = 255;
    ouvre(*f);
    form.clbParticularites->item(0)->setCheckState(Qt::Checked);
    TestBoxes::Answer(mrOk);
    QTest::mouseClick(form.bValider, Qt::LeftButton);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Les nombres de cadres (corps et hausse) doivent être définis\r\rImpossible de valider"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(0xFF, f->PropRuche[ppParticularites]);
    // The opening's validation is kept; the button's, refused, gives its step back.
    EXPECT_TRUE(box.Modified());
    EXPECT_EQ(1, Pas({&box}));
}

TEST_F(PropriFenetre, FramesPerSuperExtendedToTwoHives)
{
    TFigure *f = ruche(QStringLiteral("R1"));
    TFigure *r2 = ruche(QStringLiteral("R2"));
    TFigure *r3 = ruche(QStringLiteral("R3"));
    ouvre(*f);
    form.cboxCadresHausse->setCurrentIndex(7); // 10
    formes.reponseChoix = QStringLiteral("R2,R3");
    QTest::mouseClick(form.bExtCadresHausse, Qt::LeftButton);
    EXPECT_EQ(QStringList({"X R1"}), formes.choix);
    EXPECT_EQ(10, r2->PropRuche[ppCadresHausse]);
    EXPECT_EQ(10, r3->PropRuche[ppCadresHausse]);
    EXPECT_EQ(9, f->PropRuche[ppCadresHausse]); // its own waits for "Valider"
}

// The publisher's server holds the Warré picture only; R1 is shown and given that model.
struct PropriImage : PropriFenetre {
    HttpTestServer serveur;
    TFigure *f = nullptr;
    void SetUp() override
    {
        PropriFenetre::SetUp();
        serveur.serve(QStringLiteral("/images/Ruches/Warre.jpg"), 200, jpeg(), QDateTime(), "image/jpeg");
        SiteEditeur = serveur.url(QStringLiteral("/"));
        f = ruche(QStringLiteral("R1"));
        ouvre(*f);
        choisit(form.cboxSorte, 24);
    }
};

TEST_F(PropriImage, ModelIsWrittenAtOnceAndItsPictureReplacesTheText)
{
    EXPECT_EQ(24, f->PropRuche[ppModele]);
    EXPECT_EQ(2, Pas({&box})); // the opening's and the model's
    EXPECT_TRUE(form.bExtType->isEnabled());
    EXPECT_EQ(QStringLiteral("Propriètés actuelles de R1  ( Warré )"), form.windowTitle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ReponsesImage() == 1; }, 5000));
    EXPECT_TRUE(form.imgModele->isVisible());
    EXPECT_FALSE(form.Re->isVisible());
    EXPECT_EQ(400, form.imgModele->pixmap().width());

    // "à définir" hides both.
    choisit(form.cboxSorte, 0);
    EXPECT_FALSE(form.imgModele->isVisible());
    EXPECT_FALSE(form.Re->isVisible());
    EXPECT_FALSE(form.bExtType->isEnabled());
}

TEST_F(PropriImage, LateOrFailedPictureLeavesTheText)
{
    choisit(form.cboxSorte, 1); // Alberti: no picture; the Warré answer comes late
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ReponsesImage() == 1; }, 5000));
    EXPECT_FALSE(form.imgModele->isVisible());
    EXPECT_TRUE(form.Re->isVisible());

    choisit(form.cboxSorte, 23); // Voirnot: not served
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ReponsesImage() == 2; }, 5000));
    EXPECT_FALSE(form.imgModele->isVisible());
    EXPECT_TRUE(form.Re->isVisible());
}

TEST_F(PropriFenetre, WholeApiaryModelLeavesTheNuclei)
{
    for (int i = 1; i <= 12; ++i)
        ruche(QStringLiteral("R%1").arg(i))->PropRuche[ppCadresCorps] = 9;
    for (int i = 1; i <= 3; ++i)
        ruche(QStringLiteral("N%1").arg(i), 'N');
    TFigure *f = box.Ruches.GetByName(QStringLiteral("R1"));
    ouvre(*f);
    choisit(form.cboxSorte, 8);
    form.cboxCadres->setCurrentIndex(10);
    // The frames question closed without an answer: no hive takes the model.
    std::vector<std::uint8_t> modeles;
    for (const TFigure *r : box.Ruches.Items)
        modeles.push_back(r->PropRuche[ppModele]);
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrFerme);
    QTest::mouseClick(form.bExtType, Qt::LeftButton);
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    for (std::size_t i = 0; i < modeles.size(); ++i)
        EXPECT_EQ(modeles[i], box.Ruches.Items[i]->PropRuche[ppModele]) << box.Ruches.Items[i]->NomR.toStdString();
    TestBoxes::Install();
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrNon);
    TestBoxes::Answer(mrOk);
    QTest::mouseClick(form.bExtType, Qt::LeftButton);
    ASSERT_EQ(3u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Etes vous certain que toutes les ruches de \"Le Pré\" sont de type \"Dadant corps\" ?"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(QStringLiteral("12 ruches \"Dadant corps\" dans \"Le Pré\"\r\rToutes ces ruches ont-elles 10 cadres ?"),
              TestBoxes::Shown()[1].texte);
    EXPECT_EQ(QStringLiteral("12 ruches \"Dadant corps\" dans \"Le Pré\""), TestBoxes::Shown()[2].texte);
    for (TFigure *r : box.Ruches.Items) {
        EXPECT_EQ(r->cTyp == 'R' ? 8 : 0, r->PropRuche[ppModele]) << r->NomR.toStdString();
        EXPECT_EQ(r->cTyp == 'R' ? 9 : 10, r->PropRuche[ppCadresCorps]) << r->NomR.toStdString();
    }
}

TEST_F(PropriFenetre, ParticularitiesGoToTheCopyingForm)
{
    TFigure *f = ruche(QStringLiteral("R1"));
    QStringList appels;
    form.Etendre = [&](TOBox &b, TFigure &F) { appels << b.Nom + u' ' + F.NomR; };
    ouvre(*f);
    form.clbParticularites->item(3)->setCheckState(Qt::Checked); // fond ventilé
    QTest::mouseClick(form.bEtendre, Qt::LeftButton);
    EXPECT_EQ(0xF7, f->PropRuche[ppParticularites]);
    EXPECT_EQ(QStringList({"Le Pré R1"}), appels);
    EXPECT_EQ(2, Pas({&box})); // the opening's and the particularities'.
}

TEST_F(PropriFenetre, UserModelsAreAddedNeverMovedOrRemoved)
{
    Reglages.RModels = QStringLiteral("Ma ruche");
    TFigure *f = ruche(QStringLiteral("R1"));
    ouvre(*f);
    EXPECT_EQ(31, form.cboxSorte->count());
    TestDialogs::AnswerGetStr(true, QStringLiteral("Autre"));
    TestBoxes::Answer(mrOk);
    QTest::mouseClick(form.bPlus, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("Ma ruche"), Reglages.RModels);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);

    TestDialogs::AnswerGetStr(true, QStringLiteral("Ma ruche,Autre"));
    QTest::mouseClick(form.bPlus, Qt::LeftButton);
    EXPECT_EQ(QStringLiteral("Ma ruche,Autre"), Reglages.RModels);
    EXPECT_EQ(32, form.cboxSorte->count());
    ASSERT_FALSE(TestDialogs::GetStrs().empty());
    EXPECT_EQ(QStringLiteral("Ajouter des modèles à la liste"), TestDialogs::GetStrs().back().Capt);
    EXPECT_EQ(QStringLiteral("Vous pouvez ajouter d'autres ruches à la liste.\rLes noms doivent être séparés par des virgules."),
              TestDialogs::GetStrs().back().Explic);
}

TEST_F(PropriFenetre, FrameTypesOpenOnTheirZone)
{
    TFigure *f = ruche(QStringLiteral("R1"));
    ouvre(*f);
    EXPECT_FALSE(form.bTypesCadres->isEnabled());
    std::vector<int> zones;
    form.SetTypesCadres([&](int z) { zones.push_back(z); });
    EXPECT_TRUE(form.bTypesCadres->isEnabled());
    for (QAction *a : form.bTypesCadres->menu()->actions())
        a->trigger();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), zones);
}

// Opened again on another hive, as the pointer does: untouched boxes follow at once; boxes
// changed are asked about first, and a refused validation keeps the form on its hive.
TEST_F(PropriFenetre, GoingToAnotherHiveAsksAboutBoxesChangedFirst)
{
    TFigure *r1 = ruche(QStringLiteral("R1"));
    TFigure *r2 = ruche(QStringLiteral("R2"));
    r2->PropRuche[ppNourrisseur] = 3;
    ouvre(*r1);
    EXPECT_TRUE(form.Go(box, *r2));
    EXPECT_TRUE(TestBoxes::Shown().empty());
    EXPECT_EQ(r2, form.Ruche());
    EXPECT_EQ(QStringLiteral("d'entrée"), form.cboxNourrisseur->currentText());
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Propriètés actuelles de R2 ")));

    const struct {
        const char *quoi;
        std::uint8_t reponse;
        bool cadres; // frames per body left set
        bool suit;
        std::uint8_t nourrisseur; // R1's feeder afterwards
    } cas[] = {
        {"Annuler stays", mrAnnuler, true, false, 0},
        {"Non drops them", mrNon, true, true, 0},
        {"Oui stores them", mrOui, true, true, 4},
        {"a refused validation stays", mrOui, false, false, 4},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.quoi);
        const std::size_t avant = TestBoxes::Shown().size();
        ASSERT_TRUE(form.Go(box, *r1));
        form.cboxNourrisseur->setCurrentIndex(c.cadres ? 4 : 1);
        if (!c.cadres)
            form.cboxCadres->setCurrentIndex(0);
        EXPECT_TRUE(form.NonSauve());
        TestBoxes::Answer(c.reponse);
        if (!c.cadres)
            TestBoxes::Answer(mrOk); // the missing frame count
        EXPECT_EQ(c.suit, form.Go(box, *r2));
        ASSERT_LT(avant, TestBoxes::Shown().size());
        EXPECT_EQ(QStringLiteral("Enregistrer les modifications ?"), TestBoxes::Shown()[avant].texte);
        EXPECT_EQ(c.nourrisseur, r1->PropRuche[ppNourrisseur]);
        EXPECT_EQ(c.suit ? r2 : r1, form.Ruche());
        if (!c.suit) {
            TestBoxes::Answer(mrNon);
            form.reject();
        }
    }
}

// Esc after a count's "Continuer ?", "Quitter" and the program's quit all ask before the boxes
// changed are dropped: Oui stores them, Annuler keeps the form (and the program) open.
TEST_F(PropriFenetre, ChangesAreNeverDroppedUnasked)
{
    TFigure *f = ruche(QStringLiteral("R1"));
    ouvre(*f);
    TestBoxes::Answer(mrOui); // "Continuer ?"
    choisit(form.cboxCorps, 3);
    TestBoxes::Answer(mrAnnuler);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(QStringLiteral("3"), form.cboxCorps->currentText());
    EXPECT_EQ(QStringLiteral("Enregistrer les modifications ?"), TestBoxes::Shown().back().texte);
    TestBoxes::Answer(mrAnnuler);
    EXPECT_FALSE(form.QuestionQuitter()) << "the program keeps running";
    EXPECT_TRUE(form.isVisible());
    TestBoxes::Answer(mrOui);
    EXPECT_TRUE(form.QuestionQuitter());
    EXPECT_EQ(0x03, f->PropRuche[ppCorps]);
    EXPECT_EQ(2, Pas({&box})); // the opening's and the validation's
    EXPECT_FALSE(form.NonSauve());
    const std::size_t vues = TestBoxes::Shown().size();
    QTest::mouseClick(form.bQuitter, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible()) << "nothing left to ask";
    EXPECT_EQ(vues, TestBoxes::Shown().size());
}

// The form holds its hive by a handle: an undo keeps what was typed, a hive removed closes the
// form and says what was lost, a closed apiary closes it.
TEST_F(PropriFenetre, AHiveGoneClosesTheForm)
{
    TFigure *f = ruche(QStringLiteral("R1"));
    ouvre(*f);
    form.cboxNourrisseur->setCurrentIndex(2);
    box.Annulable();
    box.Undo();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(box.Ruches.GetByName(QStringLiteral("R1")), form.Ruche());
    EXPECT_EQ(QStringLiteral("couvre-cadre"), form.cboxNourrisseur->currentText());
    TestBoxes::Answer(mrOk);
    box.LibereFigure(form.Ruche());
    EXPECT_FALSE(form.isVisible());
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("La ruche R1 n'est plus dans le rucher \"Le Pré\".\rSes propriétés modifiées ne sont pas "
                             "enregistrées."),
              TestBoxes::Shown()[0].texte);
    {
        TOBox autre;
        TFigure *p = RucheEquipee(autre, QStringLiteral("P1"));
        ouvre(*p);
        form.Ouvre(autre, *p);
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(nullptr, form.Ruche());
}

// "Hausses": the supers history opens only when supers are managed and the hive has one.
TEST_F(PropriFenetre, TheSupersButtonChecksBeforeOpeningTheHistory)
{
    TFigure *f = ruche(QStringLiteral("R1"));
    ouvre(*f);
    const struct {
        bool gestion;
        const char *historique;
        const char *message;
        std::uint8_t genre;
    } cas[] = {
        {false, "", "Les hausses ne sont pas gérées actuellement..\r\r(Menu \"Edition/Préférences\", onglet \"Données\")",
         ibAvertissement},
        {false, "lun 12/5/2025\t+H9\r\n", "Les hausses ne sont pas gérées actuellement..\r\r(Menu \"Edition/Préférences\", onglet "
                                "\"Données\")",
         ibAvertissement},
        {true, "", "Aucune information n'a été saisie lors des visites..", ibInformation},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.historique);
        const std::size_t avant = TestBoxes::Shown().size();
        Reglages.GestHaus = c.gestion;
        f->Hausses = QString::fromUtf8(c.historique);
        TestBoxes::Answer(mrOk);
        form.bHausses->click();
        ASSERT_EQ(avant + 1, TestBoxes::Shown().size());
        EXPECT_EQ(QString::fromUtf8(c.message), TestBoxes::Shown()[avant].texte);
        EXPECT_EQ(c.genre, TestBoxes::Shown()[avant].genre);
        EXPECT_FALSE(MemoForm().isVisible());
    }
}

} // namespace

// A box shows a stored number as its item number - delta, and reads back delta + the item; a
// number beyond the list or none empties it, an empty box or its empty first item reads none.
TEST(PropriBoites, FillCBoxAndReadCboxGoBetweenNumberAndItem)
{
    QComboBox cb;
    cb.addItems({QString(), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    const struct {
        std::optional<std::uint8_t> v;
        int delta;
        bool videEnTete;
        int item;
        std::optional<std::uint8_t> relu;
    } cas[] = {
        {4, 2, false, 2, 4},           {3, 3, false, 0, 3},          {3, 3, true, 0, std::nullopt},
        {9, 3, false, -1, std::nullopt}, {2, 3, false, -1, std::nullopt}, {std::nullopt, 0, false, -1, std::nullopt},
    };
    for (const auto &c : cas) {
        cb.setCurrentIndex(1);
        TPropriForm::FillCBox(&cb, c.v, c.delta);
        EXPECT_EQ(c.item, cb.currentIndex()) << int(c.v.value_or(255)) << " " << c.delta;
        EXPECT_EQ(c.relu, TPropriForm::ReadCbox(&cb, c.delta, c.videEnTete)) << int(c.v.value_or(255));
    }
}

// "?" shows the compared sizes the program folder holds, at the size the form gives them.
TEST_F(PropriFenetre, TheComparedSizesAreTheProgramFoldersPicture)
{
    const QString avant = DossierProgramme;
    DossierProgramme = QStringLiteral(MELVADO_PROGRAMME);
    ouvre(*ruche(QStringLiteral("R1")));
    QTest::mouseClick(form.bTailles, Qt::LeftButton);
    EXPECT_TRUE(form.imgModele->isVisible());
    EXPECT_FALSE(form.Re->isVisible());
    EXPECT_EQ(QSize(480, 400), form.imgModele->pixmap().size());
    DossierProgramme = avant;
}
