#pragma once
// The colony forms the visit model opens, as far as they are built: the hive chooser, the
// naming form and the nucleus form. The others (queen form, supers memo and stacks) come with
// their own features; until then their call does nothing and says so in the status line.
#include "uVisitHotes.h"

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
                  std::uint16_t date) override;

    // The workspace a nucleus sent to another apiary goes through (not owned).
    void SetEspaceRuchette(IEspaceRuchette *espace) { m_espaceRuchette = espace; }

private:
    IEspaceRuchette *m_espaceRuchette = nullptr;
};
