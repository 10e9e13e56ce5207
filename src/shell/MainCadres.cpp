// The frame windows of the main window: the equipment of the first body's frames, the frame
// transfer diagram and the hive attribute chooser.
#include "uRuchesForm.h"
#include "MainUnit.h"
#include "MainLiens.h"

#include "uApiBox.h"
#include "uCadres.h"
#include "uChoixEncad.h"
#include "uCommandes.h"
#include "uDefCadres.h"
#include "uOptions.h"
#include "uReglages.h"
#include "uRichInfo.h"

namespace {

// A legend without a line after its heading.
bool legendeVide(const QStringList &l) { return l.size() < 2; }

} // namespace

void LieCommandesCadres(TmainForm &w)
{
    using Commandes::Lie;
    Lie(QStringLiteral("Cadresdecorps1Click"), [&w](const TAppel &a) {
        TFigure *f = a.ruche;
        if (!f)
            return;
        if (!DefCadresForm)
            new TDefCadresForm(&w);
        DefCadresForm->Go(*f, 0, 1);
    });
    Lie(QStringLiteral("Suividescadres1Click"), [&w](const TAppel &) {
        if (!CadresForm) {
            new TCadresForm(&w);
            // Sources are picked across the season's apiaries, from the tab shown when picking.
            CadresForm->SetChoixRuches([](QChar m) { return RucheForm().get(m, RucherCourant, nullptr, QString(), QString(), false); });
        }
        CadresForm->Go();
    });
    Lie(QStringLiteral("ColorerCadre1Click"), [&w](const TAppel &a) {
        if (legendeVide(ReglagesFenetres.legendeRemplissage) || legendeVide(ReglagesFenetres.legendeContour)) {
            if (InfoBox(QStringLiteral("Aucune légende de couleur n'a encore été définie\r\rLa définir maintenant ?"),
                        ibOuiNon)
                != mrOui)
                return;
            if (!OptionForm)
                new TOptionForm(&w);
            OptionForm->Go(pgAttribut);
        }
        if (!ChoixEncadForm) {
            new TChoixEncadForm(&w);
            // The attribute applies to hives of the form's apiary only.
            ChoixEncadForm->SetChoixRuches(
                [](QChar m, TOBox &box) { return RucheForm().get(m, &box, nullptr, QString(), QString(), true); });
        }
        if (a.rucher)
            ChoixEncadForm->Go(*a.rucher, std::uint8_t(a.tag));
    });
}
