#include "uFormesColonie.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uRenTrans.h"
#include "uRuchette.h"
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

QString TFormesColonie::ChoixRuches(QChar mode, TOBox &box, const TFigure *sauf)
{
    return RucheForm().get(mode, &box, sauf, QString(), QString(), true);
}

QString TFormesColonie::RucherDuChoix()
{
    return RucheForm().Choix().Rucher;
}

bool TFormesColonie::NommerRuche(TFigure &f, const QString &titre)
{
    TOBox *box = f.Box();
    return box && RenameForm().Go(0, *box, f, titre);
}

void TFormesColonie::Ruchette(TFigure &source, TFigure &cible, int cc, int cp, int cv, const QString &remarque, int ligne,
                              std::uint16_t date)
{
    TRuchetteForm form;
    form.SetEspace(m_espaceRuchette);
    form.DateCreation = date;
    form.Go(source, cible, cc, cp, cv, remarque, ligne);
}
