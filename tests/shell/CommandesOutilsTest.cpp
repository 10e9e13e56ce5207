// The reports, planning tools, preferences, help, photos, maintenance and search commands are
// reached from their items; their windows open from the main window and are kept.
#include "MainFixture.h"
#include "TestEdition.h"
#include "TestCourant.h"

#include "uAgDiv.h"
#include "uAgGlob.h"
#include "uAgenda.h"
#include "uBilans.h"
#include "uCommandes.h"
#include "uChoixFichiers.h"
#include "uDatesOutils.h"
#include "uDialoguesPlanning.h"
#include "uDialoguesSysteme.h"
#include "uFleur.h"
#include "uHiverForm.h"
#include "uOptions.h"
#include "uPortabForm.h"
#include "uRucherOutils.h"
#include "uRichInfo.h"
#include "uVarGraph.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QAction>

#include <functional>

namespace {

void Declenche(TmainForm &m, const char *objet)
{
    Commandes::MiseAJour();
    QAction *a = m.findChild<QAction *>(QLatin1String(objet));
    ASSERT_NE(nullptr, a) << objet;
    ASSERT_TRUE(a->isEnabled()) << objet;
    a->trigger();
}

void OuvreModifie(TmainForm &m, const char *nom)
{
    NouveauRucher(Espace(), m, QLatin1String(nom), 0);
    TFigure *f = RucherCourant->NouvelleFigure();
    f->NomR = QStringLiteral("R1");
    RucherCourant->Ruches.PlaceEnOrdre(f);
    MarqueModifiee(*RucherCourant);
}

// The windows of kind T the main window holds.
template <class T>
std::function<QList<QWidget *>()> Enfants(TmainForm &m)
{
    return [&m] {
        QList<QWidget *> l;
        for (T *w : m.findChildren<T *>())
            l << w;
        return l;
    };
}

} // namespace

TEST_F(MainFixture, ToolItemsRunTheirCommandWithTheirTag)
{
    TmainForm &m = Fenetre();
    OuvreModifie(m, "A");
    TCourantPourTests::Ruche(RucherCourant->Ruches.GetByName(QStringLiteral("R1")));
    const char *construites[] = {
        "Bilandhivernage1Click", "Hivernage1Click", "Modelisationvarroas1Click", "Global1Click", "Actions2Click",
        "Miellees1Click", "Divisions1Click", "Preferences1Click", "Apropos1Click", "AideEnLigne1Click", "Meteo1Click",
        "SiteInternet1Click", "SoutenirMelvado1Click", "Licence1Click", "Msj1Click", "Contacterlauteur1Click",
        "FichePapier1Click", "TesterMelvafon1Click", "ChercherRuche", "AjoutRetirePhotosClick", "bPhotosClick",
        "OublieVisAnPrec1Click", "IntegrerAnPreced1Click", "Ouvrirdanslexplorateur1Click", "CopierVersPC1Click",
        "Enleverlesdatesinvalides1Click", "SupprimeRucher", "ViderAtelier1Click", "ToutInitialiser1Click",
        "Allger1Click", "Proprietes1Click", "CorrigeDate1Click", "Localiser1Click", "Rechercher1Click",
        "BilansClick", "Materiel1Click", "Initialiserlemateriel1Click"};
    for (const char *c : construites)
        EXPECT_TRUE(Commandes::Construite(QLatin1String(c))) << c;

    Commandes::DelieTout();
    QList<std::pair<QString, int>> appels;
    for (const char *c : construites)
        Commandes::Lie(QLatin1String(c), [&appels, c](const TAppel &a) { appels.push_back({QLatin1String(c), a.tag}); });
    const struct {
        const char *objet;
        const char *commande;
        int tag;
    } cas[] = {
        {"Bilandhivernage1", "Bilandhivernage1Click", 0}, {"Hivernage1", "Hivernage1Click", 0},
        {"Preferences1", "Preferences1Click", 255},        {"Apropos1", "Apropos1Click", 1},
        {"Voirmodifications1", "Msj1Click", 1},           {"Mettreajour1", "Msj1Click", 2},
        {"Signalerunprobleme1", "Contacterlauteur1Click", 1}, {"Autrechose1", "Contacterlauteur1Click", 0},
        {"Unrucher1", "ChercherRuche", 1},                {"Lexploitation1", "ChercherRuche", 0},
        {"Enleverphotos1", "AjoutRetirePhotosClick", 1},  {"Supprimerunevisite1", "CorrigeDate1Click", 1},
        {"Modifierunedate1", "CorrigeDate1Click", 0},     {"Divisions1", "Divisions1Click", 0},
        {"Global1", "Global1Click", 0},                   {"Actions2", "Actions2Click", 0},
        {"Ruchers1", "BilansClick", 0},                   {"Localisation1", "BilansClick", 1},
        {"Bilanhausses1", "BilansClick", 2},              {"Bilanreines1", "BilansClick", 4},
        {"Syntheseannee1", "BilansClick", 7},             {"Synthesedepuis1", "BilansClick", 8},
        {"bMateriel", "BilansClick", 10},                 {"Materiel1", "Materiel1Click", 10},
        {"Initialiserlemateriel1", "Initialiserlemateriel1Click", 10},
    };
    for (const auto &c : cas) {
        appels.clear();
        Declenche(m, c.objet);
        ASSERT_EQ(1, appels.size()) << c.objet;
        EXPECT_EQ(QLatin1String(c.commande), appels[0].first) << c.objet;
        EXPECT_EQ(c.tag, appels[0].second) << c.objet;
    }
}

