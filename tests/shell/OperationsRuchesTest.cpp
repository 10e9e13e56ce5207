// The main window's hive commands: the removal items, the partner lists, the truck and cellar
// lists and the plan's popup reach the operations on the tab's box and the hive pointed at
// (the operations themselves are tested in tests/espace); super names and the hive buttons.
#include "MainFixture.h"
#include "TestEdition.h"
#include "uEnregistrement.h"

#include "AvisEdition.h"
#include "uColore.h"
#include "uDialoguesSysteme.h"

#include "TestDialogs.h"
#include "uCommandes.h"
#include "uDialogues.h"
#include "uFigureVue.h"
#include "uOBoxVue.h"
#include "uPompe.h"
#include "uReglages.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QEnterEvent>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>

namespace {

struct Operations : MainFixture {
    TOBox &ouvre(const QString &nom, const QStringList &noms) { return OuvreAvecRuches(nom, noms); }
    // Hive nom of the current box loaded on the truck (Tag 1) or put in the cellar (2).
    void enleve(const QString &nom, int tag)
    {
        designe(nom);
        TestBoxes::Answer(mrNon); // not in a visit
        ASSERT_TRUE(Commandes::Execute(QLatin1String(tag == 1 ? "Chargersurlecamion1" : "Placerlacave1")));
    }
    static QByteArray lit(const QString &chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray dossier(const QString &nom)
    {
        QByteArray tout;
        const QDir d(DossierDonnees + nom);
        for (const QString &f : d.entryList(QDir::Files, QDir::Name))
            tout += f.toUtf8() + '\0' + lit(d.filePath(f));
        return tout;
    }
    TFigure *designe(const QString &nom)
    {
        Espace().Courante(*RucherCourant, RucherCourant->Ruches.GetByName(nom));
        return RucheCourante;
    }
    // The hives logged with action a at the working date; empty when none.
    static QString Journal(const TOBox &box, char a)
    {
        for (std::size_t i = 0; i < box.Modif.Actions.size(); ++i)
            if (box.Modif.Actions[i] == a && box.Modif.Dates[i] == DateCourante)
                return box.Modif.slm[qsizetype(i)];
        return QString();
    }
};

} // namespace

// Each removal item acts on the active tab's current hive, never on another apiary's, and the
// truck and cellar lists bring it back into the active tab.
TEST_F(Operations, TheRemovalItemsActOnTheActiveTabsHiveAndTheListsBringItBackThere)
{
    const struct {
        const char *commande;
        QComboBox *TmainForm::*liste; // nullptr: destroyed
    } cas[] = {
        {"Chargersurlecamion1", &TmainForm::gboxCam},
        {"Placerlacave1", &TmainForm::gboxCav},
        {"Dtruire1", nullptr},
    };
    int i = 0;
    for (const auto &c : cas) {
        SCOPED_TRACE(c.commande);
        const QString n = QString::number(++i);
        TOBox &alpha = ouvre(QStringLiteral("Alpha") + n, {QStringLiteral("A1"), QStringLiteral("A2")});
        designe(QStringLiteral("A1"));
        TOBox &beta = ouvre(QStringLiteral("Beta") + n, {QStringLiteral("B1"), QStringLiteral("B2")});
        designe(QStringLiteral("B1"));
        if (c.liste)
            TestBoxes::Answer(mrNon); // not in a visit
        else
            TestDialogs::AnswerGetStr(true, QStringLiteral("12/06/2026 Mauvais état"));
        ASSERT_TRUE(Commandes::Execute(QLatin1String(c.commande)));
        EXPECT_EQ(nullptr, beta.Ruches.GetByName(QStringLiteral("B1")));
        EXPECT_EQ(2, alpha.Ruches.Count());
        EXPECT_FALSE(alpha.Modified());
        if (!c.liste) {
            EXPECT_TRUE(QFileInfo::exists(CheminRucher(beta.Nom) + QStringLiteral("Mortes")));
            EXPECT_FALSE(QFileInfo::exists(CheminRucher(alpha.Nom) + QStringLiteral("Mortes")));
            continue;
        }
        QComboBox *liste = Fenetre().*c.liste;
        ASSERT_EQ(1, liste->count());
        EXPECT_EQ(QStringLiteral("B1"), liste->itemText(0));
        TestBoxes::Answer(mrNon);
        liste->activated(0); // the user picks it
        TFigure *b1 = beta.Ruches.GetByName(QStringLiteral("B1"));
        ASSERT_NE(nullptr, b1);
        EXPECT_EQ(b1, RucheCourante);
        EXPECT_EQ(2, alpha.Ruches.Count());
        ASSERT_EQ(TSauvegarde::Ecrite, Espace().Enregistrer(beta));
        EXPECT_EQ(0, QDir(DossierDonnees + QLatin1String(c.liste == &TmainForm::gboxCam ? "Camion" : "Cave")).entryList(QDir::Files).size());
    }
    EXPECT_EQ(0, TestBoxes::Pending());
}

// Read-only data: the save key, the truck list and a removal item each give the sharing
// warning and write nothing; the hives stay where they are, the tab stays modified.
TEST_F(Operations, WhileReadOnlyTheKeyTheTruckListAndTheMenuWarnAndWriteNothing)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2")});
    designe(QStringLiteral("R1"));
    TestBoxes::Answer(mrNon); // not in a visit
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Chargersurlecamion1")));
    ASSERT_EQ(1, Fenetre().gboxCam->count());
    designe(QStringLiteral("R2"));
    MarqueModifiee(box);
    const auto lit = [](const QString &chemin) {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString actuel = CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Actuel");
    const QByteArray avant = lit(actuel);
    const QStringList camion = QDir(DossierDonnees + QStringLiteral("Camion")).entryList(QDir::Files);
    ASSERT_EQ(1, camion.size());
    TestBoxes::Install();
    DonneesEnLectureSeule = true;
    for (int i = 0; i < 3; ++i)
        TestBoxes::Answer(mrOk);
    QTest::keyClick(&Fenetre(), Qt::Key_F5);
    Fenetre().gboxCam->activated(0);
    Commandes::Execute(QStringLiteral("Dtruire1"));
    ASSERT_EQ(3u, TestBoxes::Shown().size());
    for (const TestBoxes::Box &b : TestBoxes::Shown()) {
        EXPECT_EQ(QStringLiteral("Action impossible maintenant car un\rautre utilisateur accède aux données"), b.texte);
        EXPECT_EQ(ibAvertissement, b.genre);
    }
    EXPECT_EQ(avant, lit(actuel));
    EXPECT_EQ(camion, QDir(DossierDonnees + QStringLiteral("Camion")).entryList(QDir::Files));
    EXPECT_EQ(nullptr, box.Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_NE(nullptr, box.Ruches.GetByName(QStringLiteral("R2")));
    EXPECT_FALSE(QFileInfo::exists(CheminRucher(QStringLiteral("Bois")) + QStringLiteral("Mortes")));
    EXPECT_TRUE(box.Modified());
    DonneesEnLectureSeule = false;
}

// The partner items and the plan's popup act on the hive their item names in the active tab.
TEST_F(Operations, ThePartnerItemsAndThePlansPopupActOnTheHiveTheirItemNames)
{
    TOBox &autre = ouvre(QStringLiteral("Autre"), {QStringLiteral("R1"), QStringLiteral("R2")});
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")});
    TFigure *r1 = designe(QStringLiteral("R1"));
    TFigure *r3 = box.Ruches.GetByName(QStringLiteral("R3"));
    const QPoint p1(r1->Left, r1->Top), p3(r3->Left, r3->Top);
    const TLigneCommande *permuter = Commandes::Ligne(QStringLiteral("Permuteravec1"));
    ASSERT_NE(nullptr, permuter);
    TAppel appel;
    appel.ligne = permuter;
    appel.hint = QStringLiteral("R3");
    ASSERT_TRUE(Commandes::Execute(*permuter, appel));
    EXPECT_EQ(p3, QPoint(r1->Left, r1->Top));
    EXPECT_EQ(p1, QPoint(r3->Left, r3->Top));
    EXPECT_EQ(r3, RucheCourante);

    TOBoxVue *vue = TOBoxVue::VueDe(&box);
    ASSERT_NE(nullptr, vue);
    vue->Plan()->mx = 237;
    vue->Plan()->my = 137;
    const TLigneCommande *placer = Commandes::Ligne(QStringLiteral("Placericilaruche1"));
    ASSERT_NE(nullptr, placer);
    appel.ligne = placer;
    appel.hint = QStringLiteral("R2");
    ASSERT_TRUE(Commandes::Execute(*placer, appel));
    TFigure *r2 = box.Ruches.GetByName(QStringLiteral("R2"));
    EXPECT_EQ(QPoint(200, 100), QPoint(r2->Left, r2->Top));
    EXPECT_FALSE(autre.Modified());
}

TEST_F(Operations, RenamingSupersReplacesEachOccurrenceInOrderAndAnIncompleteChainStillCounts)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1")});
    TFigure *f = designe(QStringLiteral("R1"));
    f->Hausses = QStringLiteral("+H1 12/5 +H1 20/5 +H1 3/6");
    Ecrite(box);
    TestDialogs::AnswerGetStr(true, QStringLiteral("H1"));
    TestDialogs::AnswerGetStr(true, QStringLiteral("H9.1 H9.2"));
    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Unehausse1")));
    ASSERT_EQ(2u, TestDialogs::GetStrs().size());
    EXPECT_EQ(QStringLiteral("H9.1 H9.2 H9.3 "), TestDialogs::GetStrs()[1].Chaine);
    EXPECT_EQ(QStringLiteral("\"H1\" est utilisé 3 fois dans les hausses de R1\r\rIndiquer dans l'odre les nouveaux nom de hausse séparés par\rdes espaces conformément à cet exemple"),
              TestDialogs::GetStrs()[1].Explic);
    EXPECT_EQ(QStringLiteral("+H9.1 12/5 +H9.2 20/5 +H1 3/6"), f->Hausses);
    EXPECT_EQ(QStringLiteral("Chaine de remplacement incomplète\r\rImpossible de continuer"), TestBoxes::Shown().back().texte);
    EXPECT_TRUE(box.Modified());
}

TEST_F(Operations, AHiveButtonPlacesANewSymbolOfItsKindAfterASnapshot)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {});
    struct Cas {
        const char *bouton;
        char genre;
    } cas[] = {{"bRuche", 'R'}, {"bRuchette", 'T'}, {"bBiGauche", 'G'}, {"bBiDroite", 'D'}};
    int n = 0;
    for (const Cas &c : cas) {
        ASSERT_TRUE(Commandes::Execute(QLatin1String(c.bouton))) << c.bouton;
        ++n;
        ASSERT_NE(nullptr, box.FAPlacer);
        EXPECT_EQ(c.genre, box.FAPlacer->cTyp) << c.bouton;
        EXPECT_EQ(n, box.iUndo());
        TOBoxVue::VueDe(&box)->PlaceFigure();
    }
    EXPECT_TRUE(box.Modified());
}

