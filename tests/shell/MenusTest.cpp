// The window's popup menus built from the command table: every item where the table puts it,
// with its caption and Tag, running its command or disabled while it has none.
#include "MainFixture.h"

#include "uCommandes.h"

#include <QtCore/QSet>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace {

// The window with an apiary of two hives open, modified and undoable, a hive current.
void ToutPermis(TmainForm &m)
{
    m.NouveauRucher(QStringLiteral("A"), 0);
    for (const char *n : {"R1", "R2"}) {
        TFigure *f = RucherCourant->NouvelleFigure();
        f->NomR = QLatin1String(n);
        RucherCourant->Ruches.PlaceEnOrdre(f);
    }
    RucheCourante = RucherCourant->Ruches.GetByName(QStringLiteral("R1"));
    RucherCourant->Modified = true;
    RucherCourant->_do();
    Commandes::MiseAJour();
}

// Captions of the items and submenus of a menu, in order.
QStringList Captions(QMenu *m)
{
    QStringList l;
    for (QAction *a : m->actions())
        if (!a->isSeparator())
            l << a->text();
    return l;
}

// A menu and the captions it must show.
struct Attendu {
    const char *menu;
    QStringList captions;
};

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
    int items = 0;
    for (const TLigneCommande &l : Commandes::Table()) {
        if (l.genre == TGenre::Touche || l.genre == TGenre::Bouton)
            continue;
        SCOPED_TRACE(l.objet.toStdString());
        QMenu *parent = m.Menu(l.menu);
        ASSERT_NE(nullptr, parent) << l.menu.toStdString();
        QAction *controle = nullptr;
        if (l.genre == TGenre::Menu)
            controle = m.findChild<QAction *>(l.objet);
        else if (QMenu *sous = m.Menu(l.objet))
            controle = sous->menuAction();
        ASSERT_NE(nullptr, controle);
        EXPECT_TRUE(parent->actions().contains(controle));
        // Captions completed when the window opens or a menu opens start with the table's.
        EXPECT_TRUE(controle->text().startsWith(l.caption.left(std::min<qsizetype>(l.caption.size(), 5))))
            << controle->text().toStdString();
        ++items;
    }
    EXPECT_GT(items, 250);
}

// The five drop-downs as the user reads them.
TEST_F(MainFixture, TheDropDownsHoldTheItemsInTheirOrder)
{
    TmainForm &m = Fenetre();
    m.puExploitPopup();
    m.puEditPopup();
    m.puOtherPopup();
    const Attendu attendus[] = {
        {"puExploit",
         {"Nom", "&Intervenants", "Ru&chers", "R&uches", "Reines", "&Hausses", "&Récoltes",
          "Voir/masquer le volet de s&ynthèse  Y", "&Construire un rapport d'élevage", "&Bilan d'hivernage",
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
         {"&Nouveau              N", "&Ouvrir", "&Enregistrer            S", "Enregistrer &sous", "&Fermer",
          "&Tout fermer", "&Visites", "Placer un &groupe de ruche(tte)s", "&Imprimer", "I&mage de fond", "P&hotos",
          "Actions", "&Anciennes compositions", "&Colonies mortes ou vendues",
          "&Elevages de reines en 2026          F9", "Ev&aluer des ruches", "Renommer", "&Propriétés"}},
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
          "C&opier comme image", "&Effacer", "&Oublier", "&Voir", "&Afficher sur la ruche <Espace>",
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
         {"&Graphiques", "&Agendas apicoles", "Varroas", "&Données", "&Avancés...", "Recentrer le dessin",
          "Configurer Dictarel   F8"}},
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
        {"puTree", {"&Déployer tout", "&Replier tout", "&Dates décroissantes"}},
        {"puContour", {"&Ajouter un angle", "&Décolorer les motifs", "cet angle", "ce motif", "tous les motifs"}},
    };
    const QString nom = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Melvado"));
    m.puOtherPopup();
    QCoreApplication::setApplicationName(nom);
    VerifieMenus(m, attendus);
}

