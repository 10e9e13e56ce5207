#pragma once
// The colony forms the visit model opens: the hive chooser, the naming form, the nucleus form,
// the supers history in the memo window and the super stacks. The queen form is the shell's
// (one window-wide form with the queen-number index): it is handed in.
#include "uVisitHotes.h"

#include <functional>

class IEspaceRuchette;

class TFormesColonie final : public TFormesVisite {
public:
    void Reine(TFigure &f, bool valider) override;
    void MemoHausses(TFigure &f, const QString &legende, const QString &dateRetrait) override;
    QStringList ListeHausses() override;
    void EnleverHausse(const QString &nom) override;
    QString ChoixRuches(QChar mode, TOBox &box, const TFigure *sauf) override;
    QString RucherDuChoix() override;
    bool NommerRuche(TFigure &f, const QString &titre) override;
    void Ruchette(TFigure &source, TFigure &cible, int cc, int cp, int cv, const QString &remarque, int ligne,
                  PackedDate Dat) override;

    // The workspace a nucleus sent to another apiary goes through (not owned).
    void SetEspaceRuchette(IEspaceRuchette *espace) { m_espaceRuchette = espace; }
    // Opens the queen form on hive f of box (valider: it opens unsaved); returns once closed.
    using TOuvreReine = std::function<void(TOBox &box, TFigure &f, bool valider)>;
    void SetReine(TOuvreReine ouvre) { m_reine = std::move(ouvre); }

private:
    IEspaceRuchette *m_espaceRuchette = nullptr;
    TOuvreReine m_reine;
};