TEST_F(Operations, ANucleusSentStraightToTheCellarIsNamedFirstThroughTheForm)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1")});
    Reglages.DemDatEclos = false;
    Reglages.Cave = true;
    QStringList suites{QStringLiteral("7"), QStringLiteral("8")};
    FormeRenommeVue forme([&suites](TRenameForm &r) { FormeRenommeVue::Nomme(r, suites.takeFirst()); });
    for (int i = 0; i < 2; ++i) {
        TestBoxes::Answer(mrOui); // "Placer ce nucleus en cave ?"
        TestBoxes::Answer(mrNon); // not in a visit
        ASSERT_TRUE(Commandes::Execute(QStringLiteral("bNucleus")));
    }
    EXPECT_EQ((QStringList{QStringLiteral("N"), QStringLiteral("N")}), forme.Textes);
    EXPECT_EQ(QStringLiteral("Nommer cette nouvelle ruche(tte)"), forme.Titres.value(0));
    EXPECT_EQ((QStringList{QStringLiteral("N7.Rue"), QStringLiteral("N8.Rue")}),
              QDir(DossierDonnees + QStringLiteral("Cave")).entryList(QDir::Files, QDir::Name));
    EXPECT_EQ(QStringLiteral("N7, N8"), Journal(box, 'c'));
    EXPECT_EQ(nullptr, box.FAPlacer);
    EXPECT_EQ(0, TestBoxes::Pending());
}

