// The hive properties form and the copying form from the main window: each runs modally on the
// apiary and hive current when its command ran, through the visit model's workspace host.
#include "MainUnit.h"
#include "MainLiens.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uDefCadres.h"
#include "uExtend.h"
#include "uFormesColonie.h"
#include "uPropri.h"
#include "uRucherOutils.h"
#include "uVisit.h"

void LieCommandesProprietes(TmainForm &w)
{
    using Commandes::Lie;
    Lie(QStringLiteral("Voirdfinir1Click"), [&w](const TAppel &) {
        TOBox *box = RucherCourant;
        TFigure *f = RucheCourante;
        if (!box || !f)
            return;
        TEspaceVisite &espace = w.VisitForm().Espace();
        TFormesColonie formes;
        TPropriForm form(espace, formes, &w);
        form.Etendre = [&espace, &formes, &form](TOBox &b, TFigure &F) {
            TExtendForm extension(espace, formes, &form);
            extension.Go(meParticularites, b, F);
        };
        // The frame-type form is modeless elsewhere; above a modal form it must be modal too.
        form.SetTypesCadres([&w, f](int zone) {
            if (!DefCadresForm)
                new TDefCadresForm(&w);
            DefCadresForm->Go(*f, zone, 0);
            DefCadresForm->hide();
            DefCadresForm->exec();
        });
        form.Go(*box, *f);
        DiffereAction(1 | 4, false);
    });
    Lie(QStringLiteral("Etendreversgroupe1Click"), [&w](const TAppel &) {
        TOBox *box = RucherCourant;
        TFigure *f = RucheCourante;
        if (!box || !f)
            return;
        TFormesColonie formes;
        TExtendForm form(w.VisitForm().Espace(), formes, &w);
        form.Go(meChoix, *box, *f);
    });
}
