// The command table: its rows, the window's controls built from it, the rules and the busy
// state every run respects.
#include "MainFixture.h"
#include "TestEdition.h"
#include "TestCourant.h"

#include "QtMessageGuard.h"

#include "ArchiveTestOutils.h"
#include "uCommandes.h"
#include "kwRichEdit.h"
#include "uMemo.h"
#include "uPilHausModele.h"
#include "uPompe.h"

#include <QtCore/QSet>
#include <QtGui/QAction>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QWidgetAction>

namespace {

// Every control of the window's toolbars, by objectName.
QList<QObject *> ControlesDesBarres(TmainForm &m)
{
    QList<QObject *> l;
    for (QToolBar *t : m.findChildren<QToolBar *>()) {
        for (QAction *a : t->actions())
            if (!a->isSeparator() && !qobject_cast<QWidgetAction *>(a))
                l << a;
        for (QWidget *w : t->findChildren<QPushButton *>())
            l << w;
    }
    return l;
}

// The window with an apiary open, modified, a hive current and a backup folder: as many rules
// as possible hold.
void ToutPermis(TmainForm &m, const QString &sauvegardes)
{
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    TFigure *f = RucherCourant->NouvelleFigure();
    RucherCourant->Ruches.PlaceEnOrdre(f);
    TCourantPourTests::Ruche(f);
    MarqueModifiee(*RucherCourant);
    MarqueComposition(*RucherCourant); // a step to undo
    Reglages.SaveFolder[0] = sauvegardes;
    Commandes::MiseAJour();
}

// A window that shows the tab of *montre while it lives.
struct VueMontrant {
    explicit VueMontrant(TOBox *const &montre)
    {
        Commandes::TVueCommandes v;
        v.rucherMontre = [&montre] { return montre; };
        Commandes::SetVue(std::move(v));
    }
    ~VueMontrant() { Commandes::SetVue({}); }
};

} // namespace

TEST(CommandesTable, EveryRowHasItsNameCaptionAndCommandAndNamesAreUnique)
{
    QSet<QString> objets;
    QSet<std::uint16_t> touches;
    for (const TLigneCommande &l : Commandes::Table()) {
        SCOPED_TRACE(l.objet.toStdString());
        EXPECT_FALSE(l.objet.isEmpty());
        EXPECT_FALSE(l.caption.trimmed().isEmpty());
        // A submenu of design items runs nothing; every other row runs a command.
        EXPECT_EQ(l.genre == TGenre::Branche, l.commande.isEmpty());
        EXPECT_FALSE(objets.contains(l.objet));
        objets.insert(l.objet);
        if (l.touche != 0) {
            EXPECT_FALSE(touches.contains(l.touche)) << l.touche;
            // Rows sharing a key: each but the last has a condition of its own.
            if (!l.aussi)
                touches.insert(l.touche);
        }
        // A list's, tree's or panel's row has neither a menu nor a key: its control runs it.
        if (l.genre == TGenre::Cachee) {
            EXPECT_TRUE(l.menu.isEmpty());
            EXPECT_EQ(0, l.touche);
        } else if (l.genre != TGenre::Touche) {
            EXPECT_FALSE(l.menu.isEmpty());
        }
    }
}

TEST(CommandesTable, BindingNeedsARowAndABoundCommandIsBuilt)
{
    {
        // A name no row runs is refused aloud: the test of a window binding it fails.
        AllowQtWarnings refus(QStringLiteral("no row of the command table runs \"PasUneCommande\""));
        EXPECT_FALSE(Commandes::Lie(QStringLiteral("PasUneCommande"), [](const TAppel &) {}));
        EXPECT_EQ(1, refus.count());
    }
    EXPECT_FALSE(Commandes::Construite(QStringLiteral("Defaire1Click")));
    int tag = -1;
    EXPECT_TRUE(Commandes::Lie(QStringLiteral("Exporter2Click"), [&tag](const TAppel &a) { tag = a.tag; }));
    EXPECT_TRUE(Commandes::Construite(QStringLiteral("Exporter2Click")));
    // The key row and the button row run one command, each with its Tag.
    EXPECT_TRUE(Commandes::Execute(*Commandes::LigneDeTouche('B'), TAppel{.tag = 1}));
    EXPECT_EQ(1, tag);
    EXPECT_FALSE(Commandes::Execute(QStringLiteral("bUndo")));
}

