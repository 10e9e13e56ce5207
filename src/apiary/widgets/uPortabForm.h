#pragma once
// TPortabForm: "Création d'une version portable sur un autre disque". Shown without being
// modal; its logic is TPortab's.
#include "uPortab.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TPortabForm : public QDialog {
    Q_OBJECT
public:
    explicit TPortabForm(QWidget *parent = nullptr);

    // Fills the drive list and shows the form.
    void Go();
    // Checks the drive of the chosen item.
    void cbAmovClick();
    // Makes the copy.
    void bInstallClick();
    void bHelpClick();

    TPortab portab;
    QPlainTextEdit *Memo;
    QFrame *Panel1;
    QLabel *Label1;
    QComboBox *cbAmov;
    QPushButton *bInstall;
    QCheckBox *cbIcone;
    QPushButton *bHelp;
    QPushButton *bClose;
};

// The one form, made on first use (parentless, kept for the run).
TPortabForm &PortabForm();
