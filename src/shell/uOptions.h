#pragma once
// The preferences: twelve pages over the settings record (Reglages), the two colour legends of
// the hive symbols, the remarks list of the inspection form and the data-folder sharing mode.
// Every setting shown goes through one table of fields and controls (LiensReglages). The
// record changes in memory; the settings file is written at exit as usual.
#include "uReglages.h"

#include <QtWidgets/QWidget>

#include <cstdint>
#include <functional>
#include <span>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QVBoxLayout;
class TCheckedComboBox;
class TkwRe;
class TMoisJour;
class TPageExtControl;
class TRadioGroup;
class TTabExtSheet;

// Pages by their index for Go.
enum : std::uint8_t {
    pgApiculteur = 0,
    pgAutresAgents = 1,
    pgAffichage = 2,
    pgDonnees = 3,
    pgAlertes = 4,
    pgRemarques = 5,
    pgSelection = 6,
    pgAttribut = 7,
    pgInternetIdx = 8,
    pgHivernage = 9,
    pgVocal = 10,
    pgPartageIdx = 11,
    NbPagesOptions = 12,
};

class TOptionForm;

// One setting and the control that shows it: montre puts the field into the control, prend
// puts the control's value into the field. Fields of one control that hold several settings
// (bits of one word) have one line per setting.
struct TLienReglage {
    const char *controle; // objectName of the control
    const char *champ;    // the field of TS
    std::uint8_t page;
    std::function<void(TOptionForm &, const TS &)> montre;
    std::function<void(const TOptionForm &, TS &)> prend;
    // Why the control's value cannot be stored (it does not read, or lies outside its range);
    // empty, or no function, when it can. A value left as shown from vu is never refused.
    std::function<QString(const TOptionForm &, const TS &vu)> refus = {};
};
// The table, in the order OK stores the settings.
std::span<const TLienReglage> LiensReglages();

// The e-mail of a beekeeper block (CR LF or LF lines): its 6th line when the block has exactly
// 8 lines, does not start with "NOM," and that line holds "@" at its third character or later;
// otherwise mail.
QString MailDuBloc(const QString &bloc, const QString &mail);
// A legend line given the colour bgr: "$" + six upper-case hex digits + " " + the line from its
// second field on.
QString LigneLegendeCouleur(const QString &ligne, quint32 bgr);
// The Dictarel word of the voice application's parameters: seuil (0..30 dB, even) in bits 0-3,
// then the five options in bits 4, 5, 6, 7 and 9; the other bits of ancien are kept.
quint16 MotDictarel(quint16 ancien, int seuil, bool comprises, bool nonComprises, bool codage, bool quitter, bool effacer);
// The sharing page's folder of a mode: mode 0 the user's, mode 1 everyone's application-data
// folder, mode 2 dossier; each ends with the application title and "/".
QString DossierDuMode(int mode, const QString &dossier);

class TOptionForm : public QWidget {
    Q_OBJECT
public:
    explicit TOptionForm(QWidget *parent = nullptr);
    ~TOptionForm() override;

