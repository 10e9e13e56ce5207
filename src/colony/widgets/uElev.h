#pragma once
// TElevForm: the queen-rearing planner of one rearing hive, bound to the window-free cycle
// model (uElevModele.h). Opening writes nothing but the visit it offers; "Valider" and
// "Supprimer" write the block with an undo snapshot and the apiary marked modified.
// Modal: it holds the apiary and the hive it was opened on only while it is shown.
#include "uDatesOutils.h"
#include "uElevModele.h"

#include <QtWidgets/QDialog>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class TEspaceVisite;
class TFigure;
class TMoisJour;
class TOBox;
class TRadioGroup;
class TkwRe;

class TElevForm : public QDialog {
    Q_OBJECT
public:
    explicit TElevForm(TEspaceVisite &espace, QWidget *parent = nullptr);
    ~TElevForm() override;

    // Opens the planner on hive f of box and returns once it is closed: the date of the visit
    // the user chose to complete now (0 none), which the caller opens in the inspection form.
    // The caller has checked RefusElevage.
    PackedDate Go(TOBox &box, TFigure &f);
    // Go's first part, shown without waiting (tests drive it); False when it already closed
    // (the user chose to complete the visit at once).
    bool Ouvre(TOBox &box, TFigure &f);
    PackedDate VisiteACompleter() const { return m_visite; }

    void bDemarrerClick();
    // Writes the cycle; the first validation of an opening offers to write it into a visit.
    void bValidClick();
    void bSupprimerClick();
    void tbChange();
    // Rebuilds the calendar pane from the model of the chosen objective.
    void Calendrier();
    // "Modèle / Initialiser": the program's reference model over the data folder's one.
    void InitialiserModele();
    TOptionsElevage Options() const;
    int Incub() const { return m_incub; }

    TMoisJour *dtDate = nullptr;
    QCheckBox *cbIncub = nullptr, *cbConserve = nullptr;
    QSlider *tb = nullptr;
    TRadioGroup *rgBut = nullptr;
    TkwRe *Re = nullptr;
    QLabel *lbDuree = nullptr, *lbJour = nullptr, *lbPhase = nullptr, *lbAFaire = nullptr, *lbEtat = nullptr,
           *lbCycle = nullptr;
    QPushButton *bDemarrer = nullptr, *bSupprimer = nullptr, *bValid = nullptr, *bAgrandir = nullptr, *bAide = nullptr,
                *bFermer = nullptr;
    QMenu *puRe = nullptr;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void Autoriser(bool oui);
    void Actualiser();
    void offreVisite(PackedDate transfert);
    void valideActif();
    void montreDate(PackedDate d);
    PackedDate transfert() const;
    QString cheminModele(bool programme) const;

    TEspaceVisite &m_espace;
    TOBox *m_box = nullptr;   // only while shown
    TFigure *m_f = nullptr;   // only while shown
    int m_incub = IncubMax;
    bool m_firstValid = true;
    bool m_remplissage = false;
    PackedDate m_visite = 0;
};
