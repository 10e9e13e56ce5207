#pragma once
// The colony forms the visit model opens, as far as they are built: the hive chooser. The
// others (queen form, supers memo and stacks, naming form, nucleus form) come with their own
// features; until then their call does nothing and says so in the status line.
#include "uVisitHotes.h"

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
                  std::uint16_t date) override;
};