TEST(CommandesTable, NothingRunsWhileTheProgramIsBusy)
{
    int n = 0;
    Commandes::Lie(QStringLiteral("Nom1Click"), [&n](const TAppel &) { ++n; });
    {
        Pompe::TOccupation occupe;
        EXPECT_FALSE(Commandes::Permise(*Commandes::Ligne(QStringLiteral("Nom1"))));
        EXPECT_FALSE(Commandes::Execute(QStringLiteral("Nom1")));
    }
    EXPECT_EQ(0, n);
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Nom1")));
    EXPECT_EQ(1, n);
}

TEST(CommandesTable, ARunActsOnTheBoxAndHiveOfTheTabItStartedOn)
{
    TOBox a, b;
    TFigure *f = a.NouvelleFigure();
    a.Ruches.PlaceEnOrdre(f);
    a.Designe(f);
    TOBox *montre = &a;
    const VueMontrant vue(montre);
    TOBox *rucher = nullptr;
    TFigure *ruche = nullptr;
    Commandes::Lie(QStringLiteral("Nom1Click"), [&](const TAppel &x) {
        montre = &b; // another tab is shown while it runs
        rucher = x.rucher;
        ruche = x.ruche;
    });
    EXPECT_TRUE(Commandes::Execute(QStringLiteral("Nom1")));
    EXPECT_EQ(&a, rucher);
    EXPECT_EQ(f, ruche);

    // A caller that names its box and hive is run on them, its rules checked there.
    TFigure *g = b.NouvelleFigure();
    b.Ruches.PlaceEnOrdre(g);
    b.Designe(g);
    montre = nullptr;
    TLigneCommande l;
    l.objet = QStringLiteral("essai");
    l.commande = QStringLiteral("Nom1Click");
    l.quand = qRuche;
    TAppel appel;
    appel.rucher = &b;
    appel.ruche = g;
    EXPECT_TRUE(Commandes::Execute(l, appel));
    EXPECT_EQ(&b, rucher);
    EXPECT_EQ(g, ruche);
}

// A hive rule holds on the hive the call names, whatever hive its box has current.
TEST(CommandesTable, TheHiveRuleOfARunIsCheckedOnTheHiveOfItsCall)
{
    TOBox a, b;
    TFigure *r1 = a.NouvelleFigure();
    TFigure *r2 = a.NouvelleFigure();
    TFigure *ailleurs = b.NouvelleFigure();
    for (TFigure *f : {r1, r2})
        a.Ruches.PlaceEnOrdre(f);
    b.Ruches.PlaceEnOrdre(ailleurs);
    struct Cas {
        const char *quoi;
        TFigure *courante, *appelee;
        TFigure *attendue; // nullptr: refused with the warning
    };
    const Cas cas[] = {
        {"no current hive, the call names one", nullptr, r1, r1},
        {"another hive current", r2, r1, r1},
        {"the call names no hive: the box's current one", r2, nullptr, r2},
        {"a hive of another box", r1, ailleurs, nullptr},
        {"no hive at all", nullptr, nullptr, nullptr},
    };
    TOBox *montre = nullptr;
    const VueMontrant vue(montre);
    TLigneCommande l;
    l.objet = QStringLiteral("essai");
    l.commande = QStringLiteral("Nom1Click");
    l.quand = qRuche;
    TFigure *recue = nullptr;
    Commandes::Lie(l.commande, [&recue](const TAppel &x) { recue = x.ruche; });
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        recue = nullptr;
        a.Designe(c.courante);
        if (!c.attendue)
            TestBoxes::Answer(mrOk);
        TAppel appel;
        appel.rucher = &a;
        appel.ruche = c.appelee;
        EXPECT_EQ(c.attendue != nullptr, Commandes::Execute(l, appel));
        EXPECT_EQ(c.attendue, recue);
        EXPECT_EQ(c.courante, a.Courante()) << "the check makes nothing current";
        EXPECT_EQ(c.attendue ? 0u : 1u, TestBoxes::Shown().size());
        TestBoxes::Install();
    }
}

