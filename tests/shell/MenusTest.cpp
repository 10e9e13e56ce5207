// The window's popup menus built from the command table: every item where the table puts it,
// with its caption and Tag, running its command or disabled while it has none.
#include "MainFixture.h"
#include "TestEdition.h"
#include "TestCourant.h"

#include "ArchiveTestOutils.h"
#include "FakeProcessLauncher.h"
#include "uCommandes.h"
#include "uChoixFichiers.h"
#include "uDialoguesPlanning.h"
#include "uDialoguesSysteme.h"
#include "uSauvegarde.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtTest/QTest>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace {

// The window with an apiary of two hives open, modified and undoable, a hive current.
void ToutPermis(TmainForm &m)
{
    // The apiary comes first because everything below works on RucherCourant.
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    for (const char *n : {"R1", "R2"}) {
        TFigure *f = RucherCourant->NouvelleFigure();
        f->NomR = QLatin1String(n);
        RucherCourant->Ruches.PlaceEnOrdre(f);
    }
    // The hive can be made current only once it is in the list where GetByName looks for it.
    TCourantPourTests::Ruche(RucherCourant->Ruches.GetByName(QStringLiteral("R1")));
    MarqueModifiee(*RucherCourant);
    // This gives the undo commands a step to go back to.
    RucherCourant->Annulable();
    // Last, so that the items are enabled or not according to the state just set up.
    Commandes::MiseAJour();
}

// Captions of the items and submenus of a menu, in order.
QStringList Captions(QMenu *m)
{
    // The texts are kept whole, with their & and the spaces before the key names, so the
    // comparisons are exact. A submenu counts as one item, through its own action; separators are
    // left out.
    QStringList l;
    for (QAction *a : m->actions())
        if (!a->isSeparator())
            l << a->text();
    return l;
}

// A menu and the captions it must show.
struct Attendu {
    // The object name of the menu, not a caption.
    const char *menu;
    QStringList captions;
};

// Taking the array by reference lets N be deduced from the table. A menu not found ends this
// helper only: the rows after it are not checked, and the calling test goes on.
template <std::size_t N>
void VerifieMenus(TmainForm &m, const Attendu (&attendus)[N])
{
    for (const Attendu &a : attendus) {
        QMenu *menu = m.Menu(QLatin1String(a.menu));
        ASSERT_NE(nullptr, menu) << a.menu;
        EXPECT_EQ(a.captions, Captions(menu)) << a.menu;
    }
}

} // namespace

TEST_F(MainFixture, EveryMenuRowIsAnItemOfItsMenuWithItsCaption)
{
    TmainForm &m = Fenetre();
    m.MenuFleurs();
    // Counts the rows really checked, for the lower limit at the end.
    int items = 0;
    for (const TLigneCommande &l : Commandes::Table()) {
        // Rows of these three genres have no item to look for in a menu.
        if (l.genre == TGenre::Touche || l.genre == TGenre::Bouton || l.genre == TGenre::Cachee)
            continue;
        SCOPED_TRACE(l.objet.toStdString());
        QMenu *parent = m.Menu(l.menu);
        ASSERT_NE(nullptr, parent) << l.menu.toStdString();
        // A plain item is an action named after the row's object. For other rows the object is a
        // submenu, and what its parent holds is the submenu's menuAction.
        QAction *controle = nullptr;
        if (l.genre == TGenre::Menu)
            controle = m.findChild<QAction *>(l.objet);
        else if (QMenu *sous = m.Menu(l.objet))
            controle = sous->menuAction();
        ASSERT_NE(nullptr, controle);
        // Being somewhere in the window is not enough: the action must be in the very menu its row
        // names.
        EXPECT_TRUE(parent->actions().contains(controle));
        // Captions completed when the window opens or a menu opens start with the table's.
        EXPECT_TRUE(controle->text().startsWith(l.caption.left(std::min<qsizetype>(l.caption.size(), 5))))
            << controle->text().toStdString();
        ++items;
    }
    // Without this limit a table that had lost most of its rows would still pass, since the loop
    // would have nothing to compare.
    EXPECT_GT(items, 250);
}

