/*
 * Forwards the visit model's requests to the forms and the super stacks, keeping only the
 * queen-form callback and the nucleus workspace itself. RucherDuChoix is meaningful only after
 * ChoixRuches, as it reads the last choice of the same hive chooser.
 */
#include "uFormesColonie.h"

#include "uApiBox.h"
#include "uApiHote.h"
#include "uMemo.h"
#include "uPilHaus.h"
#include "uPilHausModele.h"
#include "uRenTrans.h"
#include "uRuchette.h"
#include "uRuchesForm.h"

void TFormesColonie::Reine(TFigure &f, bool valider)
{
    // The hive's own box, whichever apiary is current: a nucleus made in a visit may belong to
    // another tab.
    if (m_reine && f.Box())
        m_reine(*f.Box(), f, valider);
}

void TFormesColonie::MemoHausses(TFigure &f, const QString &legende, const QString &dateRetrait)
{
    MemoForm().Go(mmHausses, legende, dateRetrait, f.Box(), &f);
}

QStringList TFormesColonie::ListeHausses() { return PilesHausses().Sommets(); }

void TFormesColonie::EnleverHausse(const QString &nom)
{
    // Stacks are saved and the change announced only when Enlever reports a removal.
    if (PilesHausses().Enlever(nom)) {
        EnregistrePiles();
        PilesChangees();
    }
}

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
    // A hive that belongs to no box is not named, and the result is false.
    return box && RenameForm().Go(0, *box, f, titre);
}

void TFormesColonie::Ruchette(TFigure &source, TFigure &cible, int cc, int cp, int cv, const QString &remarque, int ligne,
                              PackedDate Dat)
{
    // Built for this call alone, so workspace and date are set each time before Go.
    TRuchetteForm form;
    form.SetEspace(m_espaceRuchette);
    form.DateCreation = Dat;
    form.Go(source, cible, cc, cp, cv, remarque, ligne);
}
