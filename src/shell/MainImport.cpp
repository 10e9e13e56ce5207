// The main window's phone links: the pasted visit message (key I with an apiary open, and the
// phone import for Melvafon) and the TCP link's window (the phone import for Dictarel and
// Carnelo, "Configurer Dictarel", F8 and the shutdown's notice). Each receives the current
// apiary as its argument.
#include "MainUnit.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uImport.h"
#include "uMelvMobil.h"
#include "uOptions.h"
#include "uReglages.h"
#include "uRucherOutils.h"
#include "uVisit.h"

#include <QtWidgets/QLabel>

void TmainForm::OuvreLiaison(bool justConfig)
{
    auto *vox = findChild<TVoxForm *>(QStringLiteral("VoxForm"));
    if (!vox) {
        vox = new TVoxForm(VisitForm().Espace(), FormesVisite(), this);
        vox->setWindowFlag(Qt::Window);
        vox->OuvrePreferences = [this](const QString &texte) {
            Preferences().Go(pgVocal);
            if (Preferences().lbMobil)
                Preferences().lbMobil->setText(texte);
        };
    }
    vox->Go(justConfig, RucherCourant);
}

void TmainForm::LieCommandesImport()
{
    using Commandes::Lie;
    const auto message = [this] {
        TOBox *box = RucherCourant;
        if (!box)
            return;
        TImportForm f(VisitForm().Espace(), this);
        f.Go(*box);
    };
    Lie(QStringLiteral("ImporterMessageClick"), [message](const TAppel &) { message(); });
    Lie(QStringLiteral("ImporterVisiteTeleph1Click"), [this, message](const TAppel &) {
        if (!RucherCourant)
            return;
        if (Reglages.useMobil == 3) {
            if (!SecuWeb())
                message();
            return;
        }
        OuvreLiaison(false);
    });
    // The menu item opens the link; the key F8 (Tag 1) runs the configuration alone.
    Lie(QStringLiteral("ConfigurerDictarel1Click"), [this](const TAppel &a) {
        OuvreLiaison(a.tag == 1);
        if (a.tag == 0)
            MobilAInformer = false;
    });
}