TEST_F(Operations, ANucleusLeftUnnamedForTheCellarStaysToBeLaidDown)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1")});
    Reglages.DemDatEclos = false;
    Reglages.Cave = true;
    FormeRenommeVue forme(FormeRenommeVue::Ferme);
    TestBoxes::Answer(mrOui); // "Placer ce nucleus en cave ?"
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("bNucleus")));
    EXPECT_EQ(1, forme.Vues);
    ASSERT_NE(nullptr, box.FAPlacer);
    EXPECT_EQ(QStringLiteral("?"), box.FAPlacer->NomR);
    EXPECT_FALSE(QDir(DossierDonnees + QStringLiteral("Cave")).exists());
    EXPECT_EQ(1, box.Ruches.Count());
}

TEST_F(Operations, ANewSymbolDesignatedDuringAPumpIsNamedWhenThePumpEnds)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {});
    TFigure *f = box.NouvelleFigure();
    f->NomR = QStringLiteral("?");
    f->cTyp = 'R';
    FormeRenommeVue forme([](TRenameForm &r) { FormeRenommeVue::Nomme(r, QStringLiteral("9")); });
    {
        Pompe::TOccupation occupe;
        Fenetre().RucheDesignee(*f, true);
        QCoreApplication::processEvents();
        EXPECT_EQ(0, forme.Vues);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(1, forme.Vues);
    EXPECT_EQ(QStringLiteral("R9"), f->NomR);
}

