#pragma once
// TCorrigeNomForm: the small dialog that corrects a hive name a pasted message gives and the
// apiary lacks. Go shows it modally over the remaining hives and returns the typed or chosen
// name, '' when cancelled; the box keeps its text from one use to the next.
#include <QtWidgets/QDialog>

class QComboBox;
class QPushButton;

class TCorrigeNomForm : public QDialog {
    Q_OBJECT
public:
    explicit TCorrigeNomForm(QWidget *parent = nullptr);

    // Nom: the name to correct; Liste: the remaining hives, separated by blanks.
    QString Go(const QString &Nom, const QString &Liste);
    // What Go does before it waits: caption and items (tests drive the dialog from here).
    void Prepare(const QString &Nom, const QString &Liste);
    // The answer as Go gives it once the dialog ended with result r.
    QString Reponse(int r) const;

    QComboBox *cboxRuches = nullptr;
    QPushButton *bAnnul = nullptr;
    QPushButton *bOk = nullptr;
};

// The program's one name-correction dialog (created on first use).
TCorrigeNomForm &CorrigeNomForm();
