// The queen commands of the main window: the queen form on the current hive.
#include "MainUnit.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uReine.h"
#include "uVisit.h"

void TmainForm::LieCommandesReines()
{
    // The command runs on the hive under the user's pointer; the form takes it as arguments and
    // holds nothing once it is closed.
    Commandes::Lie(QStringLiteral("Caracteriserlareine1Click"), [this](const TAppel &) {
        TOBox *box = RucherCourant;
        TFigure *f = RucheCourante;
        if (!box || !f)
            return;
        auto *form = findChild<TReineForm *>(QString(), Qt::FindDirectChildrenOnly);
        if (!form) {
            form = new TReineForm(VisitForm().Espace(), this);
            form->IndexNumeros = [] { return IndexNumerosReines; };
        }
        form->Go(*box, *f);
    });
}