// Each window is made at its first opening and shown again as it was at the next.
TEST_F(MainFixture, ToolWindowsOpenFromTheirItemsAndAreKept)
{
    // The agenda asks for its action file when it has none: the dialog is cancelled.
    int demandes = 0;
    SetChoixFichiersHandler([&demandes](const TDemandeFichiers &) {
        ++demandes;
        return QStringList();
    });
    TmainForm &m = Fenetre();
    const struct {
        const char *objet;
        std::function<QList<QWidget *>()> fenetres;
    } cas[] = {
        {"Modelisationvarroas1", Enfants<TVarGraphForm>(m)},
        {"Global1", Enfants<TagGlobForm>(m)},
        {"Actions2", Enfants<TAgendaForm>(m)},
        {"Preferences1", Enfants<TOptionForm>(m)},
        // A fresh data folder: no plant list, delays never set; both open without a box.
        {"Miellees1", Enfants<TFleurForm>(m)},
        {"Divisions1", Enfants<TdivForm>(m)},
    };
    for (const auto &c : cas) {
        Declenche(m, c.objet);
        QList<QWidget *> l = c.fenetres();
        ASSERT_EQ(1, l.size()) << c.objet;
        QWidget *premiere = l[0];
        EXPECT_TRUE(premiere->isVisible()) << c.objet;
        premiere->hide();
        Declenche(m, c.objet);
        l = c.fenetres();
        ASSERT_EQ(1, l.size()) << c.objet;
        EXPECT_EQ(premiere, l[0]) << c.objet;
        EXPECT_TRUE(premiere->isVisible()) << c.objet;
    }
}

