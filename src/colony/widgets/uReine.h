#pragma once
// TReineForm: the queen form, the editor of one hive's queen block. It binds its controls to
// the window-free queen model (uReineModele.h): the validation works on a copy and writes the
// block only when every check passed, with an undo snapshot and the apiary marked modified.
// Modeless: it holds the apiary and the hive it shows by handles, follows the workspace's change
// notice (an undo refills what was not typed, a hive or apiary gone closes it and says what was
// lost) and opens on another hive only once unsaved changes were answered for.
#include "uRefRuche.h"
#include "uReineModele.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
class TEspaceVisite;
class TFigure;
class TMoisJour;
class TOBox;
class TRadioGroup;

class TReineForm : public QDialog {
    Q_OBJECT
public:
    explicit TReineForm(TEspaceVisite &espace, QWidget *parent = nullptr);
    ~TReineForm() override;

    // Opens the form on hive f of box, or refreshes it when visible, and returns at once;
    // valider: the caller already wrote into the block (a queen marked in a visit), so the form
    // opens unsaved. Visible with unsaved changes, it first asks whether to validate them: a
    // refused validation keeps it on its hive (False).
    bool Go(TOBox &box, TFigure &f, bool valider = false);
    // Fills the form on f and shows it (Go without its question).
    void Ouvre(TOBox &box, TFigure &f, bool valider = false);
    // The hive shown (nullptr when none, or gone).
    TFigure *Ruche() const { return m_f.get(); }
    // The question of a form holding unsaved changes when the program quits: Oui validates
    // them (False on a refusal), Non drops them, Annuler gives False.
    bool QuestionQuitter();

    // The queen-number index the number check reads (" 12(R1) 13(R2) ").
    std::function<QString()> IndexNumeros;

    // The typed fields as the model reads them.
    TSaisieReine Saisie() const;
    // The form shows unsaved changes.
    bool NonSauve() const { return m_nonSauve; }

    // "Valider/Fermer": True when the block was written (or nothing had changed) and the form
    // closed; a refusal shows its error and keeps the form open with what was typed.
    bool bValiderClick();
    void bAnnulerClick();
    // "Effacer": every word of the block $FFFF after the question.
    void bInitClick();
    // "Vendre": the hive becomes orphan and the sale reaches the record of queens sold.
    void bVendreClick();
    // "Chercher dans les visites".
    void bChercherClick();
    void rgRnStateClick();

    TRadioGroup *rgRnState = nullptr;
    QCheckBox *cbOeufs = nullptr, *cbVierge = nullptr, *cbAnticiper = nullptr, *cbBlanc = nullptr;
    QComboBox *cboxRace = nullptr, *cboxFilia = nullptr;
    QLineEdit *edSouche = nullptr, *edMere = nullptr, *edAncetre = nullptr, *edNum = nullptr, *edPedigree = nullptr;
    QPushButton *bSouche = nullptr, *bChercher = nullptr;
    TMoisJour *dtNaiss = nullptr, *dtMarq = nullptr;
    QPushButton *bNaissMoins = nullptr, *bMarqMoins = nullptr, *bVierge = nullptr;
    QTextEdit *Re = nullptr;
    QLabel *lbLignee = nullptr, *lbCommentaire = nullptr, *lbPedigree = nullptr, *lbNum = nullptr;
    QPushButton *bValider = nullptr, *bAnnuler = nullptr, *bInit = nullptr, *bVendre = nullptr;
    // The queen picture as shown: bmp with the marking dot, or covered by the panel colour
    // when the hive has no laying queen.
    QLabel *img = nullptr;
    QPixmap bmp;
    // Colour index of the dot (CouleursReine), 5 for none.
    int idCol = 5;
    // The comment pane's menu of example sentences.
    QMenu *puRe = nullptr;
    // An example sentence: "texte." as a green line at the end, unless already there.
    void AjouteExemple(const QString &texte);
    // '+' and '-' outside the comment pane and the pedigree edit: the window's size (ScaledVisit)
    // or its transparency; True when c was one of them.
    bool ToucheFenetre(QChar c);

public:
    void reject() override;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // The parts of the form, built in this order by the constructor.
    void creeFiche(QVBoxLayout &l);
    void creeCommentaire(QVBoxLayout &l);
    void creeBoutons(QVBoxLayout &l);
    void connecteControles();
    // The typed block validated and written (the form stays open); False after the refusal.
    bool enregistre();
    void remplit(const TSaisieReine &s);
    void modifie();
    void etatSauve();
    // Panel colour, birth-date title and picture of the state and dates shown; gives the state's
    // caption ('' without a hive).
    QString presentation();
    // presentation() after a change of the dates or marking options; naissance: the birth date
    // itself changed, so the caption tells the queen's age.
    void changer(bool naissance);
    // The queen with her dot, or covered by the panel colour couverture ($BBGGRR).
    void dessineImage(std::optional<std::uint32_t> couverture);
    void placeholder();
    void ferme();
    void remplitDepuis(TOBox &box, TFigure &f, bool valider);
    // As tall as what it shows: a state without a queen hides her lines.
    void ajuste();
    void changeEspace(const TChangeEspace &c);
    // Its bottom 40 pixels above the main window's bottom, against its right edge.
    void place();

    TEspaceVisite &m_espace;
    TRefRucher m_box;
    TRefRuche m_f;
    bool m_placeholder = false;
    bool m_nonSauve = false;
    // "Non" at the quit question: what was typed may go quietly, yet a later quit asks again.
    bool m_abandonne = false;
    bool m_numChanged = false;
    bool m_remplissage = false;
    bool m_fermeture = false;
};
