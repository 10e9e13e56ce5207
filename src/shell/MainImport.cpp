// The main window's phone links: the pasted visit message (key I with an apiary open, and the
// phone import for Melvafon) and the TCP link's window (the phone import for Dictarel and
// Carnelo, "Configurer Dictarel", F8 and the shutdown's notice). Each receives the current
// apiary as its argument.
#include "MainUnit.h"
#include "MainLiens.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uImport.h"
#include "uMelvMobil.h"
#include "uOptions.h"
#include "uReglages.h"
#include "uRucherOutils.h"
#include "uVisit.h"

#include <QtWidgets/QLabel>

void OuvreLiaison(TmainForm &w, TOBox *box, bool justConfig)
{
    auto *vox = w.findChild<TVoxForm *>(QStringLiteral("VoxForm"));
    if (!vox) {
        vox = new TVoxForm(w.VisitForm().Espace(), w.FormesVisite(), &w);
        vox->setWindowFlag(Qt::Window);
        vox->OuvrePreferences = [&w](const QString &texte) {
            w.Preferences().Go(pgVocal);
            if (w.Preferences().lbMobil)
                w.Preferences().lbMobil->setText(texte);
        };
    }
    vox->Go(justConfig, box);
}

void LieCommandesImport(TmainForm &w)
{
    using Commandes::Lie;
    const auto message = [&w](TOBox *box) {
        if (!box)
            return;
        TImportForm f(w.VisitForm().Espace(), &w);
        f.Go(*box);
    };
    Lie(QStringLiteral("ImporterMessageClick"), [message](const TAppel &a) { message(a.rucher); });
    Lie(QStringLiteral("ImporterVisiteTeleph1Click"), [&w, message](const TAppel &a) {
        if (!a.rucher)
            return;
        if (Reglages.useMobil == 3) {
            if (!SecuWeb())
                message(a.rucher);
            return;
        }
        OuvreLiaison(w, a.rucher, false);
    });
    // The menu item opens the link; the key F8 (Tag 1) runs the configuration alone.
    Lie(QStringLiteral("ConfigurerDictarel1Click"), [&w](const TAppel &a) {
        OuvreLiaison(w, a.rucher, a.tag == 1);
        if (a.tag == 0)
            MobilAInformer = false;
    });
}
