#pragma once
// TColorForm: paints the hive it is opened on, some hives or every hive of that hive's apiary in
// one body colour chosen in the colour dialog.
#include "uRefRuche.h"

#include <QtGui/QColor>
#include <QtWidgets/QDialog>

#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

// The colour dialog's custom colours ($BBGGRR), "ColorA" to "ColorP".
QList<QColor> CouleursPersoColore();

class TColorForm : public QDialog {
    Q_OBJECT
public:
    explicit TColorForm(QWidget *parent = nullptr);
    ~TColorForm() override;

    QGroupBox *rgQuoi = nullptr;
    QRadioButton *rgItems[3] = {nullptr, nullptr, nullptr};
    QLabel *pnRuche = nullptr;
    QLabel *pnEnvol = nullptr;
    QListWidget *Clb = nullptr;
    QLineEdit *edRuches = nullptr;
    QPushButton *bOk = nullptr;
    QPushButton *bCancel = nullptr;

    QColor Couleur = Qt::black; // the colour chosen last (the dialog opens on it)

    // The colour dialog, then the form modally, on hive f of box (whatever tab is shown
    // meanwhile; a box closed under it closes the form, painting nothing). False when the
    // colour dialog was cancelled (nothing touched).
    bool Go(TOBox &box, TFigure &f);
    // Go without showing the form.
    bool Prepare(TOBox &box, TFigure &f);

    int Quoi() const; // the selected item of rgQuoi, 0..2
    void SetQuoi(int i);
    void rgQuoiClick();
    void ClbClickCheck();
    void bOkClick();

private:
    void changeEspace(const TChangeEspace &c);

    QButtonGroup *m_groupe = nullptr;
    TRefRucher m_box;
    TRefRuche m_f;
};

extern TColorForm *ColorForm;
