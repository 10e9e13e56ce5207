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

// A visit asked by the plan history.
void OuvreVisiteHistorique(TmainForm &w, TOBox &box, TFigure &f, char mode, std::uint16_t d)
{
    // The plan history belongs to the current apiary's hive; another box has no form to open.
    if (&box != RucherCourant)
        return;
    Espace().Courante(box, &f);
    w.CreeVisite(mode, d, &f);
}

} // namespace

bool OuvreHistorique(TmainForm &w, char mode, TFigure *f, std::uint16_t dat)
{
    TOBox *box = RucherCourant;
    if (!box)
        return false;
    // Partner hives of other apiaries are named with their apiary, as the inspection form does.
    TEspaceVisite *espace = &w.VisitForm().Espace();
    if (mode != 'c') {
        w.Status(QString());
        return fenetre<THistoForm>(&w)->Go(mode, *box, f, dat, espace);
    }
    // The apiary's whole history takes a while: busy status meanwhile, then the status as it was.
    const QString avant = w.OldStatus;
    w.SetStatus('p', QStringLiteral("la construction de l'historique"));
    const bool ok = fenetre<THistoForm>(&w)->Go(mode, *box, f, dat, espace);
    w.SetStatus('q');
    w.Status(avant);
    return ok;
}

void LieCommandesHistorique(TmainForm &w)
{
    using Commandes::Lie;
    const auto histo = [&w](char mode, bool autoChoix) {
        TOBox *box = RucherCourant;
        if (!box || !box->FcourOk(autoChoix))
            return;
        OuvreHistorique(w, mode, RucheCourante, 0);
    };
    Lie(QStringLiteral("VoirHistorique1Click"), [histo](const TAppel &) { histo('c', true); });
    Lie(QStringLiteral("Listeinfobulles1Click"), [histo](const TAppel &) { histo('l', true); });
    Lie(QStringLiteral("MouvementsdecadresO1Click"), [histo](const TAppel &) { histo('o', false); });
    Lie(QStringLiteral("Visites2Click"), [histo](const TAppel &) { histo('h', false); });
    Lie(QStringLiteral("Plansderuche1Click"), [&w](const TAppel &a) {
        TOBox *box = a.rucher;
        if (!box || !box->FcourOk(false))
            return;
        TPlansForm *f = fenetre<TPlansForm>(&w);
        f->SetOuvreVisite([&w](TOBox &b, TFigure &r, char mode, std::uint16_t d) { OuvreVisiteHistorique(w, b, r, mode, d); });
        f->SetMarqueModifie([](TOBox &b) { b.Edite(nullptr, TChamp::Visites); });
        f->Go(*box, *a.ruche);
    });
}
