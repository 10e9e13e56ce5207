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
#include "uAuxiliaireFenetre.h"
#include "uComposantsFenetre.h"
#include "uEspaceTravail.h"
#include "uOuverture.h"
#include "uPool.h"
#include "uTerminaison.h"
#include "uTextesRuchers.h"

#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QMainWindow>

#include <cstdint>
#include <memory>

class THoteSauvegarde;
class TChargeurFond;
class QMenu;
class QTreeWidgetItem;
class TOBox;
class TFigure;
class TOBoxVue;
class TVisitForm;
class TArbreVisites;
class TArbreExploit;
class TFormesVisite;
class TEspaceVisite;
class IEspaceRuchette;
class TOptionForm;

// Work list of the forms (created with the window, emptied at shutdown).
extern QStringList ListeTravail;

// How the close handler answers: caNone keeps the window open.
enum TCloseAction { caNone, caHide };

// One apiary tab: the page and the box it holds (what the tab's Tag names).
class TOngletRucher;

class TmainForm : public QMainWindow, public TComposantsFenetre, public IVueEspace, public IFenetreRuchers,
                  public IHoteStatut, public IHoteDessin {
    Q_OBJECT
public:
    explicit TmainForm(QWidget *parent = nullptr);
    ~TmainForm() override;

    // ---- Fields
    bool CloseCanceled = false; // a Cancel stopped the closing of the tabs
    bool DejaInit = false;      // Go has run its one-time part
    std::uint8_t idFond = 0;    // background picture of the tab area
    std::uint8_t Tim = 0;       // tick counter, wraps from 255 to 0
    static constexpr std::uint8_t kAucunePage = 255;
    std::uint8_t sPage = 0;     // tab to re-select after the operation tree is rebuilt (kAucunePage: none)
    std::uint8_t toMsj = 0;     // pending version check level, 0 = none
    QPixmap BpCam, bpCav;       // truck and cellar pictures (optional files)
    QImage jpgFond;             // the background picture shown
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
    // Saves box to its file.
    void Enregistrer1Click(TOBox &box);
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
    void SetCaption(const QString &a);
    void ActBDate();
    // The application's hint handler: the hint of the control under the mouse.
    void ShowHintBar(const QString &hint);
    void ActPanel() override;
    // The toolbars the current box's kind shows, and every control enabled by its row: after an
    // edit, a tab change, a designation and at the end of each command (nothing polls for it).
    void SuitEtat();
    // Once a run, the visit tree's panel takes the width of its lines (see MainUnit.cpp).
    void ElargitPanneauVisites();
    void TreePanelResize();
    // The truck and cellar pictures of the program folder, when it has them.
    void ChargeImagesPanneaux();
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

    // ---- Photos, backgrounds and the colour form (MainServices.cpp)
    // The photo picker: Titre's first letter adds ("A") or removes ("R") photos of box's hive
    // Ruche ("RR": the apiary's own) of date d (0: a photo file's own date). True when confirmed.
    bool pPhotos(const TOBox &box, const QString &Titre, const QString &Ruche, std::uint16_t d);
    // The colour form on hive f of box.
    void Repeindre1Click(TOBox &box, TFigure &f);
    // The preferences window, made on first use.
    TOptionForm &Preferences();
    // The wintering report of apiary rucher (empty: every apiary of the season).
    void Hivernage(const QString &rucher);
    // Tabular report q (uTable.h): the register, the operation sheet, or the queens' state and
    // the actions summary of apiary box (nothing without one).
    void Tableau(std::uint8_t q, TOBox *box);
    // The drop-down "puFleur" of "Fleurs et miel", made on first use (MainFleurs.cpp).
    QMenu *MenuFleurs();
    // The picture loader of the background slideshow (created on first use).
    TChargeurFond &ChargeurFond();

    // "Soutenir " + the title: the caption of the donation item.
    static QString TexteSoutenir();

    // ---- The trees' handlers (uArbreVisites, uArbreExploit), made with the window's commands
    TArbreVisites &ArbreVisites();
    TArbreExploit &ArbreExploit();
    // The queen form on hive f of box (valider: the caller wrote into the block, the form opens
    // unsaved); modeless, it returns at once (MainReines.cpp).
    void OuvreFormeReine(TOBox &box, TFigure &f, bool valider = false);
    // The visible queen and properties forms refreshed on f, the hive now current; True while
    // one of them is visible and must not follow the pointer (its AutoChange bit clear).
    void FormesRucheSuivent(TFigure &f);
    bool FormesRucheBloquent() const;

    // ---- Archived compositions, dead colonies (MainEnregistre.cpp)
    // Fills mn with the current apiary's archived compositions (Mode 0 open, 1 erase) or its
    // dead-colony files (Mode 2), one submenu or item per season; True when any was listed.
    bool OldMenus(QMenu *mn, std::uint8_t Mode);

    // ---- Hive commands of the plan (MainRuches.cpp); the operations are in uOperationsRuches.h.
    // Tag 1 'R', 2 'T', 3 'G', 4 'N', 5 'D': a new hive follows the pointer until placed.
    // A new symbol of kind Tag on box's plan (none: after the question, a new apiary's).
    void bRucheClick(TOBox *box, int Tag);
    void SourisSurFig(const TFigure &f);
    void renHausse1Click(TOBox &box, TFigure &f);
    void Orienter1Click(TOBox &box, TFigure &f);
    void Directions(TOBox &box, TFigure &f, int Tag);
    void SymboleClick(TOBox &box, TFigure &f, int Tag);
    void Particular1Click(const TFigure &f);
    void Anciensnoms1Click(const TFigure &f);
    // Tag 1 treatment, 2 feeding, 3 super movement, 4 varroa count; caption the item's.
    void DernierClick(const TFigure &f, int Tag, const QString &caption);
    void ColorerRuche1Click(TOBox &box, TFigure &f);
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
    // Opens the inspection form in Mode on hive f of box (nullptr: box's own current hive;
    // given, it becomes box's current one), Dat as TVisitForm::Go takes it ('m', 'e', 'd', 'f' a
    // date; 'c', 'o' a two-digit year). False when nothing opened (f not a hive of box).
    bool CreeVisite(TOBox &box, TFigure *f, char Mode, std::uint16_t Dat);
    // The workspace as the nucleus form places a nucleus through it.
    std::unique_ptr<IEspaceRuchette> CreeEspaceRuchette();
    // The one inspection form (made on first use, owned by the window), and the colony forms
    // its visit model opens.
    TVisitForm &VisitForm();
    // The workspace as the visit model and the other side of a visit see it.
    TEspaceVisite &EspaceVisite();
    TFormesVisite &FormesVisite();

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
    virtual void ChangeFond(bool hasard);
    virtual void SuiviPartage();
    virtual void AlertesDemarrage();
    // The window has the focus (the voice's "when needed" asks it).
    virtual bool FenetreActive() const;

    void closeEvent(QCloseEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    void creeComposants();

    void LieCommandes();
    void LieOperations();
    void creeMenus();
    void LieCommandesMenus();
    void LieCommandesClavier();
    void LieCommandesFleurs();
    // The plan view's popup menus (hives, plan, outlines) open from here.
    void lieMenusVue(TOBoxVue *vue);
    bool toucheFenetre(QObject *o, QEvent *e);
    // The memo window, the super stacks and the one-action commands (MainMemo.cpp).
    void LieCommandesMemo();

    THotesInstalles m_hotesPrecedents; // the models' servers before this window
    std::unique_ptr<THoteSauvegarde> m_hoteSauvegarde;
    std::unique_ptr<TChargeurFond> m_chargeurFond;
    THoteSauvegarde *m_hoteSauvegardePrecedent = nullptr;
    bool m_curseurAttente = false;
    bool m_sansEcriture = false; // a restore: nothing of memory goes to disk any more
    bool m_relance = false;      // and the program was started again
    bool m_fenetresRepondues = false; // the open windows' questions were asked for this close
    bool m_dansJobs = false;
    bool m_tickApres = false; // a tick came during a command: it runs as the command ends
    bool m_panneauxDus = false; // an edit during a command: the panels follow as it ends
    // An edit of box (the workspace's notice): the panels and the toolbars follow.
    void suitEdition(TOBox &box, TChamp champ);
    bool m_fin = false; // the run was ended (a file of a newer program)
    TRefRucher m_ouvertAuDemarrage; // the apiary the start opened last: its tab is the one shown
    bool m_nommage = false; // an unnamed symbol's name is being asked
    void nommeDesignee(TFigure *p);
    // The synthesis window follows the hive designated on the plan (MainGraphes.cpp).
    void SyntheseSuit(TFigure &f);

    TArbreVisites *m_arbreVisites = nullptr;
    TArbreExploit *m_arbreExploit = nullptr;
};

extern TmainForm *mainForm;
