/*
 * Describes the program's commands in one constant table, row by row: the menu item, button, key
 * or panel control, the name of the command it runs and the conditions it needs. The window binds
 * routines to command names with Lie and gives its callbacks through SetVue. Menus, keys and code
 * then run a row through Execute, Enchaine or an action's trigger, which all end in lance: it
 * settles the box and hive, checks them in regle and runs the routine as a busy spell. Permise
 * applies the same rules silently to grey the followed controls. Rows without a bound routine
 * refuse to run, so binding comes first.
 */
#include "uCommandes.h"

#include "uApiBox.h"
#include "uFichiersOutils.h"
#include "uOBoxVue.h"
#include "uApiHote.h"
#include "uPompe.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>

namespace {

// Conditions of their own of a few controls, on the box and hive a command would act on.
using Box = const TOBox *;
using Ruche = const TFigure *;
// The box is tested first in these conditions because a row may be evaluated with no apiary open;
// the answer is then false, and the control is greyed.
bool sansImageDeFond(Box b, Ruche) { return b && b->Pbx.ImgFond.isEmpty(); }
bool imprimable(Box b, Ruche) { return b && b->rrSorte != TSorte::Mortes; }
// Never on an archived composition (kind 1).
bool peutDefaire(Box b, Ruche) { return b && b->rrSorte != TSorte::Annee && b->iUndo() > 0; }
// iUndo is a position among the nUndo recorded steps: at 3 of 3 there is nothing to redo, at 1 of
// 3 both undo and redo are offered, at 0 undo is not.
bool peutRefaire(Box b, Ruche) { return b && b->rrSorte != TSorte::Annee && b->iUndo() < b->nUndo(); }
// Looked up on disk at each evaluation, so the button greys when the folder set as the first
// backup place is missing, and comes back with the folder at a later refresh.
bool dossierSauvegarde(Box, Ruche) { return !Reglages.SaveFolder[0].isEmpty() && QFileInfo(Reglages.SaveFolder[0]).isDir(); }
// The file belongs to the data folder, not to the box; the box is tested first and spares the disk
// lookup when no apiary is open.
bool fleursEtMiel(Box b, Ruche) { return b && QFileInfo::exists(DossierDonnees + QStringLiteral("Modèles/Fleurs.txt")); }
bool gestionHausses(Box, Ruche) { return Reglages.GestHaus; }
// Index 0 is a valid previous year; a negative one means there is none.
bool garderAnPrec(Box b, Ruche) { return b && b->LastAnPrec >= 0; }
// Not the plain negation of garderAnPrec: with no box both are false, so neither the command that
// forgets last year nor the one that brings it back is offered.
bool sansAnPrec(Box b, Ruche) { return b && b->LastAnPrec < 0; }
// Callbacks given by the window through SetVue. Their users test them before calling, so until
// they are set the conditions read false and montre finds no box.
Commandes::TVueCommandes g_vue;
bool barreRuches(Box, Ruche) { return g_vue.barreRuches && g_vue.barreRuches(); }
// The last mouse position on the plan leaves room for a symbol.
bool placerIci(Box b, Ruche)
{
    // Uses the position the plan recorded, as its view is what knows it. Both coordinates must
    // exceed 50: a point at 50, 200 is refused, one at 51, 51 is accepted.
    const TOBoxVue *v = b ? TOBoxVue::VueDe(b) : nullptr;
    return v && v->Plan() && v->Plan()->mx > 50 && v->Plan()->my > 50;
}
bool dictarel(Box, Ruche) { return Reglages.useMobil == 1; }
bool copieVersPC(Box, Ruche)
{
    // ModePortable comes first, so an installed copy never looks for the folder. The target must
    // already exist under the application's name, otherwise there is nothing to copy into.
    return ModePortable
           && QFileInfo(SpecialFolder(QLatin1Char('d'), false) + QLatin1Char('/') + QCoreApplication::applicationName())
                  .isDir();
}
bool historiqueHausses(Box, Ruche f) { return f && !f->Hausses.isEmpty(); }
bool aDesVisites(Box, Ruche f) { return f && f->Visits.Count() > 0; }
// The hive itself is counted in Ruches, so a partner exists from a count of two.
bool aDesPartenaires(Box b, Ruche f) { return b && f && b->Ruches.Count() > 1; }
bool mortes(Box b, Ruche) { return b && b->rrSorte == TSorte::Mortes; }
// Tests the hive here instead of through qRuche: with none selected the Delete key then finds no
// row and does nothing, where qRuche would bring up the "no hive selected" message.
bool mortesEtRuche(Box b, Ruche f) { return mortes(b, f) && f; }
bool rucherOuvert(Box b, Ruche) { return b != nullptr; }
bool pasPortable(Box, Ruche) { return !ModePortable; }
// A list of archived compositions offers something once its popup handler filled it.
bool listeRemplie(const char *objet) { return g_vue.menuRempli && g_vue.menuRempli(QLatin1String(objet)); }
// Asks about the very submenu that carries the condition, so the name given here must stay the
// object name of that row.
bool compositions(Box, Ruche) { return listeRemplie("Anciennescompositions1"); }
bool structures(Box, Ruche) { return listeRemplie("Anciennesstructures1"); }

// Windows virtual-key codes of the keys without a letter or digit.
enum : std::uint16_t {
    // Letters and digits use their own character code, such as 'N'. Several codes from 186 up
    // stand for a place on the keyboard whose character depends on the layout; the names used here
    // are those of a French one.
    vkEspace = 32, vkGauche = 37, vkHaut = 38, vkDroite = 39, vkBas = 40, vkSuppr = 46,
    vkNum0 = 96, vkMultiplie = 106, vkDivise = 111, vkF1 = 112,
    vkDollar = 186, vkEgal = 187, vkVirgule = 188, vkDeuxPoints = 191, vkUgrave = 192,
    vkEtoile = 220, vkExclam = 223, vkInferieur = 226,
};
// F1 is 112 and the function keys follow one another, so vkF(5) is 112 + 5 - 1 = 116.
constexpr std::uint16_t vkF(int n) { return std::uint16_t(vkF1 + n - 1); }

// The table as it is built: one adder a kind of row, one builder a family of controls.
struct TTable {
    // Rows in the order they are added. That order is kept by Lignes for a menu's items, and it
    // settles which of two rows sharing a key is tried first.
    std::vector<TLigneCommande> t;

    // Returns the row just added so that the caller can put a hint or a condition on it. The
    // pointer is for immediate use: adding another row may move the vector's storage and leave it
    // dangling.
    TLigneCommande *ligne(TGenre genre, const char *menu, const char *objet, const QString &caption, const char *commande,
                          std::uint16_t quand, std::uint16_t touche, int tag)
    {
        // Fields that are not arguments here, such as the hint, the extra condition and the
        // checkable flag, keep the defaults of TLigneCommande until the caller sets them.
        TLigneCommande l;
        l.objet = QLatin1String(objet);
        l.caption = caption;
        l.tag = tag;
        l.touche = touche;
        l.commande = QLatin1String(commande);
        l.quand = quand;
        l.genre = genre;
        l.menu = QLatin1String(menu);
        t.push_back(l);
        return &t.back();
    }
    // An item of a popup menu.
    TLigneCommande *menu(const char *menu, const char *objet, const QString &caption, const char *commande,
                         std::uint16_t quand = qToujours, std::uint16_t touche = 0, int tag = 0)
    {
        // A key of 0 means no key: LigneDeTouche refuses 0 before searching, so such rows cannot
        // be found by key.
        return ligne(TGenre::Menu, menu, objet, caption, commande, quand, touche, tag);
    }
    // A submenu whose items are made when it opens.
    TLigneCommande *liste(const char *menu, const char *objet, const QString &caption, const char *commande,
                          std::uint16_t quand = qToujours)
    {
        // Unlike a branche, it has a command, which must be bound before Permise enables the
        // submenu.
        return ligne(TGenre::SousMenu, menu, objet, caption, commande, quand, 0, 0);
    }
    // A submenu of design items.
    TLigneCommande *branche(const char *menu, const char *objet, const QString &caption, std::uint16_t quand = qToujours,
                            int tag = 0)
    {
        // The command is empty because opening the submenu runs nothing; Permise makes an
        // exception for this kind instead of looking for a routine.
        return ligne(TGenre::Branche, menu, objet, caption, "", quand, 0, tag);
    }
    // A key of its own (caption: what it does).
    TLigneCommande *touche(const char *objet, const QString &caption, std::uint16_t touche, const char *commande,
                           std::uint16_t quand = qToujours, int tag = 0)
    {
        // With no menu and its own kind the row stays out of what Lignes returns; it is reached by
        // its key or by its object name.
        return ligne(TGenre::Touche, "", objet, caption, commande, quand, touche, tag);
    }
    // What a list, tree or panel does (objet: its control, caption: what it does).
    TLigneCommande *cachee(const char *objet, const QString &caption, const char *commande, std::uint16_t quand, int tag = 0)
    {
        // Has neither menu nor key, so the code handling the control must name the row's objet to
        // run it. The conditions are then checked as for a menu item.
        return ligne(TGenre::Cachee, "", objet, caption, commande, quand, 0, tag);
    }
    // Takes the extra condition as an argument, before the Tag: a button with a Tag and no
    // condition has to pass nullptr in between.
    TLigneCommande *bouton(const char *barre, const char *objet, const QString &caption, const QString &hint,
                           const char *commande, std::uint16_t quand = qToujours, bool (*aussi)(Box, Ruche) = nullptr, int tag = 0)
    {
        TLigneCommande l;
        l.objet = QLatin1String(objet);
        l.caption = caption;
        l.hint = hint;
        l.tag = tag;
        l.commande = QLatin1String(commande);
        l.quand = quand;
        l.genre = TGenre::Bouton;
        l.menu = QLatin1String(barre);
        l.aussi = aussi;
        t.push_back(l);
        return &t.back();
    }
    // Captions and hints contain accented letters, so their bytes are read as UTF-8. Object, menu
    // and command names are plain ASCII and can go through QLatin1String.
    static QString S(const char *s) { return QString::fromUtf8(s); }

