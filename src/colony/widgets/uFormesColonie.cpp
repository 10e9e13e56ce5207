#include "uFormesColonie.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uRuchesForm.h"

namespace {
void pasEncore(const QString &quoi)
{
    Hote().Status(u' ' + quoi + QStringLiteral(" : pas encore disponible"));
}
} // namespace

void TFormesColonie::Reine(TFigure &, bool) { pasEncore(QStringLiteral("Fiche de la reine")); }

void TFormesColonie::MemoHausses(TFigure &, const QString &, const QString &) { pasEncore(QStringLiteral("Historique des hausses")); }

QStringList TFormesColonie::ListeHausses() { return {}; }

void TFormesColonie::EnleverHausse(const QString &) {}

QString TFormesColonie::ChoixRuches(QChar mode, TOBox &, const TFigure *sauf)
{
    return RucheForm().get(mode, sauf, QString(), QString(), true);
}

QString TFormesColonie::RucherDuChoix()
{
    return RucheForm().Choix().Rucher;
}

bool TFormesColonie::NommerRuche(TFigure &, const QString &)
{
    pasEncore(QStringLiteral("Nommer la ruche"));
    return false;
}

void TFormesColonie::Ruchette(TFigure &, TFigure &, int, int, int, const QString &, int, std::uint16_t)
{
    pasEncore(QStringLiteral("Fiche de la ruchette"));
}