// The five drop-downs as the user reads them.
TEST_F(MainFixture, TheDropDownsHoldTheItemsInTheirOrder)
{
    // Seasons 2022 to 2026 on disk, 2021 missing: the synthesis of every year starts in 2022.
    for (int an = 2022; an <= 2025; ++an)
        QDir().mkpath(DossierDonnees + QStringLiteral("Ruchers/") + QString::number(an));
    // The season folders are made before the popup functions run, as the captions with years
    // depend on them.
    TmainForm &m = Fenetre();
    // The functions that prepare the menus are called directly, so no menu has to be shown. They
    // must run before the comparison, which expects completed captions such as "en 2026".
    m.puExploitPopup();
    m.puEditPopup();
    m.puOtherPopup();
    // Each row gives a menu and its whole content in order, so an item added, moved or respaced in
    // the table must be changed here too. With the seasons 2022 to 2025 on disk and 2026 as the
    // present one, the harvests list only the last three years, while the synthesis goes back to
    // 2022.
    const Attendu attendus[] = {
        {"puExploit",
         {"Nom", "&Intervenants", "Ru&chers", "R&uches", "Reines", "&Hausses", "&Récoltes",
          "Voir/masquer le volet de s&ynthèse  Y", "C&onstruire un rapport d'élevage", "&Bilan d'hivernage",
          "&Sauver tous ruchers  modifiés      F5", "Archiver les &données : Backup      B",
          "R&estaurer les données                    F4", "&Atelier et remise",
          "&Quitter                                               Q"}},
        {"Ruches1", {"&Localisation", "&Recherche des doublons", "&Chercher une ruche dans", "Colonies vendues"}},
        {"Chercheruneruchedans1", {"un rucher", "l'exploitation    ?"}},
        {"Reines1", {"&Bilan", "&Ventes", "&Chercher par numéro"}},
        {"Hausses1", {"&Bilan", "&Historique", "&Remisage"}},
        {"Historique1", {"Voir", "Alléger"}},
        {"Recoltes1", {"en 2024", "en 2025", "en 2026", "Synthèse", "Conditionnement miel"}},
        {"Synthese1", {"en 2026", "de 2022 à 2026"}},
        {"puRucher",
         {"&Nouveau              N", "&Ouvrir", "&Enregistrer", "Enregistrer &sous", "&Fermer",
          "&Tout fermer", "&Visites", "Placer un &groupe de ruche(tte)s", "&Imprimer", "I&mage de fond", "P&hotos",
          "Actions", "&Anciennes compositions", "&Colonies mortes ou vendues",
          "E&levages de reines en 2026          F9", "Eval&uer des ruches", "Renommer", "&Propriétés"}},
        {"Visites1",
         {"&Action simple", "&Fiche papier", "&Préparer                                  W",
          "&Oublier année précédente", "I&mporter depuis téléphone   <", "&Tester Melvafon"}},
        {"Actionsimple1",
         {"&Peser des ruches           0", "&Récolter le miel           1", "&Nourrir au sirop léger     2",
          "Nourrir au sirop &lourd     3", "Nourrir au &sucre candi     4", "&Traiter la varroise        5",
          "Compter les &varroas        6", "Placer des &hausses         7", "&Charger sur le camion   8",
          "&Décharger du camion    9"}},
        {"Imprimer2", {"En &couleur", "En Noir et &blanc"}},
        {"Imagedefond1", {"&Aucune", "&Choisir"}},
        {"Photos1", {"&Prendre une photo", "&Ajouter", "&Enlever"}},
        {"Actions1", {"Résumé", "Réaliser étiquettes", "&Localiser "}},
        {"puEdit",
         {"&Défaire                   Z", "&Refaire", "Re&chercher", "Placer ici la ruche", "&Imprimer",
          "Copier comme i&mage", "&Effacer", "&Oublier", "&Voir", "&Afficher sur la ruche <Espace>",
          "&Préférences                              ="}},
        {"Effacer1",
         {"Toutes &zônes remplies", "Toutes les &lignes", "Tous les &textes", "La &dernière ligne              L"}},
        {"Oublier1", {"&Anciennes structures", "&Visites antérieures à 2026", "&Données inutiles"}},
        {"Voir1",
         {"&Alertes", "&Dates de visite", "H&ivernage", "&Etat des reines      R", "&Historique            H",
          "&Liste info-bulles", "&Modifications de structure", "M&ouvements de cadres   O"}},
        {"Affichersurlaruche1",
         {"Etat lié à la reine", "Age de la reine", "Date dernière visite", "Dernière pesée", "Miel récolté",
          "Anciens noms ruche", "Nb cadres utilisables   F6", "Rien"}},
        {"puOutils",
         {"&Graphiques", "&Agendas apicoles", "Varroas", "&Données", "A&vancés...", "Recentrer le dessin",
          "Configurer Dictarel"}},
        {"Graphiques1", {"Poids des ruches", "Chutes de varroas", "Modélisation varroas"}},
        {"Agendasapicoles1", {"&Global           µ*", "&Actions", "&Mielées", "Divisions", "&Texte memo  T"}},
        {"Varroas1", {"Encager des reines", "Compter"}},
        {"Donnees1",
         {"&Exporter", "&Sauvegarder", "&Importer", "&Réintegrer l'année précédente", "&Lien sur le bureau",
          "&Créer version portable", "C&opier ruchers vers PC", "Ouvrir dans l'explorateur   F10"}},
        {"Avances1",
         {"Supprimer une visite     F7", "Modifier une date", "Enlever les dates invalides", "Supprimer un rucher",
          "Vider l'atelier", "Initialiser", "Repères topographiques"}},
        {"Reperestopographiques1", {"Supprimer le remplissage", "Supprimer contours et remplissage"}},
        {"Recentrerledessin1", {"Automatiquement", "50 points vers la gauche", "20 points vers le haut"}},
        {"puAide",
         {"Aide en ligne  F1", "Météo", "A propos de Melvado", "Site &Internet", "Soutenir Melvado", "Mise à jour",
          "Contacter l'auteur pour", "Licence"}},
        {"Miseajour1", {"Voir &état", "Voir &modifications", "Mettre à jour          J"}},
        {"Contacterlauteur1", {"signaler un problème", "proposer une modification", "autre chose"}},
        {"puRuchAtel", {"Repeindre", "Renommer", "Transformer", "Charger sur le camion", "Détruire"}},
        {"puAtel", {"Matériel", "Initialiser le matériel", "Vider l'atelier"}},
        {"puCamion", {"Enlever tout"}},
        {"puStatus", {"&Muette", "Parlante si &nécessaire", "&Parlante"}},
        // The order is ascending until the user inverts it: the item offers the descending one.
        {"puTree", {"Dé&ployer tout", "&Replier tout", "&Dates décroissantes"}},
        {"puContour", {"&Ajouter un angle", "&Décolorer les motifs", "cet angle", "ce motif", "tous les motifs"}},
    };
    // Captions of the help menu contain the application's name. It is set to the expected one, the
    // menu is prepared again, then the old name is put back at once because it is shared by the
    // whole process.
    const QString nom = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Melvado"));
    m.puOtherPopup();
    QCoreApplication::setApplicationName(nom);
    VerifieMenus(m, attendus);
    // The status line names the season the pointer is on.
    EXPECT_EQ(QStringLiteral("en 2024"), m.findChild<QAction *>(QStringLiteral("Recolteann1"))->statusTip());
    // The tip repeats the caption with its years, so it too depends on the seasons found on disk.
    EXPECT_EQ(QStringLiteral("de 2022 à 2026"), m.findChild<QAction *>(QStringLiteral("Synthesedepuis1"))->statusTip());
}

