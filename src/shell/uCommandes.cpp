#include "uCommandes.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uPompe.h"
#include "uProcessState.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"

#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QAction>

namespace {

// Conditions of their own of a few buttons.
bool sansImageDeFond() { return RucherCourant && RucherCourant->Pbx.ImgFond.isEmpty(); }
bool imprimable() { return RucherCourant && RucherCourant->rrSorte != 3; }
// Never on an archived composition (kind 1).
bool peutDefaire() { return RucherCourant && RucherCourant->rrSorte != 1 && RucherCourant->iUndo > 0; }
bool peutRefaire() { return RucherCourant && RucherCourant->rrSorte != 1 && RucherCourant->iUndo < RucherCourant->nUndo; }
bool dossierSauvegarde() { return !Reglages.SaveFolder[0].isEmpty() && QFileInfo(Reglages.SaveFolder[0]).isDir(); }
bool fleursEtMiel() { return RucherCourant && QFileInfo::exists(DossierDonnees + QStringLiteral("Modèles/Fleurs.txt")); }

std::vector<TLigneCommande> construitTable()
{
    std::vector<TLigneCommande> t;
    auto menu = [&t](const char *menu, const char *objet, const QString &caption, const char *commande,
                     std::uint16_t quand = qToujours, std::uint16_t touche = 0, int tag = 0) {
        TLigneCommande l;
        l.objet = QLatin1String(objet);
        l.caption = caption;
        l.tag = tag;
        l.touche = touche;
        l.commande = QLatin1String(commande);
        l.quand = quand;
        l.genre = TGenre::Menu;
        l.menu = QLatin1String(menu);
        t.push_back(l);
        return &t.back();
    };
    auto bouton = [&t](const char *barre, const char *objet, const QString &caption, const QString &hint,
                       const char *commande, std::uint16_t quand = qToujours, bool (*aussi)() = nullptr, int tag = 0) {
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
    };

    // "Exploitation"
    menu("puExploit", "Nom1", QStringLiteral("Nom"), "Nom1Click");
    menu("puExploit", "SauvegarderLesRuchers1", QStringLiteral("&Sauver tous ruchers  modifiés      F5"),
         "SauvegarderLesRuchers1Click", qToujours, 116);
    menu("puExploit", "Archiverlesdonnes1", QStringLiteral("Archiver les &données : Backup      B"), "Exporter2Click",
         qToujours, 'B', 1);
    menu("puExploit", "Restaurerlesdonnes1", QStringLiteral("R&estaurer les données                    F4"),
         "Importer1Click", qToujours, 115);
    menu("puExploit", "Coloniesvendues1", QStringLiteral("Colonies vendues"), "ColoniesMortesOuVendues1Click");
    menu("puExploit", "Atelieretremise1", QStringLiteral("&Atelier et remise"), "AtelierClick");
    menu("puExploit", "Quitter1", QStringLiteral("&Quitter                                               Q"),
         "Quitter1Click", qToujours, 'Q');

    // "Rucher"
    menu("puRucher", "Nouveau1", QStringLiteral("&Nouveau              N"), "NouveauRucherClick", qToujours, 'N');
    menu("puRucher", "Ouvrir1", QStringLiteral("&Ouvrir"), "OuvrirClick")->genre = TGenre::SousMenu;
    menu("puRucher", "Enregistrer1", QStringLiteral("&Enregistrer            S"), "Enregistrer1Click", qSaisonAtelier);
    menu("puRucher", "Fermer1", QStringLiteral("&Fermer"), "Fermer1Click");
    menu("puRucher", "Toutfermer1", QStringLiteral("&Tout fermer"), "Toutfermer1Click");
    menu("puRucher", "Enregistrersous1", QStringLiteral("Enregistrer &sous"), "EnregistrersousRenommer1Click", qSaison, 0, 1)
        ->hint = QStringLiteral("En changeant le nom. Les anciennes compositions seront perdues.");
    menu("puRucher", "Renommer1", QStringLiteral("Renommer"), "EnregistrersousRenommer1Click", qSaison, 0, 2)->hint =
        QStringLiteral("Changer le nom du rucher. L'ancien nom sera oublié.");
    menu("puRucher", "Anciennescompositions1", QStringLiteral("&Anciennes compositions"), "OldCompClick", qSaison)->genre =
        TGenre::SousMenu;
    menu("puRucher", "Coloniesmortesouvendues1", QStringLiteral("&Colonies mortes ou vendues"), "ColoniesmortesClick",
         qRucher)
        ->genre = TGenre::SousMenu;
    // The window completes the caption with the year.
    menu("puRucher", "Elevagesdereines1", QStringLiteral("&Elevages de reines en "), "Elevagesdereines1Click",
         qToujours, 120);

    // "Edition"
    menu("puEdit", "Defaire1", QStringLiteral("&Défaire                   Z"), "Defaire1Click", qRucher, 'Z')->aussi =
        peutDefaire;
    menu("puEdit", "Refaire1", QStringLiteral("&Refaire"), "Refaire1Click", qRucher)->aussi = peutRefaire;

    menu("puEdit", "Placericilaruche1", QStringLiteral("Placer ici la ruche"), "PlacerIci", qRucher)->genre =
        TGenre::SousMenu;
    menu("puEdit", "Anciennesstructures1", QStringLiteral("&Anciennes structures"), "OldEraseClick", qRucher)->genre =
        TGenre::SousMenu;

    // Hive popup "puFig" (hive operations)
    menu("puFig", "Fairetourner1", QStringLiteral("Faire tourner"), "Orienter1Click", qRuche, 111);
    {
        const struct { const char *objet; const char *caption; int tag; } directions[] = {
            {"Sud1", "Sud", 60},           {"Est1", "Est", 30},         {"Ouest1", "Ouest", -30},
            {"SudEst1", "Sud Est", 45},    {"SudOuest1", "Sud Ouest", 75}, {"Nord1", "Nord", 0},
            {"NordEst1", "Nord Est", 15},  {"NordOuest1", "Nord Ouest", -15}};
        for (const auto &d : directions)
            menu("puFig", d.objet, QString::fromUtf8(d.caption), "Directions", qRuche, 0, d.tag);
        const struct { const char *objet; const char *caption; int tag; } symboles[] = {
            {"SymRuche1", "Ruche", 1}, {"SymRuchette1", "Ruchette", 2}, {"SymNucleus1", "Nucleus", 4},
            {"SymBiGauche1", "Biruche gauche", 3}, {"SymBiDroite1", "Biruche droite", 5}};
        for (const auto &d : symboles)
            menu("puFig", d.objet, QString::fromUtf8(d.caption), "SymboleClick", qRuche, 0, d.tag);
        const struct { const char *objet; const char *caption; int tag; } derniers[] = {
            {"Traitement1", "Traitement", 1}, {"Nourissement1", "Nourissement", 2},
            {"Mouvementdehausse1", "Mouvement de hausse", 3}, {"Comptagevarroas1", "Comptage varroas", 4}};
        for (const auto &d : derniers)
            menu("puFig", d.objet, QString::fromUtf8(d.caption), "DernierClick", qRuche, 0, d.tag);
    }
    menu("puFig", "Unehausse1", QStringLiteral("Une hausse"), "renHausse1Click", qRuche);
    menu("puFig", "ColorerRuche1", QStringLiteral("La ruche"), "ColorerRuche1Click", qRuche);
    menu("puFig", "Runiravec1", QStringLiteral("&Réunir avec"), "Reunir", qEnPlace)->genre = TGenre::SousMenu;
    menu("puFig", "Permuteravec1", QStringLiteral("&Permuter avec"), "Permuter", qRuche)->genre = TGenre::SousMenu;
    menu("puFig", "Chargersurlecamion1", QStringLiteral("&Charger sur le camion"), "Enlever", qRuche, 0, 1);
    menu("puFig", "Placerlacave1", QStringLiteral("&Placer à la cave"), "Enlever", qRuche, 0, 2);
    menu("puFig", "Vendrelacolonie1", QStringLiteral("Vendre la colonie"), "Videretremiser1Click", qRuche, 0, 1);
    menu("puFig", "Autreraison1", QStringLiteral("Autre raison"), "Videretremiser1Click", qRuche, 0, 0);
    menu("puFig", "Dtruire1", QStringLiteral("&Détruire"), "Enlever", qRuche, 0, 0);
    menu("puFig", "Particularits1", QStringLiteral("Particularités         ?"), "Particular1Click", qRuche, 223);
    menu("puFig", "Anciensnoms1", QStringLiteral("Anciens noms        K"), "Anciensnoms1Click", qRuche, 'K');
    // Workshop hive popup "puRuchAtel" and truck panel popup "puCamion"
    menu("puRuchAtel", "Repeindre2", QStringLiteral("Repeindre"), "ColorerRuche1Click", qRuche);
    menu("puRuchAtel", "Chargersurlecamion2", QStringLiteral("Charger sur le camion"), "Enlever", qRuche, 0, 1);
    menu("puRuchAtel", "Dtruire2", QStringLiteral("Détruire"), "Enlever", qRuche, 0, 0);
    menu("puCamion", "Enlevertout1", QStringLiteral("Enlever tout"), "EnleverTout1Click")->hint =
        QStringLiteral("Faire disparaitre le chargement !");

    // Toolbar "Fichier / Edition"
    bouton("tbFichier", "bNouveau", QStringLiteral("Nouveau"), QStringLiteral("Nouveau rucher"), "NouveauRucherClick");
    bouton("tbFichier", "bOuvrir", QStringLiteral("Ouvrir"), QStringLiteral("Ouvrir un rucher"), "puOpenPopup");
    bouton("tbFichier", "bSauve", QStringLiteral("Sauver le rucher"), QStringLiteral("Sauver le rucher"),
           "Enregistrer1Click", qRucher | qModifie);
    bouton("tbFichier", "bBackup", QStringLiteral("Archiver"), QStringLiteral("Sauver toutes les données dans une archive"),
           "Exporter2Click", qToujours, dossierSauvegarde, 1);
    bouton("tbFichier", "bPrint", QStringLiteral("Imprimer"), QStringLiteral("Imprimer"), "bPrintClick", qRucher,
           imprimable);
    bouton("tbFichier", "bTouches", QStringLiteral("Touches"), QStringLiteral("Fonction des touches du clavier"),
           "AideEnLigne1Click");
    bouton("tbFichier", "bUndo", QStringLiteral("Défaire"), QStringLiteral("Défaire"), "Defaire1Click", qRucher,
           peutDefaire);
    bouton("tbFichier", "bRedo", QStringLiteral("Refaire"), QStringLiteral("Refaire"), "Refaire1Click", qRucher,
           peutRefaire);
    bouton("tbFichier", "bMiel", QStringLiteral("Fleurs et miel"), QStringLiteral("Fleurs et miel"), "puFleurPopup",
           qRucher, fleursEtMiel);
    bouton("tbFichier", "bAtelier", QStringLiteral("Atelier"), QStringLiteral("Atelier"), "AtelierClick");
    bouton("tbFichier", "bBulle", QStringLiteral("Bulle"), QStringLiteral("Bulle d'information"), "bBulleClick")
        ->cochable = true;

    // Toolbar "Menus": the drop-down buttons.
    bouton("tbMenu", "bExploitation", QStringLiteral("Exploitation"), QStringLiteral("Exploitation"), "puExploitPopup");
    bouton("tbMenu", "bRucher", QStringLiteral("Rucher"), QStringLiteral("Rucher"), "puRucherPopup");
    bouton("tbMenu", "bEdition", QStringLiteral("Edition"), QStringLiteral("Edition"), "puEditPopup");
    bouton("tbMenu", "bOutils", QStringLiteral("Outils"), QStringLiteral("Outils"), "puOutilsPopup");
    bouton("tbMenu", "bAide", QStringLiteral("Aide"), QStringLiteral("Aide"), "puOtherPopup");

    // Toolbar "Ruches": the hive kinds
    bouton("tbFigures", "bRuche", QStringLiteral("Ruche"), QStringLiteral("Ruche"), "bRucheClick", qToujours, nullptr, 1);
    bouton("tbFigures", "bRuchette", QStringLiteral("Ruchette"), QStringLiteral("Ruchette 5 ou 6 cadres"), "bRucheClick",
           qToujours, nullptr, 2);
    bouton("tbFigures", "bBiGauche", QStringLiteral("Biruche G"), QStringLiteral("Biruche partie gauche"), "bRucheClick",
           qToujours, nullptr, 3);
    bouton("tbFigures", "bNucleus", QStringLiteral("Nucleus"), QStringLiteral("Ruchette de fécondation"), "bRucheClick",
           qToujours, nullptr, 4);
    bouton("tbFigures", "bBiDroite", QStringLiteral("Biruche D"), QStringLiteral("Biruche partie droite"), "bRucheClick",
           qToujours, nullptr, 5);

    // Toolbar "Dessin"
    bouton("tbDraw", "bFond", QStringLiteral("Couleur du fond"), QStringLiteral("Couleur du fond"), "bFondClick", qRucher,
           sansImageDeFond);
    bouton("tbDraw", "bGrille", QStringLiteral("Grille"), QStringLiteral("Grille"), "bGrilleClick", qRucher,
           sansImageDeFond);
    bouton("tbDraw", "bCouleur", QStringLiteral("Couleur de dessin"), QStringLiteral("Couleur de dessin"),
           "bCouleurClick", qRucher, sansImageDeFond);
    bouton("tbDraw", "bPlacer", QStringLiteral("Placer.."), QStringLiteral("Placer.."), "bPlacerClick", qRucher,
           sansImageDeFond);
    bouton("tbDraw", "bGras", QStringLiteral("Gras"), QStringLiteral("Gras"), "bGrasClick")->cochable = true;

    // Toolbar "Hausses"
    bouton("tbHausse", "bMateriel", QStringLiteral("Matériel"), QStringLiteral("Matériel"), "BilansClick", qToujours,
           nullptr, 10);

    // Toolbar "Date"
    bouton("tbDate", "bDate", QStringLiteral("Date de travail"), QStringLiteral("Date de travail"), "bDateClick");
    return t;
}

struct Suivi {
    QPointer<QObject> controle;
    int ligne;
};

QHash<QString, TRoutine> g_routines;
std::vector<Suivi> g_suivis;

void reset()
{
    g_routines.clear();
    g_suivis.clear();
}
const ProcessState::Registration r(reset);

int indexDe(const TLigneCommande &l) { return int(&l - Commandes::Table().data()); }

bool regle(const TLigneCommande &l, bool bavard)
{
    TOBox *box = RucherCourant;
    if ((l.quand & qRucher) && !box)
        return false;
    if (l.quand & (qRuche | qEnPlace)) {
        if (!box) {
            if (bavard)
                InfoBox(QStringLiteral("Aucune ruche n'est sélectionnée\r\rPointer une ruche et recommencer."),
                        ibAvertissement);
            return false;
        }
        const bool ok = bavard ? ((l.quand & qEnPlace) ? box->RucheEnPlace() : box->FcourOk(false))
                               : RucheCourante && (!(l.quand & qEnPlace) || box->rrSorte == 0);
        if (!ok)
            return false;
    }
    if ((l.quand & qSaison) && !(box && box->rrSorte == 0))
        return false;
    if ((l.quand & qSaisonAtelier) && !(box && (box->rrSorte == 0 || box->rrSorte == 2)))
        return false;
    if ((l.quand & qModifie) && !(box && box->Modified))
        return false;
    if ((l.quand & qEcriture) && Hote().LectureSeule(false))
        return false;
    return !l.aussi || l.aussi();
}

} // namespace

