/*
 * Turns a short description of a visit into a stored record and appends it to a hive. The remark
 * and tokens are set on a TVisite first, because JoinTexte merges them into the single text that
 * VisData keeps.
 */
#pragma once
// A visit of a hive for the evaluation's guide, built from its date, remark, tokens and bytes.
#include "VisitFixtures.h"
#include "uApiBox.h"
#include "uDicoVisite.h"
#include "uVisiStack.h"

#include <utility>
#include <vector>

struct VisiteEval {
    int jour, mois, an;
    QString remarque;
    std::vector<std::pair<QChar, QString>> jetons;
    std::vector<std::pair<int, int>> octets;
    std::vector<std::pair<int, int>> mots;
};

inline void AjouteVisite(TFigure &f, const VisiteEval &x)
{
    TVisite v;
    v.Clear(true);
    v.VisData.dw[dwDate] = PackedOf(x.jour, x.mois, x.an);
    v.Rem = x.remarque;
    for (const auto &[c, val] : x.jetons)
        v.SetToken(c, val);
    // The values are given as int for easy writing, and just their low 8 bits are kept here.
    for (const auto &[i, b] : x.octets)
        v.VisData.db[i] = std::uint8_t(b);
    for (const auto &[i, w] : x.mots)
        v.VisData.dw[i] = std::uint16_t(w);
    QString texte;
    v.JoinTexte(texte);
    v.VisData.SetTexte(texte);
    f.Visits.Items.push_back(v.VisData);
}