TEST_F(MainFixture, TheHivePopupHoldsItsItems)
{
    TmainForm &m = Fenetre();
    // No apiary is opened and puFigPopup is not called, so these are the captions as the window
    // builds them, before any hive completes them.
    const Attendu attendus[] = {
        {"puFig",
         {"&Orienter          Num /", "Re&nommer", "&Colorer", "Etiqueter", "&Déclarer une visite",
          "&Modifier la visite du", "Propriété&s", "Re&ine(s)", "Ev&aluer            A", "&Transférer",
          "&Réunir avec", "&Permuter avec", "&Enlever", "&Voir"}},
        {"Orienter1",
         {"Faire tourner", "Sud", "Est", "Ouest", "Sud Est", "Sud Ouest", "Nord", "Nord Est", "Nord Ouest"}},
        {"Renommer2", {"La ruche", "Une hausse"}},
        {"Colorer1", {"La ruche", "L'encadrement   F", "Le contour"}},
        {"Proprietes2", {"&Voir, Définir                P", "&Etendre vers groupe G", "&Changer de symbole"}},
        {"Changerdesymbole1", {"Ruche", "Ruchette", "Nucleus", "Biruche gauche", "Biruche droite"}},
        {"Reines2", {"&Caractériser la reine    C", "&Elever des reines", "&Information rapide      Num *"}},
        {"Enlever1", {"&Charger sur le camion", "&Placer à la cave", "&Vider et remiser", "&Détruire"}},
        {"Videretremiser1", {"Vendre la colonie", "Autre raison"}},
        {"Voir2",
         {"Dernier", "Particularités         !", "Dates de visite       D", "Elevage de reine    E",
          "Cadres de corps    :", "Plans de ruche      X", "Visites                     V",
          "Synthèse                 S", "Suivi des cadres     U", "Anciens noms        K", "Courbe de poids    _",
          "Tests varroas           ù%"}},
        {"Dernier1", {"Traitement", "Nourissement", "Mouvement de hausse", "Comptage varroas"}},
    };
    VerifieMenus(m, attendus);
}

