// The hive properties form and the copying form from the main window, on the apiary and hive
// current when the command ran, through the visit model's workspace host: the properties form
// stays open beside the plan and follows the hive pointed at.
#include "MainUnit.h"
#include "MainLiens.h"

#include "uApiBox.h"
#include "uAvantQuitter.h"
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
    Lie(QStringLiteral("Voirdfinir1Click"), [&w](const TAppel &a) {
        TOBox *box = a.rucher;
        TFigure *f = a.ruche;
        if (!box || !f)
            return;
        auto *form = w.findChild<TPropriForm *>(QString(), Qt::FindDirectChildrenOnly);
        if (!form) {
            // The chooser of its "< = >" buttons lives as long as the form.
            static TFormesColonie formes;
            TEspaceVisite &espace = w.VisitForm().Espace();
            form = new TPropriForm(espace, formes, &w);
            form->Etendre = [&espace, form](TOBox &b, TFigure &F) {
                TExtendForm extension(espace, formes, form);
                extension.Go(meParticularites, b, F);
            };
            // The frame-type form on the hive the properties form shows, beside it.
            form->SetTypesCadres([&w, form](int zone) {
                TFigure *F = form->Ruche();
                if (!F)
                    return;
                if (!DefCadresForm)
                    new TDefCadresForm(&w);
                DefCadresForm->Go(*F, zone, 0);
            });
            QObject::connect(form, &QDialog::finished, &w, [] { DiffereAction(1 | 4, false); });
            AvantQuitter::Inscrit(form, [form] { return form->QuestionQuitter(); }, [form](const TOBox &b) {
                const TFigure *r = form->Ruche();
                return r && r->Box() == &b;
            });
        }
        form->Go(*box, *f);
        w.SetStatus('t');
    });
    Lie(QStringLiteral("Etendreversgroupe1Click"), [&w](const TAppel &a) {
        TOBox *box = a.rucher;
        TFigure *f = a.ruche;
        if (!box || !f)
            return;
        TFormesColonie formes;
        TExtendForm form(w.VisitForm().Espace(), formes, &w);
        form.Go(meChoix, *box, *f);
    });
}
