// The main window's pasted visit message (key I with an apiary open): the import window on the
// current apiary, which it receives as its argument.
#include "MainUnit.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uImport.h"
#include "uVisit.h"

void TmainForm::LieCommandesImport()
{
    Commandes::Lie(QStringLiteral("ImporterMessageClick"), [this](const TAppel &) {
        TOBox *box = RucherCourant;
        if (!box)
            return;
        TImportForm f(VisitForm().Espace(), this);
        f.Go(*box);
    });
}
