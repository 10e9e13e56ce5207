#pragma once
// TCopyPrintForm: how an apiary's plan is copied as a picture or printed (uCopyPrintModele).
// The boxes' states are worked out again after every click; OK hands the flag byte to the plan
// view of the apiary the dialog was opened for; closing that apiary closes the dialog.
#include "uCopyPrintModele.h"
#include "uRefRuche.h"

#include <QtWidgets/QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class TOBox;
struct TChangeEspace;

class TCopyPrintForm : public QDialog {
    Q_OBJECT
public:
    explicit TCopyPrintForm(QWidget *parent = nullptr);

    // impr bit 0: print (else copy) the plan of box; grille: the main window's grid button is down.
    void go(std::uint8_t impr, TOBox &box, bool grille);
    void bOkClick();
    void bCancelClick();
    // Any box clicked (cbImgClick, cbNBClick and the others): the states again.
    void caseClick();

    std::uint8_t imp = 0;
    std::array<QCheckBox *, NbCasesCopie> cases{};
    const TEtatCopie &etat() const { return m_etat; }

private:
    void applique(const TCochesCopie &voulues);
    void changeEspace(const TChangeEspace &c);

    TRefRucher m_box;
    TSituationCopie m_situation;
    TEtatCopie m_etat;
};
