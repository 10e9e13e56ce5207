#pragma once
// TExtendForm: copies properties of one hive (the source) to a group of other hives: its
// queen block, one of its visits, its equipment and colour, or its particularities (mode 2,
// from the properties form). Modal: it acts on the source it was given and keeps nothing once
// closed; the targets are found and changed by the window-free copy (uExtendModele.h).
#include "uExtendModele.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TEspaceVisite;
class TFormesVisite;
class TOBox;
class TFigure;

class TExtendForm : public QDialog {
    Q_OBJECT
public:
    TExtendForm(TEspaceVisite &espace, TFormesVisite &formes, QWidget *parent = nullptr);
    ~TExtendForm() override;

    QGroupBox *gbProprietes = nullptr;
    QCheckBox *cbReine = nullptr, *cbVisite = nullptr, *cbRuche = nullptr, *cbParticularites = nullptr;
    QComboBox *cboxDates = nullptr;
    QLabel *InfoLab = nullptr;
    QLineEdit *edCibles = nullptr;
    QPushButton *bPlus = nullptr, *bValid = nullptr, *bAnnul = nullptr, *bAide = nullptr;

    // Shows the form in mode Mode (0 choose, 2 the particularities) on hive F of box and
    // returns once it is closed.
    void Go(std::uint8_t Mode, TOBox &box, TFigure &F);
    // The same without waiting for the close (Go is Ouvre, the modal run, then Ferme).
    void Ouvre(std::uint8_t Mode, TOBox &box, TFigure &F);
    void Ferme();

    TChoixCopie Choix() const;
    // "&Valider et fermer" follows the choices and the targets' text.
    void ActBouton();
    void bPlusClick();
    void bValidClick();
    void bAnnulClick();
    // The visit dates shown, newest first.
    const std::vector<std::uint16_t> &Dates() const { return m_dates; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TEspaceVisite &m_espace;
    TFormesVisite &m_formes;
    TOBox *m_box = nullptr; // only between Ouvre and Ferme
    TFigure *m_f = nullptr;
    TModeExtend m_mode = meChoix;
    QString m_rucherChoisi; // the apiary the chooser showed when "+" last answered
    std::vector<std::uint16_t> m_dates;
};