namespace Commandes {

const std::vector<TLigneCommande> &Table()
{
    static const std::vector<TLigneCommande> table = construitTable();
    return table;
}

const TLigneCommande *Ligne(const QString &objet)
{
    for (const TLigneCommande &l : Table())
        if (l.objet == objet)
            return &l;
    return nullptr;
}

const TLigneCommande *LigneDeTouche(std::uint16_t touche)
{
    if (touche == 0)
        return nullptr;
    for (const TLigneCommande &l : Table())
        if (l.touche == touche)
            return &l;
    return nullptr;
}

bool Lie(const QString &commande, TRoutine routine)
{
    bool connue = false;
    for (const TLigneCommande &l : Table())
        connue = connue || l.commande == commande;
    if (!connue)
        return false;
    if (routine)
        g_routines.insert(commande, std::move(routine));
    else
        g_routines.remove(commande);
    return true;
}

void DelieTout() { g_routines.clear(); }

bool Construite(const QString &commande) { return g_routines.contains(commande); }

bool Permise(const TLigneCommande &ligne)
{
    return Construite(ligne.commande) && !Pompe::Occupe() && regle(ligne, false);
}

bool Execute(const TLigneCommande &ligne, const TAppel &appel)
{
    if (Pompe::Occupe())
        return false;
    // Copied: the routine may bind again or end the window that bound it.
    const TRoutine routine = g_routines.value(ligne.commande);
    if (!routine || !regle(ligne, true))
        return false;
    TAppel a = appel;
    a.ligne = &ligne;
    routine(a);
    return true;
}

bool Execute(const QString &objet)
{
    const TLigneCommande *l = Ligne(objet);
    if (!l)
        return false;
    TAppel a;
    a.tag = l->tag;
    a.hint = l->hint;
    return Execute(*l, a);
}

QAction *Action(const QString &objet, QObject *parent)
{
    const TLigneCommande *l = Ligne(objet);
    if (!l)
        return nullptr;
    for (const Suivi &s : g_suivis)
        if (s.controle && s.controle->parent() == parent && s.ligne == indexDe(*l))
            if (auto *a = qobject_cast<QAction *>(s.controle.data()))
                return a;
    auto *a = new QAction(l->caption, parent);
    a->setObjectName(l->objet);
    a->setToolTip(l->hint.isEmpty() ? QString(l->caption).remove(u'&').trimmed() : l->hint);
    a->setStatusTip(a->toolTip());
    a->setCheckable(l->cochable);
    a->setEnabled(Permise(*l));
    QObject::connect(a, &QAction::triggered, a, [l](bool coche) {
        TAppel appel;
        appel.tag = l->tag;
        appel.hint = l->hint;
        appel.coche = coche;
        Execute(*l, appel);
    });
    g_suivis.push_back({a, indexDe(*l)});
    return a;
}

void Suit(QObject *controle, const QString &objet)
{
    const TLigneCommande *l = Ligne(objet);
    if (!controle || !l)
        return;
    controle->setProperty("enabled", Permise(*l));
    g_suivis.push_back({controle, indexDe(*l)});
}

void MiseAJour()
{
    const std::vector<TLigneCommande> &t = Table();
    for (const Suivi &s : g_suivis)
        if (s.controle)
            s.controle->setProperty("enabled", Permise(t[size_t(s.ligne)]));
}

} // namespace Commandes
