/*
 * Every call the visit model makes to its surroundings is answered at once with a null, empty,
 * false or fixed value, so no apiary is opened and no form shown through these hosts.
 */
#pragma once
// Hosts of the visit model that do nothing, for the benchmarks.
#include "uApiBox.h"
#include "uVisitHotes.h"

class Espace : public TEspaceVisite {
public:
    // Null for every hive. A subclass that overrides this changes RucherCible too, which passes on
    // only the name and ignores its box and first string.
    TOBox *RucherDeLaRuche(const QString &, bool) override { return nullptr; }
    // The copy's targets: found as by name.
    TOBox *RucherCible(TOBox &, const QString &, const QString &nom) override { return RucherDeLaRuche(nom, true); }
    QString NomRucherDeRuche(const QString &) override { return QString(); }
    TOBox *OuvreRucher(const QString &) override { return nullptr; }
    void Status(const QString &) override {}
    void Differe(std::uint32_t) override {}
    void ActPanel() override {}
    void RedessineRuche(TFigure &) override {}
};

class Formes final : public TFormesVisite {
public:
    void Reine(TFigure &, bool) override {}
    void MemoHausses(TFigure &, const QString &, const QString &) override {}
    QStringList ListeHausses() override { return {}; }
    void EnleverHausse(const QString &) override {}
    // The same non-empty answer whatever the arguments, while RucherDuChoix stays empty.
    QString ChoixRuches(QChar, TOBox &, const TFigure *) override { return QStringLiteral("_"); }
    QString RucherDuChoix() override { return QString(); }
    bool NommerRuche(TFigure &, const QString &) override { return false; }
    void Ruchette(TFigure &, TFigure &, int, int, int, const QString &, int, std::uint16_t) override {}
};
