#pragma once
// TVisitForm: the inspection form. It records a new visit of a hive, modifies a stored one and
// shows the histories and lists of an apiary. It keeps no visit of its own: every control is
// bound to a field of its visit model (uVisitModele), each change is written there at once and
// the summary re-rendered; filling the controls never sends their change signals back. The
// form runs hidden too (the phone links): whatever a save does needs no window shown.
#include "kwRichEdit.h"
#include "uRefRuche.h"
#include "uVisitModele.h"

#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtWidgets/QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QToolButton;
class TCheckedComboBox;
class TEspaceVisite;
class TFormesVisite;
class TMoisJour;
class TPlanRuche;

// The text panes of the form: they refuse the characters that separate stored texts, typed or
// pasted.
class TMemoVisite : public TkwRe {
public:
    TMemoVisite(QWidget *parent, QStringView refus);
    // 1 while the pane shows its placeholder text (never stored).
    int Tag = 0;
    std::function<void()> OnTouche; // an accepted key or a paste
    std::function<void()> OnSouris; // the mouse over the pane (or the first key)

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;

private:
    QStringView m_refus;
};

// What SecuDate decided about a date that already has a visit.
enum class TSecuDate : std::uint8_t {
    Libre,      // no visit that day (or no valid date): the entry goes on
    Ecraser,    // the new visit will replace the old one (its supers lines of that day go when it is stored)
    Modifier,   // the form reopens in mode 'm' on that date (posted)
    AutreDate,  // the inputs are greyed until another date is set
    Abandon,    // the form closed
};

class TVisitForm : public QWidget {
    Q_OBJECT
public:
    TVisitForm(TEspaceVisite &espace, TFormesVisite &formes, QWidget *parent = nullptr);
    ~TVisitForm() override;

    // Opens the form in Mode on hive f of apiary box (the caller's, never read from the current
    // tab): 'e' a new visit (Dat its date, 0 = not chosen yet), 'm' the visit of date Dat, 'h'
    // the hive's history, 'c' and 'o' the apiary's history and frame movements (Dat the
    // two-digit year, 0 = all), 'd' all hives on Dat (f nullptr: the first one), 'f' the hive
    // on Dat, 'l' the hints of the apiary. v False fills the form without showing it. Called
    // while a Go runs, the call is posted and runs after it, on the same box and hive. False
    // when nothing opened (after its message, or silently on the workshop).
    bool Go(char Mode, PackedDate Dat, TOBox *box, TFigure *f, bool v = true);
    TSecuDate SecuDate(PackedDate Dat);
    // Enables (b) or greys every input; the number of combo boxes showing a text.
    int Valider(bool b);
    void ActHivernage();
    void Vider();
    bool AutreRuche();
    // The form's question before the program ends: an entry not stored is offered for storing;
    // false when the store was refused (the form, and the program, stay).
    bool QuestionFin();
    // The change hub: the working visit and the summary follow the controls.
    void SaisieChange();
    // The delay timer's tick.
    void RetardTimer();
    // Stores the visit: Tag 0 the button, 1 "Enregistrer aussi pour d'autres ruches", 2
    // "Enregistrer pour tout le rucher". What the store said.
    TEnreg bEnregClick(int Tag = 0);
    void bCloseClick();
    // The remarks menu, read again from its file when the file changed.
    void FillRemarqPopup();
    void RemPopupClick(const QString &texte);
    void bCommentMeteoClick();
    // Plans page.
    void InitPlans();
    void clPlansChange(bool changementOnglet);
    void puPlanClick(QChar lettre);
    void bPlanClick(int Tag);
    void bVidePlansClick();
    void bSetPlanClick();
    void ElevSesLabClick(bool clic);
    void bAjoutClick();
    void bNoElevClick();

    // The enlarged window's keys and its "+" / "-" buttons: '+' or '-' scales the form by 110 %
    // or 90 %; the normal window changes its opacity instead. False for any other key.
    bool TouchePlusMoins(QChar c);

    TVisitModel &Modele() { return *m_modele; }
    TEspaceVisite &Espace() { return m_espace; }
    // Lets go of the visit and its apiary without a question (the apiary is being freed).
    void Oublie();
    // The hive shown and the apiary the form works on, as handles: the form follows an undo to
    // the rebuilt hive and lets go (saying so) when its hive or apiary went. The tab the user
    // activates meanwhile changes neither.
    TRefRuche Fvis;
    TOBox *Rucher() const { return m_rucher.get(); }
    char cMod = 0;
    bool Tout = false;
    bool noEvent = false;
    bool Visib = false;
    bool NewDate = false;
    int waitEnreg = 0;
    int oldItemIndex = -1;
    qint64 AgeRemarq = -1;
    // The enlarged window (setting ScaledVisit, entry modes): its scale, 1 otherwise; the height
    // at creation; the drag handlers are installed.
    float Scale = 1;
    int h0 = 600;
    // The input panel's width: 308 at creation, then the last one above 200 the user gave it.
    int SaveWidth = 308;
    bool Deplacer = false;
    bool Agrandie = false;

