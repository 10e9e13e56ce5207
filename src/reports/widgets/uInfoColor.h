#pragma once
// TInfosForm: the hive synthesis window over TSynthese (uInfoColorModele). It stays on top and
// follows the hive the user points at: the program calls Go again with that hive, which shows
// it, or appends it in add mode. It keeps no apiary and no hive: only the text it shows.
#include "uInfoColorModele.h"

#include <QtWidgets/QDialog>

#include <cstdint>

class QToolButton;
class TkwRe;
class TOBox;
class TFigure;

class TInfosForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfosForm(QWidget *parent = nullptr);

    // Shows the synthesis of hive f of box: q 0 its state, 1 its queen, 2 its attributes.
    void Go(std::uint8_t q, const TOBox &box, const TFigure &f);
    void bCopyClick();
    void bRTFClick();
    void bPrintClick();
    void bOkClick();

    std::uint8_t Quoi() const { return synthese.Quoi; }
    TSynthese synthese;
    TkwRe *Re = nullptr;
    QToolButton *bAjout = nullptr;
};
