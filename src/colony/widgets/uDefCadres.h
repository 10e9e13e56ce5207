#pragma once
// TDefCadresForm: the equipment of the frames of one zone of a hive, a grid of one
// row per frame. Editing, a click on a cell moves that field of the frame to its next value
// and a click on a column header does so on frame 1 and copies the field to every frame; OK
// writes the zone back into the hive, Cancel leaves it as it was. View-only ignores clicks.
#include "uDefCadresModele.h"
#include "uRefRuche.h"

#include <QtWidgets/QDialog>

#include <memory>

class QPushButton;
class QTableWidget;
class TFigure;

class TDefCadresForm : public QDialog {
    Q_OBJECT
public:
    explicit TDefCadresForm(QWidget *parent = nullptr);
    ~TDefCadresForm() override;

    QTableWidget *Sg = nullptr;
    QPushButton *bOk = nullptr;
    QPushButton *bCancel = nullptr;

    // Opens (modeless) on zone Zone (0..4) of the current hive; Voir != 0 is view-only.
    // Nothing without a current hive.
    // On hive f, given by the command (not the current hive).
    void Go(TFigure &f, int Zone, std::uint8_t Voir);

    // The working copy (tests read it).
    const TDefCadresModele *Modele() const { return m_modele.get(); }
    int cln = 0; // the column whose header was clicked

    void SgClick(int col, int row);
    void SgFixedCellClick(int col);
    // Fills grid row l (1..n) from its byte.
    void DecodeLigne(int l);
    // Editing: the zone goes back into the hive (the box is marked modified when a byte
    // changed); the form closes.
    void bOkClick();

private:
    std::unique_ptr<TDefCadresModele> m_modele;
    TRefRuche m_ruche; // found again at OK: an undo, a rename, a removal or a close may come first
    QString m_nomRuche;
    int m_n = 0;
};

extern TDefCadresForm *DefCadresForm;
