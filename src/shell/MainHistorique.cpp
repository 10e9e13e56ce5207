// The main window's history commands: the apiary's history (H), the hint list, the frame
// movements (O), a hive's visits (V) and its plan history (X).
#include "MainUnit.h"
#include "MainLiens.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uDatesOutils.h"
#include "uHistoForm.h"
#include "uPlansForm.h"
#include "uTraceur.h"
#include "uVisit.h"

namespace {

// One window of each kind, kept by the main window once made.
template <class T>
T *fenetre(TmainForm *w)
{
    if (T *f = w->findChild<T *>(QString(), Qt::FindDirectChildrenOnly))
        return f;
    return new T(w);
}

} // namespace

bool OuvreHistorique(TmainForm &w, char mode, TOBox &box, TFigure *f, PackedDate Dat)
{
    // Partner hives of other apiaries are named with their apiary, as the inspection form does.
    TEspaceVisite *espace = &w.VisitForm().Espace();
    if (mode != 'c') {
        w.Status(QString());
        return fenetre<THistoForm>(&w)->Go(mode, box, f, Dat, espace);
    }
    // The apiary's whole history takes a while: busy status meanwhile, then the status as it was.
    const QString avant = w.OldStatus;
    w.SetStatus('p', QStringLiteral("la construction de l'historique"));
    const bool ok = fenetre<THistoForm>(&w)->Go(mode, box, f, Dat, espace);
    w.SetStatus('q');
    w.Status(avant);
    return ok;
}

void LieCommandesHistorique(TmainForm &w)
{
    using Commandes::Lie;
    // On the call's box; its own current hive, which the automatic choice may just have named.
    const auto histo = [&w](const TAppel &a, char mode, bool autoChoix) {
        TOBox *box = a.rucher;
        if (!box || !box->FcourOk(autoChoix))
            return;
        OuvreHistorique(w, mode, *box, box->Courante(), 0);
    };
    Lie(QStringLiteral("VoirHistorique1Click"), [histo](const TAppel &a) { histo(a, 'c', true); });
    Lie(QStringLiteral("Listeinfobulles1Click"), [histo](const TAppel &a) { histo(a, 'l', true); });
    Lie(QStringLiteral("MouvementsdecadresO1Click"), [histo](const TAppel &a) { histo(a, 'o', false); });
    Lie(QStringLiteral("Visites2Click"), [histo](const TAppel &a) { histo(a, 'h', false); });
    Lie(QStringLiteral("Plansderuche1Click"), [&w](const TAppel &a) {
        TOBox *box = a.rucher;
        if (!box || !box->FcourOk(false))
            return;
        TPlansForm *f = fenetre<TPlansForm>(&w);
        // A row's visit opens on the window's own hive, whatever tab is shown by then.
        f->SetOuvreVisite([&w](TOBox &b, TFigure &r, char mode, std::uint16_t d) { w.CreeVisite(b, &r, mode, d); });
        f->Go(*box, *a.ruche);
    });
}
