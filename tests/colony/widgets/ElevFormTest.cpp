// The rearing planner on a rearing hive: what an opening shows and leaves untouched, a cycle
// started, validated and written into its visit, its calendar from the data folder's model,
// the stop, and the cycle days on a shorter incubation.
#include "DossierDonneesTemp.h"
#include "TestEdition.h"
#include "../FakeVisitHotes.h"
#include "MoisJour.h"
#include "RadioGroup.h"
#include "TestBoxes.h"
#include "VisitFixtures.h"
#include "kwRichEdit.h"
#include "uApiBox.h"
#include "uApiTypes.h"
#include "uDicoVisite.h"
#include "uElev.h"
#include "uReine.h"
#include "uReglages.h"
#include "uRichInfo.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <gtest/gtest.h>

#include <utility>

namespace {

struct ElevFenetre : testing::Test {
    DossierDonneesTemp dossier;
    TOBox box;
    TFigure *f = nullptr;
    FakeEspaceVisite espace;
    TElevForm form{espace};
    const PackedDate lundi12Mai = PackedOf(12, 5, 2025);

    void SetUp() override
    {
        FixToday(15, 5, 2025);
        DateCourante = PackedOf(15, 5, 2025);
        QDir().mkpath(DossierDonnees + QStringLiteral("Modèles"));
        Reglages.DureeIncub = 15;
        box.Nom = QStringLiteral("Bois");
        f = RucheDeTest(box, QStringLiteral("E1"));
        // A queen born last year, marked, numbered 7.
        f->Reine = {PackedOf(1, 5, 2024), PackedOf(3, 5, 2024), 7, 4, 1, 0, 2, 0xFFFF, 0xFFFF, 0, 0, 0};
    }
    void TearDown() override
    {
        EXPECT_EQ(TestBoxes::Pending(), 0);
        form.hide();
    }
    void modele(const char *nom, const QByteArray &texte)
    {
        QFile m(DossierDonnees + QStringLiteral("Modèles/") + QLatin1String(nom));
        ASSERT_TRUE(m.open(QIODevice::WriteOnly));
        m.write(texte);
    }
};

TEST_F(ElevFenetre, AHiveWithoutRearingOpensOnTheStartButtonAndWritesNothing)
{
    const Tr avant = f->Reine;
    ASSERT_TRUE(form.Ouvre(box, *f));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Elevage de reine sur E1"));
    EXPECT_TRUE(form.bDemarrer->isEnabled());
    EXPECT_FALSE(form.bValid->isEnabled());
    EXPECT_FALSE(form.bSupprimer->isEnabled());
    EXPECT_FALSE(form.dtDate->isVisibleTo(&form));
    EXPECT_EQ(form.Re->toPlainText(), QStringLiteral("Cette zône recevra des exemples de calendriers."));
    EXPECT_EQ(form.lbEtat->text(), QStringLiteral("Aucun élevage n'est planifié dans E1"));
    EXPECT_EQ(form.lbDuree->text(), QStringLiteral("Durée de cycle choisie: 15 jours"));
    EXPECT_EQ(f->Reine, avant);
    EXPECT_EQ(Pas({&box}) + espace.avis.Nombre(), 0);

    // "Valider" waits for a date.
    form.bDemarrerClick();
    EXPECT_EQ(form.lbEtat->text(), QStringLiteral("Choisir date et options, puis valider"));
    EXPECT_TRUE(form.dtDate->isVisibleTo(&form));
    EXPECT_EQ(form.dtDate->title(), QStringLiteral("Date de transfert des larves"));
    EXPECT_FALSE(form.bValid->isEnabled());
    form.dtDate->Init(lundi12Mai, true);
    Q_EMIT form.dtDate->OnChange();
    EXPECT_TRUE(form.bValid->isEnabled());
}

TEST_F(ElevFenetre, AValidatedCycleIsStoredWrittenIntoItsVisitAndCalendared)
{
    modele("GRC.txt", "* comment\r\n Greffage\r\nJ+5 : x\r\n\r\nC1 sur J-2 : GAR");
    modele("GR.txt", "J+1 : x");
    ASSERT_TRUE(form.Ouvre(box, *f));
    form.bDemarrerClick();
    form.dtDate->Init(lundi12Mai, true);
    form.cbIncub->setChecked(true);
    form.rgBut->setItemIndex(1);
    TestBoxes::Answer(mrOui); // into a visit
    TestBoxes::Answer(mrNon); // not completed now
    form.bValidClick();
    ASSERT_EQ(TestBoxes::Shown().size(), 2u);
    EXPECT_EQ(TestBoxes::Shown()[0].texte,
              QStringLiteral("Cet élevage devrait être intégré dans une visite du Lundi 12 Mai 2025\r\rL'intégrer maintenant ?"));
    EXPECT_EQ(TestBoxes::Shown()[1].texte,
              QStringLiteral("Visite de \"E1\" créée\rIl faudra la compléter\r\rLa compléter maintenant ?"));
    // The block: the transfer date, the hive orphan, the options beside the queen's bits.
    EXPECT_EQ(f->Reine[5], lundi12Mai);
    EXPECT_EQ(f->Reine[3], etOrpheline);
    EXPECT_EQ(f->Reine[6] & 0x1F, 2) << "the queen's filiation stays";
    const TOptionsElevage o = LitOptions(*f);
    EXPECT_TRUE(o.incubateur);
    EXPECT_EQ(o.objectif, 1);
    EXPECT_EQ(f->PropRuche[ppContourVert], 0);
    TVisite v;
    ASSERT_NE(f->Visits.vGet(lundi12Mai, v), AucunIndex);
    EXPECT_EQ(v.GetToken(tkElevage), QStringLiteral("0 1 12972 _ _ _ X Remérer des colonies"));
    EXPECT_GE(Pas({&box}), 1);
    EXPECT_TRUE(box.Modified());
    EXPECT_EQ(form.lbEtat->text(), QStringLiteral("Elevage en cours dans E1"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.VisiteACompleter(), 0);
    // The incubator's model: markers dated, abbreviations expanded, the last line kept.
    EXPECT_EQ(form.Re->toPlainText(), QStringLiteral("\t\t\t Greffage\nSamedi 17 Mai : x\n \ncadre(s) de couvain sur Samedi 10 Mai : "
                                                     "grille à reine"));

    // A later validation asks nothing more; "Supprimer" stops the cycle after its question.
    const std::size_t vues = TestBoxes::Shown().size();
    form.cbIncub->click();
    EXPECT_EQ(TestBoxes::Shown().size(), vues);
    EXPECT_FALSE(LitOptions(*f).incubateur);
    f->Reine[3] = 0;
    Ecrite(box);
    TestBoxes::Answer(mrOui);
    form.bSupprimerClick();
    EXPECT_EQ(TestBoxes::Shown().back().texte, QStringLiteral("Voulez-vous vraiment arrêter\rcet élevage de reines ?"));
    EXPECT_EQ(f->Reine[5], 0);
    EXPECT_EQ(f->Reine[3], etOrpheline);
    EXPECT_TRUE(box.Modified());
    EXPECT_TRUE(form.bDemarrer->isEnabled());
}

// The program folder brings a model for every objective, each giving a dated calendar: a first
// use copies them into the data folder, "Modèle" / "Initialiser" brings one back.
TEST_F(ElevFenetre, TheProgramFolderBringsADatedModelForEveryObjective)
{
    DossierProgramme = QStringLiteral(MELVADO_PROGRAMME);
    const struct {
        int objectif;
        bool incubateur;
        const char *modele;
        const char *titre;
    } cas[] = {
        {0, false, "GA.txt", "Elevage pour agrandir le rucher"},
        {1, false, "GR.txt", "Elevage pour remérer des colonies"},
        {1, true, "GRC.txt", "Elevage en couveuse pour remérer des colonies"},
        {2, false, "G.txt", "Elevage de reines"},
        {3, true, "G.txt", "Elevage de reines"},
    };
    ASSERT_TRUE(form.Ouvre(box, *f));
    form.bDemarrerClick();
    form.dtDate->Init(lundi12Mai, true);
    for (const auto &c : cas) {
        form.rgBut->setItemIndex(c.objectif);
        form.cbIncub->setChecked(c.incubateur);
        TestBoxes::Answer(mrOui);
        form.InitialiserModele();
        EXPECT_TRUE(QFile::exists(DossierDonnees + QStringLiteral("Modèles/") + QLatin1String(c.modele))) << c.modele;
        const QString texte = form.Re->toPlainText();
        EXPECT_TRUE(texte.startsWith(QStringLiteral("\t\t\t ") + QString::fromUtf8(c.titre))) << c.modele;
        EXPECT_TRUE(texte.contains(QStringLiteral("Lundi 12 Mai : Transfert de larves"))) << c.modele;
        EXPECT_TRUE(texte.contains(QStringLiteral("Samedi 24 Mai : Naissance des reines vierges"))) << c.modele;
        EXPECT_FALSE(texte.contains(QRegularExpression(QStringLiteral("J[+-]\\d")))) << c.modele << " a marker left";
        QTextCursor suite = form.Re->document()->find(QStringLiteral("Transfert de larves"));
        ASSERT_FALSE(suite.isNull());
        EXPECT_EQ(suite.charFormat().foreground().color(), QColor(Qt::black)) << c.modele << " the text after the date reads";
        Q_EMIT form.puRe->aboutToShow();
        EXPECT_TRUE(form.puRe->actions().first()->isEnabled()) << c.modele << " long enough to copy and print";
    }
}

TEST_F(ElevFenetre, ReopeningAsksForTheVisitAgainAndChangesNothingElse)
{
    // A cycle keeping its queen, "Agrandir et remérer", without incubator; the queen is back.
    modele("G.txt", "J+1 : x");
    ValideElevage(*f, lundi12Mai, {false, 2}, true);
    f->Reine[3] = 4;
    const Tr avant = f->Reine;
    const Tp proprietes = f->PropRuche;
    TestBoxes::Answer(mrNon);
    ASSERT_TRUE(form.Ouvre(box, *f));
    EXPECT_EQ(TestBoxes::Shown().back().texte,
              QStringLiteral("Cet élevage devrait être intégré dans une visite du Lundi 12 Mai 2025\r\rL'intégrer maintenant ?"));
    EXPECT_EQ(form.rgBut->ItemIndex(), 2);
    EXPECT_FALSE(form.cbIncub->isChecked());
    EXPECT_TRUE(form.cbConserve->isChecked());
    EXPECT_EQ(form.dtDate->GetDate(), lundi12Mai);
    EXPECT_EQ(f->Reine, avant);
    EXPECT_EQ(f->PropRuche, proprietes);
    EXPECT_EQ(Pas({&box}) + espace.avis.Nombre(), 0);
    EXPECT_FALSE(box.Modified());

    // Yes twice: the visit is written and the planner closes for the inspection form.
    form.hide();
    TestBoxes::Answer(mrOui);
    TestBoxes::Answer(mrOui);
    std::vector<std::pair<QString, PackedDate>> completees;
    form.CompleteVisite = [&completees](const TRefRuche &r, PackedDate d) { completees.emplace_back(r.Nom(), d); };
    EXPECT_FALSE(form.Ouvre(box, *f));
    EXPECT_EQ(form.VisiteACompleter(), lundi12Mai);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ((std::vector<std::pair<QString, PackedDate>>{{QStringLiteral("E1"), lundi12Mai}}), completees);
    EXPECT_TRUE(box.Modified());
    EXPECT_EQ(f->Reine, avant);
}

TEST_F(ElevFenetre, TheCycleDaysFollowTheIncubationLength)
{
    Reglages.DureeIncub = 12;
    ValideElevage(*f, PackedOf(20, 5, 2025), {false, 1}, false);
    DateCourante = PackedOf(25, 5, 2025);
    TestBoxes::Answer(mrNon);
    TestBoxes::Answer(mrOk); // the missing model
    ASSERT_TRUE(form.Ouvre(box, *f));
    EXPECT_EQ(form.tb->maximum(), 13);
    EXPECT_EQ(TestBoxes::Shown().size(), 2u);
    EXPECT_TRUE(form.Re->toPlainText().isEmpty()) << "no model, no calendar";
    const struct {
        int jour;
        const char *libelle, *phase, *tache;
    } cas[] = {
        {1, "J-3 : Samedi 17 Mai 2025", "Stade embryonnaire : Ponte de l'oeuf", ""},
        {4, "J : Mardi 20 Mai 2025", "Stade larvaire : Nourrissement des larves", ""},
        {8, "J+4 : Samedi 24 Mai 2025", "Stade de prépupe (nymphose) : Repos", "Cellule fragile, éviter tout déplacement"},
        {13, "J+9 : Jeudi 29 Mai 2025", "Emergence : Naissance de la reine", ""},
    };
    for (const auto &c : cas) {
        form.tb->setValue(c.jour);
        EXPECT_EQ(form.lbJour->text(), QString::fromUtf8(c.libelle)) << c.jour;
        EXPECT_EQ(form.lbPhase->text(), QString::fromUtf8(c.phase)) << c.jour;
        EXPECT_EQ(form.lbAFaire->text(), QString::fromUtf8(c.tache)) << c.jour;
    }
}

// An erased queen block ($FFFF everywhere, as the queen form's "Effacer" leaves it) holds no
// rearing: the planner offers to start one rather than telling one to come.
TEST_F(ElevFenetre, AfterTheQueenFormsEraseThePlannerHasNoRearing)
{
    TFigure *a2 = RucheDeTest(box, QStringLiteral("A2"));
    {
        TReineForm reine(espace);
        reine.Ouvre(box, *a2);
        TestBoxes::Answer(mrOui);
        reine.bInitClick();
        reine.hide();
    }
    ASSERT_EQ(0xFFFF, a2->Reine[5]);
    EXPECT_EQ(0, GetActuel(*a2, DateCourante));
    ASSERT_TRUE(form.Ouvre(box, *a2));
    EXPECT_EQ(form.lbEtat->text(), QStringLiteral("Aucun élevage n'est planifié dans A2"));
    EXPECT_TRUE(form.bDemarrer->isEnabled());
    EXPECT_FALSE(form.bSupprimer->isEnabled());
}

// Modeless, the planner stays on the hive it was opened on while another becomes current; an
// undo refreshes its state, its hive removed or its apiary closed closes it.
TEST_F(ElevFenetre, ItStaysOnItsHiveAndClosesWhenItGoes)
{
    modele("GR.txt", "J+1 : x");
    TFigure *e2 = RucheDeTest(box, QStringLiteral("E2"));
    ASSERT_TRUE(form.Ouvre(box, *f));
    box.Designe(e2);
    form.bDemarrerClick();
    form.dtDate->Init(lundi12Mai, true);
    TestBoxes::Answer(mrNon); // not into a visit
    form.bValidClick();
    EXPECT_EQ(lundi12Mai, f->Reine[5]);
    EXPECT_EQ(0, e2->Reine[5]);
    EXPECT_EQ(form.lbEtat->text(), QStringLiteral("Elevage en cours dans E1"));

    box.Annulable();
    box.Undo();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Ruche(), box.Ruches.GetByName(QStringLiteral("E1")));
    box.LibereFigure(form.Ruche());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(nullptr, form.Ruche());
    {
        TOBox autre;
        TFigure *p = RucheDeTest(autre, QStringLiteral("P1"));
        ASSERT_TRUE(form.Ouvre(autre, *p));
        EXPECT_TRUE(form.isVisible());
    }
    EXPECT_FALSE(form.isVisible());
}

// Without the program's pictures the planner draws its cycle, laid out for the pointer's day
// (column X is day Incub x 0.0035 x X); the program's cycle picture replaces it, and its grafting
// picture comes beside a dated cycle only.
TEST_F(ElevFenetre, ThePlannerShowsItsCycleAndMethodPictures)
{
    QTemporaryDir programme;
    DossierProgramme = programme.path() + u'/';
    ASSERT_TRUE(form.Ouvre(box, *f));
    const QPixmap dessin = form.lbCycle->pixmap();
    ASSERT_FALSE(dessin.isNull());
    EXPECT_FALSE(form.imgMethode->isVisibleTo(&form));
    for (const int jour : {1, 4, 10, 16}) {
        const QPointF centre((jour / (15 * 0.0035)), 10);
        ASSERT_LT(centre.x(), dessin.width()) << jour;
        QMouseEvent survol(QEvent::MouseMove, centre, form.lbCycle->mapToGlobal(centre), Qt::NoButton, Qt::NoButton,
                           Qt::NoModifier);
        QCoreApplication::sendEvent(form.lbCycle, &survol);
        EXPECT_EQ(jour, form.tb->value());
    }
    form.hide();

    QDir().mkpath(DossierProgramme + QStringLiteral("Doc/Images"));
    for (const auto &[nom, taille] : {std::pair{"CycleReine15.jpg", QSize(320, 60)}, std::pair{"Greffage.jpg", QSize(90, 70)}}) {
        QImage img(taille, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        ASSERT_TRUE(img.save(DossierProgramme + QStringLiteral("Doc/Images/") + QLatin1String(nom)));
    }
    ASSERT_TRUE(form.Ouvre(box, *f));
    EXPECT_EQ(QSize(320, 60), form.lbCycle->pixmap().size());
    EXPECT_FALSE(form.imgMethode->isVisibleTo(&form)) << "no cycle dated yet";
    form.hide();
    ValideElevage(*f, lundi12Mai, {false, 1}, false);
    modele("GR.txt", "J+1 : x");
    TestBoxes::Answer(mrNon); // not into a visit
    ASSERT_TRUE(form.Ouvre(box, *f));
    EXPECT_TRUE(form.imgMethode->isVisibleTo(&form));
    EXPECT_EQ(QSize(90, 70), form.imgMethode->pixmap().size());
}

} // namespace