TEST(CommandesTable, RulesOfTheBoxAndTheHive)
{
    TOBox box;
    TFigure *f = box.NouvelleFigure();
    box.Ruches.PlaceEnOrdre(f);
    struct Cas {
        std::uint16_t quand;
        int sorte; // -1 no box
        bool ruche, modifie, permise;
    };
    const Cas cas[] = {
        {qToujours, -1, false, false, true},
        {qRucher, -1, false, false, false},
        {qRucher, 3, false, false, true},
        {qRuche, 0, false, false, false},
        {qRuche, 3, true, false, true},
        {qEnPlace, 3, true, false, false},
        {qEnPlace, 0, true, false, true},
        {qSaison, 1, false, false, false},
        {qSaisonAtelier, 2, false, false, true},
        {qSaisonAtelier, 1, false, false, false},
        {qRucher | qModifie, 0, false, false, false},
        {qRucher | qModifie, 0, false, true, true},
    };
    TOBox *montre = nullptr;
    const VueMontrant vue(montre);
    for (const Cas &c : cas) {
        TLigneCommande l;
        l.objet = QStringLiteral("essai");
        l.commande = QStringLiteral("Nom1Click");
        l.quand = c.quand;
        Commandes::Lie(l.commande, [](const TAppel &) {});
        montre = c.sorte >= 0 ? &box : nullptr;
        box.rrSorte = TSorte(std::max(0, c.sorte));
        if (c.modifie)
            MarqueModifiee(box);
        else
            Ecrite(box);
        box.Designe(c.ruche ? f : nullptr);
        EXPECT_EQ(c.permise, Commandes::Permise(l)) << c.quand << " " << c.sorte;
    }
}

TEST(CommandesTable, AHiveCommandWithoutAHiveWarnsAndDoesNothing)
{
    TLigneCommande l;
    l.objet = QStringLiteral("essai");
    l.commande = QStringLiteral("Nom1Click");
    l.quand = qRuche;
    int n = 0;
    Commandes::Lie(l.commande, [&n](const TAppel &) { ++n; });
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(Commandes::Execute(l, TAppel()));
    EXPECT_EQ(0, n);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Aucune ruche n'est sélectionnée\r\rPointer une ruche et recommencer."),
              TestBoxes::Shown()[0].texte);
}

// Read-only data: a writing command's control stays enabled, and run it gives the sharing
// warning and does nothing; the others run as ever. The rows that write the data files say so.
TEST(CommandesTable, AWritingCommandRunWhileReadOnlyWarnsAndDoesNothing)
{
    TLigneCommande ecrit;
    ecrit.objet = QStringLiteral("essai");
    ecrit.commande = QStringLiteral("Nom1Click");
    ecrit.quand = qEcriture;
    TLigneCommande lit = ecrit;
    lit.quand = qToujours;
    int n = 0;
    Commandes::Lie(ecrit.commande, [&n](const TAppel &) { ++n; });
    DonneesEnLectureSeule = true;
    EXPECT_TRUE(Commandes::Permise(ecrit));
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(Commandes::Execute(ecrit, TAppel()));
    EXPECT_EQ(0, n);
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Action impossible maintenant car un\rautre utilisateur accède aux données"),
              TestBoxes::Shown()[0].texte);
    EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);
    EXPECT_TRUE(Commandes::Execute(lit, TAppel()));
    EXPECT_EQ(1, n);
    DonneesEnLectureSeule = false;
    EXPECT_TRUE(Commandes::Execute(ecrit, TAppel()));
    EXPECT_EQ(2, n);
    EXPECT_EQ(1u, TestBoxes::Shown().size());

    for (const char *objet : {"SauvegarderLesRuchers1", "Enregistrer1", "bSauve", "Archiverlesdonnes1", "Restaurerlesdonnes1",
                              "Chargersurlecamion1", "Placerlacave1", "Dtruire1", "Runiravec1", "Enlevertout1",
                              "Chargersurlecamion3", "Dechargerducamion1", "Placerungroupe1", "ConstaterFloraison1",
                              "Ajouterphotos1", "ToutInitialiser1", "Supprimerunrucher1", "SupprMorte",
                              "Anciennesstructures1"}) {
        const TLigneCommande *l = Commandes::Ligne(QLatin1String(objet));
        ASSERT_NE(nullptr, l) << objet;
        EXPECT_TRUE(l->quand & qEcriture) << objet;
    }
    for (const char *objet : {"Peserdesruches1", "Ouvrir1", "VoirHistorique1", "Visites2"})
        EXPECT_FALSE(Commandes::Ligne(QLatin1String(objet))->quand & qEcriture) << objet;
}

