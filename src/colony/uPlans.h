#pragma once
// The plans page of the inspection form without its controls: the plan string of the 16
// frame plans (bodies 1..8, supers 1..8) and back, the tabs a hive shows, and the plan the
// page proposes for a new visit.
#include <QtCore/QString>
#include <array>
#include <cstdint>

class TFigure;
struct TVisitInput;
struct TFormePlan;

using TPlans16 = std::array<QString, 16>;

// The frame-plan geometry of hive f (frames per body and super, bodies), defaults for unset values.
TFormePlan FormePlan(const TFigure &f);

// Each plan right-trimmed and followed by "+", then the trailing "+" signs removed; sixteen
// empty plans give ''.
QString PlansToStr(const TPlans16 &plans);
// Shows plan string a in plans: each non-empty segment goes to its plan (a segment of one
// letter too, so that nothing stored is lost); empty segments leave their plan unchanged.
void strToPlan(const QString &a, TPlans16 &plans);

// The plan tabs of a hive: bodies 1..n and supers 1..m.
struct TOngletsPlans {
    std::array<bool, 16> Visible{};
    std::array<QString, 16> Titre;
    std::array<std::uint32_t, 16> Couleur{};      // active colours ($BBGGRR)
    std::array<std::uint32_t, 16> CouleurTexte{};
    int Actif = 0; // the last visible tab
};
TOngletsPlans InitPlans(const TFigure &f);

// The proposal button of the plans page.
struct TPropositionPlan {
    bool Montre = false;
    QString Titre; // the button's caption, the plan between its first two double quotes
    QString Aide;  // its hint
    QString Plan;
};
// In mode 'e' while the proposal was not used yet, for plan tab id of hive f: on a tab change
// the plan of that box in the newest visit holding one; otherwise (first body only, before any
// plan edit) a plan built from the partitions of the form or of the hive.
TPropositionPlan PropositionPlan(const TFigure &f, const TVisitInput &in, char mode, bool dejaUtilise,
                                 int id, bool changementOnglet, int waitEnreg);
