// The queen commands of the main window: the queen form on the current hive, the rearing
// planner, the caging calendar (the search by a queen's number: MainServices.cpp).
#include "MainUnit.h"
#include "MainLiens.h"
#include "uArbreExploit.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uDialogues.h"
#include "uElev.h"
#include "uElevModele.h"
#include "uEncag.h"
#include "uApiHote.h"
#include "uAvantQuitter.h"
#include "uPropri.h"
#include "uReine.h"
#include "uReineModele.h"
#include "uRefRuche.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRucherParcours.h"
#include "uTraceur.h"
#include "uVisit.h"

void LieCommandesReines(TmainForm &w)
{
    // The hive texts and the apiary's alerts read the rearing state and the day's task here; the
    // server lives as long as the program.
    static THotePlanningElevage planning;
    SetHotePlanning(&planning);
    // Each command runs on the apiary and hive under the user's pointer; the forms, modeless,
    // keep them by handles.
    Commandes::Lie(QStringLiteral("Caracteriserlareine1Click"), [&w](const TAppel &a) {
        TOBox *box = a.rucher;
        TFigure *f = a.ruche;
        if (box && f)
            w.OuvreFormeReine(*box, *f);
    });
    // The planner on the hive under the pointer; the visit it wrote opens once it is closed.
    Commandes::Lie(QStringLiteral("Eleverdesreines1Click"), [&w](const TAppel &a) {
        TOBox *box = a.rucher;
        TFigure *f = a.ruche;
        const QString refus = RefusElevage(box && f, Reglages.DureeIncub);
        if (!refus.isEmpty()) {
            InfoBox(refus, box && f ? ibErreur : ibAvertissement);
            return;
        }
        auto *form = w.findChild<TElevForm *>(QString(), Qt::FindDirectChildrenOnly);
        if (!form) {
            form = new TElevForm(w.VisitForm().Espace(), &w);
            form->CompleteVisite = [&w](const TRefRuche &ruche, PackedDate visite) {
                if (TFigure *r = ruche.get())
                    w.VisitForm().Go('m', visite, ruche.Rucher(), r, true);
            };
        }
        form->Go(*box, *f);
    });
    Commandes::Lie(QStringLiteral("Encagerdesreines1Click"), [&w](const TAppel &a) {
        auto *form = w.findChild<TencagForm *>(QString(), Qt::FindDirectChildrenOnly);
        if (!form)
            form = new TencagForm(w.VisitForm().Espace(), &w);
        TOBox *box = a.rucher && a.rucher->rrSorte == TSorte::Saison ? static_cast<TOBox *>(a.rucher) : nullptr;
        form->Go(0, QString(), box);
    });
}

void TmainForm::OuvreFormeReine(TOBox &box, TFigure &f, bool valider)
{
    auto *form = findChild<TReineForm *>(QString(), Qt::FindDirectChildrenOnly);
    if (!form) {
        form = new TReineForm(VisitForm().Espace(), this);
        form->IndexNumeros = [] { return IndexNumerosReines; };
        // Quitting, or closing the tab of its hive, asks about what was typed (true at once when
        // nothing was).
        AvantQuitter::Inscrit(form, [form] { return form->QuestionQuitter(); }, [form](const TOBox &b) {
            const TFigure *r = form->Ruche();
            return r && r->Box() == &b;
        });
    }
    if (form->Go(box, f, valider))
        SetStatus((Reglages.AutoChange & 1) != 0 ? 'c' : 't');
}

void TmainForm::FormesRucheSuivent(TFigure &f)
{
    TOBox *box = f.Box();
    if (!box)
        return;
    auto *reine = findChild<TReineForm *>(QString(), Qt::FindDirectChildrenOnly);
    if (reine && reine->isVisible() && reine->Ruche() != &f)
        OuvreFormeReine(*box, f);
    auto *propri = findChild<TPropriForm *>(QString(), Qt::FindDirectChildrenOnly);
    if (propri && propri->isVisible() && propri->Ruche() != &f)
        propri->Go(*box, f);
}

bool TmainForm::FormesRucheBloquent() const
{
    const auto visible = [this](auto *form) { return form && form->isVisible(); };
    return (visible(findChild<TReineForm *>(QString(), Qt::FindDirectChildrenOnly)) && (Reglages.AutoChange & 1) == 0)
           || (visible(findChild<TPropriForm *>(QString(), Qt::FindDirectChildrenOnly)) && (Reglages.AutoChange & 8) == 0);
}