TEST_F(MainFixture, TheHivePopupHoldsItsItems)
{
    TmainForm &m = Fenetre();
    const Attendu attendus[] = {
        {"puFig",
         {"&Orienter          /", "Re&nommer", "C&olorer", "Etiqueter", "&Déclarer une visite",
          "&Modifier la visite du", "Propr&iétés", "Re&ine(s)", "Ev&aluer            A", "&Transférer",
          "&Réunir avec", "&Permuter avec", "&Enlever", "&Voir"}},
        {"Orienter1",
         {"Faire tourner", "Sud", "Est", "Ouest", "Sud Est", "Sud Ouest", "Nord", "Nord Est", "Nord Ouest"}},
        {"Renommer2", {"La ruche", "Une hausse"}},
        {"Colorer1", {"La ruche", "L'encadrement   F", "Le contour"}},
        {"Proprietes2", {"&Voir, Définir                P", "&Etendre vers groupe G", "&Changer de symbole"}},
        {"Changerdesymbole1", {"Ruche", "Ruchette", "Nucleus", "Biruche gauche", "Biruche droite"}},
        {"Reines2", {"&Caractériser la reine    C", "&Elever des reines", "&Information rapide      *"}},
        {"Enlever1", {"&Charger sur le camion", "&Placer à la cave", "&Vider et remiser", "&Détruire"}},
        {"Videretremiser1", {"Vendre la colonie", "Autre raison"}},
        {"Voir2",
         {"Dernier", "Particularités         ?", "Dates de visite       D", "Elevage de reine    E",
          "Cadres de corps    :", "Plans de ruche      X", "Visites                     V",
          "Synthèse                 S", "Suivi des cadres     U", "Anciens noms        K", "Courbe de poids    _",
          "Tests varroas           ù"}},
        {"Dernier1", {"Traitement", "Nourissement", "Mouvement de hausse", "Comptage varroas"}},
    };
    VerifieMenus(m, attendus);
}

// Each item runs its command with its own Tag; an item whose command nobody binds stays
// disabled; every command built by now is bound.
TEST_F(MainFixture, EveryItemRunsItsCommandWithItsTagOrIsDisabledAsNotBuilt)
{
    TmainForm &m = Fenetre();
    ToutPermis(m);
    QSet<QString> construits;
    for (const TLigneCommande &l : Commandes::Table())
        if (Commandes::Construite(l.commande))
            construits.insert(l.commande);
    for (const char *c : {"Exporter2Click", "Importer1Click", "Enregistrer1Click", "SauvegarderLesRuchers1Click",
                          "Defaire1Click", "Refaire1Click", "EnregistrersousRenommer1Click", "NouveauRucherClick",
                          "AtelierClick", "ColoniesmortesClick", "ColoniesMortesOuVendues1Click", "OldCompClick",
                          "OldEraseClick", "OuvrirClick", "Fermer1Click", "Toutfermer1Click", "Quitter1Click",
                          "Enlever", "Videretremiser1Click", "Reunir", "Permuter", "PlacerIci", "EnleverTout1Click",
                          "renHausse1Click", "Orienter1Click", "Directions", "SymboleClick", "Particular1Click",
                          "Anciensnoms1Click", "DernierClick", "ColorerRuche1Click", "Nom1Click",
                          "Affichersurlaruche1Click", "MortesSuppr", "MortesRanger", "FlechesClavier",
                          "VoixParticularitesClick", "puExploitPopup", "puRucherPopup", "puEditPopup",
                          "puOutilsPopup", "puOtherPopup", "puOpenPopup"})
        EXPECT_TRUE(construits.contains(QLatin1String(c))) << c;

    // Every command recorded instead of run: the Tag each item hands it.
    Commandes::DelieTout();
    QList<std::pair<QString, int>> appels;
    for (const QString &c : construits)
        Commandes::Lie(c, [&appels, c](const TAppel &a) { appels.push_back({c, a.tag}); });
    Commandes::MiseAJour();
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
        appels.clear();
        ASSERT_TRUE(act->isEnabled()) << a.objet;
        act->trigger();
        ASSERT_EQ(1, appels.size()) << a.objet;
        EXPECT_EQ(QLatin1String(a.commande), appels[0].first) << a.objet;
        EXPECT_EQ(a.tag, appels[0].second) << a.objet;
    }
    // Not built: disabled, and a trigger runs nothing.
    int nonConstruits = 0;
    for (const TLigneCommande &l : Commandes::Table()) {
        if (l.genre != TGenre::Menu || construits.contains(l.commande))
            continue;
        QAction *act = m.findChild<QAction *>(l.objet);
        ASSERT_NE(nullptr, act);
        EXPECT_FALSE(act->isEnabled()) << l.objet.toStdString();
        ++nonConstruits;
    }
    EXPECT_GT(nonConstruits, 0);
}

TEST_F(MainFixture, TheOpenButtonOnAFreshHomeOffersToMakeAnApiary)
{
    TmainForm &m = Fenetre();
    int nouveaux = 0;
    Commandes::Lie(QStringLiteral("NouveauRucherClick"), [&nouveaux](const TAppel &) { ++nouveaux; });
    TestBoxes::Answer(mrOui);
    m.puOpenPopup();
    ASSERT_EQ(1u, TestBoxes::Shown().size());
    EXPECT_EQ(QStringLiteral("Pas encore de rucher...\r\rEn construire un maintenant ?"), TestBoxes::Shown()[0].texte);
    EXPECT_EQ(1, nouveaux);
    // With an apiary of the season, the list instead.
    EcritVide(QStringLiteral("Bois"));
    EXPECT_EQ(1, m.RuchersMenus(0));
    EXPECT_EQ(QStringList{"Bois"}, Captions(m.Menu(QStringLiteral("puOpen"))));
}
