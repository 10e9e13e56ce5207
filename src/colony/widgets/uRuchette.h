#pragma once
// TRuchetteForm: completes a nucleus just made by a division (its frame plan and creation
// visit) and places it here or in another apiary, existing or new. Modal: it takes the hives
// it acts on and holds nothing once Go returns.
#include "uDatesOutils.h"
#include "uVisiStack.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TPlanRuche;
class TFigure;
class TOBox;
class IEspaceRuchette;

class TRuchetteForm : public QDialog {
    Q_OBJECT
public:
    explicit TRuchetteForm(QWidget *parent = nullptr);
    ~TRuchetteForm() override;

    // The workspace the placement goes through (not owned); without one the nucleus stays.
    void SetEspace(IEspaceRuchette *espace) { m_espace = espace; }

    // The creation date, set before Go.
    PackedDate DateCreation = 0;

    // FSouche the divided hive, F the new nucleus (already in its apiary), nCC / nCP / nCV the
    // brood, stores and wax frames given, Rem shown in red above the plan, ord the nucleus's
    // rank in its division.
    void Go(TFigure &FSouche, TFigure &F, int nCC, int nCP, int nCV, const QString &Rem, int ord);
    void bOkClick();
    void reject() override;
    // The frame count changed: the plan follows.
    void cboxCadresChange();

    QLabel *lbNom = nullptr;
    QLabel *lbRem = nullptr;
    QLabel *lbAlerte = nullptr;
    QLabel *lbResume = nullptr;
    TPlanRuche *Plan = nullptr;
    QPushButton *bGauche = nullptr;
    QPushButton *bDroite = nullptr;
    QComboBox *cboxCadres = nullptr;
    QCheckBox *cbSansPlan = nullptr;
    QComboBox *cboxRucher = nullptr;
    QPushButton *bOk = nullptr;

    // The working visit (from Go to the close).
    const TVisite &Visite() const { return Vst; }

private:
    int nCadres() const;
    void montrePlan();

    IEspaceRuchette *m_espace = nullptr;
    TFigure *Fcible = nullptr; // only while Go runs
    TVisite Vst;
    int Ordre = 0;
};
