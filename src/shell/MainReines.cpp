// The queen commands of the main window: the queen form on the current hive, the search of a
// colony by its queen's number, the caging calendar.
#include "MainUnit.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uDialogues.h"
#include "uElev.h"
#include "uElevModele.h"
#include "uEncag.h"
#include "uApiHote.h"
#include "uReine.h"
#include "uReineModele.h"
#include "uRefRuche.h"
#include "uReglages.h"
#include "uRichInfo.h"
#include "uRucherOutils.h"
#include "uRucherParcours.h"
#include "uTraceur.h"
#include "uVisit.h"

void TmainForm::LieCommandesReines()
{
    // The hive texts and the apiary's alerts read the rearing state and the day's task here; the
    // server lives as long as the program.
    static THotePlanningElevage planning;
    SetHotePlanning(&planning);
    // Each command runs on the apiary and hive under the user's pointer; the forms take them as
    // arguments and hold nothing once they are closed.
    Commandes::Lie(QStringLiteral("Caracteriserlareine1Click"), [this](const TAppel &) {
        TOBox *box = RucherCourant;
        TFigure *f = RucheCourante;
        if (box && f)
            OuvreFormeReine(*box, *f);
    });
    // The planner on the hive under the pointer; the visit it wrote opens once it is closed.
    Commandes::Lie(QStringLiteral("Eleverdesreines1Click"), [this](const TAppel &) {
        TOBox *box = RucherCourant;
        TFigure *f = RucheCourante;
        const QString refus = RefusElevage(box && f, Reglages.DureeIncub);
        if (!refus.isEmpty()) {
            InfoBox(refus, box && f ? ibErreur : ibAvertissement);
            return;
        }
        auto *form = findChild<TElevForm *>(QString(), Qt::FindDirectChildrenOnly);
        if (!form)
            form = new TElevForm(VisitForm().Espace(), this);
        const TRefRuche ruche(f);
        const PackedDate visite = form->Go(*box, *f);
        if (visite != 0 && ruche.get())
            VisitForm().Go('m', visite, ruche.Rucher(), ruche.get(), true);
    });
    Commandes::Lie(QStringLiteral("ChercherparN1Click"), [this](const TAppel &) { ChercherparN1Click(); });
    Commandes::Lie(QStringLiteral("Encagerdesreines1Click"), [this](const TAppel &) {
        auto *form = findChild<TencagForm *>(QString(), Qt::FindDirectChildrenOnly);
        if (!form)
            form = new TencagForm(VisitForm().Espace(), this);
        TOBox *box = RucherCourant && RucherCourant->rrSorte == rrSaison ? static_cast<TOBox *>(RucherCourant) : nullptr;
        form->Go(0, QString(), box);
    });
}

void TmainForm::OuvreFormeReine(TOBox &box, TFigure &f, bool valider)
{
    auto *form = findChild<TReineForm *>(QString(), Qt::FindDirectChildrenOnly);
    if (!form) {
        form = new TReineForm(VisitForm().Espace(), this);
        form->IndexNumeros = [] { return IndexNumerosReines; };
    }
    form->Go(box, f, valider);
}

void TmainForm::ChercherparN1Click()
{
    TraceStep("3319F");
    QString n;
    if (!GetStr(QStringLiteral("Trouver une colonie depuis le numéro de sa reine"), n,
                QStringLiteral("\rIndiquer le numéro de la reine recherchée"), QString(), 0, gsChiffres))
        return;
    n = n.trimmed();
    if (n.isEmpty())
        return;
    const QString ruche = findByNum(IndexNumerosReines, n);
    TResDoublons res;
    if (!ruche.isEmpty())
        ControleDoublons(4, ruche, QString(), res);
    if (ruche.isEmpty() || res.count == 0) {
        InfoBox(QStringLiteral("Aucune colonie n'héberge une reine numérotée ") + n, ibAvertissement);
        return;
    }
    MontreRucheDans(res.texte, ruche);
}
