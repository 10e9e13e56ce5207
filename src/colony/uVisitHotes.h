#pragma once
// What the visit model asks of the program around it. The shell implements both interfaces
// (the workspace and the colony forms); tests fake them. Nothing here owns anything: every
// box and hive handed over stays its owner's.
#include "uDatesOutils.h"
#include "uEdition.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <cstdint>

class TOBox;
class TFigure;

// The workspace: the open apiaries, the edits of their boxes, the status line
// and the deferred jobs of the main timer.
class TEspaceVisite {
public:
    virtual ~TEspaceVisite() = default;

    // The box that holds a hive named nom among the season's apiaries: an open tab's box, or,
    // with ouvrir, the apiary opened in a tab (with the tab's side effects); without ouvrir a
    // box not open yet is read quietly and handed back only for reading. nullptr when no
    // apiary of the season holds it.
    virtual TOBox *RucherDeLaRuche(const QString &nom, bool ouvrir) = 0;
    // The box whose hive nom receives a copy made from a hive of source, opened in a tab when
    // needed: rucherChoisi is the apiary the targets were ticked in ('' for typed names).
    // nullptr when no apiary of the season holds it.
    virtual TOBox *RucherCible(TOBox &source, const QString &rucherChoisi, const QString &nom) = 0;
    // " (" + apiary + ") " for the apiary holding hive nom (a quiet walk), '' when none.
    virtual QString NomRucherDeRuche(const QString &nom) = 0;
    // The season's apiary named rucher: its open tab's box, else opened in a tab; nullptr when
    // it cannot be opened.
    virtual TOBox *OuvreRucher(const QString &rucher) = 0;
    // The edit of box (what it changes, the hive it touches: nullptr the box), opened before
    // the change and committed after it: the box's undo step once a command, one notice. A
    // workspace that holds the step for a longer run (a take-over) hands out edits without one.
    virtual TEdition Edition(TOBox &box, TChamp champ, TFigure *f, TPas pas = TPas::Pris) { return TEdition(box, champ, f, pas); }
    virtual void Status(const QString &texte) = 0;
    // Bits of the main timer's deferred jobs (1 tree, 4 redraw, 8 tabs, 16 visit tree).
    virtual void Differe(std::uint32_t bits) = 0;
    // The main window's side panels follow the hives.
    virtual void ActPanel() = 0;
    virtual void RedessineRuche(TFigure &f) = 0;
    // Hive f of box was picked in the form: it becomes the current hive when box is the
    // current apiary (the workspace decides; the form never writes the current hive).
    virtual void Designe(TOBox &box, TFigure &f)
    {
        (void)box;
        (void)f;
    }
};

// A workspace that hands every request on to another one; a subclass changes what it must.
class TEspaceRelais : public TEspaceVisite {
public:
    explicit TEspaceRelais(TEspaceVisite &e) : m_e(e) {}
    TOBox *RucherDeLaRuche(const QString &nom, bool ouvrir) override { return m_e.RucherDeLaRuche(nom, ouvrir); }
    TOBox *RucherCible(TOBox &source, const QString &rucherChoisi, const QString &nom) override
    {
        return m_e.RucherCible(source, rucherChoisi, nom);
    }
    QString NomRucherDeRuche(const QString &nom) override { return m_e.NomRucherDeRuche(nom); }
    TOBox *OuvreRucher(const QString &rucher) override { return m_e.OuvreRucher(rucher); }
    TEdition Edition(TOBox &box, TChamp champ, TFigure *f, TPas pas = TPas::Pris) override
    {
        return m_e.Edition(box, champ, f, pas);
    }
    void Status(const QString &texte) override { m_e.Status(texte); }
    void Differe(std::uint32_t bits) override { m_e.Differe(bits); }
    void ActPanel() override { m_e.ActPanel(); }
    void RedessineRuche(TFigure &f) override { m_e.RedessineRuche(f); }
    void Designe(TOBox &box, TFigure &f) override { m_e.Designe(box, f); }

protected:
    TEspaceVisite &m_e;
};

// The colony forms the model opens. Each call is modal from the model's side: it returns
// once the form is done with the hive.
class TFormesVisite {
public:
    virtual ~TFormesVisite() = default;

    // The queen form on hive f; valider arms its validate button.
    virtual void Reine(TFigure &f, bool valider) = 0;
    // The memo window on f's supers history (mode 4): the user marks the supers taken off.
    virtual void MemoHausses(TFigure &f, const QString &legende, const QString &dateRetrait) = 0;
    // The stored supers offered for naming: the tops of the stacks, then the others, each
    // list after its heading line.
    virtual QStringList ListeHausses() = 0;
    // The named super left its stack.
    virtual void EnleverHausse(const QString &nom) = 0;
    // The hive chooser in mode ('A', 'C', 'M', 'B' or 'X'), one apiary, without sauf: the
    // names joined by ",", '' when none is ticked, "_" when cancelled.
    virtual QString ChoixRuches(QChar mode, TOBox &box, const TFigure *sauf) = 0;
    // The apiary the chooser showed when its last answer was given.
    virtual QString RucherDuChoix() = 0;
    // The naming form on a new, unnamed hive (mode 0) with its title; False when cancelled.
    virtual bool NommerRuche(TFigure &f, const QString &titre) = 0;
    // The nucleus form completing nucleus cible made from source on the visit's date.
    virtual void Ruchette(TFigure &source, TFigure &cible, int cc, int cp, int cv,
                          const QString &remarque, int ligne, PackedDate Dat) = 0;
};
