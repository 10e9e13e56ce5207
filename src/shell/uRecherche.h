#pragma once
// TChercheForm: the search in the visits of chosen hives of the current apiary, its results in
// a coloured pane; a result line opens its visit in the inspection form.
#include "uDatesOutils.h"
#include "uRefRuche.h"
#include "uRechercheVisites.h"

#include <QtWidgets/QDialog>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TFigure;
class TOBox;
class TkwComboBox;
class TkwRe;

class TChercheForm : public QDialog {
    Q_OBJECT
public:
    explicit TChercheForm(QWidget *parent = nullptr);
    ~TChercheForm() override;

    TkwRe *FindMemo = nullptr;
    TkwComboBox *kwCBoxOu = nullptr;
    QLabel *qLab = nullptr;
    QLineEdit *edQuoi = nullptr;
    QLineEdit *edRuches = nullptr;
    QPushButton *bRuches = nullptr;
    QCheckBox *cbMotsEntiers = nullptr;
    QCheckBox *cbChainEntiere = nullptr;
    QCheckBox *cbCasse = nullptr;
    QCheckBox *cbAccents = nullptr;
    QPushButton *bChercher = nullptr;
    QPushButton *bVoir = nullptr;
    QPushButton *bAide = nullptr;
    QPushButton *bFermer = nullptr;

    TFigure *Fig = nullptr;  // the hive of the clicked result
    PackedDate DateVis = 0;  // the date of the clicked result

    // The hive chooser in its list-building mode ("_" when cancelled). Unset: "+" is disabled.
    std::function<QString()> ChoisirRuches;
    // Makes the hive current and opens the inspection form on it and the date. Unset:
    // "Voir la visite" stays disabled.
    std::function<void(TFigure &, PackedDate)> OuvreVisite;

    // Prepares the form on box (scheme, box's current hive, "Voir la visite" off) and shows it
    // modally.
    int Go(TOBox &box);
    void Prepare(TOBox &box);

    void kwCBoxOuChange();
    void bRuchesClick();
    void bChercherClick();
    // A click in the result pane on line ligne (0-based).
    void FindMemoClick(int ligne);
    void bVoirClick();
    void bAideClick();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TRefRucher m_box;
    TResultatRecherche m_resultat; // the lines shown and the visits they come from
    std::vector<int> m_finsLignes; // for each line, the first block after it
};

extern TChercheForm *ChercheForm;
