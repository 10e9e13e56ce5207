// The hive properties form and the copying form from the main window: each runs modally on the
// apiary and hive current when its command ran, through the visit model's workspace host.
#include "MainUnit.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uDefCadres.h"
#include "uExtend.h"
#include "uFormesColonie.h"
#include "uPropri.h"
#include "uRucherOutils.h"
#include "uVisit.h"

void TmainForm::LieCommandesProprietes()
{
    using Commandes::Lie;
    Lie(QStringLiteral("Voirdfinir1Click"), [this](const TAppel &) {
        TOBox *box = RucherCourant;
        TFigure *f = RucheCourante;
        if (!box || !f)
            return;
        TEspaceVisite &espace = VisitForm().Espace();
        TFormesColonie formes;
        TPropriForm form(espace, formes, this);
        form.Etendre = [&espace, &formes, &form](TOBox &b, TFigure &F) {
            TExtendForm extension(espace, formes, &form);
            extension.Go(meParticularites, b, F);
        };
        // The frame-type form is modeless elsewhere; above a modal form it must be modal too.
        form.SetTypesCadres([this, f](int zone) {
            if (!DefCadresForm)
                new TDefCadresForm(this);
            DefCadresForm->Go(*f, zone, 0);
            DefCadresForm->hide();
            DefCadresForm->exec();
        });
        form.Go(*box, *f);
        DiffereAction(1 | 4, false);
    });
    Lie(QStringLiteral("Etendreversgroupe1Click"), [this](const TAppel &) {
        TOBox *box = RucherCourant;
        TFigure *f = RucheCourante;
        if (!box || !f)
            return;
        TFormesColonie formes;
        TExtendForm form(VisitForm().Espace(), formes, this);
        form.Go(meChoix, *box, *f);
    });
}
