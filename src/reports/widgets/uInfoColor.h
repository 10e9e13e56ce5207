#pragma once
// TInfosForm: the hive synthesis window over TSynthese (uInfoColorModele). It stays on top and
// follows the hive the user points at: the program calls Go again with that hive, which shows
// it, or appends it in add mode. It holds the hives shown through handles: an undo, a rename or
// a removal of one of them shows the blocks again from what the apiary holds now, and the window
// closes once none is left.
#include "uInfoColorModele.h"
#include "uRefRuche.h"

#include <QtWidgets/QDialog>

#include <cstdint>
#include <vector>

class QToolButton;
class TkwRe;
class TOBox;
class TFigure;
struct TChangeEspace;

class TInfosForm : public QDialog {
    Q_OBJECT
public:
    explicit TInfosForm(QWidget *parent = nullptr);

    // Shows the synthesis of hive f of box: q 0 its state, 1 its queen, 2 its attributes.
    void Go(std::uint8_t q, const TOBox &box, TFigure &f);
    void bCopyClick();
    void bRTFClick();
    void bPrintClick();
    void bOkClick();

    std::uint8_t Quoi() const { return synthese.Quoi; }
    TSynthese synthese;
    TkwRe *Re = nullptr;
    QToolButton *bAjout = nullptr;

private:
    void changeEspace(const TChangeEspace &c);
    // The pane sized, placed and shown.
    void montre();

    std::vector<TRefRuche> m_ruches; // the hives shown, in the pane's order
};