    // ---- Components (objectName = field name)
    TPageExtControl *Classeur = nullptr;
    QPushButton *bOk = nullptr;
    QPushButton *bDefaut = nullptr;
    QPushButton *BitBtn1 = nullptr;
    // Apiculteur, Autres agents
    QPlainTextEdit *ApiMemo = nullptr;
    QPlainTextEdit *VetMemo = nullptr;
    QPlainTextEdit *AgsanMemo = nullptr;
    // Affichage
    TRadioGroup *rgClic = nullptr;
    QComboBox *cboxTailleText = nullptr;
    TRadioGroup *rgVoletExp = nullptr;
    QCheckBox *cbRn = nullptr, *cbFondNoir = nullptr, *cbDiapo = nullptr, *cbDeplacer = nullptr;
    QCheckBox *cbScaledVisit = nullptr, *cbDatDecrois = nullptr;
    TCheckedComboBox *ccbAutoChange = nullptr;
    QCheckBox *cbTranspar = nullptr, *cbPosAuto = nullptr, *cbBulAge = nullptr;
    QLineEdit *edPoidsMini = nullptr, *edPoidsSuf = nullptr;
    QCheckBox *cbDemie = nullptr;
    QPlainTextEdit *MemoMiels = nullptr;
    // Données
    QCheckBox *cbLastFile = nullptr, *cbPos = nullptr, *cbDatEclos = nullptr, *cbCave = nullptr;
    QSpinBox *edIncub = nullptr;
    QCheckBox *cbGestHaus = nullptr;
    QSpinBox *edNpilHaus = nullptr;
    QLineEdit *edPrefix = nullptr;
    QCheckBox *cbConservRem = nullptr;
    TRadioGroup *rgMsj = nullptr;
    QLineEdit *edSrcPoids = nullptr;
    QPushButton *bSrcPoids = nullptr;
    TRadioGroup *rgSCount = nullptr;
    QLineEdit *edSaveFolder1 = nullptr, *edSaveFolder2 = nullptr;
    QPushButton *bSaveFolder1 = nullptr, *bSaveFolder2 = nullptr;
    QLabel *lbSaveFolder2 = nullptr;
    // Alertes
    QCheckBox *cbSon = nullptr, *cbDureeCave = nullptr, *cbMiniNour = nullptr, *cbOrph = nullptr;
    QCheckBox *cbBourdon = nullptr, *cbElev = nullptr;
    TRadioGroup *rgOldComp = nullptr;
    // Remarques
    TkwRe *RemRe = nullptr;
    QMenu *puRem = nullptr;
    // Sélection
    TRadioGroup *rgCritere = nullptr, *rgImportance = nullptr;
    // Attribut
    TkwRe *ReRempliss = nullptr, *ReContour = nullptr;
    QPushButton *bInit = nullptr;
    // Internet
    QCheckBox *cbIgnoreWeb = nullptr;
    QLineEdit *edMeteo = nullptr, *edMail = nullptr;
    // Hivernage
    TMoisJour *mjDebHiver = nullptr, *mjFinHiver = nullptr;
    TRadioGroup *rgSaison = nullptr;
    // Saisie sur téléphone
    TRadioGroup *rgMobil = nullptr;
    QWidget *pnDictarel = nullptr;
    QSpinBox *UD = nullptr;
    QCheckBox *cbComp = nullptr, *cbNotComp = nullptr, *cbCodage = nullptr, *cbQuitFinVisit = nullptr, *cbEraseOld = nullptr;
    QLabel *lbMobil = nullptr;
    QPushButton *bAideMobil = nullptr;
    // Partage (absent in portable mode)
    TTabExtSheet *pgPartage = nullptr;
    TRadioGroup *rgPartage = nullptr;
    QLineEdit *edPartage = nullptr;
    QPushButton *bPartage = nullptr;
    QPushButton *bAidePartage = nullptr;

    // ---- Flags, cleared by Go
    bool AutoStartModif = false;
    bool RemModified = false;  // the remarks pane was typed in
    bool mobilModified = false; // a parameter of the phone application changed
    bool MielChange = false;   // the honey list was typed in

    // Opens the form on page Idx (0..11; 255 or 12 and above keep the page shown last). Nothing
    // while the shared data are read-only (the sharing component says so).
    void Go(std::uint8_t Idx);
    // The beekeeper's e-mail (MailDuBloc of the beekeeper block: the memo's text while the form
    // is shown, else the setting).
    QString GetMail() const;
    // Every setting into its control.
    void FillControls();
    // The folder picker of backup level i (1 or 2): the folder goes into its edit and at once
    // into Reglages.SaveFolder; false when cancelled.
    bool SetFolder(std::uint8_t i);

    void bOkClick();
    void bDefautClick();
    void BitBtn1Click();
    // Remarks list: reload from the data folder, save there, take the shipped list.
    void Recharger1Click();
    void Sauvegarder1Click();
    void Initialiser1Click();
    // The fill legend's default text.
    void bInitClick();
    // The phone application chosen (also when Go fills the page).
    void rgMobilClick();
    void bAideMobilClick();
    void rgPartageClick();
    void bPartageClick();
    // Enables the level-2 browse button from the level-1 folder.
    void MajSaveFolder2();
    // A click in the first 8 columns of a colour line of a legend pane: the colour dialog.
    void ChoisitCouleurLigne(TkwRe *pane, int ligne);
    // The page captions in tab order.
    QStringList Pages() const;
    // The page shown (its index for Go).
    int PageActive() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void creePages();
    void pageApiculteur();
    void pageAutresAgents();
    void pageAffichage();
    void pageDonnees();
    void pageAlertes();
    void pageRemarques();
    void pageSelection();
    void pageAttribut();
    void pageInternet();
    void pageHivernage();
    void pageVocal();
    void pagePartage();
    void creeBas(QVBoxLayout &lay);
    TTabExtSheet *page(std::uint8_t idx) const;
    void montreLegendes();
    void prendLegendes();
    void montrePartage();
    TS valeursDesControles() const;

    QList<TTabExtSheet *> m_pages;
    TS m_vu;                       // the record as the controls showed it after FillControls
    QStringList m_legendesVues[2]; // the panes' texts after FillControls
};

extern TOptionForm *OptionForm;
