#pragma once
// TSerieForm: "Apporter une série de ruche(tte)s", a numbered series of new hives of one kind
// written as single-hive files to the cellar or the truck. Modal; holds nothing once Go
// returns.
#include "uSerieModele.h"

#include <QtWidgets/QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TMoisJour;
class TOBox;

class TSerieForm : public QDialog {
    Q_OBJECT
public:
    explicit TSerieForm(QWidget *parent = nullptr);
    ~TSerieForm() override;

    // Runs the form; courant is the apiary open now (its hives count among the season's names,
    // nullptr when none). True when files were written.
    bool Go(TOBox *courant);
    // The series as the controls say it.
    TSerieRuches Serie() const;
    // OK's state and the reason it is disabled.
    void Actualise();
    void bOkClick();

    // After files were written (the truck and cellar panels follow).
    std::function<void()> Apres;

    QSpinBox *edNombre = nullptr;
    QComboBox *cboxNatur = nullptr;
    QComboBox *cboxLieu = nullptr;
    QSpinBox *edPremier = nullptr;
    QLabel *lbDernier = nullptr;
    QCheckBox *cbReine = nullptr;
    QComboBox *cboxNaissance = nullptr;
    TMoisJour *Date = nullptr;
    QLabel *lbRefus = nullptr;
    QPushButton *bOk = nullptr;
    QPushButton *bAnnul = nullptr;

private:
    TOBox *m_courant = nullptr; // only while Go runs
    bool m_ecrit = false;
};

// The program's one series form (created on first use, kept until exit).
TSerieForm &SerieForm();