    void exploitation();
    void rucher();
    void edition();
    void outils();
    void aide();
    void popupRuche();
    void autresPopups();
    void touchesEtControles();
    void barres();
};


// The menu "Exploitation".
void TTable::exploitation()
{
    // ---- "Exploitation"
    // The name lives in the settings, which a read-only run never writes.
    menu("puExploit", "Nom1", S("Nom"), "Nom1Click", qEcriture);
    // RapElevClick serves three items told apart by Tag: 2 here, 0 for the breeding report and 1
    // for the state of the queens.
    menu("puExploit", "Intervenants1", S("&Intervenants"), "RapElevClick", qToujours, 0, 2);
    // BilansClick serves many rows, and the Tag picks the report: 0 apiaries, 1 locations, 2
    // supers, 4 queens, 5 history of the supers, 7 and 8 harvest syntheses, 10 the equipment
    // button. Two rows given the same Tag would look alike to the routine, save for the row it
    // receives.
    menu("puExploit", "Ruchers1", S("Ru&chers"), "BilansClick", qToujours, 0, 0);
    branche("puExploit", "Ruches1", S("R&uches"));
    menu("Ruches1", "Localisation1", S("&Localisation"), "BilansClick", qToujours, 0, 1);
    menu("Ruches1", "Recherchedesdoublons1", S("&Recherche des doublons"), "Recherchedesdoublons1Click", qToujours, 0, 3);
    branche("Ruches1", "Chercheruneruchedans1", S("&Chercher une ruche dans"));
    menu("Chercheruneruchedans1", "Unrucher1", S("un rucher"), "ChercherRuche", qToujours, 0, 1);
    menu("Chercheruneruchedans1", "Lexploitation1", S("l'exploitation    ?"), "ChercherRuche", qToujours, vkVirgule, 0);
    menu("Ruches1", "Coloniesvendues1", S("Colonies vendues"), "ColoniesMortesOuVendues1Click");
    branche("puExploit", "Reines1", S("Reines"));
    menu("Reines1", "Bilanreines1", S("&Bilan"), "BilansClick", qToujours, 0, 4);
    menu("Reines1", "Ventes1", S("&Ventes"), "Ventes1Click", qToujours, 0, 9);
    menu("Reines1", "ChercherparN1", S("&Chercher par numéro"), "ChercherparN1Click");
    branche("puExploit", "Hausses1", S("&Hausses"));
    menu("Hausses1", "Bilanhausses1", S("&Bilan"), "BilansClick", qToujours, 0, 2);
    // The condition is on the submenu, not on its two items: with the management of supers
    // switched off, the submenu is greyed as a whole.
    branche("Hausses1", "Historique1", S("&Historique"))->aussi = gestionHausses;
    menu("Historique1", "Voirhistorique2", S("Voir"), "BilansClick", qToujours, 0, 5);
    menu("Historique1", "Allger1", S("Alléger"), "Allger1Click", qEcriture);
    menu("Hausses1", "Remisage1", S("&Remisage"), "Remisage1Click")->aussi = gestionHausses;
    branche("puExploit", "Recoltes1", S("&Récoltes"));
    // The popup handler gives the three seasons their captions and Tags.
    menu("Recoltes1", "Recolteann1", S("en 20"), "BilansClick", qToujours, 0, 0);
    menu("Recoltes1", "Recolteann2", S("en 20"), "BilansClick", qToujours, 0, 0);
    menu("Recoltes1", "Recolteann3", S("en 20"), "BilansClick", qToujours, 0, 0);
    branche("Recoltes1", "Synthese1", S("Synthèse"));
    menu("Synthese1", "Syntheseannee1", S("en 20"), "BilansClick", qToujours, 0, 7);
    menu("Synthese1", "Synthesedepuis1", S("de 20"), "BilansClick", qToujours, 0, 8);
    menu("Recoltes1", "Conditionnementmiel1", S("Conditionnement miel"), "Conditionnementmiel1Click", qToujours, 0, 3);
    // The letter in a caption is mere text; the touche argument is what ties the key to the row.
    // Changing a shortcut means changing both.
    menu("puExploit", "VoirVolet1", S("Voir/masquer le volet de s&ynthèse  Y"), "VoirVolet1Click", qToujours, 'Y');
    menu("puExploit", "Construireunrapport1", S("C&onstruire un rapport d'élevage"), "RapElevClick", qToujours, 0, 0);
    menu("puExploit", "Bilandhivernage1", S("&Bilan d'hivernage"), "Bilandhivernage1Click");
    menu("puExploit", "SauvegarderLesRuchers1", S("&Sauver tous ruchers  modifiés      F5"),
         "SauvegarderLesRuchers1Click", qEcriture, vkF(5));
    // Tag 1 asks Exporter2Click for a backup, as do "Sauvegarder" in the Outils menu and the
    // toolbar's bBackup; the item "Exporter" uses the same command with Tag 0.
    menu("puExploit", "Archiverlesdonnes1", S("Archiver les &données : Backup      B"), "Exporter2Click", qEcriture, 'B',
         1);
    menu("puExploit", "Restaurerlesdonnes1", S("R&estaurer les données                    F4"), "Importer1Click",
         qEcriture, vkF(4));
    menu("puExploit", "Atelieretremise1", S("&Atelier et remise"), "AtelierClick");
    menu("puExploit", "Quitter1", S("&Quitter                                               Q"), "Quitter1Click",
         qToujours, 'Q');
}

// The menu "Rucher".
void TTable::rucher()
{
    // ---- "Rucher"
    menu("puRucher", "Nouveau1", S("&Nouveau              N"), "NouveauRucherClick", qEcriture, 'N');
    liste("puRucher", "Ouvrir1", S("&Ouvrir"), "OuvrirClick");
    // Conditions joined with | must hold together. Season or workshop is therefore a flag of its
    // own: two separate flags would ask for a box of both kinds at once.
    menu("puRucher", "Enregistrer1", S("&Enregistrer"), "Enregistrer1Click", qSaisonAtelier | qEcriture);
    // One routine saves under another name with Tag 1 and renames with Tag 2, the latter being the
    // item "Renommer" further down.
    menu("puRucher", "Enregistrersous1", S("Enregistrer &sous"), "EnregistrersousRenommer1Click", qSaison | qEcriture, 0, 1)->hint =
        S("En changeant le nom. Les anciennes compositions seront perdues.");
    menu("puRucher", "Fermer1", S("&Fermer"), "Fermer1Click");
    menu("puRucher", "Toutfermer1", S("&Tout fermer"), "Toutfermer1Click");
    branche("puRucher", "Visites1", S("&Visites"));
    branche("Visites1", "Actionsimple1", S("&Action simple"));
    {
        // The one-action commands, Tag = their number (also the keypad digits and Shift + digit).
        const char *actions[][2] = {{"Peserdesruches1", "&Peser des ruches           0"},
                                    {"Recolterlemiel1", "&Récolter le miel           1"},
                                    {"Nourrirsiropleger1", "&Nourrir au sirop léger     2"},
                                    {"Nourrirsiroplourd1", "Nourrir au sirop &lourd     3"},
                                    {"Nourrirsucrecandi1", "Nourrir au &sucre candi     4"},
                                    {"Traiterlavarroise1", "&Traiter la varroise        5"},
                                    {"Compterlesvarroas1", "Compter les &varroas        6"},
                                    {"Placerdeshausses1", "Placer des &hausses         7"},
                                    {"Chargersurlecamion3", "&Charger sur le camion   8"},
                                    {"Dechargerducamion1", "&Décharger du camion    9"}};
        // Loading and unloading the truck write its files.
        for (int i = 0; i < 10; ++i)
            menu("Actionsimple1", actions[i][0], S(actions[i][1]), "Actionsimple1Click", i >= 8 ? qEcriture : qToujours,
                 std::uint16_t(vkNum0 + i), i);
    }
    menu("Visites1", "Fichepapier1", S("&Fiche papier"), "FichePapier1Click");
    menu("Visites1", "Preparer1", S("&Préparer                                  W"), "EnvoyerMail1Click", qToujours, 'W');
    // Shares its command and its condition with "Visites antérieures à" in the Edition menu, so
    // both are offered in the same cases.
    menu("Visites1", "Oublieranneeprecedente1", S("&Oublier année précédente"), "OublieVisAnPrec1Click")->aussi =
        garderAnPrec;
    // Reaches the row added by the statement just before. Another row slipped in between would
    // receive this hint instead.
    t.back().hint = S("Enlever les visites  de l'an dernier");
    menu("Visites1", "ImporterVisiteTeleph1", S("I&mporter depuis téléphone   <"), "ImporterVisiteTeleph1Click",
         qToujours, vkInferieur);
    menu("Visites1", "TesterMelvafon1", S("&Tester Melvafon"), "TesterMelvafon1Click");
    menu("puRucher", "Placerungroupe1", S("Placer un &groupe de ruche(tte)s"), "Placerungroupe1Click", qEcriture);
    // Their twin, the Edition menu's "&Imprimer", acts: they run it.
    branche("puRucher", "Imprimer2", S("&Imprimer"));
    menu("Imprimer2", "Encouleur1", S("En &couleur"), "Imprimer1Click", qRucher, 0, 1);
    menu("Imprimer2", "Ennoiretblanc1", S("En Noir et &blanc"), "Imprimer1Click", qRucher, 0, 1);
    branche("puRucher", "Imagedefond1", S("I&mage de fond"), qSaison);
    menu("Imagedefond1", "Aucune1", S("&Aucune"), "Aucune1Click", qRucher);
    menu("Imagedefond1", "Choisir1", S("&Choisir"), "Choisir1Click", qRucher);
    branche("puRucher", "Photos1", S("P&hotos"));
    menu("Photos1", "Prendreunephoto1", S("&Prendre une photo"), "Prendreunephoto1Click", qEcriture);
    // Tag 0 adds photos and Tag 1 removes them, in the same routine.
    menu("Photos1", "Ajouterphotos1", S("&Ajouter"), "AjoutRetirePhotosClick", qRucher | qEcriture, 0, 0);
    menu("Photos1", "Enleverphotos1", S("&Enlever"), "AjoutRetirePhotosClick", qRucher | qEcriture, 0, 1);
    branche("puRucher", "Actions1", S("Actions"));
    menu("Actions1", "Resume1", S("Résumé"), "Resume1Click", qToujours, 0, 3);
    menu("Actions1", "Realiseretiquettes1", S("Réaliser étiquettes"), "Realiseretiquettes1Click", qToujours, 0, 1);
    menu("Actions1", "Localiser1", S("&Localiser "), "Localiser1Click");
    // The condition makes the submenu depend on its list having been filled: until the window
    // reports it filled, it is greyed even in a season apiary.
    liste("puRucher", "Anciennescompositions1", S("&Anciennes compositions"), "OldCompClick", qSaison)->aussi =
        compositions;
    liste("puRucher", "Coloniesmortesouvendues1", S("&Colonies mortes ou vendues"), "ColoniesmortesClick", qRucher);
    // The window completes the caption with the year and the key.
    menu("puRucher", "Elevagesdereines1", S("E&levages de reines en "), "Elevagesdereines1Click", qToujours, vkF(9));
    // Conditions belong to the row, not to the command: this item needs no hive, while "Evaluer"
    // in the hive popup runs the same Evaluer1Click and asks for a hive in a season apiary.
    menu("puRucher", "Evaluerdesruches1", S("Eval&uer des ruches"), "Evaluer1Click");
    menu("puRucher", "Renommer1", S("Renommer"), "EnregistrersousRenommer1Click", qSaison | qEcriture, 0, 2)->hint =
        S("Changer le nom du rucher. L'ancien nom sera oublié.");
    menu("puRucher", "Proprietes1", S("&Propriétés"), "Proprietes1Click", qRucher);
}

// The menu "Edition".
void TTable::edition()
{
    // ---- "Edition"
    menu("puEdit", "Defaire1", S("&Défaire                   Z"), "Defaire1Click", qRucher, 'Z')->aussi = peutDefaire;
    menu("puEdit", "Refaire1", S("&Refaire"), "Refaire1Click", qRucher)->aussi = peutRefaire;
    menu("puEdit", "Rechercher1", S("Re&chercher"), "Rechercher1Click");
    liste("puEdit", "Placericilaruche1", S("Placer ici la ruche"), "PlacerIci", qRucher)->aussi = placerIci;
    menu("puEdit", "Imprimer1", S("&Imprimer"), "Imprimer1Click", qRucher, 0, 1);
    // Same routine as "Imprimer": Tag 1 prints and Tag 0 sends the picture to the clipboard.
    menu("puEdit", "Copiercommeimage1", S("Copier comme i&mage"), "Imprimer1Click", qRucher, 0, 0)->hint =
        S("Vers le presse-papier");
    // The answer comes from the window through the barreRuches callback; without a window the
    // submenu is greyed.
    branche("puEdit", "Effacer1", S("&Effacer"))->aussi = barreRuches;
    menu("Effacer1", "Touteszonesremplies1", S("Toutes &zônes remplies"), "Lignes1Click", qRucher, 0, 0)->aussi =
        sansImageDeFond;
    // Tag 1 erases the lines; Tag 0, on the item before, erases the filled zones. Both are refused
    // while the plan has a background image.
    menu("Effacer1", "Toutesleslignes1", S("Toutes les &lignes"), "Lignes1Click", qRucher, 0, 1)->aussi =
        sansImageDeFond;
    menu("Effacer1", "Touslestextes1", S("Tous les &textes"), "Textes1Click", qRucher)->aussi = sansImageDeFond;
    // It runs the key L's command.
    menu("Effacer1", "Laderniereligne1", S("La &dernière ligne              L"), "EraseLastLine", qRucher)->aussi =
        sansImageDeFond;
    branche("puEdit", "Oublier1", S("&Oublier"));
    liste("Oublier1", "Anciennesstructures1", S("&Anciennes structures"), "OldEraseClick", qRucher | qEcriture)->aussi = structures;
    // The popup handler completes the caption with the year.
    menu("Oublier1", "Visitesanterieures1", S("&Visites antérieures à "), "OublieVisAnPrec1Click")->aussi = garderAnPrec;
    menu("Oublier1", "Donneesinutiles1", S("&Données inutiles"), "Donneinutiles1Click", qRucher);
    branche("puEdit", "Voir1", S("&Voir"));
    menu("Voir1", "Alertes1", S("&Alertes"), "Alertes1Click");
    menu("Voir1", "Datesdevisite2", S("&Dates de visite"), "Datesdevisite2Click", qRucher);
    menu("Voir1", "Hivernage1", S("H&ivernage"), "Hivernage1Click", qRucher);
    // The caption shows R but the row holds no key. R is shared, and touchesEtControles decides
    // between the dead colonies and the state of the queens.
    menu("Voir1", "Etatdesreines1", S("&Etat des reines      R"), "RapElevClick", qToujours, 0, 1);
    menu("Voir1", "VoirHistorique1", S("&Historique            H"), "VoirHistorique1Click", qRucher, 'H')->hint =
        S("Synthèse des visites");
    menu("Voir1", "Listeinfobulles1", S("&Liste info-bulles"), "Listeinfobulles1Click", qRucher);
    menu("Voir1", "ModificationsDeStructure1", S("&Modifications de structure"), "ModificationsDeStructure1Click",
         qRucher);
    menu("Voir1", "MouvementsdecadresO1", S("M&ouvements de cadres   O"), "MouvementsdecadresO1Click", qRuche, 'O');
    branche("puEdit", "Affichersurlaruche1", S("&Afficher sur la ruche <Espace>"));
    {
        // "Rien" shows nothing (display 7).
        const char *affichages[][2] = {{"Etatlielareine1", "Etat lié à la reine"}, {"Agedelareine1", "Age de la reine"},
                                       {"Datedernierevisite1", "Date dernière visite"}, {"Dernierepesee1", "Dernière pesée"},
                                       {"Mielrecolte1", "Miel récolté"}, {"Anciensnomsruche1", "Anciens noms ruche"},
                                       {"Nbcadresutilisables1", "Nb cadres utilisables   F6"}, {"Rien1", "Rien"}};
        // The position in the array becomes the Tag, that is the display chosen: i = 6 gives "Nb
        // cadres utilisables" Tag 6 and the key F6, the others get no key. Moving an entry would
        // change its display and may move the shortcut to another.
        for (int i = 0; i < 8; ++i)
            menu("Affichersurlaruche1", affichages[i][0], S(affichages[i][1]), "Affichersurlaruche1Click", qRucher,
                 i == 6 ? vkF(6) : 0, i);
    }
    menu("puEdit", "Preferences1", S("&Préférences                              ="), "Preferences1Click", qToujours,
         vkEgal, 255);
}

// The menu "Outils".
void TTable::outils()
{
    // ---- "Outils": a top item of Tag 0 needs an apiary, "&Données" (Tag 2) does not.
    branche("puOutils", "Graphiques1", S("&Graphiques"), qRucher, 0);
    // Tag 0 draws the weights and Tag 1 the varroa drops.
    menu("Graphiques1", "Poidsdesruches1", S("Poids des ruches"), "GraphicClick", qToujours, 0, 0);
    menu("Graphiques1", "Chutesdevarroas1", S("Chutes de varroas"), "GraphicClick", qToujours, 0, 1);
    menu("Graphiques1", "Modelisationvarroas1", S("Modélisation varroas"), "Modelisationvarroas1Click");
    branche("puOutils", "Agendasapicoles1", S("&Agendas apicoles"), qRucher, 0);
    menu("Agendasapicoles1", "Global1", S("&Global           µ*"), "Global1Click", qToujours, vkEtoile);
    menu("Agendasapicoles1", "Actions2", S("&Actions"), "Actions2Click");
    menu("Agendasapicoles1", "Miellees1", S("&Mielées"), "Miellees1Click");
    menu("Agendasapicoles1", "Divisions1", S("Divisions"), "Divisions1Click");
    menu("Agendasapicoles1", "Textememo1", S("&Texte memo  T"), "Textememo1Click", qToujours, 'T', 0);
    branche("puOutils", "Varroas1", S("Varroas"), qRucher, 0);
    menu("Varroas1", "Encagerdesreines1", S("Encager des reines"), "Encagerdesreines1Click");
    menu("Varroas1", "Compter1", S("Compter"), "Compter1Click")->hint = S("sur une photo");
    branche("puOutils", "Donnees1", S("&Données"), qToujours, 2);
    menu("Donnees1", "Exporter1", S("&Exporter"), "Exporter2Click", qEcriture, 0, 0);
    menu("Donnees1", "Sauvegarder1", S("&Sauvegarder"), "Exporter2Click", qEcriture, 0, 1);
    menu("Donnees1", "Importer1", S("&Importer"), "Importer1Click", qEcriture);
    // Offered in an open apiary that has no previous year loaded, just where the items that forget
    // last year are greyed.
    menu("Donnees1", "IntegrerAnPreced1", S("&Réintegrer l'année précédente"), "IntegrerAnPreced1Click")->aussi =
        sansAnPrec;
    menu("Donnees1", "Liensurlebureau1", S("&Lien sur le bureau"), "Liensurlebureau1Click");
    // The pointer is kept in a variable because two fields are to be set; both are set before the
    // next row is added, which might move the vector's storage.
    TLigneCommande *portable =
        menu("Donnees1", "Creerversionportable1", S("&Créer version portable"), "Creerversionportable1Click");
    portable->hint = S("Sur clé USB ou autre disque");
    portable->aussi = pasPortable; // a portable copy makes none of itself
    menu("Donnees1", "CopierVersPC1", S("C&opier ruchers vers PC"), "CopierVersPC1Click", qEcriture)->aussi = copieVersPC;
    menu("Donnees1", "Ouvrirdanslexplorateur1", S("Ouvrir dans l'explorateur   F10"), "Ouvrirdanslexplorateur1Click",
         qToujours, vkF(10));
    branche("puOutils", "Avances1", S("A&vancés..."), qRucher, 0);
    // Tag 1 deletes the visit, Tag 0 on the next item changes its date; F7 belongs to the
    // deletion.
    menu("Avances1", "Supprimerunevisite1", S("Supprimer une visite     F7"), "CorrigeDate1Click", qRucher, vkF(7), 1);
    menu("Avances1", "Modifierunedate1", S("Modifier une date"), "CorrigeDate1Click", qRucher, 0, 0);
    menu("Avances1", "Enleverlesdatesinvalides1", S("Enlever les dates invalides"), "Enleverlesdatesinvalides1Click");
    liste("Avances1", "Supprimerunrucher1", S("Supprimer un rucher"), "SupprimeRucher", qEcriture);
    menu("Avances1", "ViderAtelier1", S("Vider l'atelier"), "ViderAtelier1Click", qEcriture);
    menu("Avances1", "ToutInitialiser1", S("Initialiser"), "ToutInitialiser1Click", qEcriture)->hint =
        S("Pour supprimer données et/ou configuration");
    branche("Avances1", "Reperestopographiques1", S("Repères topographiques"));
    menu("Reperestopographiques1", "SupprimerRemplissage1", S("Supprimer le remplissage"), "SupprimerRemplissage1Click",
         qRucher);
    menu("Reperestopographiques1", "SupprimerContoursEtRemplissage1", S("Supprimer contours et remplissage"),
         "SupprimerContoursEtRemplissage1Click", qRucher);
    branche("puOutils", "Recentrerledessin1", S("Recentrer le dessin"), qRucher, 0);
    menu("Recentrerledessin1", "Automatiquement1", S("Automatiquement"), "Recentrerledessin1Click", qRucher, 0, 0);
    // The Tag says how the plan moves: 0 automatically, 1 to the left, 2 upwards. The distances
    // appear in the captions and are not passed to the routine.
    menu("Recentrerledessin1", "Pointsverslagauche1", S("50 points vers la gauche"), "Recentrerledessin1Click", qRucher,
         0, 1);
    menu("Recentrerledessin1", "Pointsverslehaut1", S("20 points vers le haut"), "Recentrerledessin1Click", qRucher, 0,
         2);
    menu("puOutils", "ConfigurerDictarel1", S("Configurer Dictarel"), "ConfigurerDictarel1Click", qRucher, 0, 0);
}

// The menu "Aide".
void TTable::aide()
{
    // ---- "Aide"
    menu("puAide", "AideEnLigne1", S("Aide en ligne  F1"), "AideEnLigne1Click", qToujours, vkF(1));
    menu("puAide", "Meteo1", S("Météo"), "Meteo1Click");
    // The popup handler completes the caption with the title.
    menu("puAide", "Apropos1", S("A propos de "), "Apropos1Click", qToujours, 0, 1);
    menu("puAide", "SiteInternet1", S("Site &Internet"), "SiteInternet1Click");
    menu("puAide", "SoutenirMelvado1", S("+"), "SoutenirMelvado1Click");
    branche("puAide", "Miseajour1", S("Mise à jour"));
    // One routine for the three items: Tag 0 shows the state, 1 the changes, 2 does the update.
    menu("Miseajour1", "Voiretat1", S("Voir &état"), "Msj1Click", qToujours, 0, 0);
    menu("Miseajour1", "Voirmodifications1", S("Voir &modifications"), "Msj1Click", qToujours, 0, 1);
    menu("Miseajour1", "Mettreajour1", S("Mettre à jour          J"), "Msj1Click", qToujours, 'J', 2);
    branche("puAide", "Contacterlauteur1", S("Contacter l'auteur pour"));
    menu("Contacterlauteur1", "Signalerunprobleme1", S("signaler un problème"), "Contacterlauteur1Click", qToujours, 0, 1);
    menu("Contacterlauteur1", "Proposerunemodification1", S("proposer une modification"), "Contacterlauteur1Click",
         qToujours, 0, 2);
    menu("Contacterlauteur1", "Autrechose1", S("autre chose"), "Contacterlauteur1Click", qToujours, 0, 0);
    menu("puAide", "Licence1", S("Licence"), "Licence1Click");
}

// The popup of a hive on the plan.
void TTable::popupRuche()
{
    // ---- Hive popup "puFig"
    branche("puFig", "Orienter1", S("&Orienter          Num /"), qRuche);
    menu("Orienter1", "Fairetourner1", S("Faire tourner"), "Orienter1Click", qRuche, vkDivise);
    {
        // The Tags grow by 15 for an eighth of a turn clockwise from north: east 30, south 60,
        // south-west 75. West and north-west are written -30 and -15, which are 90 and 105 less a
        // full turn of 120.
        const struct { const char *objet; const char *caption; int tag; } directions[] = {
            {"Sud1", "Sud", 60},           {"Est1", "Est", 30},         {"Ouest1", "Ouest", -30},
            {"SudEst1", "Sud Est", 45},    {"SudOuest1", "Sud Ouest", 75}, {"Nord1", "Nord", 0},
            {"NordEst1", "Nord Est", 15},  {"NordOuest1", "Nord Ouest", -15}};
        for (const auto &d : directions)
            menu("Orienter1", d.objet, S(d.caption), "Directions", qRuche, 0, d.tag);
    }
    branche("puFig", "Renommer2", S("Re&nommer"), qRuche);
    // Tag 0 renames the hive; "Transférer" further down runs the same command with Tag 1.
    menu("Renommer2", "Laruche1", S("La ruche"), "RenameOrTransfertClick", qRuche | qEcriture, 0, 0);
    menu("Renommer2", "Unehausse1", S("Une hausse"), "renHausse1Click", qRuche)->aussi = historiqueHausses;
    branche("puFig", "Colorer1", S("&Colorer"), qRuche);
    menu("Colorer1", "ColorerRuche1", S("La ruche"), "ColorerRuche1Click", qRuche);
    // The frame asks for qEnPlace, a hive in a season apiary, where the outline next to it takes a
    // hive in a box of another kind too. Both run the same routine, by Tag.
    menu("Colorer1", "Lencadrement1", S("L'encadrement   F"), "ColorerCadre1Click", qEnPlace, 'F', 0);
    menu("Colorer1", "Lecontour1", S("Le contour"), "ColorerCadre1Click", qRuche, 0, 1);
    menu("puFig", "Etiqueter1", S("Etiqueter"), "Etiqueter1Click", qRuche, 0, 0);
    menu("puFig", "Declarerunevisite1", S("&Déclarer une visite"), "Declarerunevisite1Click", qRuche);
    liste("puFig", "Modifierlavisitedu1", S("&Modifier la visite du"), "Modifierlavisitedu1Click", qRuche)->aussi =
        aDesVisites;
    branche("puFig", "Proprietes2", S("Propriété&s"), qRuche);
    menu("Proprietes2", "Voirdfinir1", S("&Voir, Définir                P"), "Voirdfinir1Click", qEnPlace, 'P');
    menu("Proprietes2", "Etendreversgroupe1", S("&Etendre vers groupe G"), "Etendreversgroupe1Click", qEnPlace, 'G', 0);
    branche("Proprietes2", "Changerdesymbole1", S("&Changer de symbole"), qRuche);
    {
        // The Tags are the hive kinds as numbered by the buttons of the "Ruches" toolbar: the
        // right half of a double hive is 5 here and on bBiDroite. Keep the two lists in step.
        const struct { const char *objet; const char *caption; int tag; } symboles[] = {
            {"SymRuche1", "Ruche", 1}, {"SymRuchette1", "Ruchette", 2}, {"SymNucleus1", "Nucleus", 4},
            {"SymBiGauche1", "Biruche gauche", 3}, {"SymBiDroite1", "Biruche droite", 5}};
        for (const auto &d : symboles)
            menu("Changerdesymbole1", d.objet, S(d.caption), "SymboleClick", qRuche, 0, d.tag);
    }
    branche("puFig", "Reines2", S("Re&ine(s)"), qRuche);
    menu("Reines2", "Caracteriserlareine1", S("&Caractériser la reine    C"), "Caracteriserlareine1Click", qEnPlace, 'C');
    menu("Reines2", "Eleverdesreines1", S("&Elever des reines"), "Eleverdesreines1Click", qRuche);
    menu("Reines2", "Inforapide1", S("&Information rapide      Num *"), "Inforapide1Click", qRuche, vkMultiplie, 1);
    menu("puFig", "Evaluer1", S("Ev&aluer            A"), "Evaluer1Click", qEnPlace, 'A');
    menu("puFig", "Transferer1", S("&Transférer"), "RenameOrTransfertClick", qRuche | qEcriture, 0, 1);
    // Joining needs a second hive and a season apiary; swapping, on the next row, needs the second
    // hive but not the season.
    liste("puFig", "Runiravec1", S("&Réunir avec"), "Reunir", qEnPlace | qEcriture)->aussi = aDesPartenaires;
    liste("puFig", "Permuteravec1", S("&Permuter avec"), "Permuter", qRuche)->aussi = aDesPartenaires;
    branche("puFig", "Enlever1", S("&Enlever"), qRuche);
    // The Tag gives the destination: 1 the truck, 2 the cellar, 0 destruction. The "Replacer" rows
    // use 1 and 2 for the same two places when the hive comes back.
    menu("Enlever1", "Chargersurlecamion1", S("&Charger sur le camion"), "Enlever", qRuche | qEcriture, 0, 1);
    menu("Enlever1", "Placerlacave1", S("&Placer à la cave"), "Enlever", qRuche | qEcriture, 0, 2);
    branche("Enlever1", "Videretremiser1", S("&Vider et remiser"), qRuche);
    menu("Videretremiser1", "Vendrelacolonie1", S("Vendre la colonie"), "Videretremiser1Click", qRuche | qEcriture, 0, 1);
    menu("Videretremiser1", "Autreraison1", S("Autre raison"), "Videretremiser1Click", qRuche | qEcriture, 0, 0);
    menu("Enlever1", "Dtruire1", S("&Détruire"), "Enlever", qRuche | qEcriture, 0, 0);
    // Closes the whole submenu for a hive without visits, whatever the conditions of the items
    // inside.
    branche("puFig", "Voir2", S("&Voir"), qRuche)->aussi = aDesVisites;
    branche("Voir2", "Dernier1", S("Dernier"), qRuche);
    {
        // The Tag tells the routine which kind of operation to look up, from 1 to 4.
        const struct { const char *objet; const char *caption; int tag; } derniers[] = {
            {"Traitement1", "Traitement", 1}, {"Nourissement1", "Nourissement", 2},
            {"Mouvementdehausse1", "Mouvement de hausse", 3}, {"Comptagevarroas1", "Comptage varroas", 4}};
        for (const auto &d : derniers)
            menu("Dernier1", d.objet, S(d.caption), "DernierClick", qRuche, 0, d.tag);
    }
    menu("Voir2", "Particularits1", S("Particularités         !"), "Particular1Click", qRuche, vkExclam);
    menu("Voir2", "Datesdevisite1", S("Dates de visite       D"), "Datesdevisite1Click", qEnPlace, 'D');
    menu("Voir2", "Elevagedereine1", S("Elevage de reine    E"), "Elevagesdereines1Click", qEnPlace, 'E');
    menu("Voir2", "Cadresdecorps1", S("Cadres de corps    :"), "Cadresdecorps1Click", qRuche, vkDeuxPoints);
    menu("Voir2", "Plansderuche1", S("Plans de ruche      X"), "Plansderuche1Click", qEnPlace, 'X');
    menu("Voir2", "Visites2", S("Visites                     V"), "Visites2Click", qEnPlace, 'V');
    menu("Voir2", "SynthseS1", S("Synthèse                 S"), "SynthseS1Click", qEnPlace, 'S', 0);
    menu("Voir2", "Suividescadres1", S("Suivi des cadres     U"), "Suividescadres1Click", qEnPlace, 'U');
    menu("Voir2", "Anciensnoms1", S("Anciens noms        K"), "Anciensnoms1Click", qEnPlace, 'K');
    // The underscore of the caption is on the 8 key of a French keyboard, hence the character '8'
    // as key code.
    menu("Voir2", "Courbedepoids1", S("Courbe de poids    _"), "Courbedepoids1Click", qRuche, '8', 0);
    menu("Voir2", "Testsvarroas1", S("Tests varroas           ù%"), "Testsvarroas1Click", qRuche, vkUgrave, 1);
}

// The popups of the workshop, the truck, the trees, the outline, the status bar and the drop-down buttons.
void TTable::autresPopups()
{
    // ---- Workshop popups "puRuchAtel" (a hive) and "puAtel" (the plan)
    menu("puRuchAtel", "Repeindre2", S("Repeindre"), "ColorerRuche1Click", qRuche);
    menu("puRuchAtel", "Renommer3", S("Renommer"), "RenameOrTransfertClick", qRuche | qEcriture, 0, 0);
    // Same command as "Voir, Définir" of the plan, but with qRuche: qEnPlace accepts a season
    // apiary alone and would refuse the hives of the workshop.
    menu("puRuchAtel", "Transformer1", S("Transformer"), "Voirdfinir1Click", qRuche);
    menu("puRuchAtel", "Chargersurlecamion2", S("Charger sur le camion"), "Enlever", qRuche | qEcriture, 0, 1);
    menu("puRuchAtel", "Dtruire2", S("Détruire"), "Enlever", qRuche | qEcriture, 0, 0);
    menu("puAtel", "Materiel1", S("Matériel"), "Materiel1Click", qToujours, 0, 10);
    menu("puAtel", "Initialiserlemateriel1", S("Initialiser le matériel"), "Initialiserlemateriel1Click", qToujours, 0,
         10);
    menu("puAtel", "ViderAtelier2", S("Vider l'atelier"), "ViderAtelier1Click", qEcriture);
    // ---- Truck panel "puCamion"
    menu("puCamion", "Enlevertout1", S("Enlever tout"), "EnleverTout1Click", qEcriture)->hint = S("Faire disparaitre le chargement !");
    // ---- Visit tree "puTree" (the order item's caption is set when the menu opens)
    menu("puTree", "Dpliertout1", S("Dé&ployer tout"), "Dpliertout1Click");
    menu("puTree", "Repliertout1", S("&Replier tout"), "Repliertout1Click");
    menu("puTree", "SensDates1", S("&Dates croissantes"), "SensDates1Click");
    // ---- Operation tree "puExpTv"
    branche("puExpTv", "Voletvisible1", S("Volet visible"));
    menu("Voletvisible1", "VoletNon1", S("&Non"), "VoletVisClick", qToujours, 0, 0);
    menu("Voletvisible1", "VoletDroite1", S("A &droite"), "VoletVisClick", qToujours, 0, 1);
    menu("Voletvisible1", "VoletGauche1", S("A &gauche"), "VoletVisClick", qToujours, 0, 2);
    menu("puExpTv", "Reconstruire1", S("&Reconstruire"), "SToDraw");
    branche("puExpTv", "Montrer1", S("&Montrer"));
    // The Tag narrows what the tree shows: 0 everything, 1 apiaries and hives, 2 apiaries alone.
    menu("Montrer1", "MontrerTout1", S("&Tout"), "MontrerClick", qToujours, 0, 0);
    menu("Montrer1", "Ruchersetruches1", S("&Ruchers et ruches"), "MontrerClick", qToujours, 0, 1);
    menu("Montrer1", "Ruchersseulement1", S("Ruchers &seulement"), "MontrerClick", qToujours, 0, 2);
    branche("puExpTv", "Aller1", S("&Aller"));
    menu("Aller1", "Audebut1", S("Au &début"), "Audebut1Click");
    menu("Aller1", "Alafin1", S("A la &fin"), "Alafin1Click");
    branche("puExpTv", "Imprimer3", S("&Imprimer"));
    // Three outputs of one routine: Tag 2 prints in colour, 1 in black and white, and 0, on the
    // item below, copies the picture.
    menu("Imprimer3", "ExpEncouleur1", S("En &couleur"), "CopyPrintXTVClick", qToujours, 0, 2);
    menu("Imprimer3", "ExpEnnoiretblanc1", S("En &noir et blanc"), "CopyPrintXTVClick", qToujours, 0, 1);
    menu("puExpTv", "ExpCopiercommeimage1", S("Copier comme image"), "CopyPrintXTVClick", qToujours, 0, 0);
    // ---- Outline popup "puContour"
    menu("puContour", "Ajouterunangle1", S("&Ajouter un angle"), "ModifContour", qRucher, 0, 5);
    menu("puContour", "Decolorerlesmotifs1", S("&Décolorer les motifs"), "ModifContour", qRucher, 0, 4);
    menu("puContour", "Cetangle1", S("cet angle"), "ModifContour", qRucher, 0, 0);
    menu("puContour", "Cemotif1", S("ce motif"), "ModifContour", qRucher, 0, 1);
    menu("puContour", "Touslesmotifs1", S("tous les motifs"), "ModifContour", qRucher, 0, 2);
    // ---- Status bar "puStatus"
    menu("puStatus", "Muette1", S("&Muette"), "ChoixVoixClick", qToujours, 0, 0);
    menu("puStatus", "Parlantesinecessaire1", S("Parlante si &nécessaire"), "ChoixVoixClick", qToujours, 0, 1);
    menu("puStatus", "Parlante1", S("&Parlante"), "ChoixVoixClick", qToujours, 0, 2);
    // ---- "Fleurs et miel" drop-down "puFleur"
    liste("puFleur", "ConstaterFloraison1", S("&Constater une floraison"), "ConstaterFloraison1Click", qEcriture);
    menu("puFleur", "Modifierlalistedeplantes1", S("&Modifier la liste de plantes"), "Modifierlalistedeplantes1Click");
    // ---- Drop-downs of the "Dessin" buttons "Grille" (PuGrille) and "Placer.." (PuPlacer)
    menu("PuGrille", "GrilleAucune1", S("Aucune"), "modeGrilleClick", qToujours, 0, 0);
    menu("PuGrille", "GrilleCombinee1", S("Combinée"), "modeGrilleClick", qToujours, 0, 1);
    menu("PuGrille", "Grille10cm1", S("Au pas de 10cm"), "modeGrilleClick", qToujours, 0, 2);
    menu("PuGrille", "Grille50cm1", S("Au pas de 50cm"), "modeGrilleClick", qToujours, 0, 3);
    menu("PuPlacer", "PlacerLigne1", S("Ligne"), "placerClick", qToujours, 0, 39);
    menu("PuPlacer", "PlacerSurface1", S("Surface"), "placerClick", qToujours, 0, 45);
    menu("PuPlacer", "PlacerTexte1", S("Texte"), "placerClick", qToujours, 0, 46);
}

// The keys of their own, and what the lists, trees and panels run.
void TTable::touchesEtControles()
{
    // ---- Keys without a control of their own. Where two rows share a key, the first whose
    // condition holds runs.
    touche("FlecheGauche", S("Déplacer la ruche vers la gauche"), vkGauche, "FlechesClavier", qRucher, vkGauche);
    // The Tag repeats the key code because one routine serves the four arrows and reads the
    // direction from it: 37 left, 38 up, 39 right, 40 down.
    touche("FlecheHaut", S("Déplacer la ruche vers le haut"), vkHaut, "FlechesClavier", qRucher, vkHaut);
    touche("FlecheDroite", S("Déplacer la ruche vers la droite"), vkDroite, "FlechesClavier", qRucher, vkDroite);
    touche("FlecheBas", S("Déplacer la ruche vers le bas"), vkBas, "FlechesClavier", qRucher, vkBas);
    touche("SupprMorte", S("Oublier la colonie morte"), vkSuppr, "MortesSuppr", qEcriture)->aussi = mortesEtRuche;
    touche("VoixParticularites", S("Particularités parlantes ou muettes"), '1', "VoixParticularitesClick");
    touche("AideF2", S("Fonction des touches"), vkF(2), "AideEnLigne1Click");
    // Needs a hive, so pressing F3 with none selected brings up the message from regle instead of
    // passing unnoticed.
    touche("DerniereVisite", S("Modifier la dernière visite"), vkF(3), "DerniereVisiteClick", qRuche);
    // F8 configures the link alone; the menu item opens it.
    touche("DictarelF8", S("Configurer Dictarel"), vkF(8), "ConfigurerDictarel1Click", qRucher, 1)->aussi = dictarel;
    touche("InfosPartage", S("Etat du partage"), vkDollar, "InfosPartageClick");
    // Tag 255 lies outside the 0 to 7 of the display menu, which sets "the next label" apart from
    // a display chosen by name.
    touche("EtiquetteSuivante", S("Etiquette suivante des ruches"), vkEspace, "Affichersurlaruche1Click", qRucher, 255);
    // With an apiary open this row answers the key I. With none its condition fails and the search
    // goes on to the next row, which restores the data. Swapping the two would hide this one,
    // since the other has no extra condition.
    touche("ImporterMessage", S("Importer un message de visite"), 'I', "ImporterMessageClick")->aussi = rucherOuvert;
    touche("RestaurerI", S("Restaurer les données"), 'I', "Importer1Click", qEcriture);
    // Holds the key L shown by the Edition menu's item, whose own row has none; both run
    // EraseLastLine.
    touche("EffacerDerniereLigne", S("Effacer la dernière ligne"), 'L', "EraseLastLine", qRucher);
    touche("ColoniesMortesM", S("Colonies mortes du rucher"), 'M', "ColoniesmortesClick", qToujours, 0);
    // Comes before the state of the queens on the same key: in a box of dead colonies R puts them
    // away, in another box its condition fails and the next row runs.
    touche("RangerMortes", S("Ranger les colonies mortes"), 'R', "MortesRanger", qRucher | qEcriture)->aussi = mortes;
    touche("EtatReinesR", S("Etat des reines"), 'R', "RapElevClick", qRucher, 1);

    // ---- Lists, trees and panels of the side panel. A writing one gives the read-only
    // warning and does nothing, as its menu item would.
    cachee("gboxCam", S("Ramener la ruche du camion"), "Replacer", qRucher | qEcriture, 1);
    // Tag 2 is the cellar and Tag 1, on the row above, the truck, as in the "Enlever" rows which
    // send the hive there.
    cachee("gboxCav", S("Ramener la ruche de la cave"), "Replacer", qRucher | qEcriture, 2);
    cachee("CavPanel", S("Contenu de la cave"), "CavPanelClick", qRucher);
    // A press opens what it points at (the operation table, an apiary, a queen) or starts a drag.
    cachee("ExploitTVPresse", S("Ouvrir depuis l'arbre de l'exploitation"), "ExploitTVMouseDown", qToujours);
    // A node dropped on itself is a click: it opens the hive or queen; dropped elsewhere it moves.
    cachee("ExploitTVClic", S("Ouvrir la ruche ou la reine de l'arbre"), "ExploitTVClic", qToujours);
    // Kept apart from the click because it writes: in read-only use the tree can still open a
    // hive, while moving one gives the warning.
    cachee("ExploitTVDepose", S("Déplacer une ruche ou une reine dans l'arbre"), "ExploitTVDragDrop", qEcriture);
    cachee("VisitTV", S("Ouvrir les visites de l'arbre"), "VisitTVMouseUp", qRucher);
    // The plan's press on a hive symbol (as the Clic setting says) shows its history: of any
    // box kind with visits (old compositions and dead colonies too), writing nothing.
    cachee("OBoxHistorique", S("Historique de la ruche du plan"), "OBoxHistoriqueClic", qRuche);
}

// The tool bars.
void TTable::barres()
{
    // ---- Toolbar "Fichier / Edition"
    bouton("tbFichier", "bNouveau", S("Nouveau"), S("Nouveau rucher"), "NouveauRucherClick", qEcriture);
    bouton("tbFichier", "bOuvrir", S("Ouvrir"), S("Ouvrir un rucher"), "puOpenPopup");
    // qModifie greys the button when there is nothing to save; the menu's "Enregistrer" has no
    // such condition.
    bouton("tbFichier", "bSauve", S("Sauver le rucher"), S("Sauver le rucher"), "Enregistrer1Click", qRucher | qModifie | qEcriture);
    bouton("tbFichier", "bBackup", S("Archiver"), S("Sauver toutes les données dans une archive"), "Exporter2Click",
           qEcriture, dossierSauvegarde, 1);
    bouton("tbFichier", "bPrint", S("Imprimer"), S("Imprimer"), "bPrintClick", qRucher, imprimable);
    bouton("tbFichier", "bTouches", S("Touches"), S("Fonction des touches du clavier"), "AideEnLigne1Click");
    // The same condition as the menu item, so that both are offered together; an archived
    // composition has no undo.
    bouton("tbFichier", "bUndo", S("Défaire"), S("Défaire"), "Defaire1Click", qRucher, peutDefaire);
    bouton("tbFichier", "bRedo", S("Refaire"), S("Refaire"), "Refaire1Click", qRucher, peutRefaire);
    bouton("tbFichier", "bMiel", S("Fleurs et miel"), S("Fleurs et miel"), "puFleurPopup", qRucher, fleursEtMiel);
    bouton("tbFichier", "bAtelier", S("Atelier"), S("Atelier"), "AtelierClick");
    // Checkable: the action created for it keeps a pressed state and hands the new one to the
    // routine in TAppel::coche.
    bouton("tbFichier", "bBulle", S("Bulle"), S("Bulle d'information"), "bBulleClick")->cochable = true;

    // ---- Toolbar "Menus": the drop-down buttons.
    bouton("tbMenu", "bExploitation", S("Exploitation"), S("Exploitation"), "puExploitPopup");
    bouton("tbMenu", "bRucher", S("Rucher"), S("Rucher"), "puRucherPopup");
    bouton("tbMenu", "bEdition", S("Edition"), S("Edition"), "puEditPopup");
    bouton("tbMenu", "bOutils", S("Outils"), S("Outils"), "puOutilsPopup");
    bouton("tbMenu", "bAide", S("Aide"), S("Aide"), "puOtherPopup");

    // ---- Toolbar "Ruches": the hive kinds
    bouton("tbFigures", "bRuche", S("Ruche"), S("Ruche"), "bRucheClick", qToujours, nullptr, 1);
    // The Tag is the hive kind to place, from 1 to 5, with the same numbers as the Tags of
    // "Changer de symbole".
    bouton("tbFigures", "bRuchette", S("Ruchette"), S("Ruchette 5 ou 6 cadres"), "bRucheClick", qToujours, nullptr, 2);
    bouton("tbFigures", "bBiGauche", S("Biruche G"), S("Biruche partie gauche"), "bRucheClick", qToujours, nullptr, 3);
    bouton("tbFigures", "bNucleus", S("Nucleus"), S("Ruchette de fécondation"), "bRucheClick", qToujours, nullptr, 4);
    bouton("tbFigures", "bBiDroite", S("Biruche D"), S("Biruche partie droite"), "bRucheClick", qToujours, nullptr, 5);

    // ---- Toolbar "Dessin"
    bouton("tbDraw", "bFond", S("Couleur du fond"), S("Couleur du fond"), "bFondClick", qRucher, sansImageDeFond);
    bouton("tbDraw", "bGrille", S("Grille"), S("Grille"), "bGrilleClick", qRucher, sansImageDeFond);
    bouton("tbDraw", "bCouleur", S("Couleur de dessin"), S("Couleur de dessin"), "bCouleurClick", qRucher,
           sansImageDeFond);
    bouton("tbDraw", "bPlacer", S("Placer.."), S("Placer.."), "bPlacerClick", qRucher, sansImageDeFond);
    bouton("tbDraw", "bGras", S("Gras"), S("Gras"), "bGrasClick")->cochable = true;
    bouton("tbDraw", "bPhotos", S("Photos"), S("Afficher les photos"), "bPhotosClick", qRucher)->cochable = true;

    // ---- Toolbar "Hausses"
    bouton("tbHausse", "bMateriel", S("Matériel"), S("Matériel"), "BilansClick", qToujours, nullptr, 10);

    // ---- Toolbar "Date"
    bouton("tbDate", "bDate", S("Date de travail"), S("Date de travail"), "bDateClick");
}

// The order of the calls is part of the result: Ligne and LigneDeTouche return the first match,
// and a menu lists its rows in the order they were added.
std::vector<TLigneCommande> construitTable()
{
    TTable table;
    // Saves repeated growth while the rows are added. The pointers returned by the adders must
    // still be used at once, whatever the size reserved.
    table.t.reserve(400);
    table.exploitation();
    table.rucher();
    table.edition();
    table.outils();
    table.aide();
    table.popupRuche();
    table.autresPopups();
    table.touchesEtControles();
    table.barres();
    // A member of a local object is not moved by a plain return, so without std::move the whole
    // vector would be copied.
    return std::move(table.t);
}

// Commands of features not built yet (their controls show disabled): none now. Every other
// command of the table is bound when the window is made.
const QSet<QString> &commandesNonConstruites()
{
    // Empty, so NonConstruite answers false whatever the name; a command added here would be
    // reported as not built.
    static const QSet<QString> s;
    return s;
}

// Ties a control to its row so that MiseAJour can enable or grey it. The QPointer turns null when
// the control is destroyed, which lets the list outlive menus and bars.
struct Suivi {
    QPointer<QObject> controle;
    // Index in Commandes::Table(), which stays valid because the table does not change once built.
    int ligne;
};

// Keyed by command name, not by row: binding Exporter2Click once serves the rows that run it in
// two menus and on a toolbar.
QHash<QString, TRoutine> g_routines;
// Called when the outermost command ends, not after one chained inside it. May be empty.
std::function<void()> g_finCommande;
// Entries of destroyed controls stay with a null pointer, and the loops over the list pass over
// them.
std::vector<Suivi> g_suivis;
bool g_etatsDus = false; // states computed while busy, to compute again as it ends

// Forgets the routines, the followed controls and a pending refresh together. The table is
// constant and needs no reset.
void reset()
{
    g_routines.clear();
    g_finCommande = nullptr;
    g_suivis.clear();
    g_etatsDus = false;
}
const ProcessState::Registration r(reset);

// Valid for a reference to a row inside Table() only: it subtracts addresses, so a copied row
// would give a meaningless index.
int indexDe(const TLigneCommande &l) { return int(&l - Commandes::Table().data()); }

// The box of the tab the window shows and that box's own current hive.
TAppel montre()
{
    // Both members are null when the window has given no callback or shows no box; the hive may be
    // null in a box without a current one.
    TAppel a;
    a.rucher = g_vue.rucherMontre ? g_vue.rucherMontre() : nullptr;
    a.ruche = a.rucher ? a.rucher->Courante() : nullptr;
    return a;
}

// Tells whether the row may act on this box and hive. With bavard a missing hive or a read-only
// run is explained to the user, while the other refusals stay silent. Read-only is looked at last,
// so its warning appears just when nothing else stands in the way, and without bavard it is
// ignored.
bool regle(const TLigneCommande &l, bool bavard, TOBox *box, const TFigure *ruche)
{
    // For rows that need a box but no hive. It refuses without a message, bavard or not.
    if ((l.quand & qRucher) && !box)
        return false;
    if (l.quand & (qRuche | qEnPlace)) {
        if (!box) {
            if (bavard)
                InfoBox(QStringLiteral("Aucune ruche n'est sélectionnée\r\rPointer une ruche et recommencer."),
                        ibAvertissement);
            return false;
        }
        // The hive of the call, of the box it acts on: never the box's own current hive instead.
        const bool ruchePresente = ruche && ruche->Box() == box;
        // Also reached when a hive was given but belongs to another box, for instance because it
        // moved since the call was prepared: it counts as no hive.
        if (!ruchePresente) {
            if (bavard)
                InfoBox(QStringLiteral("Aucune ruche n'est sélectionnée\r\rPointer une ruche et recommencer."),
                        ibAvertissement);
            return false;
        }
        // Checked after the hive, so with no hive selected the user gets the message first; a hive
        // in the wrong kind of box is refused in silence.
        if ((l.quand & qEnPlace) && box->rrSorte != TSorte::Saison)
            return false;
    }
    // Tests the box itself because a row may ask for qSaison without qRucher, as "Anciennes
    // compositions" does; with no box it is refused, not dereferenced.
    if ((l.quand & qSaison) && !(box && box->rrSorte == TSorte::Saison))
        return false;
    if ((l.quand & qSaisonAtelier) && !(box && (box->rrSorte == TSorte::Saison || box->rrSorte == TSorte::Atelier)))
        return false;
    if ((l.quand & qModifie) && !(box && box->Modified()))
        return false;
    // Comes after the flags: conditions that look on the disk or ask the window are spared when a
    // flag has already refused.
    if (l.aussi && !l.aussi(box, ruche))
        return false;
    // Read-only leaves a writing command's control enabled: run, it says why it writes nothing.
    return !((l.quand & qEcriture) && bavard && Hote().LectureSeule(true));
}

} // namespace