    // The content of the history and list modes ('h', 'c', 'd', 'f', 'l', 'o'): the lines of
    // the summary pane. The default lists the visits' summaries; the history feature replaces it.
    using TContenu = std::function<QStringList(TVisitForm &form, char mode, PackedDate Dat)>;
    static void SetContenuHistorique(TContenu contenu);
    // The weather page of the main window ("Météo"); unset: the button stays disabled.
    static void SetMeteo(std::function<void()> meteo);
    // The screen the enlarged window fills; an empty size: the form's own screen.
    static void SetTailleEcran(QSize taille);
    // The history window that shows the visible history and list modes; unset, the form
    // shows them itself. True when it opened.
    using TVueHistorique = std::function<bool(char mode, TOBox &box, TFigure *f, PackedDate Dat)>;
    void SetVueHistorique(TVueHistorique vue) { m_vueHistorique = std::move(vue); }
    // The photo picker of the main window (title, hive, date; true when confirmed) and the
    // photo strip of the visit date (hive, date: shown only when the strip is); unset, the
    // photo items stay disabled.
    struct TPhotos {
        std::function<bool(const TOBox &box, const QString &titre, const QString &ruche, PackedDate Dat)> Choisir;
        std::function<void(const TOBox &box, const QString &ruche, PackedDate Dat)> Bandeau;
        std::function<bool(const TOBox &box, const QString &ruche, PackedDate Dat)> Existe;
    };
    void SetPhotos(TPhotos photos) { m_photos = std::move(photos); }

