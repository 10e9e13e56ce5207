#pragma once
// TencagForm: the queen-caging calendar of the operation, the cycles of the setting encag
// (uEncagModele.h) shown one apiary at a time or all together. A new cycle colours and writes
// visits only in the open apiary it belongs to, with an undo snapshot and the apiary marked
// modified. Modeless: it holds the apiary it was given by a handle, so a cycle created once that
// apiary is closed colours and writes nothing.
#include "uEncagModele.h"
#include "uRefRuche.h"

#include <QtWidgets/QDialog>

#include <functional>

class QMenu;
class QPushButton;
class TEspaceVisite;
class TOBox;
class TkwRe;

class TencagForm : public QDialog {
    Q_OBJECT
public:
    explicit TencagForm(TEspaceVisite &espace, QWidget *parent = nullptr);
    ~TencagForm() override;

    // Opens the calendar (dat = 0) or, with a date and a hive list, at once adds a cycle for
    // those hives in box; box is the current apiary (nullptr when none). Returns at once.
    void Go(PackedDate dat, const QString &ruchList, TOBox *box);
    void Ouvre(PackedDate dat, const QString &ruchList, TOBox *box) { Go(dat, ruchList, box); }

    // The hive chooser of a new cycle: the names and their apiary; False when cancelled.
    std::function<bool(QString &ruches, QString &rucher)> ChoixRuches;

    // Rebuilds the pane for one apiary (all when empty); id >= 0 offers to colour the hives of
    // the cycle just created with that fill colour.
    void Construire(const QString &leRucher, int id = -1);
    void bNouveauClick();
    // Fills the "Supprimer un cycle" menu with the cycles shown.
    void puSupPopup();
    // Deletes the cycle at position of the setting and rebuilds.
    void Supprime(int position);
    void AnnulerChangements();
    void EffacerTout();
    // "  Imprimer": the pane through the print dialog, the caption as its title.
    void Imprimer();
    // The export path without its extension: the data folder's "Encag".
    static QString nfEncag();

    TkwRe *Re = nullptr;
    QPushButton *bNouveau = nullptr, *bSupprimer = nullptr, *bFermer = nullptr;
    QMenu *puSup = nullptr;
    QMenu *puAfficher = nullptr;

private:
    void ajoute(PackedDate d, const QString &rucher, const QString &ruches, bool depuisBouton);
    void remplitAfficher();

    TEspaceVisite &m_espace;
    TRefRucher m_box;
    QString backup;
    QString m_rucher;       // the apiary shown ('' all)
    std::vector<TCycleEncag> m_montres;
    QString m_nouveau;      // the text of the cycle just created
};