// Each item runs its command with its own Tag; an item whose command nobody binds stays
// disabled.
TEST_F(MainFixture, EveryItemRunsItsCommandWithItsTagOrIsDisabledAsNotBuilt)
{
    TmainForm &m = Fenetre();
    // Everything is allowed first, so that an item found disabled later is so for want of a
    // command and not because of the apiary's state.
    ToutPermis(m);
    // The set is filled before DelieTout, as it records which commands the window itself had
    // bound. The same names are then bound again to the recorder.
    QSet<QString> construits;
    for (const TLigneCommande &l : Commandes::Table())
        if (Commandes::Construite(l.commande))
            construits.insert(l.commande);
    // That every command built is bound: CommandesTest's EveryCommandIsBoundByTheWindowOrMarkedNotBuilt.

    // Every command recorded instead of run: the Tag each item hands it.
    Commandes::DelieTout();
    QList<std::pair<QString, int>> appels;
    // The name is captured by copy because c ends with each turn of the loop, while the list of
    // calls outlives them all.
    for (const QString &c : construits)
        Commandes::Lie(c, [&appels, c](const TAppel &a) { appels.push_back({c, a.tag}); });
    // The items are brought up to date with the new bindings before their enabled state is read.
    Commandes::MiseAJour();
    // One command can serve several items, and only the Tag tells them apart: Exporter2Click gets
    // 1 from "Archiverlesdonnes1" and "Sauvegarder1" but 0 from "Exporter1". A Tag can also be
    // negative, as -15 for "NordOuest1".
    const struct {
        const char *objet;
        const char *commande;
        int tag;
    } attendus[] = {
        {"Archiverlesdonnes1", "Exporter2Click", 1}, {"Exporter1", "Exporter2Click", 0},
        {"Sauvegarder1", "Exporter2Click", 1},       {"Restaurerlesdonnes1", "Importer1Click", 0},
        {"Importer1", "Importer1Click", 0},          {"Enregistrersous1", "EnregistrersousRenommer1Click", 1},
        {"Renommer1", "EnregistrersousRenommer1Click", 2}, {"Chargersurlecamion1", "Enlever", 1},
        {"Placerlacave1", "Enlever", 2},             {"Dtruire1", "Enlever", 0},
        {"Dtruire2", "Enlever", 0},                  {"Vendrelacolonie1", "Videretremiser1Click", 1},
        {"Est1", "Directions", 30},                  {"NordOuest1", "Directions", -15},
        {"SymNucleus1", "SymboleClick", 4},          {"Comptagevarroas1", "DernierClick", 4},
        {"Rien1", "Affichersurlaruche1Click", 7},    {"Nbcadresutilisables1", "Affichersurlaruche1Click", 6},
        {"Atelieretremise1", "AtelierClick", 0},     {"Quitter1", "Quitter1Click", 0},
    };
    for (const auto &a : attendus) {
        QAction *act = m.findChild<QAction *>(QLatin1String(a.objet));
        ASSERT_NE(nullptr, act) << a.objet;
        // Emptied for each item, so that the count of 1 below concerns this trigger alone.
        appels.clear();
        // Checked before the trigger because Qt ignores the trigger of a disabled action, and the
        // missing call would then not tell why.
        ASSERT_TRUE(act->isEnabled()) << a.objet;
        act->trigger();
        ASSERT_EQ(1, appels.size()) << a.objet;
        EXPECT_EQ(QLatin1String(a.commande), appels[0].first) << a.objet;
        EXPECT_EQ(a.tag, appels[0].second) << a.objet;
    }
    // Not built: disabled, and a trigger runs nothing.
    for (const TLigneCommande &l : Commandes::Table()) {
        // Only plain items without a bound command remain; submenus, buttons and keys are passed
        // over.
        if (l.genre != TGenre::Menu || construits.contains(l.commande))
            continue;
        QAction *act = m.findChild<QAction *>(l.objet);
        ASSERT_NE(nullptr, act);
        // The state is enough to check, since Qt does not run a disabled action when it is
        // triggered.
        EXPECT_FALSE(act->isEnabled()) << l.objet.toStdString();
    }
}

TEST_F(MainFixture, TheOpenButtonOnAFreshHomeOffersToMakeAnApiary)
{
    TmainForm &m = Fenetre();
    int nouveaux = 0;
    // The command is replaced by a counter: the test sees that it was asked for once, and no
    // apiary is made by it.
    Commandes::Lie(QStringLiteral("NouveauRucherClick"), [&nouveaux](const TAppel &) { ++nouveaux; });
    // The yes is queued before the popup function, which asks its question while it runs.
    TestBoxes::Answer(mrOui);
    m.puOpenPopup();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Pas encore de rucher...\r\rEn construire un maintenant ?"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(1, nouveaux);
    // With an apiary of the season, the list instead.
    EcritVide(QStringLiteral("Bois"));
    // RuchersMenus returns the number of apiaries it found, here the one just written, and puOpen
    // then holds its name.
    EXPECT_EQ(1, m.RuchersMenus(0));
    EXPECT_EQ(QStringList{"Bois"}, Captions(m.Menu(QStringLiteral("puOpen"))));
}

