#pragma once
// TElevForm: the queen-rearing planner of one rearing hive, bound to the window-free cycle
// model (uElevModele.h). Opening writes nothing but the visit it offers; "Valider" and
// "Supprimer" write the block with an undo snapshot and the apiary marked modified.
// Modeless: it holds the apiary and the hive it was opened on by handles and stays on that hive
// whatever becomes current; an undo refreshes it, its hive or apiary gone closes it.
#include "uDatesOutils.h"
#include "uElevModele.h"
#include "uRefRuche.h"

#include <QtWidgets/QDialog>

#include <functional>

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

    // Opens the planner on hive f of box, or moves it there when visible, and returns at once;
    // False when it closed already (the user chose to complete the visit at once: it went to
    // CompleteVisite). The caller has checked RefusElevage.
    bool Go(TOBox &box, TFigure &f);
    bool Ouvre(TOBox &box, TFigure &f) { return Go(box, f); }
    PackedDate VisiteACompleter() const { return m_visite; }
    // The visit of date d of hive f the user chose to complete now; the planner has closed.
    std::function<void(const TRefRuche &f, PackedDate d)> CompleteVisite;
    // The hive planned (nullptr when none, or gone).
    TFigure *Ruche() const { return m_f.get(); }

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
    // The grafting method's picture, shown beside a dated cycle when the program folder has it.
    QLabel *imgMethode = nullptr;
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
    void changeEspace(const TChangeEspace &c);
    // The visit chosen to complete now: the planner closes and hands it on.
    void completeVisite();

    TEspaceVisite &m_espace;
    TRefRucher m_box;
    TRefRuche m_f;
    int m_incub = IncubMax;
    bool m_firstValid = true;
    bool m_remplissage = false;
    PackedDate m_visite = 0;
};
