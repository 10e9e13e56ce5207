#pragma once
// The main window: one tab per open apiary in the page control Classeur (each tab owns its
// TOBox), the side panel with the operation tree, the visit tree with the truck and cellar
// panels, the toolbars, the status line and the main timer with its deferred jobs.
//
// Ownership: the workspace (uEspaceTravail) owns the open boxes; a tab (TOngletRucher) shows
// one and goes before it. RucherCourant follows the active tab through the workspace.
// The window is the view of the workspace and serves the models' status line and repaints
// while it lives; its commands run through the command table (uCommandes).
#include "uApiHote.h"
#include "uEspaceTravail.h"
#include "uOuverture.h"
#include "uPool.h"
#include "uTerminaison.h"
#include "uTextesRuchers.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPoint>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class THoteSauvegarde;
class TChargeurFond;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TOBox;
class TPageExtControl;
class TTabExtSheet;
class TFigure;
class TOBoxVue;
class TVisitForm;
class TFormesVisite;
class IEspaceRuchette;

// " " then, for every hive of the operation with a queen numbered 1..9999, the number, "(", the
// hive's name and ") " (made by each rebuild of the operation tree).
extern QString IndexNumerosReines;
class TOptionForm;

// Work list of the forms (created with the window, emptied at shutdown).
extern QStringList ListeTravail;

// How the close handler answers: caNone keeps the window open.
enum TCloseAction { caNone, caHide };

// One apiary tab: the page and the box it holds (what the tab's Tag names).
class TOngletRucher;
class TmainForm;

// A helper object of the main window that calls into it (an event filter, the visit form's
// host). The window deletes them in its own destructor: left to QObject's, they would still
// run while the window's members are gone.
class TAuxiliaireFenetre : public QObject {
    Q_OBJECT // so that the window finds its helpers, and only them, among its children
public:
    explicit TAuxiliaireFenetre(TmainForm &f);

protected:
    TmainForm &m_f;
};