namespace {

PackedDate Jour(const QDate &d) { return DateToPacked(d); }

// A hive of the current box with visits on dates.
TFigure *RucheAvecVisites(const QString &nom, const std::vector<PackedDate> &dates)
{
    // Needs a current apiary, which will own the hive. The visits are appended in the order
    // received, so the caller gives the dates in ascending order.
    TFigure *f = RucherCourant->NouvelleFigure();
    f->NomR = nom;
    for (PackedDate d : dates) {
        TVisData v;
        // The first dw of a visit holds its date.
        v.dw[0] = d;
        f->Visits.Items.push_back(v);
        // The date also goes into the apiary's own list of visit dates, so that the apiary and its
        // hives agree.
        RucherCourant->DatesVisit.PlaceEnOrdre(d);
    }
    // The hive is put in the list once its visits are complete.
    RucherCourant->Ruches.PlaceEnOrdre(f);
    return f;
}

} // namespace

TEST_F(MainFixture, TheHivePopupListsAtMost41VisitsNewestFirstAndTheOtherHives)
{
    TmainForm &m = Fenetre();
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    // 50 visits ten days apart over two seasons.
    std::vector<PackedDate> dates;
    // The first date is 1 March 2025 and the last, 490 days later, is 4 July 2026, so the list
    // crosses the new year.
    for (int i = 0; i < 50; ++i)
        dates.push_back(Jour(QDate(2025, 3, 1).addDays(10 * i)));
    // The hives without visits are only there as partners for the one whose popup is opened.
    RucheAvecVisites(QStringLiteral("R2"), {});
    TFigure *f = RucheAvecVisites(QStringLiteral("R1"), dates);
    RucheAvecVisites(QStringLiteral("R3"), {});
    TCourantPourTests::Ruche(f);
    m.puFigPopup();
    QMenu *visites = m.Menu(QStringLiteral("Modifierlavisitedu1"));
    const QList<QAction *> items = visites->actions();
    // Of the 50 visits, items 0 to 40 show dates[49] down to dates[9]; the nine oldest are left
    // out.
    ASSERT_EQ(41, items.size());
    // Two seasons: dates with their year; the newest first, with its key.
    EXPECT_EQ(PackedDateToText(dates[49], 1, QLatin1Char('/')) + QStringLiteral("    F3"), items[0]->text());
    // The number in the name is the visit's index in the hive, not the item's place in the menu:
    // the first item is visit 49.
    EXPECT_EQ(QStringLiteral("D_visit49"), items[0]->objectName());
    EXPECT_EQ(PackedDateToText(dates[48], 1, QLatin1Char('/')), items[1]->text());
    EXPECT_EQ(PackedDateToText(dates[9], 1, QLatin1Char('/')), items[40]->text());
    EXPECT_FALSE(items[0]->icon().isNull());
    // A click opens that visit: the command gets its date.
    int tag = -1;
    // The command is replaced by one that notes its Tag. The update that follows lets the submenu
    // be enabled for it.
    Commandes::Lie(QStringLiteral("Modifierlavisitedu1Click"), [&tag](const TAppel &a) { tag = a.tag; });
    Commandes::MiseAJour();
    EXPECT_TRUE(m.Menu(QStringLiteral("Modifierlavisitedu1"))->menuAction()->isEnabled());
    items[0]->trigger();
    // The Tag is the packed date itself, not an index in the visits.
    EXPECT_EQ(int(dates[49]), tag);
    // The partners, from the last hive of the list to the first, without the hive itself.
    QStringList partenaires, noms;
    // The expected lists are worked out from the apiary's list rather than written down, so the
    // test does not rest on the order PlaceEnOrdre gives.
    const std::vector<TFigure *> &liste = RucherCourant->Ruches.Items;
    for (int i = int(liste.size()) - 1; i >= 0; --i)
        if (liste[std::size_t(i)] != f) {
            partenaires << liste[std::size_t(i)]->NomR;
            // The name holds the hive's index in the whole list, the current hive counted. If the
            // list is R1, R2, R3 and R1 is current, R3 comes first as R_2, then R2 as R_1.
            noms << QStringLiteral("R_") + QString::number(i);
        }
    // Makes sure that both entries read below exist.
    ASSERT_EQ(2, partenaires.size());
    EXPECT_EQ(partenaires, Captions(m.Menu(QStringLiteral("Runiravec1"))));
    EXPECT_EQ(partenaires, Captions(m.Menu(QStringLiteral("Permuteravec1"))));
    EXPECT_EQ(noms[0], m.Menu(QStringLiteral("Runiravec1"))->actions()[0]->objectName());
    // The two submenus list the same hives, so the first letter tells their items apart: R_1 in
    // one is P_1 in the other. The name is copied first because replace changes the string in
    // place.
    EXPECT_EQ(QString(noms[1]).replace(0, 1, QLatin1Char('P')),
              m.Menu(QStringLiteral("Permuteravec1"))->actions()[1]->objectName());
    // Opened again: the lists are made anew, not added to.
    m.puFigPopup();
    // Lists added to would give 82 visits and 4 partners here.
    EXPECT_EQ(41, m.Menu(QStringLiteral("Modifierlavisitedu1"))->actions().size());
    EXPECT_EQ(2, m.Menu(QStringLiteral("Permuteravec1"))->actions().size());
}

