#pragma once
// TCorrigeForm: moves the visit of one date to another date (mode 0) or deletes it (mode 1) for
// one or several hives of one apiary. A tool window whose opacity the keys "+" and "-"
// change, whatever control has the focus.
#include "uRefRuche.h"

#include <QtWidgets/QDialog>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class TFigure;
class TVisite;
class TMoisJour;

class TCorrigeForm : public QDialog {
    Q_OBJECT
public:
    explicit TCorrigeForm(QWidget *parent = nullptr);
    ~TCorrigeForm() override;

    std::uint8_t md = 0;        // 0 change a date, 1 delete a visit
    TFigure *Ruche = nullptr;   // the last hive looked up
    int AlphaBlendValue = 255;  // the form's opacity, 0..255

    QPushButton *bRuches = nullptr;
    QLabel *rchLab = nullptr;
    QLabel *DatLab = nullptr;
    QComboBox *cboxDate = nullptr;
    TMoisJour *NewDate = nullptr;
    QPushButton *bOk = nullptr;
    QPushButton *bCancel = nullptr;

    // The hive chooser in its list-building mode ("_" when cancelled). Unset: the button is
    // disabled.
    std::function<QString()> ChoisirRuches;
    // What a moved or deleted visit wrote outside its record follows it (unset: nothing).
    std::function<void(TOBox &box, TFigure &f, const TVisite &ancienne, std::uint16_t d1)> AutreCote;

    // Prepares the form in mode (see md) on box and its current hive, and shows it modally.
    int Go(std::uint8_t mode, TOBox &box);
    void Prepare(std::uint8_t mode, TOBox &box);

    void cboxDateChange();
    void NewDateMouseMove();
    void bRuchesClick();
    // The hives concerned became noms: the date list follows.
    void RuchesChoisies(const QString &noms);
    void bOkClick();
    void bCancelClick();
    void FormClose();
    // "+" and "-" change the opacity and are swallowed (true); other keys pass.
    bool FormKeyPress(QChar key);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void done(int r) override;

private:
    void listeDatesRuche(const TFigure &f);

    TRefRucher m_box; // the apiary whose visits it corrects
};

extern TCorrigeForm *CorrigeForm;
