#pragma once
// TRucheForm: the hive chooser's window over TChoixRuches, modal and on top. get returns the
// ticked names joined by ",", '' when none is ticked and "_" when cancelled.
#include "uRuches.h"

#include <QtWidgets/QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class TOBox;
class TFigure;

class TRucheForm : public QDialog {
    Q_OBJECT
public:
    explicit TRucheForm(QWidget *parent = nullptr);
    ~TRucheForm() override;

    // Runs the chooser in mode c on apiary box, the one the caller acts on (see
    // TChoixRuches::Prepare).
    QString get(QChar c, TOBox *box, const TFigure *fSauf, const QString &complement, const QString &Liste, bool monoRR);

    TChoixRuches &Choix() { return m_choix; }

    QListWidget *Clb = nullptr;
    QComboBox *cboxRucher = nullptr;
    QLabel *RucherLab = nullptr;
    QLabel *InfoLab = nullptr;
    QLabel *listLab = nullptr;
    QPushButton *bAnnul = nullptr, *bToutes = nullptr, *bAucune = nullptr, *bAide = nullptr, *bOk = nullptr;

private:
    void montre();
    void montreListe();
    void ClbClickCheck(int i);

    TChoixRuches m_choix;
    bool m_remplit = false;
};

// The program's one hive chooser (created on first use, kept until exit).
TRucheForm &RucheForm();