TEST_F(MainFixture, TheHivePopupOfOneSeasonShowsDayAndMonthAndNamesAnInvalidDate)
{
    TmainForm &m = Fenetre();
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    // Both dates are in the same season, so the items are expected in format 2, without the year,
    // where the test before expects format 1.
    const PackedDate d1 = Jour(QDate(2026, 4, 2)), d2 = Jour(QDate(2026, 5, 20));
    TFigure *f = RucheAvecVisites(QStringLiteral("R1"), {d1, d2});
    // A visit whose date is not valid stays listed.
    TVisData mauvaise;
    // Zero is not a valid packed date.
    mauvaise.dw[0] = 0;
    // Inserted at the front, it is the oldest by its place. The menu goes from the last visit to
    // the first, so it is expected at the end.
    f->Visits.Items.insert(f->Visits.Items.begin(), mauvaise);
    TCourantPourTests::Ruche(f);
    m.puFigPopup();
    EXPECT_EQ((QStringList{PackedDateToText(d2, 2, QLatin1Char('/')) + QStringLiteral("    F3"),
                           PackedDateToText(d1, 2, QLatin1Char('/')), QStringLiteral("Date invalide")}),
              Captions(m.Menu(QStringLiteral("Modifierlavisitedu1"))));
    // Preparing the menu must not remove the invalid visit from the hive.
    EXPECT_EQ(3u, f->Visits.Items.size());
    // Without other hives the partner lists are empty and disabled.
    Commandes::Lie(QStringLiteral("Reunir"), [](const TAppel &) {});
    // Reunir has just been bound to a command that does nothing, so a submenu still disabled after
    // this update is so because its list is empty, not for want of a command.
    Commandes::MiseAJour();
    EXPECT_TRUE(Captions(m.Menu(QStringLiteral("Runiravec1"))).isEmpty());
    EXPECT_FALSE(m.Menu(QStringLiteral("Runiravec1"))->menuAction()->isEnabled());
    // No current hive: nothing is listed.
    TCourantPourTests::Ruche(nullptr);
    // The three items of the call before must go: the list is emptied even when there is no hive
    // to fill it again.
    m.puFigPopup();
    EXPECT_TRUE(Captions(m.Menu(QStringLiteral("Modifierlavisitedu1"))).isEmpty());
}

TEST_F(MainFixture, UndoAndRedoAreDisabledForAnArchivedComposition)
{
    TmainForm &m = Fenetre();
    NouveauRucher(Espace(), m, QStringLiteral("A"), 0);
    TOBox *box = RucherCourant;
    // Two steps recorded and one undone leave one step to undo and one to redo, so both directions
    // would be possible.
    box->Annulable();
    box->Annulable();
    box->Undo();
    // The value 0 comes first and shows the four controls enabled with these same steps. Disabled
    // with 1, they can then only owe it to the kind of composition.
    for (int sorte : {0, 1}) {
        box->rrSorte = TSorte(sorte);
        m.puEditPopup();
        Commandes::MiseAJour();
        for (const char *n : {"Defaire1", "Refaire1", "bUndo", "bRedo"})
            EXPECT_EQ(sorte == 0, m.findChild<QAction *>(QLatin1String(n))->isEnabled()) << n << " " << sorte;
    }
}