// The wintering report reads the files: every modified apiary is offered first, not only the
// current one, and a Cancel builds nothing.
TEST_F(MainFixture, TheWinteringReportOffersEveryModifiedApiaryAndCancelStops)
{
    TmainForm &m = Fenetre();
    OuvreModifie(m, "A");
    OuvreModifie(m, "B");

    TestBoxes::Answer(mrAnnuler);
    Declenche(m, "Bilandhivernage1");
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_TRUE(m.findChildren<THiverForm *>().isEmpty() || !m.findChild<THiverForm *>()->isVisible());

    TestBoxes::Answer(mrNon);
    TestBoxes::Answer(mrNon);
    Declenche(m, "Bilandhivernage1");
    ASSERT_EQ(3u, TestBoxes::Shown().size());
    EXPECT_TRUE(TestBoxes::Shown()[1].texte.contains(QStringLiteral("\"A\"")) ||
                TestBoxes::Shown()[2].texte.contains(QStringLiteral("\"A\"")));
    EXPECT_TRUE(TestBoxes::Shown()[1].texte.contains(QStringLiteral("\"B\"")) ||
                TestBoxes::Shown()[2].texte.contains(QStringLiteral("\"B\"")));
    ASSERT_NE(nullptr, m.findChild<THiverForm *>());
    EXPECT_TRUE(m.findChild<THiverForm *>()->isVisible());
}

// The items whose routines were built before anything bound them: alerts, duplicates, the
// desktop link to the data folder and the portable copy's window.
TEST_F(MainFixture, AlertsDuplicatesDesktopLinkAndPortableCopyRunFromTheirItems)
{
    QTemporaryDir maison;
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", maison.path().toUtf8());
    struct Remet {
        QByteArray home;
        ~Remet() { qputenv("HOME", home); }
    } remet{home};
    Fenetre();

    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Alertes1")));
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Aucune alerte n'a été trouvée."), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibInformation, TestBoxes::Shown()[0].genre);

    TestBoxes::Answer(mrOk);
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Recherchedesdoublons1")));
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Aucun doublon n'a été trouvé"), TestBoxes::Shown()[1].texte);

    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Liensurlebureau1")));
    QFile lien(maison.path() + QStringLiteral("/Desktop/Melvado-AppData.desktop"));
    ASSERT_TRUE(lien.open(QIODevice::ReadOnly));
    EXPECT_TRUE(lien.readAll().contains(QUrl::fromLocalFile(dir.path()).toEncoded()));
    // A second time the link is there already: left alone, nothing said.
    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Liensurlebureau1")));
    EXPECT_EQ(2u, TestBoxes::Shown().size());

    ASSERT_TRUE(Commandes::Execute(QStringLiteral("Creerversionportable1")));
    EXPECT_TRUE(PortabForm().isVisible());
    PortabForm().close();
    // A portable copy does not offer to make one of itself.
    ModePortable = true;
    EXPECT_FALSE(Commandes::Permise(*Commandes::Ligne(QStringLiteral("Creerversionportable1"))));
}

// A balance reads the files: every modified apiary is offered once a build with the balances'
// note; the harvest items run the balance of their season.
TEST_F(MainFixture, ABalanceOffersEveryModifiedApiaryOnceWithItsNote)
{
    TmainForm &m = Fenetre();
    OuvreModifie(m, "A");
    OuvreModifie(m, "B");
    TestBoxes::Answer(mrNon);
    TestBoxes::Answer(mrNon);
    Declenche(m, "Ruchers1");
    ASSERT_EQ(2u, TestBoxes::Shown().size());
    for (const TestBoxes::Box &b : TestBoxes::Shown())
        EXPECT_TRUE(b.texte.startsWith(QStringLiteral("Les bilans utilisent les données\rprésentes sur le disque."))) << b.texte.toStdString();
    TBilansForm *f = m.findChild<TBilansForm *>();
    ASSERT_NE(nullptr, f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->windowTitle().startsWith(QStringLiteral("Bilan des ruchers")));

    // The season two years back, from the menu as the popup captions it.
    m.puExploitPopup();
    TestBoxes::Answer(mrNon);
    TestBoxes::Answer(mrNon);
    Declenche(m, "Recolteann1");
    EXPECT_EQ(4u, TestBoxes::Shown().size());
    EXPECT_TRUE(f->windowTitle().endsWith(QStringLiteral("Récolte en 20") + QString::number(CurrentYY() - 2))) << f->windowTitle().toStdString();
    f->close();
}