// Laid down, the symbol is offered its name; closed unnamed, it stays "?" and out of the hive
// list, not asked again as the form leaves it under the pointer but once the pointer comes back;
// named, it is asked nothing more.
TEST_F(Operations, ANewSymbolIsNamedOnceLaidDownAndAskedAgainWhenThePointerComesBack)
{
    TOBox &box = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1")});
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("bRuche")));
    TFigure *f = box.FAPlacer;
    ASSERT_NE(nullptr, f);
    f->Left = 300;
    TFigure *r1 = box.Ruches.GetByName(QStringLiteral("R1"));
    FormeRenommeVue forme(FormeRenommeVue::FermePuisNomme(QStringLiteral("4")));
    auto entre = [&box](TFigure *g) {
        const QPointF p(5, 5);
        QEnterEvent e(p, p, p);
        QApplication::sendEvent(TOBoxVue::VueDe(&box)->VueFigure(g), &e);
        QCoreApplication::processEvents();
    };
    // The pointer over the symbol it drags: a form now would swallow the press that lays it down.
    entre(f);
    EXPECT_EQ(0, forme.Vues);
    TOBoxVue::VueDe(&box)->PlaceFigure();
    QCoreApplication::processEvents();
    ASSERT_EQ(1, forme.Vues);
    EXPECT_EQ(QStringLiteral("Nommer cette nouvelle ruche(tte)"), forme.Titres[0]);
    EXPECT_EQ(QStringLiteral("R"), forme.Textes[0]);
    EXPECT_EQ(QStringLiteral("?"), f->NomR);
    EXPECT_EQ(1, box.Ruches.Count());
    EXPECT_TRUE(Journal(box, 'c').isEmpty());
    entre(f);
    EXPECT_EQ(1, forme.Vues);

    entre(r1);
    entre(f);
    ASSERT_EQ(2, forme.Vues);
    EXPECT_EQ(QStringLiteral("R4"), f->NomR);
    EXPECT_EQ(f, box.Ruches.GetByName(QStringLiteral("R4")));
    EXPECT_EQ(2, box.Ruches.Count());
    EXPECT_EQ(QStringLiteral("R4"), Journal(box, 'c'));

    entre(r1);
    entre(f);
    EXPECT_EQ(2, forme.Vues);
}