// The window binds every command of the table but those marked not built, which stay unbound:
// a binding lost or a feature built without its mark removed fails here, naming the command.
TEST_F(MainFixture, EveryCommandIsBoundByTheWindowOrMarkedNotBuilt)
{
    Fenetre();
    QSet<QString> vus;
    for (const TLigneCommande &l : Commandes::Table()) {
        if (l.commande.isEmpty() || vus.contains(l.commande))
            continue;
        vus.insert(l.commande);
        if (Commandes::NonConstruite(l.commande)) {
            EXPECT_FALSE(Commandes::Construite(l.commande)) << "bound but marked not built: " << l.commande.toStdString();
        } else {
            EXPECT_TRUE(Commandes::Construite(l.commande)) << "bound by nothing: " << l.commande.toStdString();
        }
    }
    // The items that once stayed disabled with their routines built.
    for (const char *c : {"Alertes1Click", "Creerversionportable1Click", "Liensurlebureau1Click", "Recherchedesdoublons1Click"})
        EXPECT_TRUE(Commandes::Construite(QLatin1String(c))) << c;
}

TEST_F(MainFixture, EveryToolbarControlIsARowAndNoneIsEnabledWithoutItsCommand)
{
    TmainForm &m = Fenetre();
    ToutPermis(m, dir.path());
    const QList<QObject *> controles = ControlesDesBarres(m);
    ASSERT_FALSE(controles.isEmpty());
    QStringList construits, nonConstruits;
    for (QObject *c : controles) {
        const TLigneCommande *l = Commandes::Ligne(c->objectName());
        ASSERT_NE(nullptr, l) << c->objectName().toStdString() << " is outside the command table";
        const bool enabled = c->property("enabled").toBool();
        if (Commandes::Construite(l->commande))
            construits << l->objet;
        else {
            nonConstruits << l->objet;
            EXPECT_FALSE(enabled) << l->objet.toStdString();
        }
        if (enabled) {
            EXPECT_TRUE(Commandes::Permise(*l)) << l->objet.toStdString();
        }
    }
    construits.sort();
    EXPECT_EQ((QStringList{"bAide", "bAtelier", "bBackup", "bBiDroite", "bBiGauche", "bBulle", "bCouleur", "bDate",
                           "bEdition", "bExploitation", "bFond", "bGras", "bGrille", "bMateriel", "bMiel", "bNouveau", "bNucleus",
                           "bOutils", "bOuvrir", "bPhotos", "bPlacer", "bPrint", "bRedo", "bRuche", "bRucher", "bRuchette", "bSauve", "bTouches", "bUndo"}),
              construits);
    EXPECT_TRUE(nonConstruits.isEmpty()) << nonConstruits.join(QLatin1Char(' ')).toStdString();
    // Each built control runs when its rule holds.
    for (const char *n : {"bSauve", "bBackup", "bDate", "bNouveau", "bAtelier", "bBulle", "bRuche", "bNucleus", "bMateriel"})
        EXPECT_TRUE(m.findChild<QObject *>(QLatin1String(n))->property("enabled").toBool()) << n;
}