class TmainForm : public QMainWindow, public IVueEspace, public IFenetreRuchers, public IHoteStatut,
                  public IHoteDessin {
    Q_OBJECT
public:
    explicit TmainForm(QWidget *parent = nullptr);
    ~TmainForm() override;

    // ---- Components (objectName = field name)
    TPageExtControl *Classeur = nullptr;
    QTimer *MainTimer = nullptr;
    QToolBar *tbFichier = nullptr;
    QToolBar *tbMenu = nullptr;
    QToolBar *tbFigures = nullptr;
    QToolBar *tbDraw = nullptr;
    QToolBar *tbHausse = nullptr;
    QToolBar *tbDate = nullptr;
    QPushButton *bDate = nullptr;
    QAction *bSauve = nullptr;
    QAction *bBackup = nullptr;
    QAction *bPrint = nullptr;
    QAction *bUndo = nullptr;
    QAction *bRedo = nullptr;
    QAction *bMiel = nullptr;
    QAction *bFond = nullptr;
    QAction *bGrille = nullptr;
    QAction *bCouleur = nullptr;
    QAction *bPlacer = nullptr;
    QAction *bBulle = nullptr;
    QAction *bGras = nullptr;
    QAction *Elevagesdereines1 = nullptr;
    QFrame *phPanel = nullptr;
    QFrame *SPanel = nullptr;
    QTreeWidget *ExploitTV = nullptr;
    QFrame *TreePanel = nullptr;
    QTreeWidget *VisitTV = nullptr;
    QFrame *CavPanel = nullptr;
    QFrame *CamPanel = nullptr;
    QComboBox *gboxCav = nullptr;
    QComboBox *gboxCam = nullptr;
    QLabel *imgCav = nullptr;
    QLabel *imgCam = nullptr;
    QProgressBar *pbar = nullptr;
    QStatusBar *StatusBar = nullptr;
    QLabel *BulLab = nullptr;

    // ---- Fields
    bool CloseCanceled = false; // a Cancel stopped the closing of the tabs
    bool DejaInit = false;      // Go has run its one-time part
    bool TVStop = false;        // a node of the visit tree is being expanded or collapsed
    std::uint8_t idFond = 0;    // background picture of the tab area
    std::uint8_t Tim = 0;       // tick counter, wraps from 255 to 0
    static constexpr std::uint8_t kAucunePage = 255;
    std::uint8_t sPage = 0;     // tab to re-select after the operation tree is rebuilt (kAucunePage: none)
    std::uint8_t toMsj = 0;     // pending version check level, 0 = none
    std::uint16_t TVx = 0, TVy = 0;
    std::uint16_t sX = 0, Sy = 0, sXmin = 0;
    QPixmap BpCam, bpCav;       // truck and cellar pictures (optional files)
    QImage jpgFond, jpgCam, jpgCav;
    int DragX = 0, DragY = 0;
    bool Down = false;
    QPixmap phBmp;
    QImage phJBmp;
    QTreeWidgetItem *sTn = nullptr;
    std::uint32_t NBmask = 0;
    QString nfACharger;         // apiary to reopen after the next operation-tree rebuild
    QString OldStatus;
    std::uint8_t MenuState = 0; // 1 while a popup menu loop has just ended
    QString Param1;             // first command-line argument
    // The splash form the third tick hides, then showing the alerts (start-up sets it).
    QWidget *Splash = nullptr;

    // ---- Start and tabs
    // Once from start-up: the instance and date tests, reopening, the timer. A refused test
    // ends the program (TermineApplication) and Go returns False.
    bool Go();
    // Asks whether to save the modified current apiary; True only for Cancel.
    bool SecuSaveCancel(const QString &a);
    // Saves the current box to its file.
    void Enregistrer1Click();
    // Saves every modified open box and says which in the status line.
    void SauvegarderLesRuchers1Click();
    // Canned status texts: 'p' (busy, hourglass; Ajout says what runs) and 'q' (cleared).
    void SetStatus(char c, const QString &Ajout = QString());
    void Fermer(const QString &Nam);
    void Fermer1Click();
    // menu: called from the menu (CloseCanceled is cleared afterwards).
    void Toutfermer1Click(bool menu);
    // The close glyph of tab TabIndex: asks about that tab's apiary; True when it may close.
    bool ClasseurTabClose(int TabIndex);
    // The tab TabIndex (the active one) is being removed by its glyph.
    void ClasseurTabDelete(int TabIndex);
    void ClasseurChange();
    void actAllPages();
    void Quitter1Click();
    void OuvrirClick(const QString &Hint);
    void SetCaption(const QString &a);
    void ActBDate();
    // The application's hint handler: the hint of the control under the mouse.
    void ShowHintBar(const QString &hint);
    void Nom1Click();
    void ActPanel() override;
    // Once a run, the visit tree's panel takes the width of its lines (see MainUnit.cpp).
    void ElargitPanneauVisites();
    void TreePanelResize();
    void gboxCamDropDown();
    void gboxCamCloseUp();

    // Tabs and their boxes, in tab order.
    int NbOnglets() const;
    TOBox *BoxOnglet(int TabIndex) const;
    QString CaptionOnglet(int TabIndex) const; // trimmed

    // ---- Main timer: one tick (QTimer only calls it).
    void Actualiser();
    // The hint the last tick computed for the current hive.
    QString BulleRuche;
    // One deferred job (one bit); tests observe the order through it.
    virtual void ExecuteJob(std::uint32_t bit);

    // ---- Photos, backgrounds, hive search, the reset (MainServices.cpp)
    // The photo picker: Titre's first letter adds ("A") or removes ("R") photos of hive Ruche
    // ("RR": the apiary's own) of date d (0: a photo file's own date). True when confirmed.
    bool pPhotos(const QString &Titre, const QString &Ruche, std::uint16_t d);
    void AjoutRetirePhotosClick(int Tag); // 0 add, 1 remove the apiary's photos
    void bPhotosClick(bool down);
    void bTopBottomClick(int Tag);        // 1 down, -1 up
    // The hive named by the user, looked for in every apiary of the season, opened and shown.
    void ChercherRuche(std::uint8_t ou);
    // The apiary rucher opened or activated, its hive nom shown on the plan.
    void MontreRucheDans(const QString &rucher, const QString &nom);
    // "Chercher par numéro": the colony whose queen carries a number.
    void ChercherparN1Click();
    void ToutInitialiser1Click();
    void Ouvrirdanslexplorateur1Click();
    // The small editing forms on the current apiary.
    void Localiser1Click();
    void Repeindre1Click();
    void CorrigeDate1Click(std::uint8_t mode); // 0 change a date, 1 delete a visit
    void Rechercher1Click();
    // The preferences window, made on first use.
    TOptionForm &Preferences();
    // The wintering report of apiary rucher (empty: every apiary of the season).
    void Hivernage(const QString &rucher);
    // Tabular report q (uTable.h): the register, the operation sheet, or the queens' state and
    // the actions summary of apiary box (nothing without one).
    void Tableau(std::uint8_t q, TOBox *box);
    // The plant menus of "Fleurs et miel" and the recording of a flowering (MainFleurs.cpp).
    QMenu *puFleur = nullptr;             // the button's drop-down (made by MenuFleurs)
    QMenu *ConstaterFloraison1 = nullptr; // its submenu "&Constater une floraison"
    QMenu *MenuFleurs();
    // Fills bouton (a flowering-form button; Tag 1 the search button, whose plant items call
    // chercheFleur) or, for nullptr, the window's submenu with the plant list's groups and plants.
    void puFleurPopup(QMenu *bouton, int Tag, const std::function<void(const QString &)> &chercheFleur = {});
    // Asks the flowering dates of the plant of a menu caption and records them in the season's
    // file; true when recorded.
    bool ConstaterFloraison1Click(const QString &caption);
    void Modifierlalistedeplantes1Click();
    // The picture loader of the background slideshow (created on first use).
    TChargeurFond &ChargeurFond();

    // ---- Help pages, version check and contact (MainAide.cpp)
    void AideEnLigne1Click();
    void Licence1Click();
    void Meteo1Click();
    void SiteInternet1Click();
    void SoutenirMelvado1Click();
    // "Soutenir " + the title: the caption of the donation item.
    static QString TexteSoutenir();
    void FichePapier1Click();
    void TesterMelvafon1Click();
    // The "Mise à jour" items: 0 the update dates, 1 the changes page, 2 the update (key J).
    void Msj1Click(int Tag);
    // A mail to the publisher: 1 a problem, 2 an idea, else "?" (msg and ctx are not used).
    void ContactAuteur(std::uint8_t mode, const QString &msg, const QString &ctx);
    void Contacterlauteur1Click(int Tag);

    // ---- Visit tree and date lists (MainArbres.cpp)
    void FillTree();
    void VisitTVMouseMove(int X, int Y);
    void VisitTVMouseUp(Qt::KeyboardModifiers Shift);
    void SensDates1Click();
    void ModificationsDeStructure1Click();
    // The memo window showing a text (mode 6); tests answer it.
    using MontreTexteHandler = std::function<void(const QString &)>;
    static MontreTexteHandler SetMontreTexte(MontreTexteHandler h);
    void MontreTexte(const QString &texte);
    // The inspection form opened by the trees, by mode letter and date; each request is also
    // kept in the list below.
    void OuvreFormeVisite(char mode, std::uint16_t date);
    std::vector<std::pair<char, std::uint16_t>> DemandesVisite;
    // False: the trees only record what they ask (tests of the trees alone).
    bool FormeVisiteReelle = true;
    // The queen form on hive f of box (valider: the caller wrote into the block, the form opens
    // unsaved); returns once it is closed.
    void OuvreFormeReine(TOBox &box, TFigure &f, bool valider = false);

    // ---- Operation tree (MainArbres.cpp)
    // Apiary files read by the rebuilds so far (the others came from memory).
    int LecturesExploit();
    void sTvPlace();
    void VoletVisClick(int Tag);
    void VoirVolet1Click();
    void MontrerClick(int Tag);
    std::uint8_t ChargeRucher(QTreeWidgetItem *tn, bool RnGo);
    // The mouse on the tree (viewport coordinates).
    void ExploitTVMouseDown(Qt::MouseButton Button, int X, int Y);
    bool ExploitTVDragOver(int X, int Y);
    void ExploitTVDragDrop(int X, int Y);
    bool EnGlisse() const { return m_glisse != nullptr; }
    void FinGlisse() { m_glisse = nullptr; }
    // The tree as a picture (Mode 1 black and white), and copied (0) or printed (1, 2).
    QImage ImageExploitTV(std::uint8_t Mode);
    void CopyPrintTV(std::uint8_t Mode);

    // ---- Status line, speech and the information bubble (MainStatut.cpp)
    void StatusBarMouseEnter();
    // The status bar's popup: Tag 0 silent, 1 speaking while the window is inactive, 2 always.
    void ChoixVoixClick(int Tag);
    void bBulleClick(bool down);
    void BulLabMouseDown(QPoint pos);
    void BulLabMouseMove(QPoint pos);
    void BulLabMouseUp();

    // ---- Plan drawing commands (MainDessin.cpp), all on the current box's plan
    void bFondClick();
    void modeGrilleClick(int Tag); // 0 none, 1 combined, 2 every 10 cm, 3 every 50 cm
    void bGrasClick(bool down);
    void placerClick(int Tag);     // the tool: 39 line, 45 fill, 46 text
    void bCoulClick();
    // A polyline of a single point is dropped; the line tool starts afresh.
    void TermineLigne();
    void Lignes1Click(int Tag);    // 0 the fills, 1 the fills and every line
    void Textes1Click();
    void EraseLastLine();
    void Donneinutiles1Click();
    void SupprimerRemplissage1Click();
    void SupprimerContoursEtRemplissage1Click();
    // The outline popup on the point under the mouse (ModifieContour's tags).
    void ModifContour(int Tag);
    void Recentrerledessin1Click(int Tag); // 0 to the origin, 1 50 points left, 2 50 points up
    void Aucune1Click();
    void Choisir1Click();

    // ---- Archived compositions, dead colonies (MainEnregistre.cpp)
    // Fills mn with the current apiary's archived compositions (Mode 0 open, 1 erase) or its
    // dead-colony files (Mode 2), one submenu or item per season; True when any was listed.
    bool OldMenus(QMenu *mn, std::uint8_t Mode);

    // ---- Hive commands of the plan (MainRuches.cpp); the operations are in uOperationsRuches.h.
    // Tag 1 'R', 2 'T', 3 'G', 4 'N', 5 'D': a new hive follows the pointer until placed.
    void bRucheClick(int Tag);
    void SourisSurFig(const TFigure &f);
    void renHausse1Click();
    void Orienter1Click();
    void Directions(int Tag);
    void SymboleClick(int Tag);
    void Particular1Click();
    void Anciensnoms1Click();
    // Tag 1 treatment, 2 feeding, 3 super movement, 4 varroa count; caption the item's.
    void DernierClick(int Tag, const QString &caption);
    void ColorerRuche1Click();
    // The operation tree is rebuilt by the next tick (when its panel is shown).
    void SToDraw();

    // ---- Menus and keys (MainMenus.cpp, MainClavier.cpp)
    // A popup menu or submenu of the command table, by objectName; nullptr when none.
    QMenu *Menu(const QString &objet) const;
    // The popup handlers: each clears SourisSurPlan, then fills or captions its menu.
    void puExploitPopup();
    void puRucherPopup();
    void puEditPopup();
    void puOutilsPopup();
    void puOtherPopup();
    void puFigPopup();
    // The Open button's list; with no apiary of the season it offers to make one.
    void puOpenPopup();
    // The apiaries of the current season into the Open button's list (mode 0), "&Ouvrir" (1)
    // or "Supprimer un rucher" (2); how many were listed.
    int RuchersMenus(std::uint8_t mode);
    // The key table: Key is a Windows virtual-key code of the AZERTY keyboard; true (Key := 0)
    // when the key was the table's.
    bool FormKeyDown(std::uint16_t &Key, Qt::KeyboardModifiers Shift);
    // ---- The inspection form (MainVisite.cpp)
    // Opens the inspection form in Mode on hive f of the current apiary (nullptr: the current
    // hive; given, it becomes the current one), Dat as TVisitForm::Go takes it ('m', 'e', 'd',
    // 'f' a date; 'c', 'o' a two-digit year). False when nothing opened.
    bool CreeVisite(char Mode, std::uint16_t Dat, TFigure *f = nullptr);
    // The workspace as the nucleus form places a nucleus through it.
    std::unique_ptr<IEspaceRuchette> CreeEspaceRuchette();
    // The one inspection form (made on first use, owned by the window).
    TVisitForm &VisitForm();

    // ---- Shutdown (MainClose.cpp)
    void FormClose(TCloseAction &Action);
    // After a restore: the window closes writing no apiary and no setting (the files are newer
    // than all of them), then the program starts again once this run gave up its claim.
    void RedemarreSansEcrire();

    // ---- Served to the models
    void Status(const QString &texte) override;
    void RedessineRucher(TOBox &box) override;
    void RedessineRuche(TFigure &f) override;
    bool SourisSurPlan() override;
    // A symbol still unnamed asks for its name (until the rename form exists).
    void RucheDesignee(TFigure &f, bool aNommer) override;
    bool LectureSeule(bool message);
    // Pending messages (the guarded pump); false once the window was closed meanwhile.
    bool TraiteMessages() override;
    // ---- Served to the commands on whole apiaries
    void ActCaption() override;
    void SuitOnglet() override;
    void ArbreExploitation(bool plusTard) override;
    void MontrePanneau() override;
    void VersionPosterieure(const QString &fichier, TOBox &box) override;
    bool FermeTout() override;

    // ---- View of the workspace
    void BoxOuverte(TOBox &box, const QString &caption) override;
    void BoxFermee(TOBox &box) override;
    void MontreBox(TOBox &box) override;
    void CaptionChange() override { SetCaption(QString()); }
    void CaptionOnglet(TOBox &box, const QString &caption) override;
    void NommeSansNom(TOBox &box) override;
    std::vector<TOBox *> Ordre() const override;

    // The sharing watch found another computer holding the data: the end that keeps the
    // work as copies outside the shared folder.
    void FinForcee();

protected:
    // Steps of a tick that belong to other commands (version check, slideshow, sharing
    // watch, alerts): virtual so tests see when a tick reaches them.
    // The version check (MainAide.cpp): niveau 2 also offers a newer build of this version.
    virtual void Nouvelleversion1Click(std::uint8_t niveau);
    // The same check at start-up, without waiting: the window goes on while the server answers
    // (a slow or silent server never holds it), and the offer comes with the answer.
    virtual void VersionAuDemarrage(std::uint8_t niveau);
    // The offer of version v (true: install it) and the install after closing every tab.
    bool offreVersion(const QString &v);
    void lanceMiseAJour();
    virtual void ChangeFond(bool hasard);
    virtual void SuiviPartage();
    virtual void AlertesDemarrage();
    virtual void BuildExploitTV();
    // The window has the focus (the voice's "when needed" asks it).
    virtual bool FenetreActive() const;

    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void creeComposants();
    void FormResize();
    TOngletRucher *onglet(int TabIndex) const;
    bool sauveAvantVersionPosterieure(TOBox *sauf);
    void miseAJourBarres();
    void replaceHorsPage();
    void redemarreMinuterie();

    void LieCommandes();
    // The frame windows: equipment, transfer diagram, attribute chooser (MainCadres.cpp).
    void LieCommandesCadres();
    // The properties form and the copying form (MainProprietes.cpp).
    void LieCommandesProprietes();
    void LieOperations();
    void creeMenus();
    void LieCommandesMenus();
    void LieCommandesClavier();
    void LieCommandesFleurs();
    // The plan view's popup menus (hives, plan, outlines) open from here.
    void lieMenusVue(TOBoxVue *vue);
    bool toucheFenetre(QObject *o, QEvent *e);
    void LieCommandesVisite();
    void LieCommandesColonies();
    // The hive symbols of a new tab open the inspection form.
    void ConnecteVisite(TOBoxVue *vue);
    // The inspection form lets go of box, which is being freed.
    void OublieVisite(TOBox &box);
    void LieCommandesHistorique();
    // The pasted visit message and the phone TCP link (MainImport.cpp).
    void LieCommandesImport();
    // The phone link's window on the current apiary; justConfig: the configuration run.
    void OuvreLiaison(bool justConfig);
    // The colony forms the visit model of the inspection form opens (MainVisite.cpp).
    TFormesVisite &FormesVisite();
    // A visit asked by the plan history (MainHistorique.cpp).
    void OuvreVisiteHistorique(TOBox &box, TFigure &f, char mode, std::uint16_t d);
    // The history window in mode ('h', 'c', 'd', 'f', 'l', 'o') on the current apiary.
    bool OuvreHistorique(char mode, TFigure *f, std::uint16_t dat);
    void LieCommandesOutils();
    void LieCommandesReines();
    // The phone link and the hive labels (MainQR.cpp).
    void LieCommandesQR();
    // The memo window, the super stacks and the one-action commands (MainMemo.cpp).
    void LieCommandesMemo();
    void appliqueGeometrie();
    void retientGeometrie();

    IHoteStatut *m_statutPrecedent = nullptr;
    IHoteDessin *m_dessinPrecedent = nullptr;
    IHoteOnglets *m_ongletsPrecedent = nullptr;
    IHoteLectureSeule *m_lecturePrecedent = nullptr;
    std::unique_ptr<THoteSauvegarde> m_hoteSauvegarde;
    std::unique_ptr<TChargeurFond> m_chargeurFond;
    THoteSauvegarde *m_hoteSauvegardePrecedent = nullptr;
    bool m_curseurAttente = false;
    bool m_sansEcriture = false; // a restore: nothing of memory goes to disk any more
    bool m_relance = false;      // and the program was started again
    bool m_dansJobs = false;
    bool m_tickApres = false; // a tick came during a command: it runs as the command ends
    bool m_fin = false; // the run was ended (a file of a newer program)
    bool m_nommage = false; // an unnamed symbol's name is being asked
    void nommeDesignee(TFigure *p);

    // The status line, the drawing commands and the trees (MainStatut, MainDessin, MainArbres).
    void LieCommandesStatut();
    void LieCommandesArbres();
    // A popup menu (objectName nom) of the command rows of menu nom.
    QMenu *MenuDeLignes(QWidget *parent, const QString &nom, const QString &titre = QString());
    void ExploitTVExpansion(QTreeWidgetItem *it, bool ouvert);
    QTreeWidgetItem *m_glisse = nullptr; // the node being dragged
    QElapsedTimer m_defile;              // the last auto-scroll step of a drag
    bool m_construction = false;         // the operation tree is being rebuilt
    void LieCommandesDessin();
    // The charts, the synthesis and the plan options (MainGraphes); the synthesis follows the
    // hive designated on the plan.
    void LieCommandesGraphes();
    void DelieGraphes();
    void SyntheseSuit(TFigure &f);
};

extern TmainForm *mainForm;
