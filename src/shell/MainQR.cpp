// The QR windows from the main window: the phone application's link (key W) and the hive labels
// of a hive or of the whole apiary. The commands hand the forms the apiary and hive they act on.
#include "MainUnit.h"
#include "MainLiens.h"

#include "uApiBox.h"
#include "uCommandes.h"
#include "uOptions.h"
#include "uPrepVis.h"
#include "uQRCode.h"
#include "uRefRuche.h"
#include "uRuchesForm.h"
#include "uTraceur.h"

void LieCommandesQR(TmainForm &w)
{
    using Commandes::Lie;
    Lie(QStringLiteral("EnvoyerMail1Click"), [&w](const TAppel &a) {
        TraceStep("331C0");
        TOBox *box = a.rucher;
        if (!box)
            return;
        if (!prepVisForm)
            new TprepVisForm(&w);
        // The chooser lists the apiary the window was opened on.
        prepVisForm->Go(*box, w.Preferences().GetMail(), [rucher = TRefRucher(box)] {
            TOBox *b = rucher.get();
            return b ? RucheForm().get(u'X', b, nullptr, QStringLiteral(": Maximum 10"), QString(), false)
                     : QStringLiteral("_");
        });
    });
    const auto etiquettes = [&w](const TAppel &a, std::uint8_t quoi) {
        if (!a.rucher)
            return;
        if (!qrForm)
            new TqrForm(&w);
        qrForm->go(quoi, *a.rucher, a.ruche);
    };
    Lie(QStringLiteral("Etiqueter1Click"), [etiquettes](const TAppel &a) {
        TraceStep("331C1");
        etiquettes(a, 0);
    });
    Lie(QStringLiteral("Realiseretiquettes1Click"), [etiquettes](const TAppel &a) {
        TraceStep("331C2");
        etiquettes(a, 1);
    });
}