// Read-only data, with an apiary open, changed and a hive current: every row of the table that
// can write says the sharing warning once and runs nothing, the writers the forms reach (the
// sale of a queen into its record, the memo, the supers stacks) write nothing either, and the
// data folder is byte for byte as it was.
TEST_F(MainFixture, WhileReadOnlyNoWritingRowNorFormWriterChangesTheDataFolder)
{
    TmainForm &m = Fenetre();
    TOBox &box = OuvreAvecRuches(QStringLiteral("A"), {QStringLiteral("R1"), QStringLiteral("R2")});
    TFigure *r1 = box.Ruches.GetByName(QStringLiteral("R1"));
    TCourantPourTests::Ruche(r1);
    MarqueModifiee(box);
    ArchiveTest::Ecrit(DossierDonnees + QStringLiteral("Melvado.ini"), "[General]\r\n");
    Reglages.SaveFolder[0] = DossierDonnees + QStringLiteral("Sauvegardes");
    QDir().mkpath(Reglages.SaveFolder[0]);
    const QStringList avant = ArchiveTest::Empreinte(DossierDonnees);
    const QString avertissement = QStringLiteral("Action impossible maintenant car un\rautre utilisateur accède aux données");
    DonneesEnLectureSeule = true;
    int lignes = 0;
    int avertis = 0;
    for (const TLigneCommande &l : Commandes::Table()) {
        if (!(l.quand & qEcriture) || l.commande.isEmpty() || !Commandes::Construite(l.commande))
            continue;
        SCOPED_TRACE(l.objet.toStdString());
        ++lignes;
        TestBoxes::Install();
        TestBoxes::Answer(mrOk);
        TAppel a;
        a.ligne = &l;
        a.tag = l.tag;
        a.rucher = &box;
        a.ruche = r1;
        EXPECT_FALSE(Commandes::Execute(l, a));
        // A row whose other rules do not hold (nothing to undo, no archived composition) runs
        // nothing and says nothing.
        ASSERT_LE(TestBoxes::Shown().size(), 1u);
        if (!TestBoxes::Shown().empty()) {
            ++avertis;
            EXPECT_EQ(avertissement, TestBoxes::Shown()[0].texte);
            EXPECT_EQ(ibAvertissement, TestBoxes::Shown()[0].genre);
        }
        TestBoxes::Install();
    }
    EXPECT_GT(avertis, 20);
    EXPECT_GE(lignes, avertis);
    // "Exploitation" > "Nom" changes the settings, which a read-only run never writes.
    EXPECT_TRUE(Commandes::Ligne(QStringLiteral("Nom1"))->quand & qEcriture);

    // The forms' own writers.
    TestBoxes::Install();
    TMemoForm &memo = MemoForm();
    ASSERT_TRUE(memo.Go(mmRucher, QString(), QString(), &box));
    memo.Memo->setPlainText(QStringLiteral("Nourrir"));
    TestBoxes::Answer(mrAnnuler); // keep the text shown
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(memo.AjouteVente(QStringLiteral("   Reine B2644 issue de R1 vendue le 15/6 à")));
    EXPECT_EQ(avertissement, TestBoxes::Shown().back().texte);
    TestBoxes::Answer(mrOui); // save the memo
    TestBoxes::Answer(mrOk);
    EXPECT_FALSE(memo.close());
    EXPECT_EQ(avertissement, TestBoxes::Shown().back().texte);
    PilesHausses().Inserer(0, 0, QStringLiteral("H1"));
    EnregistrePiles();
    DonneesEnLectureSeule = false;
    TestBoxes::Answer(mrNon);
    memo.close();
    m.Actualiser();
    EXPECT_EQ(avant, ArchiveTest::Empreinte(DossierDonnees));
}

TEST_F(MainFixture, SaveButtonWritesTheCurrentApiary)
{
    EcritVide(QStringLiteral("A"));
    TmainForm &m = Fenetre();
    ASSERT_TRUE(Charge(Espace(), m, QStringLiteral("A"), QString(), 0, true));
    EXPECT_FALSE(m.bSauve->isEnabled());
    RucherCourant->DCreation = 777;
    RucherCourant->Edite(nullptr, TChamp::Texte);
    ASSERT_TRUE(m.bSauve->isEnabled());
    m.bSauve->trigger();
    EXPECT_FALSE(RucherCourant->Modified());
    TOBox relu;
    ASSERT_EQ(TLecture::Reussie, relu.ChargeDiscret(CheminRucher(QStringLiteral("A")) + QStringLiteral("Actuel")));
    EXPECT_EQ(777, relu.DCreation);
    m.Actualiser();
    EXPECT_FALSE(m.bSauve->isEnabled());
}