// A drop-down opened by its button is filled while that command runs, busy: once it returns, the
// menu's items and the window's other controls are as their rules say, not greyed until a tick.
TEST_F(MainFixture, AMenuOpenedByItsButtonOrAnUndoLeavesEveryControlAsItsRuleSays)
{
    TmainForm &m = Fenetre();
    // Every control followed below is allowed by the state set here, so one found disabled was
    // left so by the command.
    ToutPermis(m);
    const char *const suivis[] = {"Copiercommeimage1", "Imprimer1", "Defaire1", "bUndo", "bEdition", "bExploitation"};
    for (const char *commande : {"bEdition", "Defaire1"}) {
        SCOPED_TRACE(commande);
        // A step is added on each turn because Defaire1 uses one up, and the undo controls must
        // still be enabled after it.
        RucherCourant->Annulable();
        // MiseAJour is deliberately not called after this line: the command has to leave the
        // controls right by itself.
        ASSERT_TRUE(Commandes::Execute(QLatin1String(commande)));
        for (const char *n : suivis)
            EXPECT_TRUE(m.findChild<QAction *>(QLatin1String(n))->isEnabled()) << n;
        // The menu opened by the button is closed, so that the next turn does not start with it on
        // the screen.
        m.Menu(QStringLiteral("puEdit"))->hide();
    }
}

TEST_F(MainFixture, TheApiaryListsHoldTheSeasonsApiariesAndOpenThem)
{
    EcritVide(QStringLiteral("Bois"));
    EcritVide(QStringLiteral("Pre"));
    // This one belongs to 2025 and must not appear in the lists below, which hold the present
    // season only.
    EcritVide(QStringLiteral("Ancien"), QStringLiteral("Actuel"), QStringLiteral("2025"));
    TmainForm &m = Fenetre();
    m.puRucherPopup();
    EXPECT_EQ((QStringList{"Bois", "Pre"}), Captions(m.Menu(QStringLiteral("Ouvrir1"))));
    // The list of apiaries to delete is filled by another popup function than the list to open,
    // hence the second call.
    m.puOutilsPopup();
    EXPECT_EQ((QStringList{"Bois", "Pre"}), Captions(m.Menu(QStringLiteral("Supprimerunrucher1"))));
    // Opened again: the list is made anew.
    m.puRucherPopup();
    // Two items again and not four. The check also guards the access to the second one below.
    ASSERT_EQ(2, m.Menu(QStringLiteral("Ouvrir1"))->actions().size());
    m.Menu(QStringLiteral("Ouvrir1"))->actions()[1]->trigger();
    ASSERT_NE(nullptr, RucherCourant);
    EXPECT_EQ(QStringLiteral("Pre"), RucherCourant->Nom);
}

TEST_F(MainFixture, TheOldCompositionsOfTheApiaryAreListedBySeason)
{
    TOBox box;
    box.Nom = QStringLiteral("Bois");
    // The first file is the present composition, the second an archived one. Only the archived one
    // is expected in the list.
    Ecrit(box, QStringLiteral("Bois"));
    Ecrit(box, QStringLiteral("Bois"), QStringLiteral("du 12-05-2026"));
    TmainForm &m = Fenetre();
    ASSERT_TRUE(Charge(Espace(), m, QStringLiteral("Bois"), QString(), 0, true));
    m.puRucherPopup();
    // The list has two levels: a submenu for each season, then the compositions of that season.
    QMenu *compositions = m.Menu(QStringLiteral("Anciennescompositions1"));
    ASSERT_EQ(QStringList{"2026"}, Captions(compositions));
    QMenu *saison = compositions->actions()[0]->menu();
    ASSERT_NE(nullptr, saison);
    EXPECT_EQ(QStringList{"du 12-05-2026"}, Captions(saison));
    EXPECT_TRUE(compositions->menuAction()->isEnabled());
    // The Edition menu has its own list of old compositions, filled by its own popup function.
    m.puEditPopup();
    EXPECT_TRUE(m.Menu(QStringLiteral("Anciennesstructures1"))->menuAction()->isEnabled());
    saison->actions()[0]->trigger();
    // The old composition opens in a second tab beside the present one, and becomes the current
    // apiary.
    EXPECT_EQ(2, m.NbOnglets());
    EXPECT_EQ(TSorte::Annee, RucherCourant->rrSorte);
}

// The lists of archived compositions and the forgetting of last season's visits are offered
// only when there is something to open, erase or forget.
TEST_F(MainFixture, EmptyCompositionListsAndNoVisitsOfLastSeasonAreDisabled)
{
    TOBox box;
    box.Nom = QStringLiteral("Bois");
    Ecrit(box, QStringLiteral("Bois"));
    TmainForm &m = Fenetre();
    ASSERT_TRUE(Charge(Espace(), m, QStringLiteral("Bois"), QString(), 0, true));
    // The condition for the last check of this test: a negative LastAnPrec goes with an apiary
    // that has no visit of the season before.
    ASSERT_LT(RucherCourant->LastAnPrec, 0);
    m.puRucherPopup();
    m.puEditPopup();
    // One list serves to open old compositions and the other to erase them. Both are empty here
    // because only the present composition was written.
    for (const char *liste : {"Anciennescompositions1", "Anciennesstructures1"}) {
        QMenu *menu = m.Menu(QLatin1String(liste));
        ASSERT_NE(nullptr, menu) << liste;
        EXPECT_TRUE(menu->isEmpty()) << liste;
        EXPECT_FALSE(menu->menuAction()->isEnabled()) << liste;
    }
    EXPECT_FALSE(m.findChild<QAction *>(QStringLiteral("Visitesanterieures1"))->isEnabled());
}