    // ---- Controls (objectName = field name)
    QFrame *RPanel = nullptr;
    QTabWidget *_Classeur = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *rLab = nullptr;
    QComboBox *cboxRuche = nullptr;
    TMoisJour *mjDate = nullptr;
    QPushButton *bClose = nullptr;
    QPushButton *bAide = nullptr;
    QPushButton *bEnreg = nullptr;
    QToolButton *bAutreAction = nullptr;
    QMenu *puAutreAction = nullptr;
    QFrame *GPanel = nullptr;
    TkwRe *VisitMemo = nullptr;
    QFrame *SearchBar = nullptr;
    QTimer *Retard = nullptr;
    // Abeilles
    TCheckedComboBox *ccRnBox = nullptr;
    QLabel *NumLab = nullptr;
    QLineEdit *edNum = nullptr;
    TCheckedComboBox *ccCouvBox = nullptr;
    QComboBox *cboxPopu = nullptr, *cboxComport = nullptr;
    TCheckedComboBox *ccMortes = nullptr;
    QComboBox *cboxTailleEN = nullptr, *cboxPrimSec = nullptr, *cboxProvEN = nullptr, *cboxRucheEN = nullptr;
    // Ruche
    QLineEdit *edPoids = nullptr;
    QComboBox *cboxMouv = nullptr, *cboxCorps = nullptr, *cboxHausse = nullptr, *cboxHaus = nullptr, *cboxGAR = nullptr;
    QLabel *CorLabAv = nullptr, *CorLabAp = nullptr, *HausLabAv = nullptr, *HausLabAp = nullptr, *GarLabAv = nullptr,
           *GarLabAp = nullptr;
    QLineEdit *edRecMiel = nullptr, *edRecPollen = nullptr, *edRecPropo = nullptr, *edRecGR = nullptr;
    QComboBox *cboxMiels = nullptr;
    QGroupBox *gbHivernage = nullptr;
    QComboBox *cboxGrilleEntree = nullptr, *cboxIsolation = nullptr, *cboxMort = nullptr;
    // Cadres
    QComboBox *cboxGauche = nullptr, *cboxDroit = nullptr, *cboxCadresOccupes = nullptr, *cboxCCgauf = nullptr,
              *cboxConstruits = nullptr, *cboxCCvus = nullptr, *cboxCCajout = nullptr, *cboxCCenlev = nullptr,
              *cboxCPvus = nullptr, *cboxCPajout = nullptr, *cboxCPenlev = nullptr;
    QLabel *PartGLab = nullptr, *PartDLab = nullptr;
    QCheckBox *cbAmorce = nullptr, *cbJambage = nullptr, *cbRetBees = nullptr;
    QLineEdit *edPosCire = nullptr;
    // Apport
    QLineEdit *edNourQuant = nullptr, *edDoseTrait = nullptr, *edVarroas = nullptr, *edJourVar = nullptr;
    QPushButton *bVarCount = nullptr;
    QComboBox *cboxNourSuc = nullptr, *cboxMaladie = nullptr, *cboxTraitAction = nullptr, *cboxMedic = nullptr,
              *cboxRnTrait = nullptr;
    QCheckBox *cbSuiteTraitVar = nullptr;
    QLabel *infestVarLab = nullptr;
    // Elevage
    QLabel *ElevSesLab = nullptr, *RendLab = nullptr;
    QLineEdit *edOrig = nullptr, *edNGreff = nullptr, *edNaccept = nullptr;
    QCheckBox *cbCouveuse = nullptr;
    TMemoVisite *DestCRmemo = nullptr;
    QPushButton *bNoElev = nullptr;
    // Remarques
    TMemoVisite *NoteMemo = nullptr;
    QMenu *puRemarq = nullptr;
    // Météo
    QLineEdit *edTemp = nullptr;
    QComboBox *cboxCiel = nullptr, *cboxVent = nullptr, *cboxDirVent = nullptr, *cboxSol = nullptr;
    QPushButton *bCommentMeteo = nullptr, *bMeteo = nullptr;
    // Division ou EA
    QComboBox *cboxAjRuche = nullptr;
    QSpinBox *edCC = nullptr, *edCP = nullptr, *edCV = nullptr;
    QGroupBox *rgReine = nullptr;
    QPushButton *bAjout = nullptr, *bAnnulEA = nullptr;
    TMemoVisite *DivMemo = nullptr;
    // Plans
    QTabWidget *clPlans = nullptr;
    std::array<TPlanRuche *, 16> pr{};
    QPushButton *bPlanG = nullptr, *bPlanD = nullptr, *bVidePlans = nullptr, *bSetPlan = nullptr, *bPlus = nullptr,
                *bMoins = nullptr;
    QAction *AjoutePhotos1 = nullptr, *RetirePhotos1 = nullptr;
    QMenu *puPlan = nullptr;

protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // "Enregistrer les modifications ?" over an entry not stored; false when a store asked for
    // was refused.
    bool gardeSaisie();
    void construit();
    QFrame *barreBoutons();
    QWidget *pageAbeilles();
    QWidget *pageRuche();
    QWidget *pageCadres();
    QWidget *pageApport();
    QWidget *pageElevage();
    QWidget *pageRemarques();
    QWidget *pageMeteo();
    QWidget *pageDivision();
    QWidget *pagePlans();
    // Binders: the control writes its field and runs the hub; montre fills it back.
    void lieIndex(QComboBox *c, int TVisitInput::*champ);
    void lieTexte(QLineEdit *e, QString TVisitInput::*champ);
    void lieCoche(QCheckBox *c, bool TVisitInput::*champ);
    template <typename T>
    void lieMasque(TCheckedComboBox *c, T TVisitInput::*champ);
    void montreSaisie();
    void montreResume(const QStringList &lignes);
    void montreEtiquettes();
    void montreVerdict();
    void activeEnreg();
    void ferme();
    // A Go on box and f (held by handles) once the running one is over.
    void poste(char Mode, PackedDate Dat, const TRefRucher &box, const TRefRuche &f);
    // first False is the re-entry after another hive was picked in cboxRuche.
    bool ouvre(char Mode, PackedDate Dat, TOBox *box, TFigure *f, bool first, bool v);
    void dimensionne(bool entree, bool agrandie);
    void prepareSaisie(TOBox &box, TFigure &f, bool first);
    bool montreMode(char Mode, PackedDate Dat, TOBox &box, TFigure *f);
    void remplitHistorique(char Mode, PackedDate Dat);
    void remplitDivision();
    void changeRuche(int index);
    // The workspace's change notice (undo, redo, removal, rename, close).
    void changeEspace(const TChangeEspace &c);
    void changeDate();
    void changePage(int index);
    // A count combo changed: the older-visit question, then the refusal; true when taken.
    bool compteChange(QComboBox *c, int TVisitInput::*champ, const QString &quoi, int retour, const QString &refus);
    void corpsChange();
    void hausseChange();
    void garChange();
    void popuChange();
    void couvChange();
    void traitActionChange();
    bool filtreTouche(QObject *o, QKeyEvent *ke);
    TPlanRuche *planActif() const;
    int planIndex(const TPlanRuche *p) const;
    void metAJourPlan(int i);
    // The enlarged window: its frames per body known (asked when not), borderless, scaled to
    // the screen's height. False after "Annuler".
    bool agrandit(TOBox &box, TFigure &f);
    void echelle(double k);
    void installeDeplacement();
    bool deplace(QObject *o, QEvent *e);
    void photosClick(int Tag);
    // "Compter sur photo": the tray count, whose result goes into edVarroas while this visit
    // is still the one edited.
    void bVarCountClick();
    void majPhotos();

    std::unique_ptr<TVisitModel> m_modele;
    TRefRucher m_rucher;
    TEspaceVisite &m_espace;
    TFormesVisite &m_formes;
    std::vector<std::function<void()>> m_montre;
    QWidget *m_pageDivision = nullptr;
    bool m_dansGo = false;
    bool m_planPropose = false;
    PackedDate m_dat = 0;
    TVueHistorique m_vueHistorique;
    TPhotos m_photos;
    int m_taillePolice = 0;
    QPoint m_pressGlobal, m_pressPos;
    bool m_glisse = false;
};