namespace Commandes {

// Built at the first call and constant from then on. Rows can therefore be kept by address or by
// index for the rest of the run, as the actions and the followed controls do.
const std::vector<TLigneCommande> &Table()
{
    static const std::vector<TLigneCommande> table = construitTable();
    return table;
}

// Exact, case-sensitive search giving the first match, or null. A second row with the same objet
// would never be found, so names have to be unique.
const TLigneCommande *Ligne(const QString &objet)
{
    for (const TLigneCommande &l : Table())
        if (l.objet == objet)
            return &l;
    return nullptr;
}

// Chooses between rows sharing a key by their extra condition, not by their quand flags. A row
// refused by a flag is therefore still returned, and running it can tell the user why. For R in a
// season apiary, RangerMortes fails on its condition and EtatReinesR is returned.
const TLigneCommande *LigneDeTouche(std::uint16_t touche)
{
    if (touche == 0)
        return nullptr;
    // Read once, so that the rows are compared on the same box and hive.
    const TAppel m = montre();
    for (const TLigneCommande &l : Table())
        if (l.touche == touche && (!l.aussi || l.aussi(m.rucher, m.ruche)))
            return &l;
    return nullptr;
}

// Gives one level, in table order. Submenus are asked for by their own object name:
// Lignes("Ruches1") returns Localisation1, Recherchedesdoublons1, Chercheruneruchedans1 and
// Coloniesvendues1, and the third is in turn the name of a menu. Keys and panel rows are left out.
std::vector<const TLigneCommande *> Lignes(const QString &menu)
{
    std::vector<const TLigneCommande *> out;
    for (const TLigneCommande &l : Table())
        if (l.genre != TGenre::Touche && l.genre != TGenre::Cachee && l.menu == menu)
            out.push_back(&l);
    return out;
}

// Binds a routine to a command name, replacing an earlier one. The name must be used by at least
// one row, so a misspelt one is reported at once instead of leaving a control greyed for no
// visible reason.
bool Lie(const QString &commande, TRoutine routine)
{
    bool connue = false;
    for (const TLigneCommande &l : Table())
        connue = connue || l.commande == commande;
    if (!connue) {
        qWarning("Commandes::Lie: no row of the command table runs \"%s\"", qPrintable(commande));
        return false;
    }
    // An empty routine unbinds the command: Construite then answers false, and its controls grey
    // at the next MiseAJour.
    if (routine)
        g_routines.insert(commande, std::move(routine));
    else
        g_routines.remove(commande);
    return true;
}

// Lets go of the routines and of the end function, which may refer to a window about to end. The
// followed controls stay listed, and those with a command read disabled at the next refresh.
void DelieTout()
{
    g_routines.clear();
    g_finCommande = nullptr;
}

bool Construite(const QString &commande) { return g_routines.contains(commande); }

bool NonConstruite(const QString &commande) { return commandesNonConstruites().contains(commande); }

// Answers for the box and hive shown now and without a message, since it is called for each
// followed control at a refresh. Read-only does not count here: a writing command stays enabled
// and explains itself when run.
bool Permise(const TLigneCommande &ligne)
{
    // A submenu of design items runs nothing: it opens when its rule holds.
    const bool construite = ligne.genre == TGenre::Branche || Construite(ligne.commande);
    // While busy the answer is false for a submenu too. MiseAJour makes up for it once the spell
    // ends.
    if (!construite || Pompe::Occupe())
        return false;
    const TAppel m = montre();
    return regle(ligne, false, m.rucher, m.ruche);
}

namespace {
// Above 1 while a command runs another through Enchaine; 0 means that a busy spell, if there is
// one, is not due to a command.
int g_enCours = 0; // commands running (a chained one counts)

// Runs corps as a command: busy for its whole run, questions included.
void occupe(const std::function<void()> &corps)
{
    // Held until the function returns. Locals are destroyed in reverse order, so the count goes
    // down first, then the edition closes, and the busy state ends last.
    const Pompe::TOccupation occupe;
    // One undo step a box for the whole run, however many of its changes the command makes.
    const TCommandeEdition edition;
    ++g_enCours;
    // Brings the count down even if corps throws; otherwise EnCours would stay true and the end
    // function would not be called again.
    struct Fin {
        ~Fin() { --g_enCours; }
    } fin;
    corps();
    // Runs for the outermost command, still busy and counted. A command that chains another goes
    // 1, 2, back to 1: the inner end sees 2 and skips this, the outer one sees 1. If corps throws,
    // it is skipped.
    if (g_enCours == 1 && g_finCommande)
        g_finCommande();
}

// The common end of the ways to run a row. True means that the routine was run, not that it
// succeeded or that the user went through with it.
bool lance(const TLigneCommande &ligne, const TAppel &appel)
{
    // Copied: the routine may bind again or end the window that bound it.
    const TRoutine routine = g_routines.value(ligne.commande);
    if (!routine)
        return false;
    TAppel a = appel;
    a.ligne = &ligne;
    // Without a box the call takes the one shown together with its current hive, and a hive given
    // alone is dropped. The box and hive so settled are the ones regle checks and the routine
    // receives.
    if (!a.rucher) {
        const TAppel m = montre();
        a.rucher = m.rucher;
        a.ruche = m.ruche;
    } else if (!a.ruche) {
        // A call naming a box and no hive acts on that box's current hive.
        a.ruche = a.rucher->Courante();
    }
    // Checked again although the control was enabled: the state may have changed since the last
    // refresh, and keys or calls by name do not pass through an enabled control. Messages come
    // before this run's busy spell starts.
    if (!regle(ligne, true, a.rucher, a.ruche))
        return false;
    // occupe returns after the routine has ended, so capturing the locals by reference is sound.
    occupe([&] { routine(a); });
    return true;
}
} // namespace

bool EnCours() { return g_enCours > 0; }

// Replaces the earlier function; an empty one removes it.
void SetFinCommande(std::function<void()> fin) { g_finCommande = std::move(fin); }

void SetVue(TVueCommandes vue) { g_vue = std::move(vue); }

// Refuses while busy, for instance when a key arrives while a command waits for an answer. The
// call is used as given: the row's Tag and hint are not filled in here, unlike in the version
// taking a name.
bool Execute(const TLigneCommande &ligne, const TAppel &appel)
{
    if (Pompe::Occupe())
        return false;
    return lance(ligne, appel);
}

namespace {
// appel with the row's Tag and hint where it gives none.
TAppel completeDe(const TLigneCommande &l, const TAppel &appel)
{
    // A Tag of 0 counts as not given. Calling "Placerlacave1" with 0 therefore runs it with its
    // own 2, and a call by name cannot force 0 on a row that has another Tag.
    TAppel a = appel;
    if (a.tag == 0)
        a.tag = l.tag;
    if (a.hint.isEmpty())
        a.hint = l.hint;
    return a;
}
} // namespace

bool Enchaine(const QString &objet, const TAppel &appel)
{
    // An unknown name gives false, with no message.
    const TLigneCommande *l = Ligne(objet);
    // Only from inside a running command: otherwise it is an ordinary run.
    if (!l || (g_enCours == 0 && Pompe::Occupe()))
        return false;
    // Goes straight to lance: Execute would refuse, as the calling command itself keeps the
    // program busy. The conditions are still checked, and a call without a box falls back on the
    // one shown.
    return lance(*l, completeDe(*l, appel));
}

bool Execute(const QString &objet, const TAppel &appel)
{
    const TLigneCommande *l = Ligne(objet);
    // False for an unknown name as well as for a refused run, so a caller cannot tell the two
    // apart by the result.
    return l && Execute(*l, completeDe(*l, appel));
}

// Gives the action of a row for this parent, creating it the first time. A menu rebuilt on the
// same parent gets the same action again, with its connection and whatever a popup handler changed
// on it. Null for an unknown name.
QAction *Action(const QString &objet, QObject *parent)
{
    const TLigneCommande *l = Ligne(objet);
    if (!l)
        return nullptr;
    // The list also holds controls added by Suit, which may follow the same row under the same
    // parent without being actions; the cast passes over them and the search goes on.
    for (const Suivi &s : g_suivis)
        if (s.controle && s.controle->parent() == parent && s.ligne == indexDe(*l))
            if (auto *a = qobject_cast<QAction *>(s.controle.data()))
                return a;
    // Owned by parent; its destruction empties the entry in g_suivis.
    auto *a = new QAction(l->caption, parent);
    a->setObjectName(l->objet);
    // Without a hint the caption serves, less its & marks and outer spaces: "&Récolter le miel
    // 1" becomes "Récolter le miel           1", since trimmed leaves the inner spaces alone.
    a->setToolTip(l->hint.isEmpty() ? QString(l->caption).remove(u'&').trimmed() : l->hint);
    a->setStatusTip(a->toolTip());
    a->setCheckable(l->cochable);
    // A first state, so that the action is right before the next refresh; MiseAJour keeps it up to
    // date afterwards.
    a->setEnabled(Permise(*l));
    // The row's address can be captured because the table lives as long as the program. The action
    // is also the context of the connection, which ends with it.
    QObject::connect(a, &QAction::triggered, a, [l, a](bool coche) {
        TAppel appel;
        // Read when triggered, not when created: a popup handler can set the action's data to
        // change the Tag, and it wins over the row's. A 0 put there stays 0, since this call is
        // not completed from the row.
        appel.tag = a->data().isValid() ? a->data().toInt() : l->tag;
        appel.hint = l->hint;
        appel.coche = coche;
        Execute(*l, appel);
    });
    g_suivis.push_back({a, indexDe(*l)});
    return a;
}

// For controls made elsewhere, such as a button: it takes over their enabled state but connects
// nothing, so running the command remains the caller's task. A null control or an unknown name is
// ignored.
void Suit(QObject *controle, const QString &objet)
{
    const TLigneCommande *l = Ligne(objet);
    if (!controle || !l)
        return;
    // Set by property name because widgets and actions both have "enabled" but no common class
    // that declares it.
    controle->setProperty("enabled", Permise(*l));
    g_suivis.push_back({controle, indexDe(*l)});
}

// Recomputes the enabled state of the followed controls. Called after something changed that a
// condition reads, as nothing here watches the boxes or the settings.
void MiseAJour()
{
    // While busy every control reads disabled (a command refreshing its own menu, an undo): the
    // true states come back as the busy spell ends, before the input that follows, not at the
    // next tick.
    if (Pompe::Occupe() && !g_etatsDus) {
        // Keeps several refreshes in one busy spell from queuing several recomputations: the first
        // one queues it, the others find the flag set.
        g_etatsDus = true;
        // The flag is cleared before the refresh, so if the program is busy again by then the
        // inner call can queue another one.
        Pompe::Apres([] {
            g_etatsDus = false;
            MiseAJour();
        });
    }
    // Reached while busy too: the controls are greyed now and given their true state by the queued
    // refresh.
    const std::vector<TLigneCommande> &t = Table();
    for (const Suivi &s : g_suivis)
        if (s.controle)
            s.controle->setProperty("enabled", Permise(t[size_t(s.ligne)]));
}

} // namespace Commandes