// The truck list's row brings the hive into the box it is given, whatever tab is shown; its Tag
// and the hive it names are the call's.
TEST_F(Operations, TheTruckListsRowBringsTheHiveIntoTheBoxOfItsCallNotTheTabShown)
{
    TOBox &bois = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2")});
    enleve(QStringLiteral("R1"), 1);
    TOBox &autre = ouvre(QStringLiteral("Autre"), {QStringLiteral("R2")});
    ASSERT_EQ(&autre, static_cast<TOBox *>(RucherCourant));
    TAppel a;
    a.rucher = &bois;
    a.nom = QStringLiteral("R1");
    TestBoxes::Answer(mrNon); // not in a visit
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("gboxCam"), a));
    EXPECT_NE(nullptr, bois.Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_EQ(nullptr, autre.Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_EQ(1, autre.Ruches.Count());
    EXPECT_FALSE(autre.Modified());
    EXPECT_EQ(0, TestBoxes::Pending());
}

// Read-only data: the list's row gives the sharing warning once, before its routine; the truck,
// the apiary's file, its undo ring and the views stay as they were.
TEST_F(Operations, TheTruckListsRowWhileReadOnlyWarnsOnceAndWritesNothing)
{
    TOBox &bois = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2")});
    enleve(QStringLiteral("R1"), 1);
    ASSERT_EQ(TSauvegarde::Ecrite, Espace().Enregistrer(bois));
    const QByteArray camion = dossier(QStringLiteral("Camion")), actuel = lit(CheminRucher(bois.Nom) + QStringLiteral("Actuel"));
    ASSERT_FALSE(camion.isEmpty());
    const int pas = bois.iUndo();
    TestBoxes::Install();
    DonneesEnLectureSeule = true;
    TestBoxes::Answer(mrOk);
    const AvisEdition avis;
    TAppel a;
    a.nom = QStringLiteral("R1");
    EXPECT_FALSE(Commandes::Execute(QStringLiteral("gboxCam"), a));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Action impossible maintenant car un\rautre utilisateur accède aux données"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);
    EXPECT_EQ(camion, dossier(QStringLiteral("Camion")));
    EXPECT_EQ(actuel, lit(CheminRucher(bois.Nom) + QStringLiteral("Actuel")));
    EXPECT_EQ(nullptr, bois.Ruches.GetByName(QStringLiteral("R1")));
    EXPECT_FALSE(bois.Modified());
    EXPECT_EQ(pas, bois.iUndo());
    EXPECT_TRUE(avis.recus.empty());
    DonneesEnLectureSeule = false;
}

// While a command runs, a choice in the truck list and a press on the cellar panel do nothing;
// afterwards they act.
TEST_F(Operations, WhileBusyTheTruckListAndTheCellarPanelDoNothing)
{
    TOBox &bois = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2")});
    enleve(QStringLiteral("R1"), 1);
    enleve(QStringLiteral("R2"), 2);
    TmainForm &f = Fenetre();
    f.resize(1200, 900);
    f.show();
    ASSERT_EQ(1, f.gboxCam->count());
    const std::size_t boites = TestBoxes::Shown().size();
    {
        const Pompe::TOccupation occupe;
        f.gboxCam->activated(0);
        QTest::mousePress(f.CavPanel, Qt::LeftButton);
    }
    EXPECT_EQ(0, bois.Ruches.Count());
    EXPECT_EQ(1, QDir(DossierDonnees + QStringLiteral("Camion")).entryList(QDir::Files).size());
    EXPECT_TRUE(f.BulLab->isHidden());
    EXPECT_EQ(boites, TestBoxes::Shown().size());

    QTest::mousePress(f.CavPanel, Qt::LeftButton);
    EXPECT_FALSE(f.BulLab->isHidden());
    EXPECT_TRUE(f.BulLab->text().contains(QStringLiteral("R2"))) << f.BulLab->text().toStdString();
    TestBoxes::Answer(mrNon);
    f.gboxCam->activated(0);
    EXPECT_NE(nullptr, bois.Ruches.GetByName(QStringLiteral("R1")));
}

// The colour form paints the hive of the box it was opened on: another tab shown meanwhile,
// with a hive of the same name, is left alone.
TEST_F(Operations, TheColourFormPaintsTheBoxItWasOpenedOnWhateverTabIsShown)
{
    TOBox &pre = ouvre(QStringLiteral("Pre"), {QStringLiteral("R1"), QStringLiteral("R2")});
    designe(QStringLiteral("R1"));
    TOBox &bois = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1"), QStringLiteral("R2")});
    designe(QStringLiteral("R1"));
    const QColor c(0x10, 0x20, 0xF0);
    const ChoixCouleurHandler avant = SetChoixCouleurHandler([&](const TDemandeCouleur &) {
        // Inside the form's run: the user shows Pre, then confirms.
        QTimer::singleShot(0, [&pre] {
            Espace().Montre(pre);
            ColorForm->bOk->click();
        });
        return std::optional<QColor>(c);
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ColorerRuche1")));
    SetChoixCouleurHandler(avant);
    ASSERT_EQ(&pre, static_cast<TOBox *>(RucherCourant));
    EXPECT_EQ(0xF02010u, bois.Ruches.GetByName(QStringLiteral("R1"))->ColRuche);
    EXPECT_EQ(CouleurRucheDefaut, pre.Ruches.GetByName(QStringLiteral("R1"))->ColRuche);
    EXPECT_TRUE(bois.Modified());
    EXPECT_FALSE(pre.Modified());
    EXPECT_EQ(0, pre.iUndo());
}

// The box the colour form was opened on closes under it: the form closes, nothing is painted
// in the tab shown next.
TEST_F(Operations, TheColourFormClosesWithItsBoxAndPaintsNothingElse)
{
    TOBox &pre = ouvre(QStringLiteral("Pre"), {QStringLiteral("R1")});
    designe(QStringLiteral("R1"));
    TOBox &bois = ouvre(QStringLiteral("Bois"), {QStringLiteral("R1")});
    designe(QStringLiteral("R1"));
    bool ouverte = true;
    const ChoixCouleurHandler avant = SetChoixCouleurHandler([&](const TDemandeCouleur &) {
        QTimer::singleShot(0, [&] {
            Espace().Libere(bois);
            Espace().Montre(pre);
            ouverte = ColorForm->isVisible();
            if (ouverte)
                ColorForm->bOk->click();
        });
        return std::optional<QColor>(QColor(0x10, 0x20, 0xF0));
    });
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("ColorerRuche1")));
    SetChoixCouleurHandler(avant);
    EXPECT_FALSE(ouverte);
    EXPECT_EQ(nullptr, Espace().Trouve(QStringLiteral("Bois")));
    EXPECT_EQ(CouleurRucheDefaut, pre.Ruches.GetByName(QStringLiteral("R1"))->ColRuche);
    EXPECT_FALSE(pre.Modified());
}