// A backup made a minute before, then restored from the window: from the "Exploitation" item
// and from F4, the archive chosen in the window's open dialog.
TEST_F(MainFixture, ARestoreFromTheMenuItemAndFromF4PutsTheArchiveBack)
{
    // Declared outside the loop, it gathers the restarts of both turns and starts no real program.
    FakeProcessLauncher lanceur;
    const QString archive = dir.path() + QStringLiteral("/Melvado_15062026.mdk");
    // The first turn goes through the menu item, the second through F4.
    for (int voie = 0; voie < 2; ++voie) {
        SCOPED_TRACE(voie);
        // The note reads "avant" when the archive is made and "après" when the restore begins.
        // Finding "avant" again at the end shows that the archive really replaced the file.
        ArchiveTest::Ecrit(DossierDonnees + QStringLiteral("note.txt"), "avant");
        ASSERT_TRUE(EcritArchive(DossierDonnees, archive));
        ArchiveTest::Ecrit(DossierDonnees + QStringLiteral("note.txt"), "après");
        std::vector<TDemandeFichiers> demandes;
        // The handler takes the place of the file dialog: it notes what was asked and answers with
        // the archive.
        SetChoixFichiersHandler([&demandes, &archive](const TDemandeFichiers &d) {
            demandes.push_back(d);
            return QStringList{archive};
        });
        // Each turn starts with a new window and no exit code, so that the single 2 expected below
        // comes from this restore alone.
        form.reset();
        codes.clear();
        TmainForm &m = Fenetre();
        // The window has to be shown for the key pressed in the second turn to reach its item.
        m.show();
        TestBoxes::Answer(mrOk);
        if (voie == 0)
            m.findChild<QAction *>(QStringLiteral("Restaurerlesdonnes1"))->trigger();
        else
            QTest::keyClick(&m, Qt::Key_F4);
        ASSERT_EQ(1u, demandes.size());
        // The request must be for opening, not saving, and offer only the .mdk archives.
        EXPECT_EQ(QStringLiteral("Migration Melvado|*.mdk"), demandes[0].Filtre);
        EXPECT_FALSE(demandes[0].Sauver);
        // The last message is the one that announces the restart, whatever was shown before it.
        EXPECT_EQ(QStringLiteral("Données  importées.\r\rMelvado va redémarrer."), TestBoxes::Shown().back().texte);
        QFile f(DossierDonnees + QStringLiteral("note.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QByteArray("avant"), f.readAll());
        // The program starts again.
        EXPECT_EQ(std::vector<int>{2}, codes);
    }
    // One restart for each of the two ways.
    EXPECT_EQ(2, lanceur.started.size());
}

// Alt + a letter picks one item of an open menu: no two items of one menu share it, the
// captions set when the menus open and the lists they fill included.
TEST_F(MainFixture, NoTwoItemsOfAMenuShareAnAcceleratorLetter)
{
    TmainForm &m = Fenetre();
    // With everything allowed and a hive current, the popup functions have something to complete
    // their captions with.
    ToutPermis(m);
    const QList<QMenu *> menus = m.findChildren<QMenu *>();
    // Qt emits this signal before it shows a menu. Sending it to all the menus first, in a loop of
    // its own, lets each one complete its captions before any of them is read.
    for (QMenu *menu : menus)
        Q_EMIT menu->aboutToShow();
    for (QMenu *menu : menus) {
        // A new table for each menu, since the same letter may serve in two different menus.
        QHash<QChar, QString> lettres;
        for (QAction *a : menu->actions()) {
            const QString t = a->text();
            // The letter is the one after the first &: in "Ru&chers" the & is at 2 and the letter,
            // at 3, is c. A caption without an &, or with nothing after it, has no letter to
            // check.
            const qsizetype i = t.indexOf(u'&');
            if (i < 0 || i + 1 >= t.size())
                continue;
            // Put in lower case because Alt with a letter makes no difference between "&R" and
            // "&r".
            const QChar c = t.at(i + 1).toLower();
            EXPECT_FALSE(lettres.contains(c))
                << menu->objectName().toStdString() << ": " << t.toStdString() << " / " << lettres.value(c).toStdString();
            // The caption is kept with its letter, so that a failure can name both items in
            // conflict.
            lettres.insert(c, t);
        }
    }
}
